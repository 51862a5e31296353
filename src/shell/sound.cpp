#include "shell/sound.h"

#include <cstring>

short SoundCooldowns[SoundEffectCount];
unsigned char SoundRequestFlags[SoundEffectCount];
int SoundEffectHandles[SoundEffectCount];
int MusicHandles[MusicChannelCount];
short CurrentMusicChannel = -1;
short CurrentMusicSet = -1;

void LoadCommonSounds() {
    // placeholder until sound loading exists
}

void FreeStageSounds() {
    // placeholder until sound loading exists
}

void StopAllSoundEffects() {
    // placeholder until sound playback exists
}

void StopMusic() {
    // placeholder until music exists
}

void FlushSoundRequests() {
    // placeholder until sound playback exists
}

void ReleaseAllSounds() {
    // placeholder until sound loading exists
}

void ResetSoundState() {
    std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
    std::memset(SoundRequestFlags, 0, sizeof SoundRequestFlags);
    std::memset(SoundEffectHandles, 0, sizeof SoundEffectHandles);
    std::memset(MusicHandles, 0, sizeof MusicHandles);
    CurrentMusicChannel = -1;
    CurrentMusicSet = -1;
}

// placeholder until music sets and stage sounds exist
short FadingMusicChannel = -1;

void LoadMusicSet(short set) {
    // placeholder until music sets exist
}

void FadeOutMusic() {
    // placeholder until music fading exists
}

void LoadStageSounds(short stageId) {
    // placeholder until stage sounds exist
}
