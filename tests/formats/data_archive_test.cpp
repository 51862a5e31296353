/*
 * Checks the archive reader against images made by the test writer, and the unpacking of entries
 * against codes laid out by hand. Tests that need an archive build an image, open it from disk or
 * memory, look up, list, read or seek in it, and close it. An image opened in place is deciphered
 * in the caller's own buffer, which must outlive the open archive and is enciphered again by
 * closing. One test applies the cipher by hand, so that a mistake shared by writer and reader
 * would still show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <set>

#include "archive_test_support.h"

namespace {

// The memory modes differ in what happens to the caller's image: the archive works from a copy,
// leaves the image enciphered, or, with neither flag set, deciphers it where it lies until the
// archive is closed.
enum class OpenMode { File, MemoryCopy, MemoryEnciphered, MemoryInPlace };

const char* ModeName(OpenMode mode) {
    switch (mode) {
        case OpenMode::File: return "file";
        case OpenMode::MemoryCopy: return "memory copy";
        case OpenMode::MemoryEnciphered: return "memory enciphered";
        case OpenMode::MemoryInPlace: return "memory in place";
    }
    return "?";
}

constexpr OpenMode AllModes[] = {OpenMode::File, OpenMode::MemoryCopy, OpenMode::MemoryEnciphered,
                                 OpenMode::MemoryInPlace};

// The file mode writes test.DXA into the current folder, so a caller needs a TemporaryWorkFolder.
// The image is passed by pointer because opening in place changes it, and in that mode it must
// stay alive until the archive is closed.
int OpenIn(OpenMode mode, ArchiveRecord* archive, std::vector<unsigned char>* image) {
    if (mode == OpenMode::File) {
        WriteDiskFile("test.DXA", *image);
        return OpenArchiveFromFile(archive, "test.DXA");
    }
    return OpenArchiveFromMemory(archive, image->data(), image->size(), mode == OpenMode::MemoryCopy,
                                 mode == OpenMode::MemoryEnciphered, nullptr);
}

// The set covers an empty file, folders up to three deep, a file of 100000 bytes and a run of a
// single value. The order matters: a caller picks jiki/Player.BMP by its index 4.
std::vector<ArchiveWriterFile> NestedFiles(bool pack) {
    std::vector<ArchiveWriterFile> files;
    files.push_back({"balance.txt", TextBytes("[0]\r\n1000\r\n"), pack});
    files.push_back({"empty.bin", {}, pack});
    files.push_back({"txt/area01.txt", TextBytes("AREA 1\r\nCRASH SITE\r\nThe frozen landing zone\r\n"), pack});
    files.push_back({"txt/en/stage101/msg01.txt", PatternBytes(5000, 3), pack});
    files.push_back({"jiki/Player.BMP", PatternBytes(100000, 7), pack});
    files.push_back({"jiki/escapes.bin", std::vector<unsigned char>(3000, 0x00), pack});
    return files;
}

// Compares the whole record, padding included. The reference is therefore filled with memset, as
// an initializer need not clear the padding.
bool IsZeroed(const ArchiveRecord& record) {
    ArchiveRecord zero;
    std::memset(&zero, 0, sizeof zero);
    return std::memcmp(&record, &zero, sizeof zero) == 0;
}

}  // namespace

// Seven versions, stored and packed, in four open modes make 56 archives. Each one is built anew,
// so no image carries over what an earlier open did to it.
TEST(DataArchive, EveryVersionAndOpenModeReadsBackWhatWasWritten) {
    TemporaryWorkFolder folder;
    for (int version = 0; version <= 6; ++version) {
        for (bool pack : {false, true}) {
            for (OpenMode mode : AllModes) {
                SCOPED_TRACE(testing::Message() << "version " << version << (pack ? " packed " : " stored ")
                                                << ModeName(mode));
                const std::vector<ArchiveWriterFile> files = NestedFiles(pack);
                std::vector<unsigned char> image = BuildImage(files, version);
                // Kept apart because the image itself changes while it is open in place.
                const std::vector<unsigned char> original = image;
                ArchiveRecord archive{};
                ASSERT_EQ(OpenIn(mode, &archive, &image), 0);
                EXPECT_EQ(archive.version, version);
                for (const ArchiveWriterFile& file : files) {
                    EXPECT_EQ(ReadEntry(&archive, file.path), file.bytes) << file.path;
                }
                if (mode == OpenMode::File) {
                    // Asynchronous reads finish in the idle check and give the same bytes.
                    EXPECT_EQ(ReadEntry(&archive, "jiki/Player.BMP", true), files[4].bytes);
                }
                CloseArchive(&archive);
                // A zeroed record counts as free, so closing has to clear all of it before the
                // record can be opened again.
                EXPECT_TRUE(IsZeroed(archive));
                // An image deciphered in place is the caller's again after closing.
                EXPECT_EQ(image, original);
            }
        }
    }
}

TEST(DataArchive, MemoryImageDecipheredInPlaceIsPlainWhileOpen) {
    const std::vector<ArchiveWriterFile> files = {{"a.txt", TextBytes("plain text here"), false}};
    ArchiveLayout layout;
    std::vector<unsigned char> image = BuildImage(files, 6, &layout);
    ArchiveRecord archive{};
    ASSERT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), false, false, nullptr), 0);
    const auto* bytes = static_cast<const unsigned char*>(GetArchiveImage(&archive));
    // The same address shows that no copy was made; the plain text found behind it then shows that
    // the caller's own buffer was deciphered.
    ASSERT_EQ(bytes, image.data());
    EXPECT_EQ(std::memcmp(bytes + layout.entries[1].dataOffset, "plain text here", 15), 0);
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    // The lookup ignores case, and the position it gives counts from the start of the image, as
    // the layout's does.
    ASSERT_EQ(GetArchiveEntryInfo(&archive, "A.TXT", &position, &size), 0);
    EXPECT_EQ(position, layout.entries[1].dataOffset);
    EXPECT_EQ(size, 15u);
    EXPECT_EQ(GetArchiveEntryInfo(&archive, "B.TXT", &position, &size), -1);
    CloseArchive(&archive);
}

// The cipher positions, applied here by hand to a plain image rather than by the writer.
TEST(DataArchive, KeyPositionsFollowTheVersion) {
    unsigned char key[ArchiveKeyLength];
    BuildArchiveKey(key);
    const std::vector<unsigned char> thousand = PatternBytes(1000, 11);
    // The two sizes start at different key positions, 1000 mod 12 = 4 and 50 mod 12 = 2, so a
    // reader that used one fixed start could not read both files.
    const std::vector<ArchiveWriterFile> files = {{"one.bin", thousand, false}, {"two.bin", PatternBytes(50, 2), false}};

    // Version 5: header and tables each from position 0, a file's data from its size.
    ArchiveLayout layout;
    std::vector<unsigned char> image = BuildImage(files, 5, &layout, false);
    ApplyArchiveKey(image.data(), layout.headerSize, 0, key);
    // The tables start again at key position 0 instead of carrying on from where the header
    // stopped.
    ApplyArchiveKey(image.data() + layout.tablesOffset, layout.tablesSize, 0, key);
    const ArchiveLayoutEntry& one = layout.entries[1];
    const ArchiveLayoutEntry& two = layout.entries[2];
    // The start position is the file's own size while the length is what is stored; for a file
    // that is not packed the two are equal.
    ApplyArchiveKey(image.data() + one.dataOffset, one.storedSize, one.dataSize, key);
    ApplyArchiveKey(image.data() + two.dataOffset, two.storedSize, two.dataSize, key);
    // A 1000-byte file starts at key position 1000 mod 12 = 4.
    EXPECT_EQ(image[one.dataOffset] ^ thousand[0], key[4]);
    ArchiveRecord archive{};
    ASSERT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), true, false, nullptr), 0);
    EXPECT_EQ(ReadEntry(&archive, "one.bin"), thousand);
    EXPECT_EQ(ReadEntry(&archive, "two.bin"), files[1].bytes);
    // Closing clears the record, which is what allows it to be opened again below; a record in use
    // would be refused.
    CloseArchive(&archive);

    // Version 3: the whole file is one run; the byte at offset 30 uses position 6.
    std::vector<unsigned char> plain = BuildImage(files, 3, &layout, false);
    // The plain image stays for the comparison: the cipher is an XOR, so a plain byte against its
    // enciphered one gives the key byte back.
    std::vector<unsigned char> image3 = plain;
    ApplyArchiveKey(image3.data(), image3.size(), 0, key);
    EXPECT_EQ(image3[30] ^ plain[30], key[6]);
    ASSERT_EQ(OpenArchiveFromMemory(&archive, image3.data(), image3.size(), true, false, nullptr), 0);
    EXPECT_EQ(ReadEntry(&archive, "one.bin"), thousand);
    CloseArchive(&archive);
}

// The open call is the same as for the first key, so the reader has to find out by itself which of
// the two fits.
TEST(DataArchive, OpensUnderTheSecondKey) {
    ArchiveWriterOptions options;
    options.version = 5;
    options.secondKey = true;
    std::vector<unsigned char> image;
    ASSERT_TRUE(BuildArchiveImage({{"x.txt", TextBytes("second"), true}}, options, &image));
    ArchiveRecord archive{};
    ASSERT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), true, false, nullptr), 0);
    EXPECT_EQ(ReadEntry(&archive, "x.txt"), TextBytes("second"));
    CloseArchive(&archive);
}

// The name is stored once in upper and once in lower case, and the queries mix case and both
// separators. The last lookup fails halfway along its path, so the check on the current folder
// also covers a walk that was broken off.
TEST(DataArchive, LooksUpNamesWithoutRegardToCaseAndOnlyFiles) {
    for (const char* stored : {"JIKI\\PLAYER.BMP", "jiki\\player.bmp"}) {
        SCOPED_TRACE(stored);
        std::vector<ArchiveWriterFile> files = {{stored, TextBytes("bmp"), false},
                                                {"sound", TextBytes("a file named like a folder"), false}};
        std::vector<unsigned char> image = BuildImage(files, 6);
        ArchiveRecord archive{};
        ASSERT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), true, false, nullptr), 0);
        ArchiveFileEntry entry{};
        EXPECT_EQ(FindArchiveEntry(&archive, "jiki/Player.BMP", &entry), 0);
        EXPECT_EQ(entry.dataSize, 3u);
        // A leading separator starts the path at the root.
        EXPECT_EQ(FindArchiveEntry(&archive, "\\Jiki\\PLAYER.bmp", &entry), 0);
        EXPECT_EQ(FindArchiveEntry(&archive, "jiki", &entry), -1);           // a folder is not a file
        EXPECT_EQ(FindArchiveEntry(&archive, "jiki/", &entry), -1);
        EXPECT_EQ(FindArchiveEntry(&archive, "jiki/Player.BM", &entry), -1);
        EXPECT_EQ(FindArchiveEntry(&archive, "sound/x.wav", &entry), -1);    // "sound" is no folder
        EXPECT_EQ(FindArchiveEntry(&archive, "nothere/Player.BMP", &entry), -1);
        // A lookup leaves the current folder where it was.
        EXPECT_EQ(archive.currentFolder, archive.rootFolder);
        CloseArchive(&archive);
    }
}

// The steps build on one another: a path is taken from the current folder unless it starts with a
// separator, so the order of the calls matters.
TEST(DataArchive, ChangesFolders) {
    std::vector<unsigned char> image =
        BuildImage({{"a/b/c.txt", TextBytes("c"), false}, {"a/d.txt", TextBytes("d"), false}}, 4);
    ArchiveRecord archive{};
    ASSERT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), true, false, nullptr), 0);
    EXPECT_EQ(ChangeArchiveDirectory(&archive, ".."), -1);   // no parent at the root
    // Case, the kind of separator and one at the end make no difference.
    ASSERT_EQ(ChangeArchiveDirectory(&archive, "A\\b\\"), 0);
    // The entry may be null when a caller just wants to know whether the file exists.
    EXPECT_EQ(FindArchiveEntry(&archive, "C.TXT", nullptr), 0);
    ASSERT_EQ(ChangeArchiveDirectory(&archive, ".."), 0);
    EXPECT_EQ(FindArchiveEntry(&archive, "d.txt", nullptr), 0);
    ASSERT_EQ(ChangeArchiveDirectory(&archive, "."), 0);
    EXPECT_EQ(FindArchiveEntry(&archive, "b/c.txt", nullptr), 0);
    ASSERT_EQ(ChangeArchiveDirectory(&archive, "/"), 0);
    EXPECT_EQ(archive.currentFolder, archive.rootFolder);
    EXPECT_EQ(ChangeArchiveDirectory(&archive, "a/d.txt"), -1);   // a file is not a folder
    EXPECT_EQ(ChangeArchiveDirectory(&archive, "/a/b"), 0);
    EXPECT_EQ(FindArchiveEntry(&archive, "c.txt", nullptr), 0);
    CloseArchive(&archive);
}

// Normalizing takes one part of a path, up to the separator, and returns its length in bytes. It
// fills in the upper-cased name, its length in 4-byte units with at least one closing zero, and a
// sum over its bytes.
TEST(DataArchive, NormalizedNamesCarryUnitsAndCheck) {
    ArchiveNormalizedName name{};
    EXPECT_EQ(NormalizeEntryName("abc/def", nullptr, &name), 3);
    // The units come to length / 4 + 1: three characters and a zero fill one, while four
    // characters already need a second.
    EXPECT_EQ(name.units, 1);
    // The sum is taken over the upper-cased bytes, 65 + 66 + 67 = 198, so names that differ in
    // case alone get the same value.
    EXPECT_EQ(name.check, 'A' + 'B' + 'C');
    EXPECT_EQ(std::memcmp(name.bytes, "ABC\0", 4), 0);
    EXPECT_EQ(NormalizeEntryName("ABCD", nullptr, &name), 4);
    EXPECT_EQ(name.units, 2);   // a whole unit of zeros follows four characters
    // A double-byte character is kept whole: its second byte is not upper-cased.
    EXPECT_EQ(NormalizeEntryName("\x82" "a.b", nullptr, &name), 4);
    // The literal is split because the hex escape would otherwise take the 'a' as a further digit.
    // That 'a' belongs to the double-byte character and stays, while the 'b' after the dot becomes
    // 'B'.
    EXPECT_EQ(std::memcmp(name.bytes, "\x82" "a.B", 4), 0);
    // A name that is too long is refused, not shortened, as a shortened one could match a
    // different file.
    EXPECT_EQ(NormalizeEntryName(std::string(300, 'x').c_str(), nullptr, &name), -1);
}

// A star stops at the first place where the character after it fits. In "*.C" on "A.B.C" it stops
// before the first dot, and the C then meets B and fails. A question mark takes one whole
// character, so with a double-byte charset two bytes can go to one mark.
TEST(DataArchive, WildcardsMatchAsListingsDo) {
    struct Case {
        const char* pattern;
        const char* name;
        int charset;
        int expected;
    };
    const Case cases[] = {
        {"*", "AREA01.TXT", 0, 1},     {"*", ".", 0, 1},           {"*.TXT", "AREA01.TXT", 0, 1},
        {"*.TXT", "AREA01.BMP", 0, 0}, {"*.TXT", ".", 0, 0},       {"AREA0?.TXT", "AREA01.TXT", 0, 1},
        {"AREA0?.TXT", "AREA1.TXT", 0, 0}, {"?", ".", 0, 1},       {"?", "..", 0, 0},
        {"**B", "AAB", 0, 1},          {"*.*", "A.B.C", 0, 1},     {"*.C", "A.B.C", 0, 0},   // no backtracking
        {"ABC", "ABCD", 0, 0},         {"ABCD", "ABC", 0, 0},      {"", "", 0, 1},
        {"?", "\x82\xA0", 1, 1},       {"??", "\x82\xA0", 1, 0},   {"?", "\xB0\xA1", 4, 1},
        {"?", "\xB0\xA1", 1, 0},       // 0xB0 starts no character in Shift-JIS
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchWildcard(c.pattern, c.name, c.charset), c.expected)
            << "'" << c.pattern << "' on '" << c.name << "' charset " << c.charset;
    }
}

// The folder part keeps its closing separator, and both parts come back in upper case. Either kind
// of separator counts, and the last one decides.
TEST(DataArchive, SplitsPatternsAtTheLastSeparator) {
    char folder[64];
    char name[64];
    ASSERT_EQ(SplitPathName("txt\\en/*.txt", 0, folder, sizeof folder, name, sizeof name), 0);
    EXPECT_STREQ(folder, "TXT\\EN/");
    EXPECT_STREQ(name, "*.TXT");
    // Without a separator the folder is empty and the whole text is the name.
    ASSERT_EQ(SplitPathName("*", 0, folder, sizeof folder, name, sizeof name), 0);
    EXPECT_STREQ(folder, "");
    EXPECT_STREQ(name, "*");
    // 0x5C after a lead byte is the second byte of a character, not a separator.
    ASSERT_EQ(SplitPathName("a/\x95\\x", 1, folder, sizeof folder, name, sizeof name), 0);
    EXPECT_STREQ(folder, "A/");
    EXPECT_STREQ(name, "\x95\\X");
    // The folder needs nine characters and a zero, more than the 4 bytes given; the call fails
    // instead of handing back a shortened folder.
    EXPECT_EQ(SplitPathName("abcdefgh/x", 0, folder, 4, name, sizeof name), -1);
}

TEST(DataArchive, ListsFoldersWithDotsAndPatterns) {
    // The listing gives file times in local time, so the zone is fixed to make the expected hour
    // hold on any machine; tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    std::vector<unsigned char> image = BuildImage(
        {
            {"balance.txt", TextBytes("1"), true},
            {"Notes.TXT", TextBytes("22"), false},
            {"txt/area01.txt", TextBytes("333"), false},
            {"txt/area02.txt", TextBytes("4444"), true},
            {"txt/en/", {}, false},
        },
        6);
    ArchiveRecord archive{};
    ASSERT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), true, false, nullptr), 0);
    // Turns a listing into strings of the form name:size, with a slash after a folder. No match
    // gives a null state and so an empty list. The first call already delivers an entry, hence the
    // loop that tests at its end, and the state has to be closed afterwards.
    auto list = [&](const char* pattern) {
        std::vector<std::string> names;
        FileInformation info{};
        ArchiveFindState* find = FindFirstArchiveEntry(&archive, pattern, &info);
        if (find == nullptr) {
            return names;
        }
        do {
            names.push_back(std::string(info.name) + (info.isFolder ? "/" : "") + ":" + std::to_string(info.size));
        } while (FindNextArchiveEntry(find, &info) == 0);
        CloseArchiveFind(find);
        return names;
    };
    using Names = std::vector<std::string>;
    // The root lists "." but no "..", since it has no parent; folders below it list both. Names
    // keep the case they were stored in although patterns ignore it.
    EXPECT_EQ(list("*"), (Names{"./:0", "balance.txt:1", "Notes.TXT:2", "txt/:0"}));
    EXPECT_EQ(list("TXT/*"), (Names{"./:0", "../:0", "area01.txt:3", "area02.txt:4", "en/:0"}));
    EXPECT_EQ(list("txt\\*.TXT"), (Names{"area01.txt:3", "area02.txt:4"}));
    // The folder "txt" stays out because the pattern asks for a dot in the name.
    EXPECT_EQ(list("*.txt"), (Names{"balance.txt:1", "Notes.TXT:2"}));
    EXPECT_EQ(list("txt/area0?.txt"), (Names{"area01.txt:3", "area02.txt:4"}));
    EXPECT_EQ(list("."), (Names{"./:0"}));
    EXPECT_EQ(list(".."), Names{});               // the root has no parent
    EXPECT_EQ(list("txt/.."), (Names{"../:0"}));
    // The file list names "txt/en/" with a closing slash, which makes a folder without files, so
    // the dots are all there is.
    EXPECT_EQ(list("txt/en/*"), (Names{"./:0", "../:0"}));
    EXPECT_EQ(list("*.BMP"), Names{});
    EXPECT_EQ(list("missing/*"), Names{});

    FileInformation info{};
    // A name without wildcards is a pattern that fits one entry, so the next call finds nothing.
    ArchiveFindState* find = FindFirstArchiveEntry(&archive, "balance.txt", &info);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(info.lastWriteTime.year, 2020);
    EXPECT_EQ(info.lastWriteTime.month, 1);
    EXPECT_EQ(info.lastWriteTime.day, 1);
    EXPECT_EQ(info.lastWriteTime.hour, 0);
    EXPECT_EQ(info.creationTime.year, 2020);
    EXPECT_EQ(FindNextArchiveEntry(find, &info), -1);
    CloseArchiveFind(find);
    CloseArchive(&archive);
}

// Positions count unpacked bytes, so a packed and a stored file must give the same answers. A
// target outside the file is no error: the position stops at 0 or at the size.
TEST(DataArchive, SeekAndTellStayInsideTheFile) {
    TemporaryWorkFolder folder;
    const std::vector<unsigned char> bytes = PatternBytes(100, 5);
    for (bool pack : {false, true}) {
        std::vector<unsigned char> image = BuildImage({{"f.bin", bytes, pack}}, 6);
        ArchiveRecord archive{};
        ASSERT_EQ(OpenIn(OpenMode::File, &archive, &image), 0);
        ArchiveEntryStream stream{};
        ASSERT_EQ(OpenArchiveEntry(&stream, &archive, "f.bin", false), 0);
        struct Step {
            long long offset;
            int origin;
            long long expected;
        };
        // The origins are 0 for the start, 1 for the current position and 2 for the end. Steps
        // with origin 1 go on from the step before: -10 from the end gives 90, 5 more give 95, and
        // 10 more stop at 100.
        const Step steps[] = {{0, 0, 0},     {100, 0, 100}, {200, 0, 100}, {-5, 0, 0},   {-10, 2, 90},
                              {5, 1, 95},    {10, 1, 100},  {-200, 1, 0},  {50, 2, 100}, {-100, 2, 0},
                              {LLONG_MAX, 1, 100}, {LLONG_MIN, 1, 0}};
        for (const Step& step : steps) {
            EXPECT_EQ(SeekArchiveEntry(&stream, step.offset, step.origin), 0);
            EXPECT_EQ(TellArchiveEntry(&stream), step.expected) << step.offset << " from " << step.origin;
        }
        // An unknown origin is the one kind of seek refused here.
        EXPECT_EQ(SeekArchiveEntry(&stream, 0, 3), -1);

        unsigned char buffer[200];
        // From 90 of 100 bytes a read of 200 delivers the 10 that are left.
        ASSERT_EQ(SeekArchiveEntry(&stream, 90, 0), 0);
        EXPECT_EQ(ReadArchiveEntry(&stream, buffer, sizeof buffer), 10u);
        EXPECT_EQ(std::memcmp(buffer, bytes.data() + 90, 10), 0);
        EXPECT_EQ(IsArchiveEntryAtEnd(&stream), 0);   // only a read that finds the end sets it
        EXPECT_EQ(ReadArchiveEntry(&stream, buffer, sizeof buffer), 0u);
        EXPECT_EQ(IsArchiveEntryAtEnd(&stream), -1);
        // Past the end clamps to the size; the next read finds the end.
        ASSERT_EQ(SeekArchiveEntry(&stream, 200, 0), 0);
        // The seek has cleared the end mark that the read before it set.
        EXPECT_EQ(IsArchiveEntryAtEnd(&stream), 0);
        EXPECT_EQ(ReadArchiveEntry(&stream, buffer, 1), 0u);
        EXPECT_EQ(IsArchiveEntryAtEnd(&stream), -1);
        // Back to the start after reading from the middle.
        ASSERT_EQ(SeekArchiveEntry(&stream, -100, 2), 0);
        EXPECT_EQ(ReadArchiveEntry(&stream, buffer, 3), 3u);
        EXPECT_EQ(std::memcmp(buffer, bytes.data(), 3), 0);
        EXPECT_EQ(TellArchiveEntry(&stream), 3);
        CloseArchiveEntry(&stream);
        CloseArchive(&archive);
    }
}

// An open on a record in use must fail before it touches anything, or the first archive would be
// lost without being closed.
TEST(DataArchive, RefusesARecordInUseAndMissingFiles) {
    TemporaryWorkFolder folder;
    std::vector<unsigned char> image = BuildImage({{"a", TextBytes("a"), false}}, 6);
    ArchiveRecord archive{};
    ASSERT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), true, false, nullptr), 0);
    EXPECT_EQ(OpenArchiveFromMemory(&archive, image.data(), image.size(), true, false, nullptr), -1);
    EXPECT_EQ(OpenArchiveFromFile(&archive, "missing.DXA"), -1);
    EXPECT_EQ(ReadEntry(&archive, "a"), TextBytes("a"));   // still the open archive
    CloseArchive(&archive);
    // On an unused record a failed open leaves nothing behind, so it can be tried again without a
    // close.
    ArchiveRecord other{};
    EXPECT_EQ(OpenArchiveFromFile(&other, "missing.DXA"), -1);
    EXPECT_TRUE(IsZeroed(other));
}

// An escape byte starts a copy, unless a second escape follows and stands for the byte itself. The
// copy code's upper five bits give the length less 4, bit 2 announces a further length byte, and
// the low two bits choose how many bytes the distance takes. The distance is stored less one, so 0
// means the byte just written.
TEST(PackedData, DecodesLiteralsEscapesAndCopies) {
    // Builds packed data: header (sizes, escape) and the codes.
    auto packed = [](std::uint32_t unpacked, unsigned char escape, std::vector<unsigned char> codes) {
        std::vector<unsigned char> data(9);
        // The packed size counts the 9 header bytes too, and both sizes are stored with their low
        // byte first.
        const std::uint32_t total = static_cast<std::uint32_t>(codes.size() + 9);
        for (int i = 0; i < 4; ++i) {
            data[i] = static_cast<unsigned char>(unpacked >> (8 * i));
            data[4 + i] = static_cast<unsigned char>(total >> (8 * i));
        }
        data[8] = escape;
        data.insert(data.end(), codes.begin(), codes.end());
        return data;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> data;
        std::string expected;   // "!" for a failure
    };
    const unsigned char E = 0x05;   // codes above the escape are one higher than their value
    // In the two-byte row the code is 1, below the escape and so written unchanged: length 4,
    // distance bytes 1 and 0 for a distance of 2, which repeats "pq" twice. The 10 further down
    // stands for 9, length 5 with two distance bytes, of which one is present. The 4 asks for a
    // further length byte that never comes.
    const Case cases[] = {
        {"literals", packed(3, E, {'a', 'b', 'c'}), "abc"},
        {"escaped escape", packed(2, E, {'a', E, E}), std::string("a") + char(E)},
        // Code 17 stands for 16: length 2 + 4, one distance byte.
        {"distance 1 length 6", packed(7, E, {'x', E, 17, 0}), "xxxxxxx"},
        {"distance 2 length 6", packed(8, E, {'a', 'b', E, 17, 1}), "abababab"},
        {"two-byte distance", packed(6, E, {'p', 'q', E, (0 << 3) | 1, 1, 0}), "pqpqpq"},
        {"distance before the start", packed(6, E, {'a', 'b', E, 0, 2}), "!"},
        {"copy longer than the output", packed(5, E, {'a', E, 17, 0}), "!"},
        {"codes end after the escape", packed(2, E, {'a', E}), "!"},
        {"codes end inside a distance", packed(9, E, {'a', E, 10 /* d = 9: two bytes */, 0}), "!"},
        {"codes end before the length byte", packed(9, E, {'a', E, 4}), "!"},
        {"distance kind 3", packed(9, E, {'a', E, 3, 0, 0, 0}), "!"},
        {"output shorter than its size", packed(4, E, {'a', 'b'}), "!"},
        {"output longer than its size", packed(1, E, {'a', 'b'}), "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without an output buffer the call returns just the unpacked size from the header. The
        // broken rows have a sound header too, so their failure shows in the second call.
        const long long size = DecodeArchiveData(c.data.data(), c.data.size(), nullptr, 0);
        // One byte more than the decoder is told about serves as a guard against writing too far.
        std::vector<unsigned char> out(static_cast<std::size_t>(size) + 1, 0xEE);
        const long long got = DecodeArchiveData(c.data.data(), c.data.size(), out.data(), static_cast<std::size_t>(size));
        if (c.expected == "!") {
            EXPECT_EQ(got, -1);
        } else {
            ASSERT_EQ(got, static_cast<long long>(c.expected.size()));
            EXPECT_EQ(std::string(out.begin(), out.begin() + got), c.expected);
        }
        EXPECT_EQ(out.back(), 0xEE);   // nothing written past the output
    }
}

