// Bodies of the fuzz targets, shared by the libFuzzer programs and the
// replay test that runs every kept input through them.
#pragma once

#include <cstddef>

// Opens the bytes as an archive (from memory in every mode, and from a file),
// lists every folder and reads every file. Returns 0; traps on a broken invariant.
int FuzzArchiveImage(const unsigned char* data, std::size_t size);
// Decodes the bytes as packed data into buffers of the right and of too small sizes.
int FuzzDecodeArchiveData(const unsigned char* data, std::size_t size);
// The data streams over a working folder holding the input's archive as
// data.DXA and a small data folder on disk: the input is paths, one a line, up
// to the first zero byte, then the archive's bytes. Each path is opened (and
// read whole, sought, read again) and listed. Returns 0; traps on a broken invariant.
int FuzzDataStreams(const unsigned char* data, std::size_t size);
