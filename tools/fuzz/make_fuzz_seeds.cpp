// make_fuzz_seeds FOLDER: writes the seed corpora of the fuzz targets into
// FOLDER/archive, FOLDER/decode and FOLDER/streams (kept as test fixtures).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_writer.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// An existing file is replaced, so a second run into the same folder leaves no old bytes behind.
void Write(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<ArchiveWriterFile> SampleFiles(bool pack) {
    std::vector<ArchiveWriterFile> files;
    files.push_back({"balance.txt", Bytes("[0]\r\n1000\r\n1000\r\n1000\r\n1000\r\n----\r\n"), pack});
    files.push_back({"txt/area01.txt", Bytes("AREA 1\r\nAREA 1\r\nAREA 1 AREA 1 AREA 1\r\n"), pack});
    files.push_back({"jiki/Player.BMP", Bytes("BMBMBMBMBMBMBMBMBMBMBMBM0123456789"), false});
    files.push_back({"jiki/deep/x.bin", std::vector<unsigned char>(40, 0x5A), pack});
    files.push_back({"empty/", {}, false});
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root(argv[1]);
    fs::create_directories(root / "archive");
    fs::create_directories(root / "decode");
    // Five versions, each stored and packed, give ten images, from v1-stored.dxa to v6-packed.dxa.
    for (int version : {1, 3, 4, 5, 6}) {
        for (bool pack : {false, true}) {
            ArchiveWriterOptions options;
            options.version = version;
            std::vector<unsigned char> image;
            BuildArchiveImage(SampleFiles(pack), options, &image);
            Write(root / "archive" / ("v" + std::to_string(version) + (pack ? "-packed" : "-stored") + ".dxa"), image);
        }
    }
    ArchiveWriterOptions second;
    second.version = 5;
    second.secondKey = true;
    std::vector<unsigned char> image;
    BuildArchiveImage(SampleFiles(true), second, &image);
    Write(root / "archive" / "v5-second-key.dxa", image);

    // Data streams: paths, a zero byte, then data.DXA.
    fs::create_directories(root / "streams");
    // These are eight paths, as many as FuzzDataStreams keeps, so a ninth would be ignored. They
    // mix slashes with backslashes and change the case of a name; plain.txt is the file the fuzz
    // target puts on disk. In the last path the second byte of each double-byte character is 0x5C,
    // the code of a backslash, so code that splits paths byte by byte would cut the characters
    // apart.
    const std::string paths =
        "data/balance.txt\ndata\\txt\\AREA01.TXT\ndata/jiki/Player.BMP\ndata/jiki/deep/x.bin\ndata/*\n"
        "data/jiki/*\ndata/disk/plain.txt\ndata/\x95\x5c/\x83\x5c.txt";
    for (int version : {3, 6}) {
        for (bool pack : {false, true}) {
            ArchiveWriterOptions options;
            options.version = version;
            std::vector<ArchiveWriterFile> files = SampleFiles(pack);
            // Matches the last path above, without its leading "data/", so that path has an entry
            // to find.
            files.push_back({"\x95\x5c/\x83\x5c.txt", Bytes("double-byte"), pack});
            std::vector<unsigned char> archive;
            BuildArchiveImage(files, options, &archive);
            std::vector<unsigned char> input(paths.begin(), paths.end());
            // FuzzDataStreams ends the paths at the first zero byte, so the paths themselves must
            // not contain one.
            input.push_back(0);
            input.insert(input.end(), archive.begin(), archive.end());
            Write(root / "streams" / ("v" + std::to_string(version) + (pack ? "-packed" : "-stored") + ".in"), input);
        }
    }
    // There is no zero byte here, so all of it is read as paths and data.DXA comes out empty. The
    // last path climbs above the data folder.
    Write(root / "streams" / "disk-only.in", Bytes("data/disk/plain.txt\ndata/disk/*\ndata/../../etc/passwd"));

    // From nothing to repeat, through one long run and a short repeating group, to a second run of
    // 300 that begins 304 bytes after the first, a distance too large for one byte.
    const std::vector<std::string> texts = {
        "", "a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "abcabcabcabcabcabc\x01\x01\x01\x01xyzxyzxyz", std::string(300, 'q') + "tail" + std::string(300, 'q'),
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::vector<unsigned char> packed =
            PackArchiveData(reinterpret_cast<const unsigned char*>(texts[i].data()), texts[i].size());
        Write(root / "decode" / ("text" + std::to_string(i) + ".pak"), packed);
    }
    std::vector<unsigned char> far(70000);
    for (std::size_t i = 0; i < far.size(); ++i) {
        // 7 and 251 share no factor, so the pattern repeats every 251 bytes and never sooner. The
        // 70000 bytes go beyond what a 16-bit position can count.
        far[i] = static_cast<unsigned char>((i * 7) % 251);
    }
    Write(root / "decode" / "long-distance.pak", PackArchiveData(far.data(), far.size()));
    return 0;
}
