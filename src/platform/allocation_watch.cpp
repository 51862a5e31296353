// A watch over SDL's own allocations for tests: it records the largest request
// and refuses those above a cap, so that a file claiming gigabytes shows in a
// test without the memory being taken.
#include "platform/test_seams.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace {

std::atomic<std::size_t> LargestRequest{0};
std::atomic<std::size_t> RequestCap{0};
SDL_malloc_func OriginalMalloc = nullptr;
SDL_calloc_func OriginalCalloc = nullptr;
SDL_realloc_func OriginalRealloc = nullptr;
SDL_free_func OriginalFree = nullptr;

bool Allowed(std::size_t size) {
    std::size_t seen = LargestRequest.load();
    while (size > seen && !LargestRequest.compare_exchange_weak(seen, size)) {
    }
    return size <= RequestCap.load();
}

void* WatchedMalloc(std::size_t size) {
    return Allowed(size) ? OriginalMalloc(size) : nullptr;
}

void* WatchedCalloc(std::size_t count, std::size_t size) {
    const bool overflows = size != 0 && count > SIZE_MAX / size;
    return !overflows && Allowed(count * size) ? OriginalCalloc(count, size) : nullptr;
}

void* WatchedRealloc(void* memory, std::size_t size) {
    return Allowed(size) ? OriginalRealloc(memory, size) : nullptr;
}

}  // namespace

void WatchSdlAllocations(std::size_t cap) {
    if (cap > 0 && OriginalMalloc == nullptr) {
        SDL_GetMemoryFunctions(&OriginalMalloc, &OriginalCalloc, &OriginalRealloc, &OriginalFree);
        RequestCap.store(cap);
        LargestRequest.store(0);
        // Memory taken before keeps its free function: the watch passes frees through.
        SDL_SetMemoryFunctions(WatchedMalloc, WatchedCalloc, WatchedRealloc, OriginalFree);
    } else if (cap > 0) {
        RequestCap.store(cap);
    } else if (OriginalMalloc != nullptr) {
        SDL_SetMemoryFunctions(OriginalMalloc, OriginalCalloc, OriginalRealloc, OriginalFree);
        OriginalMalloc = nullptr;
    }
}

std::size_t TakeLargestSdlAllocation() {
    return LargestRequest.exchange(0);
}
