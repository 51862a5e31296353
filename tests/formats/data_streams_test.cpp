/*
 * Drives the data stream functions through files it writes in a temporary work folder, and
 * compares the bytes and counts that come back with what was put in. A path is first made into a
 * full upper-case path, then matched against archive slots, and then served from a DXA archive or
 * from disk through a stream handle. The slots and their reference counts are global, so several
 * tests read them directly between calls. The order of writes and reads matters, because an
 * archive found earlier can answer a later path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "archive_test_support.h"

namespace {

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper only, so the
// calling test runs on with no usable archive.
void WriteArchive(const std::string& path, const std::vector<ArchiveWriterFile>& files, int version = 6) {
    ArchiveWriterOptions options;
    options.version = version;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "data.DXA" has an empty parent and needs no folder, while
    // "data/jiki.DXA" needs "data" to exist first.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent);
    }
    ASSERT_TRUE(WriteArchiveFile(path, files, options));
}

// Slots are compared by full path, so the short name goes through MakeFullPath first. The result
// is -1 when no open archive has that path, so check it before using it as an index.
int SlotOf(const char* archivePath) {
    char full[DataPathCapacity];
    EXPECT_EQ(MakeFullPath(full, archivePath), 0);
    for (int i = 0; i < MaxArchiveSlots; ++i) {
        // The null test comes first because a released slot has a null archive, and its path
        // should not count as a match.
        if (ArchiveSlots[i].archive != nullptr && std::strcmp(ArchiveSlots[i].path, full) == 0) {
            return i;
        }
    }
    return -1;
}

// Collects names in a set, so tests do not depend on the order of the listing. A pattern without
// matches gives an empty set, because the find handle is then -1 and must not be closed.
std::set<std::string> ListData(const char* pattern) {
    std::set<std::string> names;
    FileInformation info{};
    const DataFindHandle find = FindFirstDataFile(pattern, &info);
    if (find == -1) {
        return names;
    }
    // The first find has already filled info, so the entry is stored before the next one is asked
    // for. Folders get a trailing "/" to tell them apart from files.
    do {
        names.insert(std::string(info.name) + (info.isFolder ? "/" : ""));
    } while (FindNextDataFile(find, &info) == 0);
    EXPECT_EQ(FindCloseDataFile(find), 0);
    return names;
}

}  // namespace

TEST(DataStreams, ReadsTheSameBytesFromAnArchiveAndFromDisk) {
    // The text is 45 bytes long (8 + 12 + 25), a length the seek and read counts below depend on.
    // It is not a multiple of 4, so reading in 4-byte items cannot end exactly at the end from the
    // start.
    const std::vector<unsigned char> text = TextBytes("AREA 1\r\nCRASH SITE\r\nThe frozen landing zone\r\n");
    const std::vector<unsigned char> big = PatternBytes(200000, 4);
    for (bool fromArchive : {true, false}) {
        SCOPED_TRACE(fromArchive ? "archive" : "disk");
        TemporaryWorkFolder folder;
        if (fromArchive) {
            WriteArchive("data.DXA", {{"txt/area01.txt", text, true}, {"big.bin", big, false}});
        } else {
            WriteDiskFile("data/txt/area01.txt", text);
            WriteDiskFile("data/big.bin", big);
        }
        EXPECT_EQ(ReadStream("data/txt/area01.txt"), text);
        EXPECT_EQ(ReadStream("data\\big.bin"), big);

        const DataStreamHandle stream = OpenDataStream("data/txt/area01.txt", 0, 0);
        ASSERT_NE(stream, 0u);
        EXPECT_EQ(IsDataStreamIdle(stream), 1);
        char items[8][4];
        // Whole items of 4 bytes each.
        EXPECT_EQ(ReadDataStream(items, 4, 8, stream), 8);
        EXPECT_EQ(std::memcmp(items, text.data(), 32), 0);
        EXPECT_EQ(TellDataStream(stream), 32);
        // Origin 2 counts from the end, so -4 moves to byte 41 of 45. Exactly one item is left,
        // the next read returns 0, and the end is then reported as -1.
        EXPECT_EQ(SeekDataStream(stream, -4, 2), 0);
        EXPECT_EQ(ReadDataStream(items, 4, 8, stream), 1);
        EXPECT_EQ(ReadDataStream(items, 4, 8, stream), 0);
        EXPECT_EQ(IsDataStreamAtEnd(stream), -1);
        // Seeking back to the start also clears the end state, so reading can go on with the same
        // handle.
        EXPECT_EQ(SeekDataStream(stream, 0, 0), 0);
        EXPECT_EQ(IsDataStreamAtEnd(stream), 0);
        EXPECT_EQ(ReadDataStream(items, 1, 6, stream), 6);
        EXPECT_EQ(std::memcmp(items, "AREA 1", 6), 0);
        EXPECT_EQ(CloseDataStream(stream), 0);
        // A failed open returns 0, unlike the other stream calls, which report failure as -1.
        EXPECT_EQ(OpenDataStream("data/txt/missing.txt", 0, 0), 0u);
    }
}

TEST(DataStreams, BalanceFileComesFromTheArchiveWithoutADataFolder) {
    TemporaryWorkFolder folder;
    WriteArchive("data.DXA", {{"BALANCE.TXT", TextBytes("[0]\r\n1900\r\n"), true}});
    // Without a folder on disk the bytes can come only from the archive. The stored name is upper
    // case and the requested one lower case, so the lookup has to ignore case.
    EXPECT_FALSE(std::filesystem::exists("data"));
    EXPECT_EQ(ReadStream("data/balance.txt"), TextBytes("[0]\r\n1900\r\n"));
}

TEST(DataStreams, AnArchiveHidesItsFolderOnDisk) {
    TemporaryWorkFolder folder;
    WriteArchive("data.DXA", {{"jiki/Player.BMP", TextBytes("from data.DXA"), false}});
    WriteArchive("data/jiki.DXA", {{"Player.BMP", TextBytes("from jiki.DXA"), false},
                                   {"only_in_jiki.bmp", TextBytes("x"), false}});
    WriteDiskFile("data/only_on_disk.txt", TextBytes("disk"));
    WriteDiskFile("data/jiki/Player.BMP", TextBytes("from disk"));

    // The shortest folder with an archive wins; the disk is never looked at below it.
    EXPECT_EQ(ReadStream("data/jiki/Player.BMP"), TextBytes("from data.DXA"));
    // The file does exist on disk, but data.DXA answers for everything under "data", so a name
    // missing there fails instead of falling back to disk.
    EXPECT_EQ(OpenDataStream("data/only_on_disk.txt", 0, 0), 0u);
    EXPECT_EQ(OpenDataStream("data/jiki/only_in_jiki.bmp", 0, 0), 0u);
    // No slot holds jiki.DXA, since the search stopped at the shorter prefix.
    EXPECT_EQ(SlotOf("data/jiki.DXA"), -1);
    // Files beside the archive's folder are still read from disk.
    WriteDiskFile("other/file.txt", TextBytes("other"));
    EXPECT_EQ(ReadStream("other/file.txt"), TextBytes("other"));
}

TEST(DataStreams, FindsArchivesWhateverTheirCaseOnDisk) {
    TemporaryWorkFolder folder;
    WriteArchive("Data.dxa", {{"txt/area01.txt", TextBytes("AREA 1"), false}});
    EXPECT_EQ(ReadStream("DATA\\TXT\\Area01.txt"), TextBytes("AREA 1"));
    EXPECT_EQ(ReadStream("data/txt/area01.txt"), TextBytes("AREA 1"));
}

TEST(DataStreams, NeverLooksForArchivesAboveTheWorkingFolder) {
    TemporaryWorkFolder folder;
    // An archive named after the working folder itself lies above the game's files.
    WriteArchive("game.DXA", {{"data/balance.txt", TextBytes("from above"), false}});
    std::filesystem::create_directories("game");
    // From here on, game.DXA lies one level up, and its name matches the working folder, which is
    // part of every full path below it.
    std::filesystem::current_path("game");
    WriteDiskFile("data/balance.txt", TextBytes("from disk"));
    EXPECT_EQ(ReadStream("data/balance.txt"), TextBytes("from disk"));
    // The absolute path names the "game" folder openly, so a search over all of its prefixes would
    // meet game.DXA.
    const std::string absolute = (std::filesystem::current_path() / "data/balance.txt").string();
    EXPECT_EQ(ReadStream(absolute.c_str()), TextBytes("from disk"));
    // Nor does a ".." path leave the working folder's tree.
    EXPECT_EQ(OpenDataStream("data/../../game.DXA", 0, 0), 0u);
    // Goes back to the folder the test began in before the temporary folder object is destroyed.
    std::filesystem::current_path("..");
}

TEST(DataStreams, ArchivesAreSharedAndCounted) {
    TemporaryWorkFolder folder;
    WriteArchive("data.DXA", {{"a.txt", TextBytes("a"), false}, {"b.txt", TextBytes("b"), true}});
    const DataStreamHandle a = OpenDataStream("data/a.txt", 0, 0);
    const DataStreamHandle b = OpenDataStream("data/b.txt", 0, 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    const int slot = SlotOf("data.DXA");
    ASSERT_GE(slot, 0);
    // Two streams from one archive take one slot and two references, one for each stream.
    EXPECT_EQ(UsedArchiveSlotCount, 1);
    EXPECT_EQ(ArchiveSlots[slot].referenceCount, 2);
    EXPECT_EQ(OpenDataStreamCount, 2);
    // A file missing inside the archive gives its reference back.
    EXPECT_EQ(OpenDataStream("data/c.txt", 0, 0), 0u);
    EXPECT_EQ(ArchiveSlots[slot].referenceCount, 2);
    EXPECT_EQ(CloseDataStream(a), 0);
    EXPECT_EQ(ArchiveSlots[slot].referenceCount, 1);
    EXPECT_EQ(CloseDataStream(b), 0);
    EXPECT_EQ(ArchiveSlots[slot].referenceCount, 0);
    // Unused archives stay open until released.
    EXPECT_EQ(UsedArchiveSlotCount, 1);
    EXPECT_EQ(ListData("data/*.TXT"), (std::set<std::string>{"a.txt", "b.txt"}));
    // The listing took a reference while it ran and gave it back when the find handle was closed.
    EXPECT_EQ(ArchiveSlots[slot].referenceCount, 0);
    ReleaseUnusedArchives();
    EXPECT_EQ(UsedArchiveSlotCount, 0);
    EXPECT_EQ(ArchiveSlots[slot].archive, nullptr);
    // Opening again after the release reads the archive anew.
    EXPECT_EQ(ReadStream("data/b.txt"), TextBytes("b"));
}

TEST(DataStreams, TheLastArchiveFoundAnswersForPathsUnderItsFolder) {
    TemporaryWorkFolder folder;
    WriteArchive("data/jiki.DXA", {{"Player.BMP", TextBytes("from jiki.DXA"), false}});
    // This read must come before data.DXA is written, because it makes jiki.DXA the archive found
    // last.
    EXPECT_EQ(ReadStream("data/jiki/Player.BMP"), TextBytes("from jiki.DXA"));
    // An archive for the shorter prefix appears later: the cached folder still
    // answers for its own paths without a new walk...
    WriteArchive("data.DXA", {{"jiki/Player.BMP", TextBytes("from data.DXA"), false},
                              {"jikibox/x.bmp", TextBytes("box"), false}});
    EXPECT_EQ(ReadStream("data/jiki/Player.BMP"), TextBytes("from jiki.DXA"));
    // ...but only for paths that continue the folder with a separator.
    EXPECT_EQ(ReadStream("data/jikibox/x.bmp"), TextBytes("box"));
    // The walk found data.DXA, which is now the archive found last.
    EXPECT_EQ(ReadStream("data/jiki/Player.BMP"), TextBytes("from data.DXA"));
}

TEST(DataStreams, AFullArchiveTableReleasesUnusedArchivesBeforeItFails) {
    TemporaryWorkFolder folder;
    WriteArchive("data.DXA", {{"a.txt", TextBytes("a"), false}});
    const DataStreamHandle stream = OpenDataStream("data/a.txt", 0, 0);
    ASSERT_NE(stream, 0u);
    const int dataSlot = SlotOf("data.DXA");
    ASSERT_GE(dataSlot, 0);
    // Every other slot holds an archive that is still in use.
    std::vector<unsigned char> image = BuildImage({{"b.txt", TextBytes("b"), false}}, 6);
    char path[64];
    for (int i = 1; i < MaxArchiveSlots; ++i) {
        std::snprintf(path, sizeof path, "/MEMORY/ARCHIVE%04d.DXA", i);
        ASSERT_GE(OpenSharedArchive(-1, path, nullptr, image.data(), image.size(), true, false), 0) << i;
    }
    EXPECT_EQ(UsedArchiveSlotCount, MaxArchiveSlots);
    // Every slot is referenced at this point, data.DXA through its stream, so nothing can be
    // released and the open fails with -1.
    EXPECT_EQ(OpenSharedArchive(-1, "/MEMORY/ONE-TOO-MANY.DXA", nullptr, image.data(), image.size(), true, false), -1);
    // A shared archive needs no new slot.
    EXPECT_GE(OpenSharedArchive(-1, "/MEMORY/ARCHIVE0001.DXA", nullptr, nullptr, 0, false, false), 0);
    // Once data.DXA has no stream left, its slot is released for the new archive.
    ASSERT_EQ(CloseDataStream(stream), 0);
    // Only data.DXA has no references, so the new archive must land in its slot and the count of
    // used slots stays at the maximum.
    const int slot = OpenSharedArchive(-1, "/MEMORY/ONE-TOO-MANY.DXA", nullptr, image.data(), image.size(), true, false);
    EXPECT_EQ(slot, dataSlot);
    EXPECT_EQ(UsedArchiveSlotCount, MaxArchiveSlots);
    EXPECT_EQ(SlotOf("data.DXA"), -1);
}

TEST(DataStreams, HandlesCarryTheTopBitsAndBadHandlesFail) {
    TemporaryWorkFolder folder;
    WriteDiskFile("plain.txt", TextBytes("plain"));
    const DataStreamHandle stream = OpenDataStream("plain.txt", 0, 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(stream & 0xF0000000u, 0xF0000000u);
    // In order: zero, the right number without its top bits, a neighbour that was not opened, a
    // number beyond the 32768 streams, and all bits set.
    const DataStreamHandle bad[] = {0u, stream & 0x0FFFFFFFu, stream + 1, 0xF0000000u | 40000u, 0xFFFFFFFFu};
    char buffer[8];
    for (DataStreamHandle handle : bad) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(CloseDataStream(handle), -1);
        EXPECT_EQ(TellDataStream(handle), -1);
        EXPECT_EQ(SeekDataStream(handle, 0, 0), -1);
        EXPECT_EQ(ReadDataStream(buffer, 1, 1, handle), -1);
        // The value -1 also means "at the end" for a good handle, so this result alone does not
        // tell a bad handle from a finished stream.
        EXPECT_EQ(IsDataStreamAtEnd(handle), -1);
        EXPECT_EQ(IsDataStreamIdle(handle), -1);
    }
    EXPECT_EQ(CloseDataStream(stream), 0);
    EXPECT_EQ(CloseDataStream(stream), -1);   // closed handles name no stream
    EXPECT_EQ(TellDataStream(stream), -1);
}

TEST(DataStreams, The32768thStreamOpensAndThe32769thFails) {
    TemporaryWorkFolder folder;
    // The archive is shared from memory, so the streams need no file handles.
    std::vector<unsigned char> image = BuildImage({{"a.txt", TextBytes("a"), false}}, 6);
    char full[DataPathCapacity];
    // The image is registered under the full path that "data.DXA" resolves to, so opening
    // "data/a.txt" finds this slot without a file on disk.
    ASSERT_EQ(MakeFullPath(full, "data.DXA"), 0);
    const int slot = OpenSharedArchive(-1, full, nullptr, image.data(), image.size(), true, false);
    ASSERT_GE(slot, 0);
    std::vector<DataStreamHandle> streams;
    for (int i = 0; i < MaxDataStreams; ++i) {
        const DataStreamHandle stream = OpenDataStream("data/a.txt", 0, 0);
        if (stream == 0) {
            break;
        }
        streams.push_back(stream);
    }
    EXPECT_EQ(streams.size(), static_cast<std::size_t>(MaxDataStreams));
    EnableLogFile(0);
    EXPECT_EQ(OpenDataStream("data/a.txt", 0, 0), 0u);
    EnableLogFile(1);
    // The extra reference belongs to the direct OpenSharedArchive call above. The failed open must
    // not add one.
    EXPECT_EQ(ArchiveSlots[slot].referenceCount, MaxDataStreams + 1);
    // A freed entry is taken again by the next open.
    ASSERT_EQ(CloseDataStream(streams[100]), 0);
    const DataStreamHandle again = OpenDataStream("data/a.txt", 0, 0);
    // Entry 100 is the only free one, so the new stream gets the same handle value as the closed
    // one.
    EXPECT_EQ(again, streams[100]);
    char byte = 0;
    EXPECT_EQ(ReadDataStream(&byte, 1, 1, again), 1);
    EXPECT_EQ(byte, 'a');
    // This also closes the reopened stream, whose handle equals streams[100]. Closing it
    // separately as well would make one of the two calls return -1.
    for (DataStreamHandle stream : streams) {
        ASSERT_EQ(CloseDataStream(stream), 0);
    }
    EXPECT_EQ(OpenDataStreamCount, 0);
    EXPECT_EQ(ArchiveSlots[slot].referenceCount, 1);
}

TEST(DataStreams, ListsInsideArchivesAndOnDisk) {
    TemporaryWorkFolder folder;
    WriteArchive("data.DXA", {{"txt/area01.txt", TextBytes("1"), false},
                              {"txt/area02.txt", TextBytes("2"), false},
                              {"txt/en/item.txt", TextBytes("3"), false}});
    // Only direct children are listed: item.txt is represented by its folder "en/". Archive
    // folders also report "./" and "../", as disk folders do.
    EXPECT_EQ(ListData("data/txt/*"), (std::set<std::string>{"./", "../", "area01.txt", "area02.txt", "en/"}));
    EXPECT_EQ(ListData("data/txt/*.TXT"), (std::set<std::string>{"area01.txt", "area02.txt"}));
    EXPECT_EQ(ListData("data/missing/*"), std::set<std::string>{});
    // The index is valid because an archive keeps its slot after its last reference is gone.
    EXPECT_EQ(ArchiveSlots[SlotOf("data.DXA")].referenceCount, 0);

    WriteDiskFile("loose/Save01.dat", TextBytes("1"));
    WriteDiskFile("loose/save02.dat", TextBytes("2"));
    WriteDiskFile("loose/notes.md", TextBytes("3"));
    std::filesystem::create_directories("loose/sub");
    EXPECT_EQ(ListData("loose/*.DAT"), (std::set<std::string>{"Save01.dat", "save02.dat"}));
    // The folder is found whatever its case, but names come back as they are spelled on disk.
    EXPECT_EQ(ListData("LOOSE/*"), (std::set<std::string>{"./", "../", "Save01.dat", "save02.dat", "notes.md", "sub/"}));
}

TEST(DataStreams, StartsAndEndsOnce) {
    // Gives a known starting state, so the first InitDataStreams succeeds whatever ran before.
    ResetDataStreams();
    EXPECT_EQ(InitDataStreams(), 0);
    EXPECT_EQ(InitDataStreams(), -1);
    EXPECT_EQ(TermDataStreams(), 0);
    EXPECT_EQ(TermDataStreams(), -1);
    EXPECT_EQ(DataStreamTable.open, &OpenDataStream);
    EXPECT_EQ(DataStreamTable.findClose, &FindCloseDataFile);
}

TEST(DataStreams, FullPathsAreUpperCaseAndResolved) {
    TemporaryWorkFolder folder;
    char cwd[DataPathCapacity];
    ASSERT_EQ(GetDataDirectory(cwd), 0);
    std::string upper = cwd;
    for (char& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes above 0x7F have where char is signed.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    char full[DataPathCapacity];
    ASSERT_EQ(MakeFullPath(full, "data/./txt/../Balance.txt"), 0);
    EXPECT_EQ(std::string(full), upper + "/DATA/BALANCE.TXT");
    // Backslashes count as separators. The first two ".." undo y and x, the third stays at the
    // root, and z becomes "/Z".
    ASSERT_EQ(MakeFullPath(full, "\\x\\y\\..\\..\\..\\z"), 0);
    EXPECT_STREQ(full, "/Z");
    // A null path stands for the data directory itself, with no separator added at the end.
    ASSERT_EQ(MakeFullPath(full, nullptr), 0);
    EXPECT_EQ(std::string(full), upper);
    EXPECT_EQ(MakeFullPath(full, std::string(600, 'a').c_str()), -1);
    // Paths too long for the tables fail without touching anything.
    EXPECT_EQ(OpenDataStream(std::string(600, 'a').c_str(), 0, 0), 0u);
}

namespace {

// Shift-JIS names whose second bytes are "\" (0x5C) or lower-case letters: the
// streams must keep each character whole, as the archive's lookup does.
TEST(DataStreams, DoubleByteNamesOpenFromTheArchive) {
    struct Case {
        const char* what;
        const char* path;   // under data/
    };
    // Taking 0x5C for a separator would split a character, and upper-casing 0x62 to 0x42 would
    // change one. A hex escape swallows all hex digits after it, so each name continues with
    // another escape, "/" or ".".
    const Case cases[] = {
        {"second byte 0x5C in a folder and a file name", "\x95\x5c/\x83\x5c.txt"},
        {"second byte a lower-case letter", "\x83\x62\x83\x61.txt"},
    };
    for (const Case& c : cases) {
        for (bool pack : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (pack ? ", packed" : ", stored"));
            TemporaryWorkFolder folder;
            WriteArchive("data.DXA", {{c.path, TextBytes("inside"), pack}});
            EXPECT_EQ(ReadStream((std::string("data/") + c.path).c_str()), TextBytes("inside"));
        }
    }
}

}  // namespace
