/*
 * Keeps a handle, volume, request flag and cooldown for each effect index, and a handle, play type
 * and fade level for each music channel. An effect goes from RequestSoundEffect to the next
 * FlushSoundRequests, which starts it and counts the cooldowns down. The area, stage and music
 * loaders release what their slots held before filling them from the lists, and the effect loaders
 * finish with ApplySoundEffectVolumes. For music, LoadMusicSet comes before PlayMusicChannel, and
 * both use the current set and channel numbers to skip work already done.
 */
#include "state/sound.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "state/area_sprites.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/sound_lists.h"

int SoundEffectHandles[SoundEffectCount];
short SoundEffectVolumes[SoundEffectCount];
unsigned char SoundRequestFlags[SoundEffectCount];
short SoundCooldowns[SoundEffectCount];
int MusicHandles[MusicChannelCount];
int MusicPlayTypes[MusicChannelCount] = {MusicEmpty, MusicEmpty, MusicEmpty};
short MusicFadeLevels[MusicChannelCount] = {255, 255, 255};
short CurrentMusicSet = -1;
short CurrentMusicChannel = -1;
short FadingMusicChannel = -1;

namespace {

constexpr int EffectBuffers = 3;   // up to three copies of an effect sound at once

int LoadSound(const char* file) {
    const int handle = LoadSoundFile(file, EffectBuffers);
    // Folds failure results into 0, so the rest of the code needs a single test for a sound that
    // is not loaded.
    return handle > 0 ? handle : 0;
}

void StopIfPlaying(int handle) {
    if (handle != 0 && IsSoundPlaying(handle) > 0) {
        StopSoundHandle(handle);
    }
}

// Takes an inclusive index range. Zeroing the slots makes a second release of the same range do
// nothing.
void ReleaseEffects(int first, int last) {
    for (int i = first; i <= last; ++i) {
        StopIfPlaying(SoundEffectHandles[i]);
        if (SoundEffectHandles[i] > 0) {
            ReleaseHandle(SoundEffectHandles[i]);
        }
        SoundEffectHandles[i] = 0;
    }
}

void ReleaseMusicChannels() {
    for (int channel = 0; channel < MusicChannelCount; ++channel) {
        StopIfPlaying(MusicHandles[channel]);
        if (MusicHandles[channel] > 0) {
            ReleaseHandle(MusicHandles[channel]);
        }
        MusicHandles[channel] = 0;
        MusicPlayTypes[channel] = MusicEmpty;
    }
}

// Turns the 0-100 option into the platform's 0-255 scale with integer division: 70 gives 17850 /
// 100 = 178.
int FullMusicVolume() {
    return MusicVolume * 255 / 100;
}

void SetChannelVolume(int channel, int volume) {
    if (MusicHandles[channel] != 0) {
        SetSoundVolume(MusicHandles[channel], volume);
    }
}

}  // namespace

void RequestSoundEffect(int index) {
    if (index < 0 || index >= SoundEffectCount) {
        return;
    }
    if (SoundVolume > 0 && SoundEffectHandles[index] != 0 && SoundCooldowns[index] == 0) {
        SoundRequestFlags[index] = 1;
        // The flush of the same frame already lowers 8 to 7, so the effect can be requested again
        // 8 frames later.
        SoundCooldowns[index] = SoundRequestCooldown;
    }
}

void FlushSoundRequests() {
    for (int i = 0; i < SoundEffectCount; ++i) {
        if (SoundRequestFlags[i] == 1 && SoundVolume > 0 && SoundEffectHandles[i] != 0) {
            // Stops the handle first, so a repeated effect replaces the one still sounding.
            StopIfPlaying(SoundEffectHandles[i]);
            StartSound(SoundEffectHandles[i], PlayOnce, 1);
        }
        if (SoundCooldowns[i] > 0) {
            SoundCooldowns[i] -= 1;
        }
    }
    // Also clears requests that could not start in this frame; they are dropped, not kept for a
    // later one.
    std::memset(SoundRequestFlags, 0, sizeof SoundRequestFlags);
}

