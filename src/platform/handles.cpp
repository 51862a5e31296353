// One handle numbering for pictures, targets and sounds. A handle is its
// table index + 1, so 0 is never valid; new handles are taken after the last
// one given out, which keeps a stale handle from naming a new picture soon.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <cstring>

TextureRecord TextureRecords[TextureCapacity];
HandleRecord HandleRecords[HandleCapacity];

namespace {

int NextHandleIndex = 0;
int NextTextureIndex = 0;
int LiveHandles = 0;

}  // namespace

int AddTextureRecord(SDL_Texture* texture, int width, int height) {
    for (int step = 0; step < TextureCapacity; ++step) {
        const int slot = (NextTextureIndex + step) % TextureCapacity;
        TextureRecord& record = TextureRecords[slot];
        if (record.texture == nullptr) {
            record.texture = texture;
            record.refs = 1;
            record.width = width;
            record.height = height;
            SDL_GetTextureScaleMode(texture, &record.scaleMode);
            Uint32 format = 0;
            record.hasAlpha = SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
                              SDL_ISPIXELFORMAT_ALPHA(format);
            NextTextureIndex = (slot + 1) % TextureCapacity;
            return slot;
        }
    }
    return -1;
}

void DropTextureReference(int slot) {
    if (slot < 0 || slot >= TextureCapacity) {
        return;
    }
    TextureRecord& record = TextureRecords[slot];
    if (record.texture == nullptr) {
        return;
    }
    record.refs -= 1;
    if (record.refs <= 0) {
        SDL_DestroyTexture(record.texture);
        std::memset(&record, 0, sizeof(record));
    }
}

int AllocateHandle(HandleKind kind) {
    for (int step = 0; step < HandleCapacity; ++step) {
        const int index = (NextHandleIndex + step) % HandleCapacity;
        HandleRecord& record = HandleRecords[index];
        if (record.kind == HandleKind::Free) {
            std::memset(&record, 0, sizeof(record));
            record.kind = kind;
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
        ForgetTargetIfCurrent(handle);
        DropTextureReference(record.textureSlot);
        break;
    case HandleKind::Sound:
        ReleaseSoundRecord(&record);
        break;
    }
    std::memset(&record, 0, sizeof(record));
    LiveHandles -= 1;
    return 0;
}

void ReleaseAllHandles() {
    for (int index = 0; index < HandleCapacity; ++index) {
        if (HandleRecords[index].kind != HandleKind::Free) {
            ReleaseHandle(index + 1);
        }
    }
    // Anything still holding a texture now is a bookkeeping slip; free it anyway.
    for (TextureRecord& record : TextureRecords) {
        if (record.texture != nullptr) {
            SDL_DestroyTexture(record.texture);
            std::memset(&record, 0, sizeof(record));
        }
    }
}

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
