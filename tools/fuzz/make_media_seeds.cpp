// make_media_seeds FOLDER: writes the seed corpora of the picture, sound and
// music fuzz targets into FOLDER/picture, FOLDER/sound and FOLDER/music (kept
// as test fixtures): small files of every kind the decoders take apart.
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ogg_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first, as BMP and WAV store numbers: 0x1234 becomes 34 12. Higher bits are cut off.
void Put16(Bytes& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// PNG stores its numbers high byte first, so 8 becomes 00 00 00 08.
void Put32BigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back((value >> shift) & 0xFF);
    }
}

// ---- PNG ------------------------------------------------------------------------

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, without the type or the checksum.
    Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a PNG checksum covers the type and the data but
    // not the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32BigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// The defaults make an 8 by 8 RGB picture. EncodePng does not check the fields, so the caller has
// to choose a depth the colour type allows and supply a palette for colour type 3.
struct PngOptions {
    int width = 8;
    int height = 8;
    int bitDepth = 8;
    int colorType = 2;
    int interlace = 0;
    Bytes palette;          // PLTE entries (RGB)
    Bytes transparency;     // tRNS
    bool ancillary = false;
};

Bytes EncodePng(const PngOptions& o) {
    // RGB has three channels, gray with alpha two and RGBA four. Gray and palette pictures have
    // one value per pixel.
    const int channels = o.colorType == 2 ? 3 : o.colorType == 4 ? 2 : o.colorType == 6 ? 4 : 1;
    // Rows are rounded up to whole bytes: 13 pixels of 1 bit give (13 + 7) / 8 = 2 bytes.
    const int rowBytes = (o.width * channels * o.bitDepth + 7) / 8;
    Bytes raw;
    // Each row starts with its filter byte. The bytes after it stand for already filtered data, so
    // any values make a valid row.
    for (int y = 0; y < o.height; ++y) {
        raw.push_back(static_cast<std::uint8_t>(y % 5));   // every filter type in turn
        for (int x = 0; x < rowBytes; ++x) {
            raw.push_back(static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    // compressBound gives only an upper limit. compress2 puts the real length into packedSize, and
    // without this cut the image data would end in unused bytes.
    packed.resize(packedSize);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32BigEndian(header, static_cast<std::uint32_t>(o.width));
    Put32BigEndian(header, static_cast<std::uint32_t>(o.height));
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    header.insert(header.end(), {static_cast<std::uint8_t>(o.bitDepth), static_cast<std::uint8_t>(o.colorType), 0, 0,
                                 static_cast<std::uint8_t>(o.interlace)});
    PutChunk(out, "IHDR", header);
    // PNG wants the colour chunks ahead of the palette and the image data, so they are written
    // right after the header.
    if (o.ancillary) {
        Bytes chromaticities;
        // PNG stores these as whole numbers, 100000 times the real value, so 31270 means 0.3127.
        // The gamma below follows the same rule.
        for (std::uint32_t value : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
            Put32BigEndian(chromaticities, value);
        }
        PutChunk(out, "cHRM", chromaticities);
        Bytes gamma;
        Put32BigEndian(gamma, 45455);
        PutChunk(out, "gAMA", gamma);
        PutChunk(out, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 's', 'e', 'e', 'd'});
    }
    if (!o.palette.empty()) {
        PutChunk(out, "PLTE", o.palette);
    }
    // tRNS refers to palette entries, so it has to follow PLTE and still come before the image
    // data.
    if (!o.transparency.empty()) {
        PutChunk(out, "tRNS", o.transparency);
    }
    // The image data in two chunks, as encoders that stream do.
    const std::size_t half = packed.size() / 2;
    // Both chunks carry one continuous zlib stream, so no other chunk may come between them.
    PutChunk(out, "IDAT", Bytes(packed.begin(), packed.begin() + static_cast<long>(half)));
    PutChunk(out, "IDAT", Bytes(packed.begin() + static_cast<long>(half), packed.end()));
    PutChunk(out, "IEND", {});
    return out;
}

// ---- BMP ------------------------------------------------------------------------

struct BmpOptions {
    int width = 8;
    int height = 8;            // negative: top-down
    int bits = 24;
    int compression = 0;
    int colors = 0;            // palette entries
    int headerSize = 40;       // 12 (OS/2), 40, or 108 (with masks and colour space)
    Bytes pixels;              // as stored; made up when empty
};

// Writes the file header, the picture header, any masks, the palette and the pixels, in that
// order. Pixels given by the caller are stored as they are, which is how the run-length pictures
// get their codes.
Bytes EncodeBmp(const BmpOptions& o) {
    Bytes pixels = o.pixels;
    if (pixels.empty()) {
        // BMP rows are padded to a multiple of four bytes: 19 pixels of 1 bit give (19 + 31) / 32
        // * 4 = 4 bytes.
        const int rowBytes = (o.width * o.bits + 31) / 32 * 4;
        for (int y = 0; y < std::abs(o.height); ++y) {
            for (int x = 0; x < rowBytes; ++x) {
                // With a palette the mask keeps the byte below the number of colours, 16 colours
                // giving 0x0F. This works for powers of two, so other palette sizes would need a
                // remainder instead.
                pixels.push_back(static_cast<std::uint8_t>((x * 29 + y * 7) & (o.colors > 0 ? o.colors - 1 : 0xFF)));
            }
        }
    }
    // Only the 40-byte header is followed by separate masks. The 108-byte one has room for them
    // inside.
    const bool masks = o.compression == 3 && o.headerSize == 40;
    const int paletteEntry = o.headerSize == 12 ? 3 : 4;
    // Must count everything written before the pixels: 14 + 40 + 12 = 66 for the 16-bit picture
    // with masks, and 14 + 12 + 3 * 4 = 38 for the OS/2 one with four colours.
    const std::uint32_t dataOffset =
        static_cast<std::uint32_t>(14 + o.headerSize + (masks ? 12 : 0) + paletteEntry * o.colors);
    Bytes out = {'B', 'M'};
    Put32(out, dataOffset + static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, static_cast<std::uint32_t>(o.headerSize));
    // This short header has 16-bit sizes and no field for compression or the number of colours, so
    // compression has to stay 0 with it.
    if (o.headerSize == 12) {
        Put16(out, static_cast<unsigned>(o.width));
        Put16(out, static_cast<unsigned>(o.height));
        Put16(out, 1);
        Put16(out, static_cast<unsigned>(o.bits));
    } else {
        Put32(out, static_cast<std::uint32_t>(o.width));
        // A negative height keeps its two's complement bits, -6 becoming 0xFFFFFFFA, which a
        // reader takes back as a signed number.
        Put32(out, static_cast<std::uint32_t>(o.height));
        Put16(out, 1);
        Put16(out, static_cast<unsigned>(o.bits));
        Put32(out, static_cast<std::uint32_t>(o.compression));
        Put32(out, static_cast<std::uint32_t>(pixels.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, static_cast<std::uint32_t>(o.colors));
        Put32(out, 0);
        if (o.headerSize == 108) {
            for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) {
                Put32(out, mask);
            }
            Put32(out, 0x73524742);   // "sRGB"
            // The zeros fill the header up to its stated size: 40 + 16 for the masks + 4 for the
            // colour space + 48 = 108.
            out.resize(out.size() + 48, 0);
        }
    }
    if (masks) {
        // Five bits for each colour, with the top bit of the 16 unused.
        for (std::uint32_t mask : {0x7C00u, 0x03E0u, 0x001Fu}) {
            Put32(out, mask);
        }
    }
    for (int i = 0; i < o.colors; ++i) {
        out.push_back(static_cast<std::uint8_t>(i * 16));
        out.push_back(static_cast<std::uint8_t>(255 - i * 8));
        out.push_back(static_cast<std::uint8_t>(i * 3));
        // The 40-byte and longer headers use four-byte palette entries, the last byte being
        // unused. OS/2 entries end after three.
        if (paletteEntry == 4) {
            out.push_back(0);
        }
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// ---- WAV ------------------------------------------------------------------------

Bytes EncodeWav(int format, int channels, int rate, int bits, int frames, bool listChunk) {
    Bytes data;
    const int bytesPerSample = bits / 8;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // Half of full scale, with each channel shifted by one radian so that the channels
            // differ.
            const double value = std::sin(f * 0.3 + c) * 0.5;
            // Format 3 is floating point and always writes four bytes, so it has to be called with
            // 32 bits for the header to agree. The copy through memcpy keeps the exact bits of the
            // float.
            if (format == 3) {
                float sample = static_cast<float>(value);
                std::uint32_t word = 0;
                std::memcpy(&word, &sample, 4);
                Put32(data, word);
            } else {
                const auto sample = static_cast<std::int32_t>(value * ((1 << (bits - 1)) - 1));
                for (int b = 0; b < bytesPerSample; ++b) {
                    // 8-bit WAV samples are unsigned with silence at 128, so the values run from
                    // about 65 to 191. Wider samples are signed and go out low byte first.
                    data.push_back(static_cast<std::uint8_t>(((bits == 8 ? sample + 128 : sample) >> (8 * b)) & 0xFF));
                }
            }
        }
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    // Holds the place of the RIFF size, which is filled in once the whole file is built.
    Put32(out, 0);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, static_cast<unsigned>(format));
    Put16(out, static_cast<unsigned>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 8-bit stereo at 11025 gives 22050 and 2.
    Put32(out, static_cast<std::uint32_t>(rate * channels * bytesPerSample));
    Put16(out, static_cast<unsigned>(channels * bytesPerSample));
    Put16(out, static_cast<unsigned>(bits));
    // The 12 bytes are "INFO", "INAM" and a zero length. A reader has to step over this chunk by
    // its size to reach the samples.
    if (listChunk) {
        out.insert(out.end(), {'L', 'I', 'S', 'T'});
        Put32(out, 12);
        out.insert(out.end(), {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 0, 0, 0, 0});
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // The sizes used here are even, 200 frames of 24 bits being 600 bytes, so the pad byte RIFF
    // wants after an odd chunk is not needed.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The RIFF size leaves out the tag and the size field itself, hence the 8. It goes into bytes
    // 4 to 7, low byte first.
    const std::uint32_t riffSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    }
    return out;
}

// ---- Ogg Vorbis -------------------------------------------------------------------

Bytes EncodeTone(int channels, int rate, int frames) {
    // The callback returns one sample for a channel and a frame number. The channels sound at 220,
    // 330 and 440 Hz, so swapped channels can be told apart.
    return EncodeOggVorbis(channels, rate, -0.1f, 3, frames, [rate](int channel, int n) {
        return 0.3f * static_cast<float>(std::sin(n * 2.0 * 3.14159265 * (220.0 + 110.0 * channel) / rate));
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_media_seeds FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root(argv[1]);
    for (const char* folder : {"picture", "sound", "music"}) {
        fs::create_directories(root / folder);
    }

    PngOptions rgb;
    Write(root / "picture" / "rgb.png", EncodePng(rgb));
    PngOptions rgba;
    rgba.colorType = 6;
    rgba.ancillary = true;
    Write(root / "picture" / "rgba-ancillary.png", EncodePng(rgba));
    PngOptions gray;
    gray.colorType = 0;
    gray.bitDepth = 1;
    // 13 is no multiple of 8, so the last byte of each row has three spare bits.
    gray.width = 13;
    Write(root / "picture" / "gray1.png", EncodePng(gray));
    PngOptions grayAlpha;
    grayAlpha.colorType = 4;
    grayAlpha.bitDepth = 16;
    Write(root / "picture" / "gray-alpha16.png", EncodePng(grayAlpha));
    PngOptions palette;
    palette.colorType = 3;
    palette.bitDepth = 4;
    // All 16 values of a 4-bit pixel need an entry, since the made-up rows use any of them.
    for (int i = 0; i < 16; ++i) {
        palette.palette.insert(palette.palette.end(), {static_cast<std::uint8_t>(i * 16), 0, static_cast<std::uint8_t>(255 - i * 16)});
    }
    // Three entries for 16 colours: PNG treats the colours after the end of the list as opaque.
    palette.transparency = {0, 128, 255};
    Write(root / "picture" / "palette4-trns.png", EncodePng(palette));
    PngOptions interlaced;
    // With a single pixel, the first interlace pass holds the whole picture and the others are
    // empty. The plain rows EncodePng writes are therefore valid here, which they would not be for
    // a larger size.
    interlaced.width = 1;
    interlaced.height = 1;
    interlaced.interlace = 1;
    Write(root / "picture" / "interlaced.png", EncodePng(interlaced));

    BmpOptions bmp24;
    Write(root / "picture" / "rgb24.bmp", EncodeBmp(bmp24));
    BmpOptions topDown;
    topDown.bits = 32;
    topDown.height = -6;
    // The longer header carries the masks itself, so compression 3 adds no separate masks here.
    topDown.headerSize = 108;
    topDown.compression = 3;
    Write(root / "picture" / "argb32-top-down.bmp", EncodeBmp(topDown));
    BmpOptions rgb555;
    rgb555.bits = 16;
    rgb555.compression = 3;
    Write(root / "picture" / "rgb555-masks.bmp", EncodeBmp(rgb555));
    BmpOptions indexed8;
    indexed8.bits = 8;
    // Fewer colours than 8 bits can address, so the header's colour count decides where the
    // palette ends.
    indexed8.colors = 16;
    Write(root / "picture" / "indexed8.bmp", EncodeBmp(indexed8));
    BmpOptions indexed4;
    indexed4.bits = 4;
    indexed4.colors = 16;
    indexed4.width = 7;
    Write(root / "picture" / "indexed4.bmp", EncodeBmp(indexed4));
    BmpOptions mono;
    mono.bits = 1;
    mono.colors = 2;
    mono.width = 19;
    Write(root / "picture" / "mono1.bmp", EncodeBmp(mono));
    BmpOptions core;
    core.headerSize = 12;
    core.bits = 8;
    core.colors = 4;
    Write(root / "picture" / "os2-core.bmp", EncodeBmp(core));
    BmpOptions rle8;
    rle8.bits = 8;
    rle8.colors = 16;
    // Traced by pairs: 4, 3 is four pixels of colour 3; 0, 3 announces the three pixels 1, 2, 5
    // and a pad byte; 0, 0 ends the line; 0, 2, 2, 1 moves two columns right and one row on. The
    // run 8, 9 then starts at column 2 of an 8-pixel row, so it reaches past the edge.
    rle8.compression = 1;
    // A run, an absolute stretch, the end of a line, a jump, and the end of the picture.
    rle8.pixels = {4, 3, 0, 3, 1, 2, 5, 0, 0, 0, 0, 2, 2, 1, 8, 9, 0, 1};
    Write(root / "picture" / "rle8.bmp", EncodeBmp(rle8));
    BmpOptions rle4;
    rle4.bits = 4;
    rle4.colors = 16;
    rle4.compression = 2;
    // 5, 0x12 gives the pixels 1, 2, 1, 2, 1, and 0, 4 announces the four pixels 3, 4, 5, 6, whose
    // two bytes need no padding. That makes nine pixels for a row of eight.
    rle4.pixels = {5, 0x12, 0, 4, 0x34, 0x56, 0, 0, 3, 0x77, 0, 1};
    Write(root / "picture" / "rle4.bmp", EncodeBmp(rle4));

    // The first argument is the WAV format, 1 for integer samples and 3 for floats.
    Write(root / "sound" / "pcm16-mono.wav", EncodeWav(1, 1, 8000, 16, 400, false));
    Write(root / "sound" / "pcm8-stereo.wav", EncodeWav(1, 2, 11025, 8, 300, true));
    Write(root / "sound" / "pcm24.wav", EncodeWav(1, 1, 22050, 24, 200, false));
    Write(root / "sound" / "float32.wav", EncodeWav(3, 2, 44100, 32, 200, false));

    // Each tone lasts a tenth of a second, for example 2205 frames at 22050 a second, which keeps
    // the seeds small.
    Write(root / "music" / "mono.ogg", EncodeTone(1, 22050, 2205));
    Write(root / "music" / "stereo.ogg", EncodeTone(2, 44100, 4410));
    Write(root / "music" / "three-channels.ogg", EncodeTone(3, 8000, 800));
    Write(root / "music" / "mono-long-blocks.ogg", WithLongBlocksOf8192(EncodeTone(1, 22050, 2205)));
    return 0;
}
