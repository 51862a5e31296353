// Ogg Vorbis music streamed from a data file: the file stays open and is
// decoded a buffer at a time on the mixer's thread, so a long piece never
// sits decoded in memory. Sound handles of Ogg files are backed by a stream;
// the sound operations (StartSound, StopSoundHandle, IsSoundPlaying,
// SetSoundVolume, ReleaseHandle) reach it through these calls.
#pragma once

constexpr int MusicStreamCapacity = 16;
constexpr int NotOggData = -2;

// Hooks the stream mixer into the opened audio device; -1 when the device's
// sample format cannot be mixed (music then fails to load).
int StartMusicMixing();
// Closes every stream and unhooks the mixer.
void StopMusicMixing();

// A stream slot (0 or more), NotOggData when the file is no Ogg file (or
// cannot be read), -1 when it is an Ogg file that cannot be decoded.
int OpenMusicStream(const char* path);
void CloseMusicStream(int slot);
// From the start, once (PlayOnce) or looping (PlayLooping). 0 or -1.
int StartMusicStream(int slot, int playType);
int StopMusicStream(int slot);
int IsMusicStreamPlaying(int slot);           // 1 playing, 0 not, -1 a bad slot
int SetMusicStreamVolume(int slot, int volume);   // 0-255
// The number of open streams (for leak tests).
int CountMusicStreams();
// Decodes a stream that is not playing from where it stands to its end, as
// playing it once would, without mixing; the number of frames, -1 for a bad
// or playing slot. For tests and the fuzz target.
long long DecodeMusicStreamToEnd(int slot);
