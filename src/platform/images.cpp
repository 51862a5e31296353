// Pictures read through the data streams and decoded by SDL_image: PNG and
// BMP only, each checked before it is decoded. The transparent colour becomes
// alpha 0 at load time; a sheet's cells are rectangles of one picture.
#include "formats/data_streams.h"
#include "platform/byte_order.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// ---- Checks made on a picture file's bytes before any decoder sees them ------

// The largest side of a picture, and its largest number of pixels (a 256 MB sheet).
constexpr std::uint64_t MaxPictureSide = 16384;
constexpr std::uint64_t MaxPicturePixels = std::uint64_t{1} << 26;
// Deflate never expands more than 1032 bytes from one compressed byte.
constexpr std::uint64_t MaxDeflateRatio = 1032;

enum class PictureFormat { Refused, Png, Bmp };

// The largest side the renderer can hold, never above MaxPictureSide.
std::uint64_t LargestPictureSide() {
    SDL_RendererInfo info;
    if (PlatformRenderer != nullptr && SDL_GetRendererInfo(PlatformRenderer, &info) == 0) {
        const auto smaller = static_cast<std::uint64_t>(std::min(info.max_texture_width, info.max_texture_height));
        if (smaller > 0 && smaller < MaxPictureSide) {
            return smaller;
        }
    }
    return MaxPictureSide;
}

bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height) {
    const std::uint64_t side = LargestPictureSide();
    return width > 0 && height > 0 && width <= side && height <= side && width * height <= MaxPicturePixels;
}

// A PNG is passed on only when its signature is right, IHDR comes first, every
// chunk lies inside the bytes up to IEND (the decoder would otherwise read past
// the end), and the image data could hold the declared picture. *used becomes
// the length through IEND.
bool CheckPng(const unsigned char* bytes, std::size_t size, std::size_t* used) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 + 25 || std::memcmp(bytes, signature, 8) != 0 || ReadBigEndian32(bytes + 8) != 13 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return false;
    }
    const std::uint64_t width = ReadBigEndian32(bytes + 16);
    const std::uint64_t height = ReadBigEndian32(bytes + 20);
    const unsigned bitDepth = bytes[24];
    const unsigned colorType = bytes[25];
    const unsigned channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    if (!PictureSizeAllowed(width, height) || bitDepth == 0 || bitDepth > 16) {
        return false;
    }
    std::uint64_t imageData = 0;
    std::size_t offset = 8;
    for (;;) {
        if (size - offset < 12) {
            return false;
        }
        const std::uint32_t length = ReadBigEndian32(bytes + offset);
        if (length > 0x7FFFFFFFu || size - offset - 12 < length) {
            return false;
        }
        const unsigned char* type = bytes + offset + 4;
        offset += 12 + static_cast<std::size_t>(length);
        if (std::memcmp(type, "IDAT", 4) == 0) {
            imageData += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    // Each row is a filter byte and its packed samples.
    const std::uint64_t rowBytes = (width * channels * bitDepth + 7) / 8 + 1;
    if (rowBytes * height > imageData * MaxDeflateRatio) {
        return false;
    }
    *used = offset;
    return true;
}

// A BMP is passed on only when its declared size is allowed and, unless its
// pixels are run-length coded, the file could hold them.
bool CheckBmp(const unsigned char* bytes, std::size_t size) {
    if (size < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
        return false;
    }
    const std::uint32_t headerSize = ReadLittleEndian32(bytes + 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) {
        width = ReadLittleEndian16(bytes + 18);
        height = ReadLittleEndian16(bytes + 20);
        bitsPerPixel = ReadLittleEndian16(bytes + 24);
    } else {
        if (headerSize < 16 || size < 14 + 16) {
            return false;
        }
        width = static_cast<std::int32_t>(ReadLittleEndian32(bytes + 18));
        height = static_cast<std::int32_t>(ReadLittleEndian32(bytes + 22));
        bitsPerPixel = ReadLittleEndian16(bytes + 28);
        compression = headerSize >= 20 && size >= 34 ? ReadLittleEndian32(bytes + 30) : 0;
        height = height < 0 ? -height : height;   // a negative height is a top-down picture
    }
    if (width <= 0 || !PictureSizeAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return false;
    }
    const bool runLength = compression == 1 || compression == 2;
    if (!runLength) {
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
        if (rowBytes * static_cast<std::uint64_t>(height) > std::uint64_t{2} * size) {
            return false;
        }
    }
    return true;
}

// The format of a picture file's bytes that may go to the decoder; *used is the
// part of the bytes it is given.
PictureFormat CheckPictureBytes(const unsigned char* bytes, std::size_t size, std::size_t* used) {
    *used = size;
    if (CheckPng(bytes, size, used)) {
        return PictureFormat::Png;
    }
    if (CheckBmp(bytes, size)) {
        return PictureFormat::Bmp;
    }
    return PictureFormat::Refused;
}

// ---- Decoding and storing ---------------------------------------------------------

void ApplyTransparentColor(SDL_Surface* surface) {
    if (!CurrentDraw.keyOn) {
        return;
    }
    const Uint32 key = (static_cast<Uint32>(CurrentDraw.keyR) << 16) | (static_cast<Uint32>(CurrentDraw.keyG) << 8) |
                       static_cast<Uint32>(CurrentDraw.keyB);
    SDL_LockSurface(surface);
    for (std::ptrdiff_t row = 0; row < surface->h; ++row) {
        Uint32* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + row * surface->pitch);
        for (std::ptrdiff_t column = 0; column < surface->w; ++column) {
            if ((pixel[column] & 0x00FFFFFFu) == key) {
                pixel[column] &= 0x00FFFFFFu;   // the colour is kept for opaque draws
            }
        }
    }
    SDL_UnlockSurface(surface);
}

