/*
 * Drives the archive reader, the unpacker and the data streams with arbitrary bytes, and traps
 * when a result contradicts an earlier one. A refused input is an ordinary outcome, so a failed
 * open or decode just ends that step. The archive body tries the same bytes from memory and from a
 * file, and walks whatever opens folder by folder. The streams body changes the process's working
 * folder for the length of a run, so it has to put it back before returning.
 */
#include "fuzz/fuzz_entries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/data_archive.h"
#include "formats/data_streams.h"

namespace {

// The root is listed at depth 0, so folders at depth 8 are still listed but the ones inside them
// are not. This bounds the recursion when the input describes very deep nesting.
constexpr int MaxListingDepth = 8;

void ReadWholeEntry(ArchiveRecord* archive, const std::string& path) {
    ArchiveEntryStream stream{};
    if (OpenArchiveEntry(&stream, archive, path.c_str(), false) != 0) {
        return;
    }
    unsigned char buffer[1024];
    while (ReadArchiveEntry(&stream, buffer, sizeof buffer) > 0) {
    }
    // The loop above ends on a zero or a negative read, and in both cases the entry has to report
    // its end as -1.
    if (IsArchiveEntryAtEnd(&stream) != -1) {
        __builtin_trap();
    }
    SeekArchiveEntry(&stream, -7, 2);
    ReadArchiveEntry(&stream, buffer, sizeof buffer);
    // 2^40 bytes lies far beyond the entry, and the 1024-byte read before has already used up what
    // the short step back left. So one more byte must not be readable, whether this seek is taken
    // or refused.
    SeekArchiveEntry(&stream, 1LL << 40, 1);
    if (ReadArchiveEntry(&stream, buffer, 1) != 0) {
        __builtin_trap();
    }
    CloseArchiveEntry(&stream);
}

void ListAndRead(ArchiveRecord* archive, const std::string& folder, int depth) {
    FileInformation info{};
    ArchiveFindState* find = FindFirstArchiveEntry(archive, (folder + "*").c_str(), &info);
    if (find == nullptr) {
        return;
    }
    do {
        const std::string name = info.name;
        // Following "." or ".." would list the same folder or its parent again. In a do-while,
        // continue still runs the condition, so the search moves on to the next entry.
        if (name == "." || name == ".." || name.empty()) {
            continue;
        }
        if (info.isFolder) {
            if (depth < MaxListingDepth) {
                ListAndRead(archive, folder + name + "/", depth + 1);
            }
        } else {
            ReadWholeEntry(archive, folder + name);
        }
    } while (FindNextArchiveEntry(find, &info) == 0);
    CloseArchiveFind(find);
}

void Exercise(ArchiveRecord* archive) {
    ListAndRead(archive, "", 0);
    ChangeArchiveDirectory(archive, "..");
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    GetArchiveEntryInfo(archive, "BALANCE.TXT", &position, &size);
}

}  // namespace

int FuzzArchiveImage(const unsigned char* data, std::size_t size) {
    const std::vector<unsigned char> original(data, data + size);
    std::vector<unsigned char> image = original;
    struct Mode {
        bool copy;
        bool keepEnciphered;
    };
    // With copy false the archive works on the image itself, which is where the comparison with
    // the original after closing matters most.
    static const Mode Modes[] = {{true, false}, {false, true}, {false, false}};
    for (const Mode& mode : Modes) {
        ArchiveRecord archive{};
        if (OpenArchiveFromMemory(&archive, image.data(), image.size(), mode.copy, mode.keepEnciphered, nullptr) == 0) {
            Exercise(&archive);
            CloseArchive(&archive);
        }
        // Whatever happened, the caller's image must be as it was.
        if (image != original) {
            __builtin_trap();
        }
    }

    char path[64];
    std::snprintf(path, sizeof path, "/tmp/quelvaris-fuzz-%d.dxa", static_cast<int>(getpid()));
    if (WritePlainFile(path, data, size) == 0) {
        ArchiveRecord archive{};
        if (OpenArchiveFromFile(&archive, path) == 0) {
            Exercise(&archive);
            CloseArchive(&archive);
        }
        std::remove(path);
    }
    return 0;
}