TEST(PackedData, LongLengthsTakeAFurtherByte) {
    // d = (3 << 3) | 4 with escape 0xF0: length 3 + (5 << 5) + 4 = 167 from distance 1.
    std::vector<unsigned char> data = {0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 'z', 0xF0, (3 << 3) | 4, 5, 0};
    // Both sizes fit in their lowest byte: 168 for the first 'z' and the 167 copied ones, and 14
    // for the packed data.
    data[0] = 168;
    data[4] = static_cast<unsigned char>(data.size());
    std::vector<unsigned char> out(168);
    ASSERT_EQ(DecodeArchiveData(data.data(), data.size(), out.data(), out.size()), 168);
    EXPECT_EQ(out, std::vector<unsigned char>(168, 'z'));
}

// The sizes in the header are checked against both buffers: one byte less input, one byte less
// output, or fewer bytes than the header itself takes must each be refused.
TEST(PackedData, HeaderMustFitItsInputAndOutput) {
    const std::vector<unsigned char> bytes = PatternBytes(70000, 9);
    std::vector<unsigned char> packed = PackArchiveData(bytes.data(), bytes.size());
    std::vector<unsigned char> out(bytes.size());
    ASSERT_EQ(DecodeArchiveData(packed.data(), packed.size(), out.data(), out.size()), 70000);
    EXPECT_EQ(out, bytes);
    // If the data did not shrink, the round trip could pass without a single copy code.
    EXPECT_LT(packed.size(), bytes.size());
    EXPECT_EQ(DecodeArchiveData(packed.data(), packed.size() - 1, out.data(), out.size()), -1);
    EXPECT_EQ(DecodeArchiveData(packed.data(), packed.size(), out.data(), out.size() - 1), -1);
    EXPECT_EQ(DecodeArchiveData(packed.data(), 8, out.data(), out.size()), -1);
    std::vector<unsigned char> tiny = packed;
    // The low byte becomes 3 and the others are cleared, so the claimed size is below the 9 bytes
    // of the header, and subtracting the header from it would go below zero.
    tiny[4] = 3;   // a packed size below its own header
    tiny[5] = tiny[6] = tiny[7] = 0;
    EXPECT_EQ(DecodeArchiveData(tiny.data(), tiny.size(), out.data(), out.size()), -1);
}