void ApplySoundEffectVolumes(int first, int resetToFull) {
    if (first >= SoundEffectCount) {
        return;
    }
    for (int i = first < 0 ? 0 : first; i < SoundEffectCount; ++i) {
        if (resetToFull == 1) {
            SoundEffectVolumes[i] = 100;
        }
        // Scales the stored percent in place: 100 at SoundVolume 50 becomes 50 and is sent as 50 *
        // 255 / 100 = 127. A second call without resetToFull would scale that 50 down to 25, so
        // the slots need 100 again first.
        SoundEffectVolumes[i] = static_cast<short>(SoundEffectVolumes[i] * SoundVolume / 100);
        if (SoundEffectHandles[i] != 0) {
            SetSoundVolume(SoundEffectHandles[i], SoundEffectVolumes[i] * 255 / 100);
        }
    }
}

// Loaded even with sound off: the request rule keeps them silent, and turning
// the sound on in the options makes them play at once.
void LoadCommonSounds() {
    for (int i = 0; i < CommonSoundCount; ++i) {
        SoundEffectHandles[i] = LoadSound(CommonSoundFiles[i]);
    }
    for (int i = 0; i < FirstStageSound; ++i) {
        SoundEffectVolumes[i] = 100;
    }
    ApplySoundEffectVolumes(0, 0);
}

void LoadAreaSounds(short area) {
    if (CurrentArea >= 0) {
        FreeAreaSounds();
    }
    SoundEffectVolumes[44] = 100;
    SoundEffectVolumes[45] = 100;
    for (const AreaSoundList& list : AreaSoundLists) {
        if (list.area == area) {
            for (int k = 0; k < list.count; ++k) {
                SoundEffectHandles[list.effects[k].index] = LoadSound(list.effects[k].file);
            }
        }
    }
    // This pass runs on through the stage effects as well. LoadStageSounds sets those back to 100
    // before its own pass, so it belongs after this call.
    ApplySoundEffectVolumes(FirstAreaSound, 0);
}

void LoadStageSounds(short stageId) {
    // Released before loading because the loop below overwrites handles. Slots that the stage does
    // not list stay 0, and requests for them are ignored.
    FreeStageSounds();
    for (int i = FirstStageSound; i < SoundEffectCount; ++i) {
        SoundEffectVolumes[i] = 100;
    }
    for (const StageSoundList& list : StageSoundLists) {
        if (list.stageId == stageId) {
            for (int k = 0; k < list.count; ++k) {
                SoundEffectHandles[list.effects[k].index] = LoadSound(list.effects[k].file);
            }
        }
    }
    ApplySoundEffectVolumes(FirstStageSound, 0);
}

void FreeAreaSounds() {
    ReleaseEffects(FirstAreaSound, FirstStageSound - 1);
}

void FreeStageSounds() {
    ReleaseEffects(FirstStageSound, SoundEffectCount - 1);
}

unsigned char IsSoundEffectPlaying(int index) {
    if (index < 0 || index >= SoundEffectCount || SoundEffectHandles[index] == 0) {
        return 0;
    }
    return IsSoundPlaying(SoundEffectHandles[index]) > 0 ? 1 : 0;
}

void StopAllSoundEffects() {
    for (int i = 0; i < SoundEffectCount; ++i) {
        StopIfPlaying(SoundEffectHandles[i]);
    }
}

void ReleaseAllSounds() {
    ReleaseEffects(0, SoundEffectCount - 1);
    ReleaseMusicChannels();
    CurrentMusicChannel = -1;
    ReleaseAllSoundHandles();
}

void LoadMusicSet(short set) {
    if (MusicVolume == 0 || set < 0 || set >= MusicSetCount || set == CurrentMusicSet) {
        return;
    }
    // Leaves the channels marked MusicEmpty, which stays in place for a channel without a file.
    ReleaseMusicChannels();
    for (int channel = 0; channel < MusicChannelCount; ++channel) {
        const MusicChannelFile& file = MusicSets[set][channel];
        if (file.file != nullptr) {
            const int handle = LoadSoundFile(file.file, 1);
            MusicHandles[channel] = handle > 0 ? handle : 0;
            MusicPlayTypes[channel] = file.playType;
        }
    }
    ResetMusicFades();
    ApplyMusicVolume();
    CurrentMusicSet = set;
    // Without this, PlayMusicChannel would take the same channel number for one already playing
    // and not start the new set's file.
    CurrentMusicChannel = -1;
}

