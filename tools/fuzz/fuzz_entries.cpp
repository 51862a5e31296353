#include "fuzz/fuzz_entries.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/data_archive.h"

namespace {

constexpr int MaxListingDepth = 8;

void ReadWholeEntry(ArchiveRecord* archive, const std::string& path) {
    ArchiveEntryStream stream{};
    if (OpenArchiveEntry(&stream, archive, path.c_str(), false) != 0) {
        return;
    }
    unsigned char buffer[1024];
    while (ReadArchiveEntry(&stream, buffer, sizeof buffer) > 0) {
    }
    if (IsArchiveEntryAtEnd(&stream) != -1) {
        __builtin_trap();
    }
    SeekArchiveEntry(&stream, -7, 2);
    ReadArchiveEntry(&stream, buffer, sizeof buffer);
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
    const long long unpacked = DecodeArchiveData(data, size, nullptr, 0);
    if (unpacked < 0 || unpacked > (1 << 22)) {
        return 0;
    }
    std::vector<unsigned char> output(static_cast<std::size_t>(unpacked));
    const long long got = DecodeArchiveData(data, size, output.data(), output.size());
    if (got >= 0 && got != unpacked) {
        __builtin_trap();
    }
    if (unpacked > 0) {
        // One byte too small must fail; a zero capacity still needs a real buffer.
        std::vector<unsigned char> small(static_cast<std::size_t>(unpacked));
        if (DecodeArchiveData(data, size, small.data(), small.size() - 1) >= 0) {
            __builtin_trap();
        }
    }
    return 0;
}
