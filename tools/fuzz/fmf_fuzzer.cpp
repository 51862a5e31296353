/*
 * Hands each input libFuzzer makes to RunFmfFuzzInput and returns 0.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz_fmf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunFmfFuzzInput(data, size);
    return 0;
}
