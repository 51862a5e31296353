// Which functions a test process entered, for the mutation runner's choice of
// tests. Linked into every program of the runner's coverage build, whose game
// code is compiled with -finstrument-functions: each function entry calls
// __cyg_profile_func_enter with the function's address. The addresses are
// kept in a fixed table and written, as offsets from the program's load
// address (one hexadecimal number a line), to the file named by the
// MUTANT_COVERAGE_OUT environment variable when the process ends normally.
// Without that variable nothing is written.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kSlotBits = 18;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
std::uintptr_t g_slots[kSlots];

__attribute__((no_instrument_function)) std::size_t SlotOf(std::uintptr_t address) {
  return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

__attribute__((no_instrument_function, destructor)) void WriteEntered() {
  const char* path = std::getenv("MUTANT_COVERAGE_OUT");
  if (path == nullptr || *path == '\0') return;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&WriteEntered), &info) == 0) return;
  const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    const std::uintptr_t a = __atomic_load_n(&g_slots[i], __ATOMIC_RELAXED);
    if (a != 0) std::fprintf(f, "%lx\n", static_cast<unsigned long>(a - base));
  }
  std::fclose(f);
}

}  // namespace

extern "C" {

__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* function, void*) {
  const auto address = reinterpret_cast<std::uintptr_t>(function);
  std::size_t slot = SlotOf(address);
  for (std::size_t probes = 0; probes < kSlots; ++probes) {
    std::uintptr_t seen = __atomic_load_n(&g_slots[slot], __ATOMIC_RELAXED);
    if (seen == address) return;
    if (seen == 0) {
      std::uintptr_t empty = 0;
      if (__atomic_compare_exchange_n(&g_slots[slot], &empty, address, false, __ATOMIC_RELAXED,
                                      __ATOMIC_RELAXED) ||
          empty == address) {
        return;
      }
    }
    slot = (slot + 1) & (kSlots - 1);
  }
}

__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}

}  // extern "C"
