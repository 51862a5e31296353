// One handle numbering for pictures, targets and sounds. A handle is its
// table index + 1, so 0 is never valid; new handles are taken after the last
// one given out, which keeps a stale handle from naming a new picture soon.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// A slot is free exactly when its image.pixels is null; refs counts the holders of a used slot.
TextureRecord TextureRecords[TextureCapacity];
HandleRecord HandleRecords[HandleCapacity];

namespace {

// Both Next indexes say where the following search starts, not a slot known to be free.
int NextHandleIndex = 0;
int NextTextureIndex = 0;
int LiveHandles = 0;

}  // namespace

std::uint32_t* AllocatePixels(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Widening before the multiplication keeps large sizes out of int overflow: 50000 x 50000 is
    // 2,500,000,000, above a 32-bit int's limit.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * 4));
    if (pixels != nullptr) {
        std::fill(pixels, pixels + count, 0xFF000000u);
    }
    return pixels;
}

void FreePixels(std::uint32_t* pixels) {
    std::free(pixels);
}

// Searches circularly from NextTextureIndex and stores the image with one reference. On success
// the table takes over the pixels and later frees them with FreePixels, so they must come from
// malloc. On -1 the table is full and the caller still owns them.
int AddTextureRecord(const PixelImage& image) {
    for (int step = 0; step < TextureCapacity; ++step) {
        const int slot = (NextTextureIndex + step) % TextureCapacity;
        TextureRecord& record = TextureRecords[slot];
        if (record.image.pixels == nullptr) {
            record.image = image;
            record.refs = 1;
            NextTextureIndex = (slot + 1) % TextureCapacity;
            return slot;
        }
    }
    return -1;
}

// Out-of-range slots are ignored, so a handle whose textureSlot is still -1 can be released
// normally. With two references the first drop leaves refs at 1 and keeps the pixels; the second
// frees them.
void DropTextureReference(int slot) {
    if (slot < 0 || slot >= TextureCapacity) {
        return;
    }
    TextureRecord& record = TextureRecords[slot];
    if (record.image.pixels == nullptr) {
        return;
    }
    record.refs -= 1;
    if (record.refs <= 0) {
        // Queued draws may still read these pixels or draw into them.
        FlushDrawCommands();
        FreePixels(record.image.pixels);
        // Zeroing the record nulls the pixel pointer, which is what marks the slot free for
        // AddTextureRecord.
        std::memset(&record, 0, sizeof(record));
    }
}

// Starts after the last index given out and wraps at the end of the table. If handle 5 (index 4)
// was the latest and is released at once, the next search begins at index 5 and gives handle 6 if
// that is free. Returns -1 when the table is full.
int AllocateHandle(HandleKind kind) {
    for (int step = 0; step < HandleCapacity; ++step) {
        const int index = (NextHandleIndex + step) % HandleCapacity;
        HandleRecord& record = HandleRecords[index];
        if (record.kind == HandleKind::Free) {
            std::memset(&record, 0, sizeof(record));
            record.kind = kind;
            // Slot 0 is a real texture slot, so the zeroed value must be replaced by -1 to mean no
            // texture.
            record.textureSlot = -1;
            for (int& channel : record.channels) {
                channel = -1;
            }
            NextHandleIndex = (index + 1) % HandleCapacity;
            LiveHandles += 1;
            return index + 1;
        }
    }
    return -1;
}

// The kind must match as well as the range, so a picture's handle yields nullptr when looked up as
// a sound.
HandleRecord* FindHandle(int handle, HandleKind kind) {
    if (handle < 1 || handle > HandleCapacity) {
        return nullptr;
    }
    HandleRecord& record = HandleRecords[handle - 1];
    return record.kind == kind ? &record : nullptr;
}

HandleRecord* FindDrawableHandle(int handle) {
    if (handle < 1 || handle > HandleCapacity) {
        return nullptr;
    }
    HandleRecord& record = HandleRecords[handle - 1];
    if (record.kind != HandleKind::Picture && record.kind != HandleKind::Target) {
        return nullptr;
    }
    return &record;
}

// Lets go of what the record owns according to its kind, then clears the record. Releasing the
// same handle twice gives -1 the second time, unless it has been given out again in between.
int ReleaseHandle(int handle) {
    if (handle < 1 || handle > HandleCapacity) {
        return -1;
    }
    HandleRecord& record = HandleRecords[handle - 1];
    switch (record.kind) {
    case HandleKind::Free:
        return -1;
    case HandleKind::Picture:
        DropTextureReference(record.textureSlot);
        break;
    case HandleKind::Target:
        // Runs while the target's record and texture are still intact; both may be gone after the
        // next step.
        ForgetTargetIfCurrent(handle);
        DropTextureReference(record.textureSlot);
        break;
    case HandleKind::Sound:
        ReleaseSoundRecord(&record);
        break;
    }
    // Relies on HandleKind::Free being the zero value, so clearing the record also returns the
    // index to AllocateHandle.
    std::memset(&record, 0, sizeof(record));
    LiveHandles -= 1;
    return 0;
}

// Goes through ReleaseHandle so that shared textures and the live count stay correct. The Next
// indexes are kept, so numbering carries on from where it was.
void ReleaseAllHandles() {
    for (int index = 0; index < HandleCapacity; ++index) {
        if (HandleRecords[index].kind != HandleKind::Free) {
            ReleaseHandle(index + 1);
        }
    }
    // Anything still holding a texture now is a bookkeeping slip; free it anyway.
    for (TextureRecord& record : TextureRecords) {
        if (record.image.pixels != nullptr) {
            FreePixels(record.image.pixels);
            std::memset(&record, 0, sizeof(record));
        }
    }
}

// Only zeroes the tables and counters; it frees no pixels, so anything still held must be released
// first.
void ResetHandleTable() {
    std::memset(HandleRecords, 0, sizeof(HandleRecords));
    std::memset(TextureRecords, 0, sizeof(TextureRecords));
    NextHandleIndex = 0;
    NextTextureIndex = 0;
    LiveHandles = 0;
}

int CountLiveHandles() {
    return LiveHandles;
}

// The size is that of the handle's cell. Either output pointer may be null, and on -1 neither is
// written.
int GetImageSize(int handle, int* width, int* height) {
    const HandleRecord* record = FindDrawableHandle(handle);
    if (record == nullptr) {
        return -1;
    }
    if (width != nullptr) {
        *width = record->cell.w;
    }
    if (height != nullptr) {
        *height = record->cell.h;
    }
    return 0;
}
