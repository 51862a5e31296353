/*
 * Builds an archive image in memory and can write it to disk. File paths become a tree of nodes,
 * which is numbered breadth first; that numbering fixes the order of file data, names and table
 * entries. The image is the header, then the file data, then one tables block holding names, file
 * table and directory table. Every position is also noted in an ArchiveLayout, which the
 * enciphering step needs to find the separate runs, so it comes last.
 */
#include "archive_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "formats/data_archive.h"

namespace {

// One file or folder of the tree. Nodes live in a single vector that grows while the tree is
// built, so links are indices and not pointers.
struct Node {
    std::string name;
    std::string path;
    bool folder = false;
    // Borrowed from the caller's file list; null for a folder.
    const ArchiveWriterFile* file = nullptr;
    std::vector<int> children;
    int parent = -1;
    int entryIndex = 0;   // in the file table
    int directoryIndex = -1;
};

// The comparison is case-sensitive, and a file and a folder of the same name count as different
// children. Returns -1 when there is no match.
int FindChild(const std::vector<Node>& nodes, int parent, const std::string& name, bool folder) {
    for (int child : nodes[static_cast<std::size_t>(parent)].children) {
        const Node& n = nodes[static_cast<std::size_t>(child)];
        if (n.folder == folder && n.name == name) {
            return child;
        }
    }
    return -1;
}

bool IsShiftJisLead(unsigned char c);

// Empty pieces are dropped, so "/a//b" gives a and b. The flag is set when nothing follows the
// last separator: "a/b/" gives the same parts as "a/b" but marks b as a folder. An empty path or a
// lone separator gives no parts.
std::vector<std::string> SplitPath(const std::string& path, bool* endsWithSeparator) {
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // A Shift-JIS character stays whole: its second byte may be 0x5C.
        if (IsShiftJisLead(static_cast<unsigned char>(c)) && i + 1 < path.size()) {
            current += c;
            current += path[++i];
            continue;
        }
        if (c == '/' || c == '\\') {
            if (!current.empty()) {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    *endsWithSeparator = current.empty();
    if (!current.empty()) {
        parts.push_back(current);
    }
    return parts;
}

// Writes the low bytes of value, lowest first, over bytes that must already exist: 0x1234 in two
// bytes becomes 34 12. Higher bytes are dropped, so an all-ones 64-bit value becomes FF FF FF FF
// in a four-byte field.
void PutN(std::vector<unsigned char>* out, std::uint64_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        (*out)[at + static_cast<std::uint64_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// The gap from 0xA0 to 0xDF is left out because the half-width katakana there are single bytes.
bool IsShiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A name entry: units, check, upper-case name and stored name, both padded.
std::vector<unsigned char> NameEntry(const std::string& name) {
    std::string upper = name;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        // The second byte of a two-byte character can fall in the range a-z, so it is stepped
        // over; changing it would turn it into another character.
        if (IsShiftJisLead(c) && i + 1 < upper.size()) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            upper[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    // Counts four-byte units with room for at least one zero byte: a length of 3 takes one unit, 4
    // takes two. The root's empty name still takes one, giving a 12-byte entry.
    const std::size_t units = (name.size() + 4) / 4;
    std::vector<unsigned char> entry(4 + units * 8, 0);
    // Sums the upper-case bytes, of which the low 16 bits are stored. "ab.c" becomes "AB.C", so
    // the sum is 65 + 66 + 46 + 67 = 244.
    unsigned int check = 0;
    for (unsigned char c : upper) {
        check += c;
    }
    entry[0] = static_cast<unsigned char>(units);
    entry[1] = static_cast<unsigned char>(units >> 8);
    entry[2] = static_cast<unsigned char>(check);
    entry[3] = static_cast<unsigned char>(check >> 8);
    std::memcpy(entry.data() + 4, upper.data(), upper.size());
    std::memcpy(entry.data() + 4 + units * 4, name.data(), name.size());
    return entry;
}

}  // namespace

// Overwrites bytes in place, as its two wider siblings do; the image must already reach past the
// field.
void PutArchiveU16(std::vector<unsigned char>* image, std::uint64_t at, std::uint16_t value) {
    PutN(image, at, value, 2);
}

void PutArchiveU32(std::vector<unsigned char>* image, std::uint64_t at, std::uint32_t value) {
    PutN(image, at, value, 4);
}

void PutArchiveU64(std::vector<unsigned char>* image, std::uint64_t at, std::uint64_t value) {
    PutN(image, at, value, 8);
}

// Packs by replacing repeats with references to earlier bytes. The result starts with the original
// size, the packed size and the escape byte; after that come literals and matches, each match
// introduced by the escape. Empty input gives just those nine bytes.
std::vector<unsigned char> PackArchiveData(const unsigned char* data, std::size_t size) {
    std::array<std::size_t, 256> counts{};
    for (std::size_t i = 0; i < size; ++i) {
        ++counts[data[i]];
    }
    // The rarest byte value, the lowest on a tie, costs least as escape, since each literal use of
    // it takes two bytes.
    const auto escape = static_cast<unsigned char>(std::min_element(counts.begin(), counts.end()) - counts.begin());
    std::vector<unsigned char> out(9, 0);
    out[8] = escape;

    constexpr int HashBits = 16;
    // Length minus 4 has 13 bits, five in the control byte and eight in an extra byte: 31 + 255 *
    // 32 = 8191. Distance minus 1 has at most three bytes, hence the limit of 1 << 24.
    constexpr std::size_t MaxLength = 8191 + 4;
    constexpr std::size_t MaxDistance = (1u << 24);
    // Bounds the work on repetitive data; a longer match further down the chain is passed over.
    constexpr int ChainSteps = 16;
    // head holds the latest position for each hash and previous links each position to the one
    // before it with the same hash; -1 ends a chain.
    std::vector<long long> head(1u << HashBits, -1);
    std::vector<long long> previous(size, -1);
    // Reads four bytes, so callers check i + 4 <= size first.
    auto hashAt = [&](std::size_t i) {
        std::uint32_t v = 0;
        std::memcpy(&v, data + i, 4);
        return (v * 2654435761u) >> (32 - HashBits);
    };
    auto insert = [&](std::size_t i) {
        if (i + 4 <= size) {
            const std::uint32_t h = hashAt(i);
            previous[i] = head[h];
            head[h] = static_cast<long long>(i);
        }
    };

    std::size_t i = 0;
    while (i < size) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        if (i + 4 <= size) {
            long long candidate = head[hashAt(i)];
            for (int step = 0; step < ChainSteps && candidate >= 0; ++step) {
                const std::size_t distance = i - static_cast<std::size_t>(candidate);
                // Chains run from newest to oldest, so everything after this candidate is further
                // away still.
                if (distance > MaxDistance) {
                    break;
                }
                const std::size_t limit = std::min(MaxLength, size - i);
                std::size_t length = 0;
                // Compares the real bytes, as different data can share a hash. The source may run
                // on past i: in a run of one byte value, distance 1 matches the whole rest, so
                // unpacking has to copy byte by byte from the front.
                while (length < limit && data[static_cast<std::size_t>(candidate) + length] == data[i + length]) {
                    ++length;
                }
                // Only a strictly longer match wins, so among equal lengths the nearest is kept,
                // which never needs more distance bytes.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
                candidate = previous[static_cast<std::size_t>(candidate)];
            }
        }
        if (bestLength >= 4) {
            const std::size_t l = bestLength - 4;
            const std::size_t value = bestDistance - 1;
            const unsigned int mode = value <= 0xFF ? 0 : (value <= 0xFFFF ? 1 : 2);
            // Bits 0-1 give the number of distance bytes less one, bit 2 says a second length byte
            // follows, and bits 3-7 hold the low five length bits. Length 40 at distance 300 gives
            // l = 36 and value = 299, so d = (4 << 3) | 4 | 1 = 37, followed by length byte 1 and
            // distance bytes 2B 01.
            unsigned int d = mode;
            if (l < 32) {
                d |= static_cast<unsigned int>(l) << 3;
            } else {
                d |= (static_cast<unsigned int>(l & 31) << 3) | 4;
            }
            out.push_back(escape);
            // An escape followed by itself means a literal, so control values from the escape
            // upwards move up by one and never equal it. The largest d is 254, so the result still
            // fits a byte.
            out.push_back(static_cast<unsigned char>(d < escape ? d : d + 1));
            if (l >= 32) {
                out.push_back(static_cast<unsigned char>(l >> 5));
            }
            out.push_back(static_cast<unsigned char>(value));
            if (mode >= 1) {
                out.push_back(static_cast<unsigned char>(value >> 8));
            }
            if (mode == 2) {
                out.push_back(static_cast<unsigned char>(value >> 16));
            }
            // The bytes covered by the match are entered as well, so later matches can start
            // inside it.
            for (std::size_t k = 0; k < bestLength; ++k) {
                insert(i + k);
            }
            i += bestLength;
        } else {
            out.push_back(data[i]);
            if (data[i] == escape) {
                out.push_back(escape);
            }
            insert(i);
            ++i;
        }
    }
    PutN(&out, 0, size, 4);
    // Written last because the total, which includes the nine leading bytes, is known only now.
    PutN(&out, 4, out.size(), 4);
    return out;
}

// Returns false for a version outside 0-6, a null image, a path without parts or the same file
// given twice; the image and layoutOut are untouched in these cases.
bool BuildArchiveImage(const std::vector<ArchiveWriterFile>& files, const ArchiveWriterOptions& options,
                       std::vector<unsigned char>* image, ArchiveLayout* layoutOut) {
    const int version = options.version;
    if (version < 0 || version > 6 || image == nullptr) {
        return false;
    }
    std::vector<Node> nodes(1);
    nodes[0].folder = true;
    for (const ArchiveWriterFile& file : files) {
        bool folderOnly = false;
        const std::vector<std::string> parts = SplitPath(file.path, &folderOnly);
        if (parts.empty()) {
            return false;
        }
        int at = 0;
        std::string path;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            // With a trailing separator even the last part is a folder, and the bytes of that list
            // item are not used. Folders may be named repeatedly; later paths join the existing
            // node.
            const bool isFolder = folderOnly || k + 1 < parts.size();
            path += (path.empty() ? "" : "/") + parts[k];
            const int existing = FindChild(nodes, at, parts[k], isFolder);
            if (existing >= 0) {
                if (!isFolder) {
                    return false;   // the same file twice
                }
                at = existing;
                continue;
            }
            Node n;
            n.name = parts[k];
            n.path = path;
            n.folder = isFolder;
            n.parent = at;
            n.file = isFolder ? nullptr : &file;
            nodes.push_back(n);
            const int index = static_cast<int>(nodes.size()) - 1;
            nodes[static_cast<std::size_t>(at)].children.push_back(index);
            at = index;
        }
    }

    ArchiveLayout layout;
    layout.version = version;
    // The sizes must match the fields written below: 8 + 4 * 4 = 24 bytes of header, 28 with the
    // code page, and 8 + 5 * 8 = 48 once fields are eight bytes wide.
    layout.headerSize = version >= 6 ? 48 : (version >= 4 ? 28 : 24);
    layout.fileEntrySize = version >= 6 ? 64 : (version >= 2 ? 44 : 40);
    layout.directoryEntrySize = version >= 6 ? 32 : 16;
    const int wide = version >= 6 ? 8 : 4;

    // Breadth first: the root's own entry, then each folder's entries in one run.
    std::vector<int> order{0};
    std::vector<int> folders{0};
    nodes[0].entryIndex = 0;
    nodes[0].directoryIndex = 0;
    // The list grows during the loop, so its size is read again each time. A root holding folder
    // a, with x inside, and file b gives the order root, a, b, x. A directory entry can thus
    // describe its children by first entry and count.
    for (std::size_t f = 0; f < folders.size(); ++f) {
        for (int child : nodes[static_cast<std::size_t>(folders[f])].children) {
            nodes[static_cast<std::size_t>(child)].entryIndex = static_cast<int>(order.size());
            order.push_back(child);
            if (nodes[static_cast<std::size_t>(child)].folder) {
                nodes[static_cast<std::size_t>(child)].directoryIndex = static_cast<int>(folders.size());
                folders.push_back(child);
            }
        }
    }

    // File data, in file table order.
    std::vector<unsigned char> data;
    // These arrays are indexed by node, not by place in the file table.
    std::vector<std::uint64_t> storedAt(nodes.size(), 0);
    std::vector<std::uint64_t> storedSize(nodes.size(), 0);
    std::vector<bool> packed(nodes.size(), false);
    for (int index : order) {
        const Node& n = nodes[static_cast<std::size_t>(index)];
        if (n.folder) {
            continue;
        }
        std::vector<unsigned char> stored = n.file->bytes;
        // Entries before version 2 have no field for a packed size, so there the pack request is
        // ignored and the bytes are stored plain.
        if (n.file->pack && version >= 2) {
            stored = PackArchiveData(n.file->bytes.data(), n.file->bytes.size());
            packed[static_cast<std::size_t>(index)] = true;
        }
        storedAt[static_cast<std::size_t>(index)] = data.size();
        storedSize[static_cast<std::size_t>(index)] = stored.size();
        data.insert(data.end(), stored.begin(), stored.end());
    }

    // Tables block: names, then the file table, then the directory table.
    std::vector<unsigned char> tables;
    std::vector<std::uint64_t> nameAt(nodes.size(), 0);
    for (int index : order) {
        nameAt[static_cast<std::size_t>(index)] = tables.size();
        const std::vector<unsigned char> entry = NameEntry(nodes[static_cast<std::size_t>(index)].name);
        tables.insert(tables.end(), entry.begin(), entry.end());
    }
    layout.fileTableOffset = tables.size();
    tables.resize(tables.size() + order.size() * layout.fileEntrySize, 0);
    layout.directoryTableOffset = tables.size();
    tables.resize(tables.size() + folders.size() * layout.directoryEntrySize, 0);
    // Padding goes after both tables, so it adds to the tables size without moving any offset.
    tables.resize(tables.size() + options.tablesPadding, options.paddingByte);

    for (int index : order) {
        const Node& n = nodes[static_cast<std::size_t>(index)];
        const std::uint64_t at = layout.fileTableOffset + static_cast<std::uint64_t>(n.entryIndex) * layout.fileEntrySize;
        const std::uint64_t size = n.folder ? 0 : n.file->bytes.size();
        const std::uint64_t created = n.folder ? ArchiveWriterDefaultTime : n.file->creationTime;
        const std::uint64_t written = n.folder ? ArchiveWriterDefaultTime : n.file->lastWriteTime;
        // This field has two meanings: for a folder the offset of its directory entry within the
        // directory table, for a file the offset of its bytes within the data block.
        const std::uint64_t dataField = n.folder
                                            ? static_cast<std::uint64_t>(n.directoryIndex) * layout.directoryEntrySize
                                            : storedAt[static_cast<std::size_t>(index)];
        std::uint64_t p = at;
        PutN(&tables, p, nameAt[static_cast<std::size_t>(index)], wide);
        p += wide;
        PutN(&tables, p, n.folder ? ArchiveFolderAttribute : 0x20, wide);
        p += wide;
        PutN(&tables, p, created, 8);
        PutN(&tables, p + 8, written, 8);
        PutN(&tables, p + 16, written, 8);
        p += 24;
        PutN(&tables, p, dataField, wide);
        p += wide;
        PutN(&tables, p, size, wide);
        p += wide;
        // All ones marks a file stored without packing; the size field before it holds the
        // unpacked size either way.
        if (version >= 2) {
            const std::uint64_t packedField =
                packed[static_cast<std::size_t>(index)] ? storedSize[static_cast<std::size_t>(index)] : ~0ull;
            PutN(&tables, p, packedField, wide);
        }
    }
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const Node& n = nodes[static_cast<std::size_t>(folders[f])];
        const std::uint64_t at = layout.directoryTableOffset + f * layout.directoryEntrySize;
        // Stays zero for an empty folder, whose child count is zero too.
        std::uint64_t first = 0;
        if (!n.children.empty()) {
            first = static_cast<std::uint64_t>(nodes[static_cast<std::size_t>(n.children[0])].entryIndex) *
                    layout.fileEntrySize;
        }
        // The root has no parent and gets all ones in place of an offset.
        const std::uint64_t parent =
            n.parent < 0 ? ~0ull
                         : static_cast<std::uint64_t>(nodes[static_cast<std::size_t>(n.parent)].directoryIndex) *
                               layout.directoryEntrySize;
        PutN(&tables, at, static_cast<std::uint64_t>(n.entryIndex) * layout.fileEntrySize, wide);
        PutN(&tables, at + wide, parent, wide);
        PutN(&tables, at + 2 * wide, n.children.size(), wide);
        PutN(&tables, at + 3 * wide, first, wide);
    }

    layout.dataOffset = layout.headerSize;
    layout.tablesOffset = layout.headerSize + data.size();
    layout.tablesSize = tables.size();
    std::vector<unsigned char>& out = *image;
    out.assign(layout.headerSize, 0);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), tables.begin(), tables.end());
    out[0] = 'D';
    out[1] = 'X';
    PutN(&out, 2, static_cast<std::uint64_t>(version), 2);
    PutN(&out, 4, layout.tablesSize, 4);
    PutN(&out, 8, layout.dataOffset, wide);
    PutN(&out, 8 + wide, layout.tablesOffset, wide);
    // Both table offsets count from the start of the tables block, while the data and tables
    // offsets above count from the start of the image.
    PutN(&out, 8 + 2 * wide, layout.fileTableOffset, wide);
    PutN(&out, 8 + 3 * wide, layout.directoryTableOffset, wide);
    if (version >= 4) {
        PutN(&out, 8 + 4 * wide, options.codePage, wide);
    }