// Picture files read since the program started (a test seam).
int PictureFileReads = 0;

// The texture slot of a picture file, or -1. The pixels are stored in the
// compositor's form: premultiplied, the transparent colour at alpha 0.
int LoadTextureSlot(const char* path, int* width, int* height) {
    if (!PlatformStarted || path == nullptr) {
        return -1;
    }
    ++PictureFileReads;
    SDL_Surface* surface = LoadSurfaceFromDataFile(path);
    if (surface == nullptr) {
        return -1;
    }
    ApplyTransparentColor(surface);
    const PixelImage image = PixelImageOfSurface(surface);
    *width = surface->w;
    *height = surface->h;
    SDL_FreeSurface(surface);
    if (image.pixels == nullptr) {
        return -1;
    }
    const int slot = AddTextureRecord(image);
    if (slot < 0) {
        FreePixels(image.pixels);
    }
    return slot;
}

// True when no pixel of the cell lets anything show through.
bool IsCellOpaque(int slot, const SDL_Rect& cell) {
    const PixelImage& image = TextureRecords[slot].image;
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch;
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
            if ((row[x] >> 24) != 255) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

PixelImage PixelImageOfSurface(SDL_Surface* surface) {
    PixelImage image{AllocatePixels(surface->w, surface->h), surface->w, surface->h, surface->w, true};
    if (image.pixels == nullptr) {
        return PixelImage{};
    }
    SDL_LockSurface(surface);
    for (std::ptrdiff_t row = 0; row < surface->h; ++row) {
        const Uint32* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + row * surface->pitch);
        std::uint32_t* to = image.pixels + row * image.pitch;
        for (std::ptrdiff_t column = 0; column < surface->w; ++column) {
            to[column] = PremultiplyPixel(from[column]);
        }
    }
    SDL_UnlockSurface(surface);
    return image;
}

SDL_Surface* LoadSurfaceFromDataFile(const char* path) {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (ReadWholeDataFile(path, &bytes, &size) != 0) {
        return nullptr;
    }
    SDL_Surface* decoded = nullptr;
    std::size_t used = 0;
    const PictureFormat format = CheckPictureBytes(bytes, size, &used);
    if (format != PictureFormat::Refused && used <= 0x7FFFFFFF) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(used));
        if (stream != nullptr) {
            decoded = format == PictureFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadBMP_RW(stream);
            SDL_RWclose(stream);
        }
    }
    FreeMemory(bytes);
    if (decoded == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    return converted;
}

int LoadImageFile(const char* path) {
    int width = 0;
    int height = 0;
    const int slot = LoadTextureSlot(path, &width, &height);
    if (slot < 0) {
        return -1;
    }
    const int handle = AllocateHandle(HandleKind::Picture);
    if (handle < 0) {
        DropTextureReference(slot);
        return -1;
    }
    HandleRecord* record = FindHandle(handle, HandleKind::Picture);
    record->textureSlot = slot;
    record->cell = SDL_Rect{0, 0, width, height};
    record->opaqueCell = IsCellOpaque(slot, record->cell);
    return handle;
}

int LoadImageCells(const char* path, int count, int perRow, int rows, int cellWidth, int cellHeight,
                   int* handles) {
    if (handles == nullptr || count <= 0) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        handles[i] = 0;
    }
    if (perRow <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        return -1;
    }
    int width = 0;
    int height = 0;
    const int slot = LoadTextureSlot(path, &width, &height);
    if (slot < 0) {
        return -1;
    }
    // The first reference is the loader's own; each cell adds one.
    int made = 0;
    bool full = false;
    for (int i = 0; i < count && !full; ++i) {
        const long long x = static_cast<long long>(i % perRow) * cellWidth;
        const long long y = static_cast<long long>(i / perRow) * cellHeight;
        if (x + cellWidth > width || y + cellHeight > height) {
            continue;
        }
        const int handle = AllocateHandle(HandleKind::Picture);
        if (handle < 0) {
            full = true;
            break;
        }
        HandleRecord* record = FindHandle(handle, HandleKind::Picture);
        record->textureSlot = slot;
        record->cell = SDL_Rect{static_cast<int>(x), static_cast<int>(y), cellWidth, cellHeight};
        record->opaqueCell = IsCellOpaque(slot, record->cell);
        TextureRecords[slot].refs += 1;
        handles[i] = handle;
        made += 1;
    }
    if (full) {
        for (int i = 0; i < count; ++i) {
            if (handles[i] != 0) {
                ReleaseHandle(handles[i]);
                handles[i] = 0;
            }
        }
        made = 0;
    }
    DropTextureReference(slot);
    return made > 0 ? 0 : -1;
}

int PictureFileReadCount() {
    return PictureFileReads;
}
