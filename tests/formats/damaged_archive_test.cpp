/*
 * Breaks well-formed archives in one place at a time and checks that the reader refuses them
 * without harm to the rest. An image is built plain, a field is located through the layout the
 * builder fills in and overwritten, and the image is then enciphered; cuts are made after the
 * enciphering. The result is opened from disk and from memory. A refused open must leave a zeroed
 * record and an unchanged image, while damage inside one packed entry must leave the other file
 * readable. A last test watches the largest memory request when an entry claims more than 4 GiB.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "archive_test_support.h"

namespace {

// Field positions of a plain image made by the writer.
struct Fields {
    // Both pointers are borrowed, so a Fields must not outlive the image and layout it was made
    // from. The layout keeps describing the image as it was built, even after a field has been
    // overwritten.
    std::vector<unsigned char>* image;
    const ArchiveLayout* layout;

    // Position and size fields take 8 bytes from version 6 on and 4 before that, which shifts the
    // fields behind them as well.
    int wide() const { return layout->version >= 6 ? 8 : 4; }
    // In a narrow image the value is cut to its low 32 bits, so a case that needs a larger number
    // must choose it by width.
    void put(std::uint64_t at, std::uint64_t value) const {
        if (wide() == 8) {
            PutArchiveU64(image, at, value);
        } else {
            PutArchiveU32(image, at, static_cast<std::uint32_t>(value));
        }
    }
    std::uint64_t tables() const { return layout->tablesOffset; }
    // The offsets are nested: the entry's lies within the file table, the table's within the
    // tables, and the tables' within the image. The index is that of the layout's entries, with
    // the root at 0.
    std::uint64_t fileEntry(int index) const {
        return tables() + layout->fileTableOffset + layout->entries[static_cast<std::size_t>(index)].fileEntryOffset;
    }
    // Takes an offset within the directory table, not an index; 0 is the root's entry.
    std::uint64_t directoryEntry(std::uint64_t offset) const {
        return tables() + layout->directoryTableOffset + offset;
    }
    // Header fields 8 and on: data area, tables, file table, directory table.
    void header(int field, std::uint64_t value) const { put(8 + static_cast<std::uint64_t>(field * wide()), value); }
    // File entry fields by their number: 0 name, 1 attributes, 5 data, 6 size, 7 packed size.
    void file(int index, int field, std::uint64_t value) const {
        // Between fields 1 and 5 lie 24 bytes that do not widen with the version. The size, field
        // 6, is therefore at 2 * 4 + 24 + 4 = 36 in a narrow entry and at 2 * 8 + 24 + 8 = 48 in a
        // wide one.
        const std::uint64_t at = field <= 1 ? static_cast<std::uint64_t>(field * wide())
                                            : static_cast<std::uint64_t>(2 * wide() + 24 + (field - 5) * wide());
        put(fileEntry(index) + at, value);
    }
    // Directory entry fields: 1 parent, 2 count, 3 first entry.
    void directory(std::uint64_t offset, int field, std::uint64_t value) const {
        // The fields follow one another without a gap: the count, field 2, is at byte 8 of a
        // narrow entry and at byte 16 of a wide one.
        put(directoryEntry(offset) + static_cast<std::uint64_t>(field * wide()), value);
    }
};

// Entries: 0 root, 1 a.txt (stored), 2 sub, 3 sub/b.txt (packed).
std::vector<ArchiveWriterFile> BaseFiles() {
    // The seeds are fixed, so a later call yields the very bytes the archive was built from. Cases
    // that name sizes depend on b.txt having 2000 bytes.
    return {{"a.txt", PatternBytes(300, 1), false}, {"sub/b.txt", PatternBytes(2000, 2), true}};
}

// One way to break an image, together with the point at which the failure must show: on opening
// the archive, or later on opening the packed entry.
struct Damage {
    const char* what;
    bool archiveOpens;        // false: the open fails; true: the archive opens and sub/b.txt fails
    bool afterCipher;         // applied to the enciphered image (cuts)
    std::function<void(const Fields&)> apply;
};

// The rows that fail the open cut the image or spoil the header, the tables or a size or position
// claimed there. The last three touch just the packed data of sub/b.txt, which opening the archive
// does not judge. Field numbers and entry indexes refer to the files of BaseFiles, so a change
// there means going through these rows again.
std::vector<Damage> Damages() {
    return {
        {"cut to 3 bytes", false, true, [](const Fields& f) { f.image->resize(3); }},
        {"cut inside the header", false, true, [](const Fields& f) { f.image->resize(f.layout->headerSize - 1); }},
        {"cut inside the tables", false, true,
         [](const Fields& f) { f.image->resize(f.layout->tablesOffset + f.layout->tablesSize / 2); }},
        {"cut by one byte", false, true, [](const Fields& f) { f.image->pop_back(); }},
        {"version 7", false, false, [](const Fields& f) { PutArchiveU16(f.image, 2, 7); }},
        {"wrong magic", false, false, [](const Fields& f) { (*f.image)[0] = 'E'; }},
        {"tables outside the archive", false, false, [](const Fields& f) { f.header(1, f.image->size()); }},
        {"tables size too large", false, false, [](const Fields& f) { PutArchiveU32(f.image, 4, 0xFFFFFFF0u); }},
        {"file table outside the tables", false, false,
         [](const Fields& f) { f.header(2, f.layout->tablesSize + 4); }},
        {"directory table outside the tables", false, false,
         [](const Fields& f) { f.header(3, f.layout->tablesSize); }},
        {"data area outside the archive", false, false, [](const Fields& f) { f.header(0, f.image->size() + 1); }},
        {"root counts too many entries", false, false, [](const Fields& f) { f.directory(0, 2, 100000); }},
        {"root entries start outside the table", false, false,
         [](const Fields& f) { f.directory(0, 3, f.layout->tablesSize); }},
        {"name outside the tables", false, false, [](const Fields& f) { f.file(1, 0, f.layout->tablesSize + 100); }},
        {"name longer than the tables", false, false,
         [](const Fields& f) { PutArchiveU16(f.image, f.tables() + f.layout->entries[1].nameOffset, 0x4000); }},
        {"name without its terminator", false, false,
         [](const Fields& f) {
             // The padding at the end of the tables is all 'A': a name entry there never ends.
             const std::uint64_t at = f.layout->tablesSize - 16;
             // A count of one unit keeps the claimed name inside the tables: 4 bytes before it and
             // 4 of name use 8 of the 16 padding bytes. The refusal must then come from the
             // missing zero and not from the length.
             PutArchiveU16(f.image, f.tables() + at, 1);
             f.file(1, 0, at);
         }},
        {"upper-case name without its zero", false, false,
         [](const Fields& f) {
             // "A.TXT" takes two units; its last padding byte must stay zero.
             (*f.image)[f.tables() + f.layout->entries[1].nameOffset + 4 + 7] = 'X';
         }},
        {"name of no units", false, false,
         [](const Fields& f) { PutArchiveU16(f.image, f.tables() + f.layout->entries[1].nameOffset, 0); }},
        {"folder's directory entry outside the table", false, false,
         [](const Fields& f) { f.file(2, 5, 0x7FFFFF00u); }},
        {"folder loop back to the root", false, false, [](const Fields& f) { f.file(2, 5, 0); }},
        {"folder loop to itself", false, false,
         [](const Fields& f) {
             // sub lists its own folder entry as its only entry.
             f.directory(f.layout->entries[2].directoryOffset, 3, f.layout->entries[2].fileEntryOffset);
             f.directory(f.layout->entries[2].directoryOffset, 2, 1);
         }},
        {"file larger than its archive", false, false,
         [](const Fields& f) { f.file(1, 6, f.wide() == 8 ? (1ull << 40) : 0xFFFFFF00u); }},
        {"file data outside the archive", false, false, [](const Fields& f) { f.file(1, 5, f.image->size()); }},
        {"packed size past the archive", false, false, [](const Fields& f) { f.file(3, 7, f.image->size()); }},
        {"packed size below its header", false, false, [](const Fields& f) { f.file(3, 7, 5); }},
        {"packed file claims a huge size", false, false, [](const Fields& f) { f.file(3, 6, 0xFFFFFF00u); }},
        {"packed header claims another size", true, false,
         [](const Fields& f) {
             // The file entry still says 2000 bytes, so the two sizes disagree by one, which shows
             // when the entry itself is opened.
             PutArchiveU32(f.image, f.layout->entries[3].dataOffset, static_cast<std::uint32_t>(2001));
         }},
        {"packed header longer than the entry", true, false,
         [](const Fields& f) {
             // The second size in the packed header counts the whole packed entry, header
             // included. One more than the stored size would reach past the entry's data.
             PutArchiveU32(f.image, f.layout->entries[3].dataOffset + 4,
                           static_cast<std::uint32_t>(f.layout->entries[3].storedSize + 1));
         }},
        {"packed codes copy from before the start", true, false,
         [](const Fields& f) {
             // The packed header takes 9 bytes, two 4-byte sizes and the escape, so the byte just
             // before the codes is the escape.
             const std::uint64_t codes = f.layout->entries[3].dataOffset + 9;
             // The first code becomes a copy from 201 bytes back (the distance byte 200 plus one)
             // while nothing has been written yet. When the escape is 0, copy code 0 has to be
             // written as 1, because an escape followed by itself means a literal byte.
             const unsigned char escape = (*f.image)[codes - 1];
             (*f.image)[codes] = escape;
             (*f.image)[codes + 1] = escape == 0 ? 1 : 0;   // copy code 0: length 4, one distance byte
             (*f.image)[codes + 2] = 200;
         }},
    };
}

}  // namespace

// The three versions differ in what the damage and the cipher meet: 3 is one cipher run over the
// whole file, 5 has separate runs, and 6 adds the 8-byte fields. Each case starts from a newly
// built image, since applying the damage changes it.
TEST(DamagedArchive, EveryDamageFailsCleanlyInEveryOpenMode) {
    TemporaryWorkFolder folder;
    for (int version : {3, 5, 6}) {
        for (const Damage& damage : Damages()) {
            SCOPED_TRACE(testing::Message() << "version " << version << ": " << damage.what);
            ArchiveWriterOptions options;
            options.version = version;
            // The image starts out plain, because the damage edits fields as readable numbers and
            // copies the packed escape byte.
            options.encipher = false;
            // The case of the name without a terminator points 16 bytes before the end of the
            // tables and needs them filled with something other than zero.
            options.tablesPadding = 16;
            options.paddingByte = 'A';
            std::vector<unsigned char> image;
            ArchiveLayout layout;
            ASSERT_TRUE(BuildArchiveImage(BaseFiles(), options, &image, &layout));
            if (!damage.afterCipher) {
                damage.apply(Fields{&image, &layout});
            }
            // Field damage goes in first, so that after deciphering the reader meets exactly the
            // altered value. A cut has to wait until now, because the layout describes the
            // full-length image.
            EncipherArchiveImage(&image, layout, false);
            if (damage.afterCipher) {
                damage.apply(Fields{&image, &layout});
            }
            WriteDiskFile("damaged.DXA", image);

            // Mode 0 reads from disk, 1 asks for a copy of the image, 2 keeps it enciphered, and 3
            // sets neither flag and deciphers it in place.
            for (int mode = 0; mode < 4; ++mode) {
                SCOPED_TRACE(testing::Message() << "mode " << mode);
                // Mode 3 works in the buffer it is given, so each mode gets its own copy and the
                // original stays for comparison.
                std::vector<unsigned char> work = image;
                ArchiveRecord archive{};
                const int opened = mode == 0 ? OpenArchiveFromFile(&archive, "damaged.DXA")
                                             : OpenArchiveFromMemory(&archive, work.data(), work.size(), mode == 1,
                                                                     mode == 2, nullptr);
                if (!damage.archiveOpens) {
                    EXPECT_EQ(opened, -1);
                    ArchiveRecord zero;
                    std::memset(&zero, 0, sizeof zero);
                    EXPECT_EQ(std::memcmp(&archive, &zero, sizeof zero), 0);
                    EXPECT_EQ(work, image);   // a refused image is left as it was
                    continue;
                }
                ASSERT_EQ(opened, 0);
                ArchiveEntryStream stream{};
                // A synchronous open already decodes the packed data, so the damage fails the open
                // itself.
                EXPECT_EQ(OpenArchiveEntry(&stream, &archive, "sub/b.txt", false), -1);
                if (mode == 0) {
                    // Asynchronously the failure shows when the read completes: no bytes.
                    if (OpenArchiveEntry(&stream, &archive, "sub/b.txt", true) == 0) {
                        unsigned char buffer[16];
                        EXPECT_EQ(ReadArchiveEntry(&stream, buffer, sizeof buffer), 0u);
                        EXPECT_EQ(IsArchiveEntryAtEnd(&stream), -1);
                        CloseArchiveEntry(&stream);
                    }
                }
                // The stored neighbour must still read whole after the failed opens, which also
                // shows that they left the archive usable.
                EXPECT_EQ(ReadEntry(&archive, "a.txt"), BaseFiles()[0].bytes);
                CloseArchive(&archive);
                // Closing has to put the cipher back over an image deciphered in place, with the
                // damaged bytes still in it.
                EXPECT_EQ(work, image);
            }
        }
    }
}

// A packed entry of a wide archive claiming more than the packed header's
// 32-bit size field can hold is refused before any buffer is asked for, even
// when its packed data is large enough for the claim to pass the expansion bound.
TEST(DamagedArchive, PackedEntryClaimingOver4GiBIsRefusedBeforeAllocating) {
    TemporaryWorkFolder folder;
    ArchiveWriterOptions options;
    options.version = 6;
    options.encipher = false;
    std::vector<unsigned char> image;
    ArchiveLayout layout;
    // Noise does not pack: the packed entry is about as large as the data.
    std::vector<unsigned char> noise(2200u << 10);
    // A fixed start makes the noise the same on every run. The top byte is taken because the low
    // bits of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    for (unsigned char& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    ASSERT_TRUE(BuildArchiveImage({{"a.txt", PatternBytes(300, 1), false}, {"big.bin", noise, true}}, options, &image,
                                  &layout));
    // The entry is looked up by its path, so the test does not depend on the order in which the
    // writer lists files.
    int big = -1;
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        if (layout.entries[i].path == "big.bin") big = static_cast<int>(i);
    }
    ASSERT_GE(big, 0);
    // The division gives 2096130, and the 2252800 bytes of noise keep the packed entry above it.
    // With less data the claim would already fail for its expansion, and the 32-bit limit would go
    // untested.
    ASSERT_GT(layout.entries[static_cast<std::size_t>(big)].storedSize, ((1ull << 32) + 4096) / 2049)
        << "the claim must pass the expansion bound";
    const Fields fields{&image, &layout};
    // Cut to 32 bits the claim would read as 4096, a size that looks harmless, so the comparison
    // has to be made at full width.
    fields.file(big, 6, (1ull << 32) + 4096);   // just past the 32-bit field
    EncipherArchiveImage(&image, layout, false);
    for (bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "from a file" : "from memory");
        std::vector<unsigned char> work = image;
        ArchiveRecord archive{};
        if (fromFile) WriteDiskFile("huge.DXA", image);
        const int opened = fromFile ? OpenArchiveFromFile(&archive, "huge.DXA")
                                    : OpenArchiveFromMemory(&archive, work.data(), work.size(), false, false, nullptr);
        // The record of requests starts over after the opening, so what the archive itself needed
        // is not counted.
        ResetLargestMemoryRequest();
        // The claim may be refused either when the archive is opened or when the entry is; if the
        // archive opens, its other file must still read.
        if (opened == 0) {
            ArchiveEntryStream stream{};
            EXPECT_EQ(OpenArchiveEntry(&stream, &archive, "big.bin", false), -1);
            EXPECT_EQ(ReadEntry(&archive, "a.txt"), PatternBytes(300, 1));
            CloseArchive(&archive);
        }
        // 64 MiB leaves ample room for the entry's real data of about 2 MiB and is far below the
        // claimed 4 GiB.
        EXPECT_LT(LargestMemoryRequest(), std::size_t{64} << 20);
    }
}
