// Reading 4 MB through the data streams, from a packed and from a stored
// archive entry, against reading the same bytes from a plain file. The
// "x_plain" counter is the time of one read as a multiple of the plain read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "archive_writer.h"
#include "formats/data_streams.h"

namespace {

constexpr std::size_t FileSize = 4u << 20;
// Kept apart from the files record, which is gone by the time the exit handler runs.
char BenchFolder[64] = "/tmp/quelvaris-bench-XXXXXX";

// One buffer serves as the destination of every read, so the three benchmarks differ only in where
// the bytes come from.
struct BenchFiles {
    std::filesystem::path folder;
    std::vector<unsigned char> buffer;
    double plainSeconds = 0;
};

std::vector<unsigned char> SampleBytes() {
    // Roughly like picture data: runs and repeats with some noise.
    std::vector<unsigned char> bytes(FileSize);
    // The fixed seed yields the same bytes on every run, which keeps the packed entry's content
    // equal from run to run.
    unsigned state = 12345;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned r = state >> 16;
        // Seven values of r in eight copy a byte from 1 to 255 places back, and the eighth stores
        // the low byte of r. Because r % 255 is at most 254, index 256 reaches back no further
        // than index 1.
        bytes[i] = (i >= 256 && r % 8 != 0) ? bytes[i - 1 - (r % 255)] : static_cast<unsigned char>(r);
    }
    return bytes;
}

// Takes the record as a parameter because Files() calls this while its static is still being
// built, when calling Files() again would re-enter that initialization.
bool ReadPlainOnce(BenchFiles& files) {
    const PlainFileHandle file = OpenPlainFile("plain/sample.bin", 0, 0);
    const std::size_t got = ReadPlainFile(files.buffer.data(), 1, FileSize, file);
    ClosePlainFile(file);
    return got == FileSize;
}

BenchFiles& Files() {
    static BenchFiles files = [] {
        BenchFiles made;
        // mkdtemp overwrites the X's in BenchFolder itself, which is how the exit handler knows
        // the real name.
        made.folder = mkdtemp(BenchFolder);
        // Every later path is relative, so this must come before the files are written or read.
        std::filesystem::current_path(made.folder);
        const std::vector<unsigned char> bytes = SampleBytes();
        ArchiveWriterOptions options;
        options.version = 6;
        WriteArchiveFile("data.DXA", {{"packed.bin", bytes, true}, {"stored.bin", bytes, false}}, options);
        std::filesystem::create_directories("plain");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the timed reads.
        std::ofstream("plain/sample.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        made.buffer.resize(FileSize);
        std::vector<double> times;
        for (int i = 0; i < 15; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ReadPlainOnce(made);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        // With 15 sorted times this is index 7, the median, so a slow first read hardly matters.
        made.plainSeconds = times[times.size() / 2];
        // Registered before the static is complete, so it runs after the record's destructor. It
        // leaves the folder before removing it, and the error codes keep failures from throwing.
        std::atexit([] {
            ResetDataStreams();
            std::error_code error;
            std::filesystem::current_path("/tmp", error);
            std::filesystem::remove_all(BenchFolder, error);
        });
        return made;
    }();
    return files;
}

void ReadThroughStreams(benchmark::State& state, const char* path) {
    BenchFiles& files = Files();
    double seconds = 0;
    for (auto _ : state) {
        // Opening and closing are timed too, matching what ReadPlainOnce covers in the baseline.
        const auto start = std::chrono::steady_clock::now();
        const DataStreamHandle stream = OpenDataStream(path, 0, 0);
        const long long got = ReadDataStream(files.buffer.data(), 1, FileSize, stream);
        CloseDataStream(stream);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (got != static_cast<long long>(FileSize)) {
            state.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(files.buffer.data());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * FileSize));
    if (state.iterations() > 0) {
        // For example, 0.6 s over 100 iterations is 0.006 s a read; against a plain 0.002 s that
        // gives 3.
        state.counters["x_plain"] = seconds / static_cast<double>(state.iterations()) / files.plainSeconds;
    }
}

void PackedEntry(benchmark::State& state) {
    ReadThroughStreams(state, "data/packed.bin");
}

void StoredEntry(benchmark::State& state) {
    ReadThroughStreams(state, "data/stored.bin");
}

void PlainFile(benchmark::State& state) {
    BenchFiles& files = Files();
    for (auto _ : state) {
        if (!ReadPlainOnce(files)) {
            state.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(files.buffer.data());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * FileSize));
}

}  // namespace

BENCHMARK(PlainFile)->Unit(benchmark::kMillisecond);
BENCHMARK(PackedEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(StoredEntry)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
