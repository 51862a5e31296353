#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_persistence.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The slot files live under the working folder: a private one for this run,
    // in memory, since every input is written to disk as a file.
    static char folder[] = "/dev/shm/quelvaris-fuzz-slot-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunSaveSlotFuzzInput(data, size);
    return 0;
}
