// Fuzz entries of the persistent files: a save slot through both read modes,
// and the results, balance and screenshot counter readers. Shared by the
// libFuzzer targets and the replay test. Both work in the current folder,
// making the "Option/sav" and "data" folders they need.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when the bytes were a loadable slot (then written back and read again
// unchanged), 0 when refused, -1 when the scratch file could not be written.
// Traps on a broken invariant.
int RunSaveSlotFuzzInput(const std::uint8_t* data, std::size_t size);

// The bytes as every results file, the balance file and the screenshot
// counter, all read. 0, or -1 when the scratch files could not be written.
int RunResultFilesFuzzInput(const std::uint8_t* data, std::size_t size);
