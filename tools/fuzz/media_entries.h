// Bodies of the fuzz targets of the picture, sound and music readers, shared by
// the libFuzzer programs and the replay test. Each writes the bytes to a scratch
// file (the readers take data paths), loads it, uses what loaded and releases
// it. They need a started platform: StartMediaFuzzPlatform starts one with
// SDL's dummy video and audio drivers unless one is running.
#pragma once

#include <cstddef>

// 0, or -1 when the platform cannot start.
int StartMediaFuzzPlatform();
// LoadImageFile and LoadImageCells over PNG or BMP bytes. Returns 0; traps on a leaked handle.
int FuzzPictureFile(const unsigned char* data, std::size_t size);
// LoadSoundFile over WAV bytes. Returns 0; traps on a leaked handle.
int FuzzSoundFile(const unsigned char* data, std::size_t size);
// The bytes as an Ogg music stream, decoded to its end. Returns 0; traps on a leaked stream.
int FuzzMusicFile(const unsigned char* data, std::size_t size);
