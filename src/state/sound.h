// Sound effects and music. Game logic never plays an effect directly: it
// raises the effect's request flag (RequestSoundEffect), and
// FlushSoundRequests starts every requested effect once at the end of the
// frame. Music is one set of three channels, one channel playing at a time,
// with fade levels per channel.
#pragma once

constexpr int SoundEffectCount = 53;
constexpr int MusicChannelCount = 3;
constexpr int SoundRequestCooldown = 8;   // frames between two requests of one effect

extern int SoundEffectHandles[SoundEffectCount];      // 0 not loaded
extern short SoundEffectVolumes[SoundEffectCount];    // percent, after scaling by SoundVolume
extern unsigned char SoundRequestFlags[SoundEffectCount];
extern short SoundCooldowns[SoundEffectCount];
extern int MusicHandles[MusicChannelCount];           // 0 empty
extern int MusicPlayTypes[MusicChannelCount];         // 1 once, 3 looping, -1 empty
extern short MusicFadeLevels[MusicChannelCount];      // 0-255
extern short CurrentMusicSet;       // 0-9, -1 none
extern short CurrentMusicChannel;   // 0-2, -1 none
extern short FadingMusicChannel;    // the channel the fade routines may change, -1 none

// The request rule: only with sound on, the effect loaded and its cooldown
// over; a request starts an 8-frame cooldown.
void RequestSoundEffect(int index);
// Plays every requested effect once and counts the cooldowns down; once per frame of every loop.
void FlushSoundRequests();

void LoadCommonSounds();
void LoadAreaSounds(short area);
void LoadStageSounds(short stageId);
void FreeAreaSounds();
void FreeStageSounds();
// Every effect and music channel stopped and released, then every platform sound handle.
void ReleaseAllSounds();
// Rescales effects first-52 by SoundVolume (after setting them to 100 when resetToFull is 1).
void ApplySoundEffectVolumes(int first, int resetToFull);
unsigned char IsSoundEffectPlaying(int index);
void StopAllSoundEffects();

// Loads the three channels of a music set (nothing with music off or when the set is loaded).
void LoadMusicSet(short set);
// Starts a channel from its beginning, stopping the one playing; nothing when it already plays.
void PlayMusicChannel(short channel);
void StopMusic();
void ApplyMusicVolume();
void ResetMusicFades();
// Moves the fading channel's level toward target by |step|, then sets the channel's volume.
void FadeMusicChannel(short channel, short target, short step);
// Fades the playing channel out by 4 levels a frame, presenting the frames; the music keeps playing at 0.
void FadeOutMusic();

void ResetSoundState();
