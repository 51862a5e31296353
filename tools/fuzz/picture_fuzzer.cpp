/*
 * Feeds each fuzz input to the picture entry point, once a one-time platform start has succeeded.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/media_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (StartMediaFuzzPlatform() != 0) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzPictureFile(data, size);
}
