/*
 * Creates the files a game start and its stage loads look for, filled with nothing or with zero
 * cells. WriteBlankStageMaps lays out the folders and paths, and WriteBlankFmf builds each map in
 * memory before writing it.
 */
#include "support/test_maps.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/stage_connections.h"

namespace {

// Lowest byte first: 1344 is 0x540 and is stored as 40 05 00 00.
void PutU32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void WriteBlankFmf(const char* path, int width, int height, int layers) {
    std::vector<unsigned char> bytes = {'F', 'M', 'F', '_'};
    const std::uint32_t payload = static_cast<std::uint32_t>(width * height * layers);
    PutU32(bytes, payload);
    PutU32(bytes, static_cast<std::uint32_t>(width));
    PutU32(bytes, static_cast<std::uint32_t>(height));
    bytes.push_back(32);
    bytes.push_back(32);
    bytes.push_back(static_cast<unsigned char>(layers));
    bytes.push_back(8);
    // The payload holds one zero byte per cell and layer, so a 28 by 16 map of 3 layers adds 1344
    // bytes to the 20 of the header.
    bytes.resize(bytes.size() + payload, 0);
    const std::filesystem::path file(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void WriteBlankStageMaps(const short* stageIds, int count) {
    // The game refuses to start without its data: a data folder that holds
    // the files every start loads. Empty ones do: the test has no pictures or sounds.
    std::filesystem::create_directories("data");
    ForEachGameStartFile(
        [](const char* file, void*) {
            const std::filesystem::path path(file);
            std::filesystem::create_directories(path.parent_path());
            // Opening for output creates the file or empties an existing one, and the temporary
            // closes it at once.
            std::ofstream{path};
        },
        nullptr);
    const short difficulty = Difficulty;
    Difficulty = 1;
    for (int i = 0; i < count; ++i) {
        const short stageId = stageIds[i];
        char path[128];
        // Stage 528 gives 528 / 100 + 1 = 6, hence area06.
        std::snprintf(path, sizeof path, "data_noenc/map/area%02d/mapbg%02d.fmf", stageId / 100 + 1,
                      GetBackgroundVariant(stageId));
        WriteBlankFmf(path, 28, 16, 3);
        FormatStageMapPath(stageId, path, sizeof path);
        WriteBlankFmf(path, 28, 14, 5);
    }
    Difficulty = difficulty;
}
