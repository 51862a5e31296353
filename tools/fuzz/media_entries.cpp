/*
 * Checks that the picture, sound and music readers give back whatever they take, for damaged input
 * as much as for good. Each body writes its scratch file, counts the live handles or streams,
 * loads, releases and compares the counts. A refused file goes through the same comparison, so a
 * leak on a failure path is caught too.
 */
#include "fuzz/media_entries.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/music.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "system/files.h"

namespace {

// The scratch file of one kind of input, in the temporary folder, one per process.
const char* ScratchPath(const char* kind) {
    static std::string paths[3];
    // The first letter picks the slot: p, s, or anything else for the third. The strings are
    // static, so the returned pointer stays valid.
    std::string& path = paths[kind[0] == 'p' ? 0 : kind[0] == 's' ? 1 : 2];
    if (path.empty()) {
        path = "/tmp/quelvaris_fuzz_" + std::string(kind) + "_" + std::to_string(getpid());
    }
    return path.c_str();
}

bool WriteScratch(const char* kind, const unsigned char* data, std::size_t size) {
    return WritePlainFile(ScratchPath(kind), data, size) == 0;
}

}  // namespace

int StartMediaFuzzPlatform() {
    static bool started = false;
    if (started) {
        return 0;
    }
    // The final 0 keeps a driver already set in the environment. Both have to be set before
    // InitPlatform, since SDL looks at them when it starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (InitPlatform() != 0) {
        return -1;
    }
    SetTransparentColor(255, 0, 255);   // so the transparent colour pass runs over every picture
    // Set only after success, so a failed start is tried again by the next call.
    started = true;
    return 0;
}

int FuzzPictureFile(const unsigned char* data, std::size_t size) {
    if (!WriteScratch("picture", data, size)) {
        return 0;
    }
    const int live = CountLiveHandles();
    const char* path = ScratchPath("picture");
    const int picture = LoadImageFile(path);
    if (picture > 0) {
        int width = 0;
        int height = 0;
        if (GetImageSize(picture, &width, &height) != 0 || width <= 0 || height <= 0) {
            __builtin_trap();
        }
        ReleaseHandle(picture);
    }
    // A grid whose cell size comes from the last byte: some cells fit, some do not.
    const int cell = size > 0 ? 1 + data[size - 1] % 32 : 8;
    // The last byte gives cells of 1 to 32 pixels, 40 for example giving 40 % 32 + 1 = 9. After a
    // failed load nothing is released here, so LoadImageCells must have dropped any cells it had
    // made.
    int cells[12] = {};
    if (LoadImageCells(path, 12, 4, 3, cell, cell, cells) == 0) {
        for (int handle : cells) {
            if (handle != 0) {
                ReleaseHandle(handle);
            }
        }
    }
    if (CountLiveHandles() != live) {
        __builtin_trap();
    }
    return 0;
}

int FuzzSoundFile(const unsigned char* data, std::size_t size) {
    if (!WriteScratch("sound", data, size)) {
        return 0;
    }
    const int live = CountLiveHandles();
    const int sound = LoadSoundFile(ScratchPath("sound"), 2);
    if (sound > 0) {
        ReleaseHandle(sound);
    }
    if (CountLiveHandles() != live) {
        __builtin_trap();
    }
    return 0;
}

int FuzzMusicFile(const unsigned char* data, std::size_t size) {
    if (!WriteScratch("music", data, size)) {
        return 0;
    }
    const int streams = CountMusicStreams();
    const int slot = OpenMusicStream(ScratchPath("music"));
    // Slot 0 is a valid stream, unlike the picture and sound handles, which start above 0.
    if (slot >= 0) {
        DecodeMusicStreamToEnd(slot);
        CloseMusicStream(slot);
    }
    if (CountMusicStreams() != streams) {
        __builtin_trap();
    }
    return 0;
}
