#include "fuzz_fmf.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "formats/fmf_map.h"
#include "platform/files.h"
#include "shell/stage_flow.h"
#include "shell/stage_loading.h"
#include "world/map_layers.h"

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
    return 1;
}
