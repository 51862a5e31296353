/*
 * Exercises the plain file calls on real files in a temporary work folder: finding a path,
 * reading, seeking, listing, writing and deleting. WriteDiskFile puts the files there, the calls
 * under test reach them through game-style paths, and ReadPlain turns a whole open, read and close
 * into one string to compare. Handle 0 means that no file was opened and find handle -1 that
 * nothing matched, while calls such as SeekPlainFile and WritePlainFile give 0 for success and -1
 * for failure.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <set>

#include "archive_test_support.h"

namespace {

std::string ReadPlain(const char* path) {
    const PlainFileHandle file = OpenPlainFile(path, 0, 0);
    if (file == 0) {
        return "<none>";
    }
    std::string text;
    char buffer[64];
    std::size_t got = 0;
    // With an element size of 1 the returned count is a number of bytes, which append needs.
    while ((got = ReadPlainFile(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    EXPECT_EQ(IsPlainFileAtEnd(file), 1);
    ClosePlainFile(file);
    return text;
}

}  // namespace

TEST(PlainFiles, GamePathsFindFilesWhateverTheirCaseAndSeparators) {
    TemporaryWorkFolder folder;
    WriteDiskFile("data/txt/area01.txt", TextBytes("AREA 1"));
    WriteDiskFile("data_noenc/Map/Area01/map01.fmf", TextBytes("FMF"));
    // Shift-JIS names whose second bytes are 0x5C ("\"): 0x95 0x5C and 0x83 0x5C.
    WriteDiskFile("data/txt/\x95\x5C.txt", TextBytes("KANJI"));
    WriteDiskFile("data/\x83\x5C/a.txt", TextBytes("IN KANJI FOLDER"));
    struct Case {
        const char* path;
        const char* expected;
    };
    // Case, either separator, doubled separators, "." and ".." must all lead to the same file. In
    // the kanji rows a 0x5C right after 0x95 or 0x83 is the second half of a character and must
    // not split the path, while the other backslashes in the same string still do.
    const Case cases[] = {
        {"data/txt/area01.txt", "AREA 1"},
        {"DATA\\Txt\\AREA01.TXT", "AREA 1"},
        {"./data//txt/./area01.txt", "AREA 1"},
        {"data/txt/../txt/area01.txt", "AREA 1"},
        {"data_noenc\\map\\area01\\MAP01.fmf", "FMF"},
        {"data/txt/area02.txt", "<none>"},
        {"data/txt", "<none>"},                // a folder is not a file
        {"data/txt/area01.txt/x", "<none>"},
        {"", "<none>"},
        {"data/txt/\x95\x5C.txt", "KANJI"},
        {"DATA\\TXT\\\x95\x5C.TXT", "KANJI"},
        {"data\\\x83\x5C\\a.txt", "IN KANJI FOLDER"},
        {"data/\x83\x5C/A.TXT", "IN KANJI FOLDER"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadPlain(c.path), c.expected) << c.path;
    }
    // An absolute path gets the same case matching as a relative one.
    const std::string absolute = (folder.path() / "DATA/TXT/AREA01.TXT").string();
    EXPECT_EQ(ReadPlain(absolute.c_str()), "AREA 1");
    char resolved[512];
    ASSERT_EQ(ResolvePlainPath("DATA\\Txt\\AREA01.TXT", resolved, sizeof resolved), 0);
    // The result carries the names as they are on disk, with forward slashes.
    EXPECT_STREQ(resolved, "data/txt/area01.txt");
    // The resolved path is 19 characters and a terminator, so 8 bytes can't hold it and the call
    // fails.
    EXPECT_EQ(ResolvePlainPath("DATA\\Txt\\AREA01.TXT", resolved, 8), -1);
    EXPECT_TRUE(IsPlainFolder("Data/TXT"));
    EXPECT_FALSE(IsPlainFolder("data/txt/area01.txt"));
}

TEST(PlainFiles, RelativePathsNeverClimbOutOfTheWorkingFolder) {
    TemporaryWorkFolder folder;
    WriteDiskFile("outside.txt", TextBytes("outside"));
    std::filesystem::create_directories("game/data");
    // From here on the working folder is game, and outside.txt lies one level above it.
    std::filesystem::current_path("game");
    // Each path ends at outside.txt. The last one leaves game, enters it again by name and leaves
    // once more.
    for (const char* path : {"../outside.txt", "data/../../outside.txt", "..\\OUTSIDE.TXT", "data/../../game/../outside.txt"}) {
        EXPECT_EQ(OpenPlainFile(path, 0, 0), 0) << path;
    }
    const std::string absolute = (folder.path() / "outside.txt").string();
    EXPECT_EQ(ReadPlain(absolute.c_str()), "outside");   // absolute paths are the caller's own
    // Undoes the change into game, so the test ends in the folder where it began.
    std::filesystem::current_path("..");
}

TEST(PlainFiles, SeekTellAndEnd) {
    TemporaryWorkFolder folder;
    WriteDiskFile("f.bin", TextBytes("0123456789"));
    const PlainFileHandle file = OpenPlainFile("f.bin", 0, 0);
    ASSERT_NE(file, 0);
    EXPECT_EQ(IsPlainFileIdle(file), 1);
    // Origin 2 counts from the end: 10 - 3 = 7, which leaves three bytes for the read of eight
    // below.
    EXPECT_EQ(SeekPlainFile(file, -3, 2), 0);
    EXPECT_EQ(TellPlainFile(file), 7);
    char buffer[8];
    EXPECT_EQ(ReadPlainFile(buffer, 1, 8, file), 3u);
    EXPECT_EQ(IsPlainFileAtEnd(file), 1);
    // Origin 0 counts from the start, and a successful seek also clears the end state left by the
    // short read.
    EXPECT_EQ(SeekPlainFile(file, 2, 0), 0);
    EXPECT_EQ(IsPlainFileAtEnd(file), 0);
    // The result counts elements, not bytes: two elements of two bytes, the four characters
    // "2345".
    EXPECT_EQ(ReadPlainFile(buffer, 2, 2, file), 2u);
    EXPECT_EQ(std::memcmp(buffer, "2345", 4), 0);
    // 7 is no known origin, so the seek is refused.
    EXPECT_EQ(SeekPlainFile(file, 0, 7), -1);
    EXPECT_EQ(ClosePlainFile(file), 0);
    EXPECT_EQ(ClosePlainFile(0), -1);
    EXPECT_EQ(TellPlainFile(0), -1);
}

TEST(PlainFiles, ListsFoldersByWildcard) {
    TemporaryWorkFolder folder;
    WriteDiskFile("Option/sav/save00.dat", TextBytes("12345"));
    WriteDiskFile("Option/sav/SAVE01.DAT", TextBytes("1"));
    WriteDiskFile("Option/sav/readme", TextBytes("1"));
    std::filesystem::create_directories("Option/sav/old.dat");
    // Collects matches as "name:size" for files and "name/" for folders. A set is used so that the
    // order of the listing does not matter.
    auto list = [](const char* pattern) {
        std::set<std::string> names;
        FileInformation info{};
        const PlainFindHandle find = FindFirstPlainFile(pattern, &info);
        if (find == -1) {
            return names;
        }
        // FindFirstPlainFile has already filled info with the first match, so it is stored before
        // the next one is asked for.
        do {
            names.insert(std::string(info.name) + (info.isFolder ? "/" : ":" + std::to_string(info.size)));
        } while (FindNextPlainFile(find, &info) == 0);
        EXPECT_EQ(ClosePlainFind(find), 0);
        return names;
    };
    using Names = std::set<std::string>;
    // Matching ignores case, but the names come back as they are on disk. Folders match too, so
    // old.dat is listed.
    EXPECT_EQ(list("Option/sav/*.dat"), (Names{"save00.dat:5", "SAVE01.DAT:1", "old.dat/"}));
    EXPECT_EQ(list("option\\SAV\\save0?.DAT"), (Names{"save00.dat:5", "SAVE01.DAT:1"}));
    EXPECT_EQ(list("Option/sav/*"), (Names{"./", "../", "save00.dat:5", "SAVE01.DAT:1", "readme:1", "old.dat/"}));
    EXPECT_EQ(list("Option/sav/*.bmp"), Names{});
    EXPECT_EQ(list("Option/missing/*"), Names{});
    // A pattern that climbs out of the working folder finds nothing, just as such a path opens
    // nothing.
    EXPECT_EQ(list("../*"), Names{});

    FileInformation info{};
    // A pattern without wildcards finds the one file of that name.
    const PlainFindHandle find = FindFirstPlainFile("Option/sav/save00.dat", &info);
    ASSERT_NE(find, -1);
    LocalDateTime now{};
    GetLocalDateTime(&now);
    EXPECT_EQ(info.lastWriteTime.year, now.year);
    EXPECT_GE(info.creationTime.year, 2000);
    ClosePlainFind(find);
}

// Only regular files open, and without waiting: a named pipe in a file's
// place (with nobody writing into it), a folder or a device is no file.
TEST(PlainFiles, OnlyRegularFilesOpenAndNothingBlocks) {
    TemporaryWorkFolder folder;
    std::filesystem::create_directory("Option");
    ASSERT_EQ(mkfifo("Option/volumese.dat", 0644), 0);
    std::filesystem::create_directory("Option/screen.dat");
    // A link that leads to a device must be refused as well, so the check has to look at what the
    // link points to.
    std::filesystem::create_symlink("/dev/zero", "Option/jap.dat");
    for (const char* path : {"Option/volumese.dat", "Option/screen.dat", "Option/jap.dat"}) {
        SCOPED_TRACE(path);
        // The open runs on its own thread, so one that blocks becomes a failure after five seconds
        // and does not hang the whole run.
        auto opened = std::async(std::launch::async, [path] { return OpenPlainFile(path, 0, 0); });
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the open blocks";
            // A writer at the other end lets the blocked open return.
            const int writer = ::open(path, O_WRONLY | O_NONBLOCK);
            // Keep the writer open until the blocked open has returned.
            opened.wait();
            if (writer >= 0) ::close(writer);
        }
        const PlainFileHandle file = opened.get();
        EXPECT_EQ(file, 0);
        if (file != 0) ClosePlainFile(file);
    }
}

TEST(PlainFiles, WritesReplaceWholeFiles) {
    TemporaryWorkFolder folder;
    ASSERT_EQ(WritePlainFile("out.bin", "first", 5), 0);
    // The second text is shorter on purpose: written over the first in place it would leave
    // "2ndst".
    ASSERT_EQ(WritePlainFile("out.bin", "2nd", 3), 0);
    EXPECT_EQ(ReadPlain("out.bin"), "2nd");
    // The missing folder is not created to make room for the file.
    EXPECT_EQ(WritePlainFile("missing/out.bin", "x", 1), -1);
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

TEST(PlainFiles, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    TemporaryWorkFolder folder;
    const std::string next(5000, 'n');
    // A disk that fills up at once, after a byte, part way and one byte short of the end.
    for (const long long allowed : {0LL, 1LL, 2500LL, 4999LL}) {
        SCOPED_TRACE(allowed);
        ASSERT_EQ(WritePlainFile("slot.dat", "old contents", 12), 0);
        FailPlainWritesAfter(allowed);
        EXPECT_EQ(WritePlainFile("slot.dat", next.data(), next.size()), -1);
        // Lift the limit before the next round, whose first write has to succeed.
        FailPlainWritesAfter(-1);
        EXPECT_EQ(ReadPlain("slot.dat"), "old contents");
        // The unfinished copy must be gone too, not only the old contents kept.
        EXPECT_FALSE(std::filesystem::exists("slot.dat.part"));
    }
    // Room for all of it: the write goes through.
    FailPlainWritesAfter(5000);
    EXPECT_EQ(WritePlainFile("slot.dat", next.data(), next.size()), 0);
    FailPlainWritesAfter(-1);
    EXPECT_EQ(ReadPlain("slot.dat"), next);
}

TEST(PlainFiles, DeleteTakesFilesAndLeavesFolders) {
    TemporaryWorkFolder folder;
    WriteDiskFile("Option/sav/save00.dat", TextBytes("1"));
    std::filesystem::create_directories("Option/sav/keep");
    EXPECT_EQ(DeletePlainFile("option/SAV/save00.dat"), 0);   // the game's own path rules
    EXPECT_FALSE(std::filesystem::exists("Option/sav/save00.dat"));
    EXPECT_EQ(DeletePlainFile("Option/sav/save00.dat"), -1);   // gone already
    // A folder is refused even when it is empty, as this one is.
    EXPECT_EQ(DeletePlainFile("Option/sav/keep"), -1);
    EXPECT_TRUE(std::filesystem::is_directory("Option/sav/keep"));
}