int FuzzDecodeArchiveData(const unsigned char* data, std::size_t size) {
    // A null output with no capacity asks for the unpacked size alone.
    const long long unpacked = DecodeArchiveData(data, size, nullptr, 0);
    // The size is a claim made by the input, so anything above 4 MiB is dropped before a buffer is
    // allocated for it.
    if (unpacked < 0 || unpacked > (1 << 22)) {
        return 0;
    }
    std::vector<unsigned char> output(static_cast<std::size_t>(unpacked));
    const long long got = DecodeArchiveData(data, size, output.data(), output.size());
    // Decoding may still fail after the size was given, but a success must deliver exactly that
    // size.
    if (got >= 0 && got != unpacked) {
        __builtin_trap();
    }
    if (unpacked > 0) {
        // One byte too small must fail; a zero capacity still needs a real buffer.
        std::vector<unsigned char> small(static_cast<std::size_t>(unpacked));
        // The buffer has the full size and only the stated capacity is one less. With an unpacked
        // size of 1 the capacity is 0 while the pointer stays non-null, so the call is not taken
        // for a size query.
        if (DecodeArchiveData(data, size, small.data(), small.size() - 1) >= 0) {
            __builtin_trap();
        }
    }
    return 0;
}

namespace {

// The working folder of the data streams target: the archive of each input is
// written there as data.DXA, beside a small data folder on disk.
const std::string& StreamsFolder() {
    // The static is filled by the first call, so the folders and the disk file are made once per
    // process and shared by later inputs.
    static const std::string folder = [] {
        std::string path = "/tmp/quelvaris_fuzz_streams_" + std::to_string(getpid());
        mkdir(path.c_str(), 0700);
        mkdir((path + "/data").c_str(), 0700);
        mkdir((path + "/data/disk").c_str(), 0700);
        const std::string text = "on disk\r\n";
        WritePlainFile((path + "/data/disk/plain.txt").c_str(), text.data(), text.size());
        return path;
    }();
    return folder;
}

void ReadWholeStream(DataStreamHandle stream) {
    unsigned char buffer[4096];
    long long total = 0;
    long long got = 0;
    // The total is tested after the read, so a stream that keeps delivering stops once 4 MiB have
    // been counted. Unlike an archive entry, a stream that opened may not fail while being read.
    while ((got = ReadDataStream(buffer, 1, sizeof buffer, stream)) > 0 && total < (1 << 22)) {
        total += got;
    }
    if (got < 0) {
        __builtin_trap();
    }
    SeekDataStream(stream, -5, 2);
    TellDataStream(stream);
    ReadDataStream(buffer, 3, 7, stream);
    IsDataStreamAtEnd(stream);
    SeekDataStream(stream, 1LL << 40, 0);
    if (ReadDataStream(buffer, 1, 1, stream) > 0) {
        __builtin_trap();
    }
    SeekDataStream(stream, 0, 0);
    ReadDataStream(buffer, 1, sizeof buffer, stream);
}

}  // namespace

int FuzzDataStreams(const unsigned char* data, std::size_t size) {
    // Paths, one a line, up to the first zero byte; the rest is data.DXA.
    std::size_t split = 0;
    while (split < size && data[split] != 0) {
        ++split;
    }
    std::vector<std::string> paths;
    std::string line;
    // At most eight paths are kept, and characters past the 600th of a line are dropped up to its
    // end. An empty line still counts as a path.
    for (std::size_t i = 0; i < split && paths.size() < 8; ++i) {
        if (data[i] == '\n') {
            paths.push_back(line);
            line.clear();
        } else if (line.size() < 600) {
            line += static_cast<char>(data[i]);
        }
    }
    if (!line.empty() && paths.size() < 8) {
        paths.push_back(line);
    }
    // For the seven bytes "a\nb", zero, "XYZ", split is 3, so the archive starts at index 4 and is
    // 3 bytes long. Without a zero byte the archive is empty.
    const unsigned char* archive = split < size ? data + split + 1 : data + size;
    const std::size_t archiveSize = split < size ? size - split - 1 : 0;

    char previous[4096];
    if (getcwd(previous, sizeof previous) == nullptr || chdir(StreamsFolder().c_str()) != 0) {
        return 0;
    }
    WritePlainFile("data.DXA", archive, archiveSize);
    // A fresh start, so that no archive of an earlier input stays open.
    if (InitDataStreams() != 0) {
        TermDataStreams();
        InitDataStreams();
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Paths at odd positions are opened with 1 as the last argument, the others with 0, so one
        // input covers both.
        const DataStreamHandle stream = OpenDataStream(paths[i].c_str(), 0, static_cast<int>(i % 2));
        if (stream != 0) {
            ReadWholeStream(stream);
            if (CloseDataStream(stream) != 0) {
                __builtin_trap();
            }
        }
        FileInformation info{};
        const DataFindHandle find = FindFirstDataFile(paths[i].c_str(), &info);
        if (find != -1) {
            // The cap of 256 steps keeps a search that never ends from hanging the run.
            for (int n = 0; n < 256 && FindNextDataFile(find, &info) == 0; ++n) {
            }
            FindCloseDataFile(find);
        }
    }
    TermDataStreams();
    // The working folder belongs to the whole process, so going on from the wrong one would upset
    // whatever runs next.
    if (chdir(previous) != 0) {
        __builtin_trap();
    }
    return 0;
}
