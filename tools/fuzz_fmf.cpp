#include "fuzz_fmf.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/fmf_map.h"
#include "shell/stage_loading.h"
#include "state/difficulty.h"
#include "state/presentation.h"
#include "state/stage_connections.h"
#include "state/stage_flow.h"
#include "system/files.h"
#include "world/map_layers.h"
#include "world/map_searches.h"
#include "world/point_sweeps.h"

namespace {

// The bytes as both maps of a stage, loaded the way the game loads a stage
// (its pictures and sounds kept, so that only the maps are read), in a scratch
// working folder.
void LoadFuzzStage(const std::uint8_t* data, std::size_t size, unsigned sum) {
    static const std::string folder = "/tmp/quelvaris_fuzz_stage_" + std::to_string(getpid());
    char previous[4096];
    if (getcwd(previous, sizeof previous) == nullptr) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (chdir(folder.c_str()) != 0) {
        return;
    }
    const short savedDifficulty = Difficulty;
    Difficulty = static_cast<short>(sum % 4);
    const short stageId = static_cast<short>(1 + (sum / 4) % 30 + 100 * ((sum / 128) % 6));
    char path[128];
    std::snprintf(path, sizeof path, "data_noenc/map/area%02d/mapbg%02d.fmf", stageId / 100 + 1,
                  GetBackgroundVariant(stageId));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    WritePlainFile(path, data, size);
    FormatStageMapPath(stageId, path, sizeof path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    WritePlainFile(path, data, size);
    CurrentStageId = stageId;
    KeepStageAssets = 1;
    const short savedPeriod = FramePeriodMs;
    FramePeriodMs = 0;   // the loader presents one frame: no pacing wait here
    LoadStage();
    FramePeriodMs = savedPeriod;
    KeepStageAssets = 0;
    Difficulty = savedDifficulty;
    if (chdir(previous) != 0) {
        __builtin_trap();
    }
}

// The tile queries of the running game over the decoded layers, inside the map
// and just beyond it.
void QueryDecodedLayers() {
    unsigned sum = 0;
    double heights = 0;
    for (int r = -1; r <= MapHeight && r < MapTableRows + 1 && r < 300; ++r) {
        for (int c = -1; c <= MapWidth && c < MapTableColumns + 1 && c < 600; ++c) {
            const auto column = static_cast<short>(c), row = static_cast<short>(r);
            sum += static_cast<unsigned>(GetTerrainTile(column, row) + GetExitCell(column, row) +
                                         GetCheckpointCell(column, row) + GetDoorMarker(column, row) +
                                         GetSurfaceAttribute(column, row) + GetSpawnDirection(column, row, 1));
            if ((r * 7 + c) % 5 != 0) {
                continue;
            }
            const double x = c * 32.0 + 13.25, y = r * 32.0 + 21.5;
            short type = 0;
            sum += static_cast<unsigned>(GetSpecialTileAt(x, y, 1, &type));
            sum += static_cast<unsigned>(ProbeSpecialSurface(24, 1, x, y, 32, 6, &type));
            heights += FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x, y);
            heights += FindCeilingAbove(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x, y);
        }
    }
    PreviousStageId = static_cast<short>((sum + (heights > 0 ? 1u : 0u)) % 700);
}

}  // namespace

int RunFmfFuzzInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path, so the input goes through a scratch file.
    static const std::string path = "/tmp/quelvaris_fuzz_fmf_" + std::to_string(getpid()) + ".fmf";
    if (WritePlainFile(path.c_str(), data, size) != 0) {
        return -1;
    }
    FmfFile map;
    if (LoadFmf(&map, path.c_str()) == 0) {
        return 0;
    }
    // Every cell of every layer, and the corners beyond the map.
    unsigned sum = 0;
    for (int layer = -1; layer <= map.header.layerCount; ++layer) {
        for (std::uint32_t r = 0; r <= map.header.height && r < 300; ++r) {
            for (std::uint32_t c = 0; c <= map.header.width && c < 600; ++c) {
                sum += static_cast<unsigned>(GetFmfCell(&map, layer, static_cast<int>(c), static_cast<int>(r)));
            }
        }
    }
    PreviousStageId = static_cast<short>(sum % 700);
    CurrentStageId = static_cast<short>(size % 600);
    KeepCheckpointFlag = static_cast<unsigned char>(sum & 1);
    DecodeStageMap(&map);
    DecodeBackgroundMap(&map);
    DecodeAreaMap(&map);
    FreeFmf(&map);
    LoadFuzzStage(data, size, sum);
    QueryDecodedLayers();
    return 1;
}
