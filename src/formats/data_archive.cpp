/*
 * Reads files out of an enciphered archive on disk or in memory. Opening tries up to two keys,
 * parses the header, keeps a deciphered copy of the name, file and directory tables and checks the
 * whole folder tree before the record counts as in use. Lookups and listings walk those tables,
 * while entry streams fetch a file's data, decipher it by its key position and unpack it where
 * needed. Streams and listings point to the archive record, so close them before it. Searches move
 * the record's shared current folder and put it back.
 */
#include "formats/data_archive.h"

#include <cstring>
#include <ctime>

#include "formats/archive_key_config.h"

namespace {

// BuildArchiveKey hands out this key and BuildSecondArchiveKey the one below. The open functions
// try them in that order and keep in the record the one that deciphers the magic.
constexpr unsigned char ConfiguredKey[ArchiveKeyLength] = {QUELVARIS_ARCHIVE_KEY_BYTES};
constexpr unsigned char ConfiguredSecondKey[ArchiveKeyLength] = {QUELVARIS_ARCHIVE_KEY2_BYTES};

constexpr std::uint16_t ArchiveMagic = 0x5844;   // "DX", "D" first
// Zero could not serve as this mark, because offset 0 is the root folder's own entry.
constexpr std::uint64_t NoParent = ~0ull;
// Nesting deeper than any 260-character path can reach marks a damaged archive.
constexpr int MaxFolderDepth = 128;
// A copy code of 4 bytes yields at most 8195 bytes: no packed stream expands more.
constexpr std::uint64_t MaxExpansionPerCodeByte = 2049;
constexpr std::uint64_t MaxPackedDataSize = 0xFFFFFFFFull;
// Unpacked size (4 bytes), packed size (4 bytes, counting this header) and the escape byte: 4 + 4
// + 1 = 9.
constexpr std::size_t PackedHeaderSize = 9;

// Built from single bytes, low byte first, so neither the alignment of p nor the machine's byte
// order matters: 0x44, 0x58 gives 0x5844.
std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift, as a plain int shifted left by 24 could run
// into the sign bit.
std::uint32_t Get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t Get64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

// offset + length lies within [0, limit], without overflow.
bool InRange(std::uint64_t offset, std::uint64_t length, std::uint64_t limit) {
    // The offset is tested first because limit - offset would wrap for an offset past the limit.
    // With offset 10, length 5 and limit 12 only 2 bytes remain, so the range is refused.
    return offset <= limit && length <= limit - offset;
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The sizes follow from the fields ParseHeader reads: 8 bytes of magic, version and table size,
// then five 64-bit fields from version 6 on (8 + 40 = 48), or four 32-bit ones (24) and, in
// versions 4 and 5, a 32-bit code page (28).
std::uint64_t HeaderSize(int version) {
    if (version >= 6) {
        return 48;
    }
    return version >= 4 ? 28 : 24;
}

// Version 6 has eight 64-bit fields, 64 bytes. Older entries have four 32-bit fields and three
// 64-bit times, 40 bytes, and from version 2 on a 32-bit packed size makes it 44. The result is
// also the step from one entry to the next.
std::uint64_t FileEntrySize(const ArchiveRecord* a) {
    if (a->version >= 6) {
        return 64;
    }
    return a->version >= 2 ? 44 : 40;
}

std::uint64_t DirectoryEntrySize(const ArchiveRecord* a) {
    return a->version >= 6 ? 32 : 16;
}

int CharsetOfCodePage(std::uint64_t codePage) {
    switch (codePage) {
        case 932: return ArchiveCharsetShiftJis;
        case 949: return ArchiveCharsetKorean;
        case 950: return ArchiveCharsetBig5;
        case 936: return ArchiveCharsetGbk;
        default: return ArchiveCharsetDefault;
    }
}

// The default charset shares rule 1 with Shift JIS. The lead byte test and the wildcard match both
// take their rule from here, which keeps them in step.
int DoubleByteRule(int charset) {
    return (charset == ArchiveCharsetKorean || charset == ArchiveCharsetBig5 || charset == ArchiveCharsetGbk) ? 2 : 1;
}

// Takes a byte offset into the file table, not an index, and brings both layouts into one 64-bit
// form, so callers need not look at the version. The subtraction relies on HeaderFits having
// placed the table inside the block. On false e is untouched.
bool ReadFileEntry(const ArchiveRecord* a, std::uint64_t offset, ArchiveFileEntry* e) {
    const std::uint64_t size = FileEntrySize(a);
    if (a->tables == nullptr || !InRange(offset, size, a->tablesSize - a->fileTableOffset)) {
        return false;
    }
    const unsigned char* p = a->fileTable + offset;
    if (a->version >= 6) {
        e->nameOffset = Get64(p);
        e->attributes = Get64(p + 8);
        e->creationTime = Get64(p + 16);
        e->accessTime = Get64(p + 24);
        e->lastWriteTime = Get64(p + 32);
        e->dataOffset = Get64(p + 40);
        e->dataSize = Get64(p + 48);
        e->packedSize = Get64(p + 56);
        return true;
    }
    e->nameOffset = Get32(p);
    e->attributes = Get32(p + 4);
    e->creationTime = Get64(p + 8);
    e->accessTime = Get64(p + 16);
    e->lastWriteTime = Get64(p + 24);
    e->dataOffset = Get32(p + 32);
    e->dataSize = Get32(p + 36);
    e->packedSize = ArchiveNotPacked;
    // The 32-bit mark for unpacked data becomes ArchiveNotPacked, which the rest of the code
    // tests. Version 1 entries end at byte 40, so the version is tested before this field is read.
    if (a->version >= 2 && Get32(p + 40) != 0xFFFFFFFFu) {
        e->packedSize = Get32(p + 40);
    }
    return true;
}

// The offset counts bytes from the start of the directory table. Since d may already be filled
// when the last test fails, its content counts only when the result is true.
bool ReadDirectoryEntry(const ArchiveRecord* a, std::uint64_t offset, ArchiveDirectoryEntry* d) {
    const std::uint64_t size = DirectoryEntrySize(a);
    if (a->tables == nullptr || !InRange(offset, size, a->tablesSize - a->directoryTableOffset)) {
        return false;
    }
    const unsigned char* p = a->tables + a->directoryTableOffset + offset;
    if (a->version >= 6) {
        d->entryOffset = Get64(p);
        d->parentOffset = Get64(p + 8);
        d->entryCount = Get64(p + 16);
        d->firstEntryOffset = Get64(p + 24);
    } else {
        d->entryOffset = Get32(p);
        // Widened as it stands, the 32-bit mark would be 0xFFFFFFFF, which differs from NoParent
        // and would pass for a parent's offset.
        d->parentOffset = Get32(p + 4) == 0xFFFFFFFFu ? NoParent : Get32(p + 4);
        d->entryCount = Get32(p + 8);
        d->firstEntryOffset = Get32(p + 12);
    }
    // The folder's entries must lie inside the file table.
    const std::uint64_t entrySize = FileEntrySize(a);
    const std::uint64_t available = a->tablesSize - a->fileTableOffset;
    // Dividing the room by the entry size avoids a product that could overflow: with 440 bytes
    // left and 44-byte entries, up to 10 entries pass. Callers rely on this when they compute
    // firstEntryOffset + i * entrySize.
    return d->firstEntryOffset <= available && d->entryCount <= (available - d->firstEntryOffset) / entrySize;
}

// An entry is a unit count, a checksum, units * 4 bytes of upper-case name and then the stored
// name. With 2 units at offset 100 the upper-case name fills bytes 104 to 111 and the stored name
// starts at 112. The view points into the tables and is valid only as long as they are.
bool ReadNameEntry(const ArchiveRecord* a, std::uint64_t offset, ArchiveNameEntry* v) {
    if (a->tables == nullptr || !InRange(offset, 4, a->tablesSize)) {
        return false;
    }
    const unsigned char* p = a->nameTable + offset;
    v->units = Get16(p);
    v->check = Get16(p + 2);
    const std::uint64_t upperBytes = static_cast<std::uint64_t>(v->units) * 4;
    if (!InRange(offset + 4, upperBytes, a->tablesSize)) {
        return false;
    }
    // The upper-case name is padded with at least one zero, so its last byte is
    // zero: listings read it as a string and must not run past it.
    if (v->units == 0 || p[4 + upperBytes - 1] != 0) {
        return false;
    }
    const std::uint64_t originalAt = offset + 4 + upperBytes;
    // The stored name must end inside the tables block.
    if (originalAt >= a->tablesSize || std::memchr(a->tables + originalAt, 0, a->tablesSize - originalAt) == nullptr) {
        return false;
    }
    v->upper = p + 4;
    v->original = reinterpret_cast<const char*>(a->tables + originalAt);
    return true;
}

// Unit count and checksum come first because they reject a name without reading its bytes, and
// equal counts keep memcmp inside both names. The checksum alone proves nothing, since "AB" and
// "BA" both sum to 131.
bool NameMatches(const ArchiveNameEntry& v, const ArchiveNormalizedName& n) {
    return v.units == n.units && v.check == n.check &&
           std::memcmp(v.upper, n.bytes, static_cast<std::size_t>(n.units) * 4) == 0;
}

bool IsFolder(const ArchiveFileEntry& e) {
    return (e.attributes & ArchiveFolderAttribute) != 0;
}

bool IsPacked(const ArchiveRecord* a, const ArchiveFileEntry& e) {
    return a->version >= 2 && e.packedSize != ArchiveNotPacked;
}

// The number of bytes the data takes up in the archive. dataSize is the unpacked size, so ranges
// and key runs over raw bytes must use this value.
std::uint64_t StoredSize(const ArchiveRecord* a, const ArchiveFileEntry& e) {
    return IsPacked(a, e) ? e.packedSize : e.dataSize;
}

// Key position of byte k of a file's stored data at archive offset absolute + k.
std::uint64_t DataKeyPosition(const ArchiveRecord* a, const ArchiveFileEntry& e, std::uint64_t absolute) {
    // From version 5 on the key start depends on the file's own size, not on where it lies; before
    // that one key run covers the whole archive. For a file of 100 bytes at archive offset 1003
    // and the 12-byte key, the first byte uses key byte 100 % 12 = 4 in version 5, but 1003 % 12 =
    // 7 in version 4.
    return a->version >= 5 ? e.dataSize : absolute;
}

// The stored data of a file lies inside the archive, and packed data can
// produce its unpacked size.
bool FileDataFits(const ArchiveRecord* a, const ArchiveFileEntry& e) {
    const std::uint64_t stored = StoredSize(a, e);
    // e.dataOffset counts from the archive's data area, so the limit is what remains of the
    // archive behind dataOffset.
    if (!InRange(e.dataOffset, stored, a->archiveSize - a->dataOffset)) {
        return false;
    }
    if (IsPacked(a, e)) {
        // The packed header keeps the unpacked size in 32 bits, and it must equal the entry's.
        if (stored < PackedHeaderSize || stored > SIZE_MAX || e.dataSize > MaxPackedDataSize) {
            return false;
        }
        // Refuses a size that the stream cannot produce before OpenArchiveEntry allocates it. With
        // 10 stored bytes one code byte is left: 4097 / 2049 = 1 passes, 4098 / 2049 = 2 fails.
        // The division avoids an overflowing product.
        if (e.dataSize / MaxExpansionPerCodeByte > stored - PackedHeaderSize) {
            return false;
        }
    }
    return true;
}

using FileVisitor = void (*)(ArchiveRecord* a, const ArchiveFileEntry& e);

// Walks every folder below dirOffset, checking every entry on the way. The
// budget (entries that fit into the file table) and the depth bound stop
// folders that loop or share their entries.
bool WalkFolder(ArchiveRecord* a, std::uint64_t dirOffset, int depth, std::uint64_t* budget, FileVisitor visit) {
    ArchiveDirectoryEntry dir{};
    // The budget is shared by the whole walk and drops by a folder's full entry count before its
    // entries are visited. With room for 10 entries, a folder of 6 that leads back to itself is
    // stopped on its second visit, because 6 is more than the 4 left.
    if (depth > MaxFolderDepth || !ReadDirectoryEntry(a, dirOffset, &dir) || dir.entryCount > *budget) {
        return false;
    }
    *budget -= dir.entryCount;
    const std::uint64_t entrySize = FileEntrySize(a);
    for (std::uint64_t i = 0; i < dir.entryCount; ++i) {
        ArchiveFileEntry e{};
        ArchiveNameEntry name{};
        if (!ReadFileEntry(a, dir.firstEntryOffset + i * entrySize, &e) || !ReadNameEntry(a, e.nameOffset, &name)) {
            return false;
        }
        // For a folder, dataOffset is the place of its entry in the directory table, not of data,
        // so FileDataFits applies only to files.
        if (IsFolder(e)) {
            if (!WalkFolder(a, e.dataOffset, depth + 1, budget, visit)) {
                return false;
            }
        } else {
            // This must come before the visitor, since DecipherFileInPlace writes to the image at
            // these offsets without a test of its own.
            if (!FileDataFits(a, e)) {
                return false;
            }
            if (visit != nullptr) {
                visit(a, e);
            }
        }
    }
    return true;
}

// Without a visitor the walk only checks and changes nothing. Both open functions run it before
// they set inUse, so later lookups start from a tree that has been read once from end to end.
bool CheckArchiveTree(ArchiveRecord* a) {
    std::uint64_t budget = (a->tablesSize - a->fileTableOffset) / FileEntrySize(a);
    return WalkFolder(a, a->rootFolder, 0, &budget, nullptr);
}

// Works on the stored bytes, so a packed file stays packed. A second call on the same file
// enciphers it again.
void DecipherFileInPlace(ArchiveRecord* a, const ArchiveFileEntry& e) {
    const std::uint64_t absolute = a->dataOffset + e.dataOffset;
    ApplyArchiveKey(a->image + absolute, StoredSize(a, e), DataKeyPosition(a, e, absolute), a->key);
}

// Deciphers an image in place, or enciphers it again: the same XOR.
void CipherImageInPlace(ArchiveRecord* a) {
    // Up to version 4 one key run starts at archive offset 0, so a single pass covers header,
    // tables and data. Later versions start the key anew for the tables and for each file, which
    // takes a walk through the folders; the header in the image is left as it is.
    if (a->version <= 4) {
        ApplyArchiveKey(a->image, a->imageSize, 0, a->key);
        return;
    }
    ApplyArchiveKey(a->image + a->tablesOffset, a->tablesSize, 0, a->key);
    DecipherArchiveFiles(a, a->rootFolder);
}

// The header must already be deciphered and hold HeaderSize(version) bytes. Nothing is checked
// here, so HeaderFits has to pass before an offset is used.
void ParseHeader(ArchiveRecord* a, const unsigned char* h) {
    a->magic = Get16(h);
    a->version = Get16(h + 2);
    a->tablesSize = Get32(h + 4);
    if (a->version >= 6) {
        a->dataOffset = Get64(h + 8);
        a->tablesOffset = Get64(h + 16);
        a->fileTableOffset = Get64(h + 24);
        a->directoryTableOffset = Get64(h + 32);
        a->codePage = Get64(h + 40);
        a->charset = (a->codePage >> 32) != 0 ? ArchiveCharsetDefault : CharsetOfCodePage(a->codePage);
    } else {
        a->dataOffset = Get32(h + 8);
        a->tablesOffset = Get32(h + 12);
        a->fileTableOffset = Get32(h + 16);
        a->directoryTableOffset = Get32(h + 20);
        a->codePage = a->version >= 4 ? Get32(h + 24) : 0;
        a->charset = a->version >= 4 ? CharsetOfCodePage(a->codePage) : ArchiveCharsetDefault;
    }
    a->oldLayout = a->version <= 5 ? 1 : 0;
}

// tablesOffset and dataOffset count from the start of the archive, the other two from the start of
// the tables block. The readers above subtract these offsets from the sizes without testing them,
// and without this check those subtractions could wrap.
bool HeaderFits(const ArchiveRecord* a) {
    return InRange(a->tablesOffset, a->tablesSize, a->archiveSize) && a->fileTableOffset <= a->tablesSize &&
           a->directoryTableOffset <= a->tablesSize && a->dataOffset <= a->archiveSize;
}

// Works on a copy of the four bytes, so head stays enciphered and the second key can be tried on
// the same bytes.
bool IsMagic(const unsigned char* head, const unsigned char* key) {
    unsigned char probe[4];
    std::memcpy(probe, head, 4);
    ApplyArchiveKey(probe, 4, 0, key);
    return Get16(probe) == ArchiveMagic;
}

// Name offsets count from the start of the tables block itself. The root is the first entry of the
// directory table, hence offset 0.
void PointIntoTables(ArchiveRecord* a) {
    a->nameTable = a->tables;
    a->fileTable = a->tables + a->fileTableOffset;
    a->rootFolder = 0;
    a->currentFolder = 0;
}

void ToLocalDateTime(std::uint64_t fileTime, LocalDateTime* out) {
    *out = LocalDateTime{};
    // A zero time leaves the date blank instead of turning into a day in 1601. As an example of
    // the sum below, 116444736000000000 gives 11644473600 s and so 0, the start of 1970.
    if (fileTime == 0) {
        return;
    }
    // Windows file times count 100 ns from 1601; 11644473600 s lie before 1970.
    LocalDateTimeOfSeconds(static_cast<long long>(fileTime / 10000000ull) - 11644473600ll, out);
}

// More than a wait: the call that finds the read finished also deciphers and unpacks its data.
// Afterwards nothing is pending, and the stream's buffers may be used or freed.
void WaitForRead(ArchiveEntryStream* s) {
    while (IsArchiveEntryIdle(s) == 0) {
        SleepMilliseconds(1);
    }
}

// s->decoded must be allocated by now, because with a null output the decoder only reports the
// size and this test would pass with nothing unpacked. The comparison also refuses data whose own
// header names a size other than the entry's.
bool DecodeInto(ArchiveEntryStream* s, const unsigned char* packed) {
    const long long got = DecodeArchiveData(packed, static_cast<std::size_t>(s->entry.packedSize), s->decoded,
                                            static_cast<std::size_t>(s->entry.dataSize));
    return got >= 0 && static_cast<std::uint64_t>(got) == s->entry.dataSize;
}

// Does not wait for a pending read; CloseArchiveEntry does that first. The reset at the end drops
// the old pointers and handle, so a second release cannot free them again.
void ReleaseEntryStream(ArchiveEntryStream* s) {
    FreeMemory(s->decoded);
    FreeMemory(s->packedCopy);
    if (s->file != 0) {
        ClosePlainFile(s->file);
    }
    *s = ArchiveEntryStream{};
}

}  // namespace

// ---- Key and cipher ------------------------------------------------------------

void BuildArchiveKey(unsigned char key[ArchiveKeyLength]) {
    // The key bytes are a build setting (QUELVARIS_ARCHIVE_KEY).
    std::memcpy(key, ConfiguredKey, ArchiveKeyLength);
}

void BuildSecondArchiveKey(unsigned char key[ArchiveKeyLength]) {
    std::memcpy(key, ConfiguredSecondKey, ArchiveKeyLength);
}

// start is the place of the first byte in the key run, so any piece of the data can be treated
// alone, and XOR makes one routine serve both directions. With start 10, length 40 and the 12-byte
// key, two single bytes reach the key's beginning, then come one block of 24 and one of 12, and
// the last two bytes use key[0] and key[1].
void ApplyArchiveKey(void* buffer, std::uint64_t length, std::uint64_t start, const unsigned char* key) {
    if (buffer == nullptr || key == nullptr) {
        return;
    }
    auto* p = static_cast<unsigned char*>(buffer);
    std::uint64_t k = start % ArchiveKeyLength;
    std::uint64_t i = 0;
    for (; i < length && k != 0; ++i) {
        p[i] ^= key[k];
        k = (k + 1) % ArchiveKeyLength;
    }
    // Aligned to the key now: two key lengths make three whole 64-bit words.
    std::uint64_t words[3];
    unsigned char doubled[2 * ArchiveKeyLength];
    std::memcpy(doubled, key, ArchiveKeyLength);
    std::memcpy(doubled + ArchiveKeyLength, key, ArchiveKeyLength);
    // Words are loaded and stored by memcpy, so the result equals the bytewise one on either byte
    // order and the buffer needs no alignment.
    std::memcpy(words, doubled, sizeof words);
    for (; i + sizeof words <= length; i += sizeof words) {
        std::uint64_t block[3];
        std::memcpy(block, p + i, sizeof block);
        block[0] ^= words[0];
        block[1] ^= words[1];
        block[2] ^= words[2];
        std::memcpy(p + i, block, sizeof block);
    }
    for (; i + ArchiveKeyLength <= length; i += ArchiveKeyLength) {
        for (int j = 0; j < ArchiveKeyLength; ++j) {
            p[i + j] ^= key[j];
        }
    }
    // Fewer than ArchiveKeyLength bytes are left here, so j stays inside the key.
    for (int j = 0; i < length; ++i, ++j) {
        p[i] ^= key[j];
    }
}

// position is a place in the key run and need not equal the file offset. ArchiveFilePosition
// stands for the file's present offset, which has to be asked for before the read moves it. The
// result can be smaller than length, so callers compare the two.
std::uint64_t ReadArchiveBytes(PlainFileHandle file, void* buffer, std::uint64_t length, const unsigned char* key,
                               std::uint64_t position) {
    if (file == 0 || buffer == nullptr || length > SIZE_MAX) {
        return 0;
    }
    std::uint64_t start = position;
    if (position == ArchiveFilePosition) {
        const long long at = TellPlainFile(file);
        if (at < 0) {
            return 0;
        }
        start = static_cast<std::uint64_t>(at);
    }
    const std::uint64_t got = ReadPlainFile(buffer, 1, static_cast<std::size_t>(length), file);
    // The key may be applied only to bytes that have arrived. Later ones would land in the buffer
    // after the XOR and stay enciphered.
    while (IsPlainFileIdle(file) == 0) {
        SleepMilliseconds(1);
    }
    ApplyArchiveKey(buffer, got, start, key);
    return got;
}

// ---- Packed data ---------------------------------------------------------------

long long DecodeArchiveData(const void* packed, std::size_t packedLength, void* output, std::size_t outputCapacity) {
    if (packed == nullptr || packedLength < PackedHeaderSize) {
        return -1;
    }
    const auto* p = static_cast<const unsigned char*>(packed);
    const std::uint64_t unpacked = Get32(p);
    const std::uint64_t packedSize = Get32(p + 4);
    const unsigned char escape = p[8];
    // A call without an output buffer is a size query. It reads the header only and says nothing
    // about whether the stream is sound.
    if (output == nullptr) {
        return static_cast<long long>(unpacked);
    }
    // packedSize counts the header, so a value below 9 would put the end before the start. The
    // unpacked size is held against the buffer here, and the writes below are held against the
    // unpacked size.
    if (packedSize < PackedHeaderSize || packedSize > packedLength || unpacked > outputCapacity) {
        return -1;
    }
    auto* out = static_cast<unsigned char*>(output);
    const unsigned char* in = p + PackedHeaderSize;
    const unsigned char* const inEnd = p + packedSize;
    std::uint64_t written = 0;
    // A plain byte stands for itself, a doubled escape for one escape byte, and an escape with
    // another byte starts a copy from earlier output. With escape 5, the input A, B, 5, 17, 1
    // first writes AB. Then 17 becomes 16, a length of 2 + 4 = 6 with a one-byte distance of 1 + 1
    // = 2, so the output is ABABABAB.
    while (in < inEnd) {
        const unsigned char b = *in++;
        if (b != escape) {
            if (written >= unpacked) {
                return -1;
            }
            out[written++] = b;
            continue;
        }
        if (in >= inEnd) {
            return -1;
        }
        const unsigned char c = *in++;
        if (c == escape) {
            if (written >= unpacked) {
                return -1;
            }
            out[written++] = escape;
            continue;
        }
        // A code equal to the escape would read as a doubled escape, so codes from that value up
        // are stored one higher. Bits 3 and up give the length, bit 2 announces another length
        // byte and bits 0 and 1 choose the width of the distance.
        const unsigned int d = c > escape ? c - 1u : c;
        std::uint64_t length = d >> 3;
        if ((d & 4) != 0) {
            if (in >= inEnd) {
                return -1;
            }
            // The extra byte holds the length bits from 5 up. A 3 here with a low part of 2 makes
            // 3 * 32 + 2 = 98, and 102 once the 4 is added.
            length += static_cast<std::uint64_t>(*in++) << 5;
        }
        std::uint64_t distance = 0;
        switch (d & 3) {
            case 0:
                if (inEnd - in < 1) {
                    return -1;
                }
                distance = in[0];
                in += 1;
                break;
            case 1:
                if (inEnd - in < 2) {
                    return -1;
                }
                distance = Get16(in);
                in += 2;
                break;
            case 2:
                if (inEnd - in < 3) {
                    return -1;
                }
                distance = Get16(in) | (static_cast<std::uint64_t>(in[2]) << 16);
                in += 3;
                break;
            default:
                return -1;
        }
        // Both values are stored less their minimum: a copy reaches back at least 1 byte and is at
        // least 4 bytes long.
        distance += 1;
        length += 4;
        // A copy may neither start before the first output byte nor run past the announced size.
        // written never exceeds unpacked, so the subtraction cannot wrap.
        if (distance > written || length > unpacked - written) {
            return -1;
        }
        unsigned char* to = out + written;
        const unsigned char* from = to - distance;
        // With a distance below the length, the source runs into bytes this copy has yet to write.
        // memcpy does not allow such an overlap, and the byte loop repeats the pattern as needed:
        // distance 1 fills the run with the last byte.
        if (distance >= length) {
            std::memcpy(to, from, static_cast<std::size_t>(length));
        } else {
            for (std::uint64_t i = 0; i < length; ++i) {
                to[i] = from[i];
            }
        }
        written += length;
    }
    // Input that ends before all announced bytes were produced is a failure too.
    return written == unpacked ? static_cast<long long>(unpacked) : -1;
}

// ---- Names and folders ---------------------------------------------------------

int IsArchiveDoubleByteLead(unsigned char byte, int charset) {
    return IsDoubleByteLead(byte, DoubleByteRule(charset)) ? 1 : 0;
}

// Brings one path component into the form of the name table. It stops at a separator and returns
// the bytes read without it, so 0 means an empty component; -1 means a null argument or a name
// that is too long.
int NormalizeEntryName(const char* name, const ArchiveRecord* archive, ArchiveNormalizedName* out) {
    if (name == nullptr || out == nullptr) {
        return -1;
    }
    const int charset = archive != nullptr ? archive->charset : ArchiveCharsetDefault;
    std::size_t used = 0;
    std::size_t length = 0;
    while (name[used] != '\0' && !IsSeparator(name[used])) {
        const auto c = static_cast<unsigned char>(name[used]);
        // A lead byte takes its second byte whole, unless the text ends there.
        if (IsArchiveDoubleByteLead(c, charset) && name[used + 1] != '\0') {
            if (length + 2 > ArchiveNameCapacity) {
                return -1;
            }
            out->bytes[length++] = c;
            out->bytes[length++] = static_cast<unsigned char>(name[used + 1]);
            used += 2;
            continue;
        }
        if (length + 1 > ArchiveNameCapacity) {
            return -1;
        }
        out->bytes[length++] = static_cast<unsigned char>(UpperAscii(name[used]));
        ++used;
    }
    // The checksum is the plain sum of the upper-cased bytes, cut to 16 bits: "AB" gives 65 + 66 =
    // 131.
    unsigned int check = 0;
    for (std::size_t i = 0; i < length; ++i) {
        check += out->bytes[i];
    }
    // Adding 4 before the division leaves at least one zero behind the name: 3 bytes take 7 / 4 =
    // 1 unit, 4 bytes take 8 / 4 = 2. NameMatches compares the padding as well, so it has to be
    // cleared.
    out->units = static_cast<std::uint16_t>((length + 4) / 4);
    std::memset(out->bytes + length, 0, static_cast<std::size_t>(out->units) * 4 - length);
    out->check = static_cast<std::uint16_t>(check & 0xFFFF);
    return static_cast<int>(used);
}

// Goes one level down from the current folder. currentFolder changes only after the child's
// directory entry has been read, so a failure leaves it where it was.
int EnterArchiveSubdirectory(ArchiveRecord* archive, const ArchiveNormalizedName* name) {
    if (archive == nullptr || name == nullptr || !archive->inUse) {
        return -1;
    }
    ArchiveDirectoryEntry dir{};
    if (!ReadDirectoryEntry(archive, archive->currentFolder, &dir)) {
        return -1;
    }
    const std::uint64_t entrySize = FileEntrySize(archive);
    for (std::uint64_t i = 0; i < dir.entryCount; ++i) {
        ArchiveFileEntry e{};
        ArchiveNameEntry view{};
        if (!ReadFileEntry(archive, dir.firstEntryOffset + i * entrySize, &e)) {
            return -1;
        }
        // A file of the same name or a folder with an unreadable name is passed over and does not
        // end the search.
        if (!IsFolder(e) || !ReadNameEntry(archive, e.nameOffset, &view) || !NameMatches(view, *name)) {
            continue;
        }
        ArchiveDirectoryEntry child{};
        if (!ReadDirectoryEntry(archive, e.dataOffset, &child)) {
            return -1;
        }
        archive->currentFolder = e.dataOffset;
        return 0;
    }
    return -1;
}

// The special paths count only as the whole argument; inside a longer path ".." is looked up like
// any folder name. The folder moves one component at a time and is not put back on failure, so a
// caller that needs the old one saves it first, as FindArchiveEntry does.
int ChangeArchiveDirectory(ArchiveRecord* archive, const char* path) {
    if (archive == nullptr || path == nullptr || !archive->inUse) {
        return -1;
    }
    if (std::strcmp(path, ".") == 0) {
        return 0;
    }
    if (std::strcmp(path, "\\") == 0 || std::strcmp(path, "/") == 0) {
        archive->currentFolder = archive->rootFolder;
        return 0;
    }
    if (std::strcmp(path, "..") == 0) {
        ArchiveDirectoryEntry dir{};
        ArchiveDirectoryEntry parent{};
        // The parent's entry is read only to show that it can be, so currentFolder is not set to
        // an offset that fails later.
        if (!ReadDirectoryEntry(archive, archive->currentFolder, &dir) || dir.parentOffset == NoParent ||
            !ReadDirectoryEntry(archive, dir.parentOffset, &parent)) {
            return -1;
        }
        archive->currentFolder = dir.parentOffset;
        return 0;
    }
    const char* p = path;
    if (IsSeparator(*p)) {
        archive->currentFolder = archive->rootFolder;
        ++p;
    }
    while (*p != '\0') {
        ArchiveNormalizedName name{};
        const int used = NormalizeEntryName(p, archive, &name);
        // Two separators in a row give an empty component, used is 0 and the path fails. One
        // separator at the end is fine, because the loop stops behind it; the folder parts cut by
        // FindArchiveEntry end that way.
        if (used <= 0 || EnterArchiveSubdirectory(archive, &name) != 0) {
            return -1;
        }
        p += used;
        if (IsSeparator(*p)) {
            ++p;
        }
    }
    return 0;
}

// A path splits behind its last separator or colon, so "dir\a.txt" gives "DIR\" and "A.TXT", and a
// path with neither gives an empty folder.
int SplitPathName(const char* path, int charset, char* folder, std::size_t folderSize, char* name,
                  std::size_t nameSize) {
    if (path == nullptr || folder == nullptr || name == nullptr || folderSize == 0 || nameSize == 0) {
        return -1;
    }
    std::size_t split = 0;   // characters of the folder part, with its separator
    std::size_t i = 0;
    while (path[i] != '\0') {
        // In Shift JIS a second byte can have the value of a backslash. Stepping over pairs whole
        // keeps such a name from being split in its middle.
        if (IsArchiveDoubleByteLead(static_cast<unsigned char>(path[i]), charset) && path[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (IsSeparator(path[i]) || path[i] == ':') {
            split = i + 1;
        }
        ++i;
    }
    // Equality fails as well, since each buffer needs one more byte for the ending zero.
    if (split >= folderSize || i - split >= nameSize) {
        return -1;
    }
    // Upper-case single-byte characters only; second bytes stay as they are.
    auto copyUpper = [charset](const char* from, std::size_t n, char* to) {
        for (std::size_t k = 0; k < n; ++k) {
            if (IsArchiveDoubleByteLead(static_cast<unsigned char>(from[k]), charset) && k + 1 < n) {
                to[k] = from[k];
                to[k + 1] = from[k + 1];
                ++k;
                continue;
            }
            to[k] = UpperAscii(from[k]);
        }
        to[n] = '\0';
    };
    copyUpper(path, split, folder);
    copyUpper(path + split, i - split, name);
    return 0;
}

int MatchWildcard(const char* pattern, const char* name, int charset) {
    return MatchWildcardBytes(pattern, name, DoubleByteRule(charset));
}

// folder is an offset into the directory table, not a path. An archive opened from a file has no
// image and fails here. When a walk fails, the files visited before that point stay changed.
int DecipherArchiveFiles(ArchiveRecord* archive, std::uint64_t folder) {
    if (archive == nullptr || archive->image == nullptr) {
        return -1;
    }
    std::uint64_t budget = (archive->tablesSize - archive->fileTableOffset) / FileEntrySize(archive);
    return WalkFolder(archive, folder, 0, &budget, DecipherFileInPlace) ? 0 : -1;
}

// ---- Archives ------------------------------------------------------------------

void ClearArchiveRecord(ArchiveRecord* archive) {
    // Only forgets the fields; it frees and closes nothing, so an open archive goes through
    // CloseArchive. A new record must be zeroed before its first opening, because the open
    // functions read inUse.
    if (archive != nullptr) {
        std::memset(archive, 0, sizeof *archive);
    }
}

// Each step needs the one before: the magic settles the key, the version the header's length, and
// the header the place of the tables. A failure after the file is opened goes through fail, which
// leaves a cleared record that can be used again.
int OpenArchiveFromFile(ArchiveRecord* archive, const char* path) {
    if (archive == nullptr || path == nullptr || archive->inUse || std::strlen(path) >= ArchivePathCapacity) {
        return -1;
    }
    ClearArchiveRecord(archive);
    ArchiveRecord* a = archive;
    PlainFileHandle file = OpenPlainFile(path, 0, 0);
    if (file == 0) {
        return -1;
    }
    auto fail = [&]() {
        ClosePlainFile(file);
        FreeMemory(a->tables);
        ClearArchiveRecord(a);
        return -1;
    };
    // Origin 2 goes to the end of the file, so the position read next is the archive's size, the
    // limit for the range tests that follow.
    if (SeekPlainFile(file, 0, 2) != 0) {
        return fail();
    }
    const long long size = TellPlainFile(file);
    if (size < 4 || SeekPlainFile(file, 0, 0) != 0) {
        return fail();
    }
    a->archiveSize = static_cast<std::uint64_t>(size);
    unsigned char head[48];
    if (ReadPlainFile(head, 1, 4, file) != 4) {
        return fail();
    }
    BuildArchiveKey(a->key);
    if (!IsMagic(head, a->key)) {
        BuildSecondArchiveKey(a->key);
        if (!IsMagic(head, a->key)) {
            return fail();
        }
    }
    // Four bytes are enough to learn the version, on which the header's length depends. The rest
    // is then read with key position 4 to carry on the same key run, and the 48 bytes of head hold
    // the longest header.
    ApplyArchiveKey(head, 4, 0, a->key);
    const int version = Get16(head + 2);
    if (version > ArchiveMaxVersion) {
        return fail();
    }
    const std::uint64_t headerSize = HeaderSize(version);
    if (a->archiveSize < headerSize || ReadArchiveBytes(file, head + 4, headerSize - 4, a->key, 4) != headerSize - 4) {
        return fail();
    }
    ParseHeader(a, head);
    if (!HeaderFits(a)) {
        return fail();
    }
    a->tables = static_cast<unsigned char*>(AllocateMemory(a->tablesSize));
    if (a->tables == nullptr) {
        return fail();
    }
    a->tablesAllocated = 1;
    // Up to version 4 the tables are part of the archive-wide key run and start at their own
    // offset in it; from version 5 on their key starts at 0.
    if (SeekPlainFile(file, static_cast<long long>(a->tablesOffset), 0) != 0 ||
        ReadArchiveBytes(file, a->tables, a->tablesSize, a->key, version <= 4 ? a->tablesOffset : 0) !=
            a->tablesSize) {
        return fail();
    }
    PointIntoTables(a);
    if (!CheckArchiveTree(a)) {
        return fail();
    }
    a->file = file;
    std::strcpy(a->path, path);
    a->inUse = 1;
    return 0;
}

// With copy the record owns a copy of the image, which is deciphered whatever keepEnciphered says.
// Without it the record borrows the caller's memory, which must stay valid until CloseArchive and
// is deciphered in place unless keepEnciphered is set.
int OpenArchiveFromMemory(ArchiveRecord* archive, void* image, std::uint64_t size, bool copy, bool keepEnciphered,
                          const char* path) {
    if (archive == nullptr || image == nullptr || archive->inUse || size < 4 ||
        (path != nullptr && std::strlen(path) >= ArchivePathCapacity)) {
        return -1;
    }
    ClearArchiveRecord(archive);
    ArchiveRecord* a = archive;
    auto* bytes = static_cast<unsigned char*>(image);
    auto fail = [&]() {
        FreeMemory(a->tables);
        ClearArchiveRecord(a);
        return -1;
    };
    a->archiveSize = size;
    BuildArchiveKey(a->key);
    if (!IsMagic(bytes, a->key)) {
        BuildSecondArchiveKey(a->key);
        if (!IsMagic(bytes, a->key)) {
            return fail();
        }
    }
    unsigned char head[48];
    std::memcpy(head, bytes, 4);
    ApplyArchiveKey(head, 4, 0, a->key);
    const int version = Get16(head + 2);
    const std::uint64_t headerSize = HeaderSize(version);
    // The image must cover the whole header before the memcpy below reads it.
    if (version > ArchiveMaxVersion || size < headerSize) {
        return fail();
    }
    std::memcpy(head, bytes, headerSize);
    ApplyArchiveKey(head, headerSize, 0, a->key);
    ParseHeader(a, head);
    if (!HeaderFits(a) || size > SIZE_MAX) {
        return fail();
    }
    // The tables are always read from a deciphered copy that was checked whole,
    // so later walks never depend on bytes that deciphering may have changed.
    a->tables = static_cast<unsigned char*>(AllocateMemory(a->tablesSize));
    if (a->tables == nullptr) {
        return fail();
    }
    a->tablesAllocated = 1;
    std::memcpy(a->tables, bytes + a->tablesOffset, a->tablesSize);
    ApplyArchiveKey(a->tables, a->tablesSize, version <= 4 ? a->tablesOffset : 0, a->key);
    PointIntoTables(a);
    if (!CheckArchiveTree(a)) {
        return fail();
    }
    if (copy) {
        auto* own = static_cast<unsigned char*>(AllocateMemory(static_cast<std::size_t>(size)));
        if (own == nullptr) {
            return fail();
        }
        std::memcpy(own, bytes, static_cast<std::size_t>(size));
        a->image = own;
        a->imageCopied = 1;
        keepEnciphered = false;
    } else {
        a->image = bytes;
    }
    a->imageSize = size;
    // An image left enciphered is not written to; each read deciphers its own output instead. The
    // in-place mark is set only for borrowed memory, because CloseArchive has to restore that but
    // can simply free a copy.
    if (keepEnciphered) {
        a->imageEnciphered = 1;
    } else {
        CipherImageInPlace(a);
        a->imageDecipheredInPlace = copy ? 0 : 1;
    }
    if (path != nullptr) {
        std::strcpy(a->path, path);
    }
    a->inUse = 1;
    return 0;
}

void CloseArchive(ArchiveRecord* archive) {
    if (archive == nullptr) {
        return;
    }
    if (archive->inUse) {
        // Enciphers borrowed memory again, so the caller gets back the bytes it handed over. This
        // must happen before the tables are freed and the record is cleared, since the walk needs
        // the tables and the key.
        if (archive->image != nullptr && archive->imageDecipheredInPlace) {
            CipherImageInPlace(archive);
        }
        if (archive->imageCopied) {
            FreeMemory(archive->image);
        }
        if (archive->file != 0) {
            ClosePlainFile(archive->file);
        }
        FreeMemory(archive->tables);
    }
    ClearArchiveRecord(archive);
}

// The position counts from the start of the archive and the size is the unpacked one, so for a
// packed file the two do not describe a range of stored bytes. Either pointer may be null, and on
// failure neither target is written.
int GetArchiveEntryInfo(ArchiveRecord* archive, const char* path, std::uint64_t* position, std::uint64_t* size) {
    ArchiveFileEntry e{};
    if (FindArchiveEntry(archive, path, &e) != 0) {
        return -1;
    }
    if (position != nullptr) {
        *position = archive->dataOffset + e.dataOffset;
    }
    if (size != nullptr) {
        *size = e.dataSize;
    }
    return 0;
}

// Also null for an archive opened from a file. The bytes are still enciphered if the archive was
// opened with keepEnciphered and without copy.
const void* GetArchiveImage(const ArchiveRecord* archive) {
    return (archive != nullptr && archive->inUse) ? archive->image : nullptr;
}

// Finds files only, starting from the current folder or, with a leading separator, from the root.
// NormalizeEntryName makes the case of ASCII letters irrelevant. A null entry just asks whether
// the file exists.
int FindArchiveEntry(ArchiveRecord* archive, const char* path, ArchiveFileEntry* entry) {
    if (archive == nullptr || path == nullptr || !archive->inUse) {
        return -1;
    }
    char folder[ArchivePathCapacity];
    char name[ArchivePathCapacity];
    std::size_t split = 0;
    std::size_t i = 0;
    while (path[i] != '\0') {
        if (IsArchiveDoubleByteLead(static_cast<unsigned char>(path[i]), archive->charset) && path[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (IsSeparator(path[i])) {
            split = i + 1;
        }
        ++i;
    }
    if (split >= sizeof folder || i - split >= sizeof name) {
        return -1;
    }
    std::memcpy(folder, path, split);
    folder[split] = '\0';
    std::memcpy(name, path + split, i - split + 1);

    const std::uint64_t saved = archive->currentFolder;
    int result = -1;
    ArchiveNormalizedName wanted{};
    // A path that ends in a separator has an empty name and finds nothing. With split 0 there is
    // no folder part, and the current folder is searched as it stands.
    if (name[0] != '\0' && (split == 0 || ChangeArchiveDirectory(archive, folder) == 0) &&
        NormalizeEntryName(name, archive, &wanted) > 0) {
        ArchiveDirectoryEntry dir{};
        if (ReadDirectoryEntry(archive, archive->currentFolder, &dir)) {
            const std::uint64_t entrySize = FileEntrySize(archive);
            for (std::uint64_t k = 0; k < dir.entryCount; ++k) {
                ArchiveFileEntry e{};
                ArchiveNameEntry view{};
                if (!ReadFileEntry(archive, dir.firstEntryOffset + k * entrySize, &e)) {
                    break;
                }
                if (!IsFolder(e) && ReadNameEntry(archive, e.nameOffset, &view) && NameMatches(view, wanted)) {
                    if (entry != nullptr) {
                        *entry = e;
                    }
                    result = 0;
                    break;
                }
            }
        }
    }
    // Runs after success and failure alike, since ChangeArchiveDirectory may have stopped partway
    // down the path.
    archive->currentFolder = saved;
    return result;
}

// ---- Entry streams -------------------------------------------------------------

int OpenArchiveEntry(ArchiveEntryStream* stream, ArchiveRecord* archive, const char* path, bool asynchronous) {
    if (stream == nullptr || archive == nullptr || path == nullptr || !archive->inUse) {
        return -1;
    }
    // The old content is overwritten without being released, so a stream that is still open must
    // be closed before it is used again.
    ArchiveEntryStream* s = stream;
    *s = ArchiveEntryStream{};
    // Each stream on a file archive has its own handle, so its position and pending read do not
    // disturb other streams.
    if (archive->file != 0) {
        s->file = OpenPlainFile(archive->path, 0, asynchronous ? 1 : 0);
        if (s->file == 0) {
            return -1;
        }
    }
    if (FindArchiveEntry(archive, path, &s->entry) != 0 || !FileDataFits(archive, s->entry)) {
        ReleaseEntryStream(s);
        return -1;
    }
    s->archive = archive;
    s->asynchronous = asynchronous ? 1 : 0;
    // Packed data cannot be entered in the middle, so the whole file is unpacked at opening and
    // later reads and seeks work on s->decoded. Other files need nothing more here, as
    // ReadArchiveEntry fetches them piece by piece.
    if (IsPacked(archive, s->entry)) {
        const ArchiveFileEntry& e = s->entry;
        const std::uint64_t absolute = archive->dataOffset + e.dataOffset;
        const std::uint64_t keyPosition = DataKeyPosition(archive, e, absolute);
        const auto stored = static_cast<std::size_t>(e.packedSize);
        s->decoded = static_cast<unsigned char*>(AllocateMemory(static_cast<std::size_t>(e.dataSize)));
        if (s->decoded == nullptr) {
            ReleaseEntryStream(s);
            return -1;
        }
        const unsigned char* packed = nullptr;
        // Deciphered bytes can be decoded where they lie. An enciphered image must stay unchanged,
        // so its bytes are copied and the copy is deciphered.
        if (archive->image != nullptr && !archive->imageEnciphered) {
            packed = archive->image + absolute;
        } else {
            s->packedCopy = static_cast<unsigned char*>(AllocateMemory(stored));
            if (s->packedCopy == nullptr) {
                ReleaseEntryStream(s);
                return -1;
            }
            if (archive->image != nullptr) {
                std::memcpy(s->packedCopy, archive->image + absolute, stored);
                ApplyArchiveKey(s->packedCopy, stored, keyPosition, archive->key);
            } else {
                if (SeekPlainFile(s->file, static_cast<long long>(absolute), 0) != 0) {
                    ReleaseEntryStream(s);
                    return -1;
                }
                // The caller gets 0 before the data has been decoded, so damaged data does not
                // show here but later, as a read that returns 0.
                if (s->asynchronous) {
                    // Deciphered and decoded once the read has completed.
                    s->readLength = ReadPlainFile(s->packedCopy, 1, stored, s->file);
                    s->readBuffer = s->packedCopy;
                    s->readKeyPosition = keyPosition;
                    s->readState = ArchiveReadPendingPacked;
                    s->inUse = 1;
                    return 0;
                }
                if (ReadArchiveBytes(s->file, s->packedCopy, stored, archive->key, keyPosition) != stored) {
                    ReleaseEntryStream(s);
                    return -1;
                }
            }
            packed = s->packedCopy;
        }
        if (!DecodeInto(s, packed)) {
            ReleaseEntryStream(s);
            return -1;
        }
        FreeMemory(s->packedCopy);
        s->packedCopy = nullptr;
    }
    s->inUse = 1;
    return 0;
}

void CloseArchiveEntry(ArchiveEntryStream* stream) {
    if (stream == nullptr) {
        return;
    }
    if (stream->inUse) {
        // A read in progress still writes into packedCopy or the caller's buffer, so nothing may
        // be freed before it ends. Finishing it uses the archive's key, which is why the archive
        // must still be open.
        WaitForRead(stream);
    }
    ReleaseEntryStream(stream);
}

// Finishes a read as well as reporting on it: the first call that finds the file idle deciphers
// the buffer and unpacks a packed file. Until this returns 1, a buffer given to an asynchronous
// read must stay valid and its content must not be used.
int IsArchiveEntryIdle(ArchiveEntryStream* stream) {
    if (stream == nullptr || !stream->inUse || stream->readState == ArchiveReadNone) {
        return 1;
    }
    if (stream->file != 0 && IsPlainFileIdle(stream->file) == 0) {
        return 0;
    }
    ArchiveEntryStream* s = stream;
    ApplyArchiveKey(s->readBuffer, s->readLength, s->readKeyPosition, s->archive->key);
    if (s->readState == ArchiveReadPendingPacked) {
        // The result can only say busy or idle, so a short read or a failed decode is noted in
        // broken, and ReadArchiveEntry then treats the file as ended.
        if (s->readLength != s->entry.packedSize || !DecodeInto(s, s->packedCopy)) {
            s->broken = 1;
        }
        FreeMemory(s->packedCopy);
        s->packedCopy = nullptr;
    }
    // Clearing the state makes sure the key is applied once; a second XOR would encipher the
    // buffer again.
    s->readState = ArchiveReadNone;
    s->readBuffer = nullptr;
    s->readLength = 0;
    return 1;
}

std::uint64_t ReadArchiveEntry(ArchiveEntryStream* stream, void* buffer, std::uint64_t length) {
    if (stream == nullptr || !stream->inUse || buffer == nullptr) {
        return 0;
    }
    ArchiveEntryStream* s = stream;
    WaitForRead(s);
    const ArchiveRecord* a = s->archive;
    const std::uint64_t size = s->entry.dataSize;
    if (s->broken || s->atEnd) {
        s->atEnd = 1;
        return 0;
    }
    // The end mark is set by a read that starts at the end, not by the one that fetches the last
    // byte. In a file of 100 bytes a read of 100 leaves it at 0, and the next read returns 0 and
    // sets it.
    if (s->position >= size) {
        s->atEnd = 1;
        return 0;
    }
    std::uint64_t n = length < size - s->position ? length : size - s->position;
    if (n > SIZE_MAX) {
        n = SIZE_MAX;
    }
    const std::uint64_t absolute = a->dataOffset + s->entry.dataOffset + s->position;
    // The key position moves along with the stream, so a file read in pieces deciphers like one
    // read whole. In version 5 a file of 100 bytes read from position 30 starts at key byte 130 %
    // 12 = 10.
    const std::uint64_t keyPosition = a->version >= 5 ? size + s->position : absolute;
    // This case comes first because the position in a packed file counts unpacked bytes, for which
    // the archive offset above has no meaning.
    if (s->decoded != nullptr) {
        std::memcpy(buffer, s->decoded + s->position, static_cast<std::size_t>(n));
    } else if (a->image != nullptr) {
        std::memcpy(buffer, a->image + absolute, static_cast<std::size_t>(n));
        if (a->imageEnciphered) {
            ApplyArchiveKey(buffer, n, keyPosition, a->key);
        }
    } else {
        // Reading on in sequence needs no seek. A failed seek returns 0 without setting the end
        // mark.
        if (TellPlainFile(s->file) != static_cast<long long>(absolute) &&
            SeekPlainFile(s->file, static_cast<long long>(absolute), 0) != 0) {
            return 0;
        }
        if (s->asynchronous) {
            n = ReadPlainFile(buffer, 1, static_cast<std::size_t>(n), s->file);
            s->readBuffer = static_cast<unsigned char*>(buffer);
            s->readLength = n;
            s->readKeyPosition = keyPosition;
            s->readState = ArchiveReadPendingPlain;
        } else {
            n = ReadArchiveBytes(s->file, buffer, n, a->key, keyPosition);
        }
    }
    s->position += n;
    s->atEnd = 0;
    return n;
}

// Origins 0, 1 and 2 count from the start, the present position and the end. Targets outside the
// file are clamped, not refused: in a file of 100 bytes, -30 from the end gives 70 and +10 gives
// 100.
int SeekArchiveEntry(ArchiveEntryStream* stream, long long offset, int origin) {
    if (stream == nullptr || !stream->inUse || origin < 0 || origin > 2) {
        return -1;
    }
    WaitForRead(stream);
    const long long size = static_cast<long long>(stream->entry.dataSize);
    long long base = 0;
    if (origin == 1) {
        base = static_cast<long long>(stream->position);
    } else if (origin == 2) {
        base = size;
    }
    long long target = 0;
    if (__builtin_add_overflow(base, offset, &target)) {
        target = offset < 0 ? 0 : size;
    }
    if (target < 0) {
        target = 0;
    }
    if (target > size) {
        target = size;
    }
    stream->position = static_cast<std::uint64_t>(target);
    // Even a seek to the very end clears the mark; the next read there sets it again.
    stream->atEnd = 0;
    return 0;
}

long long TellArchiveEntry(const ArchiveEntryStream* stream) {
    if (stream == nullptr || !stream->inUse) {
        return -1;
    }
    return static_cast<long long>(stream->position);
}

// The end is reported as -1, so callers should test for non-zero, not for 1.
int IsArchiveEntryAtEnd(const ArchiveEntryStream* stream) {
    return (stream != nullptr && stream->atEnd) ? -1 : 0;
}

// ---- Listings ------------------------------------------------------------------

ArchiveFindState* FindFirstArchiveEntry(ArchiveRecord* archive, const char* pattern, FileInformation* info) {
    if (archive == nullptr || pattern == nullptr || info == nullptr || !archive->inUse) {
        return nullptr;
    }
    char folder[ArchivePathCapacity];
    char name[ArchiveNameCapacity + 4];
    // The split also upper-cases the pattern, which it needs to match the upper-case names in
    // FindNextArchiveEntry. Wildcards work only in the last component, since the folder part is
    // looked up by exact name.
    if (SplitPathName(pattern, archive->charset, folder, sizeof folder, name, sizeof name) != 0) {
        return nullptr;
    }
    const std::uint64_t saved = archive->currentFolder;
    if (folder[0] != '\0' && ChangeArchiveDirectory(archive, folder) != 0) {
        archive->currentFolder = saved;
        return nullptr;
    }
    const std::uint64_t listed = archive->currentFolder;
    // The listing keeps the folder in its own state, so later folder changes on the archive do not
    // affect it.
    archive->currentFolder = saved;
    auto* state = static_cast<ArchiveFindState*>(AllocateMemory(sizeof(ArchiveFindState)));
    if (state == nullptr) {
        return nullptr;
    }
    *state = ArchiveFindState{};
    state->archive = archive;
    state->folder = listed;
    std::strcpy(state->pattern, name);
    // The first match is fetched at once, so a pattern without a match gives null and leaves
    // nothing to close.
    if (FindNextArchiveEntry(state, info) != 0) {
        FreeMemory(state);
        return nullptr;
    }
    return state;
}

// Index 0 and 1 stand for "." and "..", and from 2 on for the folder's entries, so index 5 is
// entry 3. The index moves on before the match is tested, so the next call resumes behind the last
// hit. A result of -1 means the end of the folder or an entry that cannot be read.
int FindNextArchiveEntry(ArchiveFindState* state, FileInformation* info) {
    if (state == nullptr || info == nullptr || state->archive == nullptr) {
        return -1;
    }
    ArchiveRecord* a = state->archive;
    ArchiveDirectoryEntry dir{};
    if (!ReadDirectoryEntry(a, state->folder, &dir)) {
        return -1;
    }
    const int charset = a->charset;
    while (true) {
        const std::uint64_t index = state->nextIndex;
        if (index == 0 || index == 1) {
            ++state->nextIndex;
            const char* dots = index == 0 ? "." : "..";
            if ((index == 1 && dir.parentOffset == NoParent) || !MatchWildcard(state->pattern, dots, charset)) {
                continue;
            }
            *info = FileInformation{};
            std::strcpy(info->name, dots);
            info->isFolder = 1;
            return 0;
        }
        const std::uint64_t i = index - 2;
        if (i >= dir.entryCount) {
            return -1;
        }
        ++state->nextIndex;
        ArchiveFileEntry e{};
        ArchiveNameEntry view{};
        if (!ReadFileEntry(a, dir.firstEntryOffset + i * FileEntrySize(a), &e) ||
            !ReadNameEntry(a, e.nameOffset, &view)) {
            return -1;
        }
        if (!MatchWildcard(state->pattern, reinterpret_cast<const char*>(view.upper), charset)) {
            continue;
        }
        *info = FileInformation{};
        // The match used the upper-case name, but the caller gets the stored spelling. strncpy
        // leaves the last byte alone, which the reset above made zero, so a name that is too long
        // is cut and still ends properly.
        std::strncpy(info->name, view.original, sizeof info->name - 1);
        info->isFolder = IsFolder(e) ? 1 : 0;
        info->size = info->isFolder ? 0 : static_cast<long long>(e.dataSize);
        ToLocalDateTime(e.creationTime, &info->creationTime);
        ToLocalDateTime(e.lastWriteTime, &info->lastWriteTime);
        return 0;
    }
}

// Frees the listing only; the archive stays open.
void CloseArchiveFind(ArchiveFindState* state) {
    FreeMemory(state);
}