void PlayMusicChannel(short channel) {
    if (MusicVolume == 0 || channel < 0 || channel >= MusicChannelCount || channel == CurrentMusicChannel) {
        return;
    }
    if (CurrentMusicChannel >= 0 && MusicPlayTypes[CurrentMusicChannel] != MusicEmpty) {
        StopIfPlaying(MusicHandles[CurrentMusicChannel]);
    }
    if (MusicPlayTypes[channel] != MusicEmpty && MusicHandles[channel] != 0) {
        StartSound(MusicHandles[channel], MusicPlayTypes[channel], 1);
    }
    // Recorded even when the channel is empty, so the old music stops and silence counts as the
    // current state.
    CurrentMusicChannel = channel;
}

void StopMusic() {
    if (MusicVolume == 0) {
        return;
    }
    if (CurrentMusicChannel >= 0) {
        StopIfPlaying(MusicHandles[CurrentMusicChannel]);
    }
    CurrentMusicChannel = -1;
}

void ApplyMusicVolume() {
    for (int channel = 0; channel < MusicChannelCount; ++channel) {
        SetChannelVolume(channel, FullMusicVolume());
    }
}

void ResetMusicFades() {
    for (int channel = 0; channel < MusicChannelCount; ++channel) {
        MusicFadeLevels[channel] = 255;
        SetChannelVolume(channel, FullMusicVolume());
    }
    FadingMusicChannel = -1;
}

void FadeMusicChannel(short channel, short target, short step) {
    if (channel < 0 || channel >= MusicChannelCount) {
        return;
    }
    if (channel == FadingMusicChannel) {
        const int stride = std::abs(static_cast<int>(step));
        int level = MusicFadeLevels[channel];
        if (level < target) {
            // Clamped so that the level cannot pass the target: from 10 toward 0 by 4 it goes 6,
            // 2, 0.
            level = level + stride > target ? target : level + stride;
        } else if (level > target) {
            level = level - stride < target ? target : level - stride;
        }
        MusicFadeLevels[channel] = static_cast<short>(level);
    }
    SetChannelVolume(channel, FullMusicVolume() * MusicFadeLevels[channel] / 255);
}

void FadeOutMusic() {
    if (CurrentMusicChannel < 0) {
        return;
    }
    const short channel = CurrentMusicChannel;
    FadingMusicChannel = channel;
    // Holds the caller until the level is 0. From 255 this takes 64 frames: 63 steps of 4 down to
    // 3, then one to 0.
    while (MusicFadeLevels[channel] > 0) {
        MusicFadeLevels[channel] = static_cast<short>(MusicFadeLevels[channel] > 4 ? MusicFadeLevels[channel] - 4 : 0);
        SetChannelVolume(channel, FullMusicVolume() * MusicFadeLevels[channel] / 255);
        FlushSoundRequests();
        PresentFrame();
    }
}

// Zeroes the handles without releasing the sounds behind them, so loaded sounds have to be
// released before this call.
void ResetSoundState() {
    std::memset(SoundEffectHandles, 0, sizeof SoundEffectHandles);
    std::memset(SoundEffectVolumes, 0, sizeof SoundEffectVolumes);
    std::memset(SoundRequestFlags, 0, sizeof SoundRequestFlags);
    std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
    for (int channel = 0; channel < MusicChannelCount; ++channel) {
        MusicHandles[channel] = 0;
        MusicPlayTypes[channel] = MusicEmpty;
        MusicFadeLevels[channel] = 255;
    }
    CurrentMusicSet = -1;
    CurrentMusicChannel = -1;
    FadingMusicChannel = -1;
}