    for (int index : order) {
        const Node& n = nodes[static_cast<std::size_t>(index)];
        ArchiveLayoutEntry e;
        e.path = n.path;
        e.folder = n.folder;
        e.fileEntryOffset = static_cast<std::uint64_t>(n.entryIndex) * layout.fileEntrySize;
        e.nameOffset = nameAt[static_cast<std::size_t>(index)];
        if (n.folder) {
            e.directoryOffset = static_cast<std::uint64_t>(n.directoryIndex) * layout.directoryEntrySize;
        } else {
            // Counted from the start of the image here, unlike the offset in the file table, so it
            // can index the image directly.
            e.dataOffset = layout.dataOffset + storedAt[static_cast<std::size_t>(index)];
            e.storedSize = storedSize[static_cast<std::size_t>(index)];
            e.dataSize = n.file->bytes.size();
            e.packed = packed[static_cast<std::size_t>(index)];
        }
        layout.entries.push_back(e);
    }
    // Has to follow every write to the image and the filling of layout.entries, since it changes
    // the bytes in place and finds the file runs through those entries.
    if (options.encipher) {
        EncipherArchiveImage(image, layout, options.secondKey);
    }
    if (layoutOut != nullptr) {
        *layoutOut = layout;
    }
    return true;
}

// Up to version 4 the whole image is one run. Later versions treat the header, the tables block
// and each file's stored bytes as separate runs, so tables padding is covered too.
void EncipherArchiveImage(std::vector<unsigned char>* image, const ArchiveLayout& layout, bool secondKey) {
    unsigned char key[ArchiveKeyLength];
    if (secondKey) {
        BuildSecondArchiveKey(key);
    } else {
        BuildArchiveKey(key);
    }
    if (layout.version <= 4) {
        ApplyArchiveKey(image->data(), image->size(), 0, key);
        return;
    }
    ApplyArchiveKey(image->data(), layout.headerSize, 0, key);
    ApplyArchiveKey(image->data() + layout.tablesOffset, layout.tablesSize, 0, key);
    for (const ArchiveLayoutEntry& e : layout.entries) {
        if (!e.folder) {
            // The run covers the stored bytes, but the third argument is the unpacked size, even
            // for a packed file.
            ApplyArchiveKey(image->data() + e.dataOffset, e.storedSize, e.dataSize, key);
        }
    }
}

// A failed build returns before the stream is opened, so a file already at that path keeps its
// contents; otherwise it is replaced.
bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveWriterFile>& files,
                      const ArchiveWriterOptions& options) {
    std::vector<unsigned char> image;
    if (!BuildArchiveImage(files, options, &image)) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(out);
}
