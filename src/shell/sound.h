// Sound effect requests and music.
#pragma once

constexpr int SoundEffectCount = 53;
constexpr int MusicChannelCount = 3;

extern short SoundCooldowns[SoundEffectCount];
extern unsigned char SoundRequestFlags[SoundEffectCount];
extern int SoundEffectHandles[SoundEffectCount];
extern int MusicHandles[MusicChannelCount];
extern short CurrentMusicChannel;   // 0-2, -1 none
extern short CurrentMusicSet;       // 0-9, -1 none

void LoadCommonSounds();
void FreeStageSounds();
void StopAllSoundEffects();
void StopMusic();
void FlushSoundRequests();
void ReleaseAllSounds();

void ResetSoundState();

// The music channel being faded out, -1 none.
extern short FadingMusicChannel;
// Loads the music of a set (nothing when it is already loaded).
void LoadMusicSet(short set);
// Fades the playing music out, presenting frames while it fades.
void FadeOutMusic();
// The sound effects of a stage.
void LoadStageSounds(short stageId);
