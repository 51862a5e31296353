/*
 * Turns an area map file into a fixed table of picture indices and stage numbers, together with
 * the size of the part in use. Loading picks the file by difficulty, decodes it into the table and
 * then releases it, since the decoded numbers no longer need the file. Each decode clears the
 * whole table first, so a smaller map leaves no cells of a larger one behind.
 */
#include "state/area_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "formats/fmf_map.h"
#include "state/difficulty.h"

int AreaMapLayers[3][AreaMapRows][AreaMapColumns];
short AreaMapWidth = 0;
short AreaMapHeight = 0;
double AutomapOriginX = 0.0;
double AutomapOriginY = 0.0;
short StageAutomapColumn = 0;
short StageAutomapRow = 0;

namespace {

constexpr int AreaMapPathSize = 64;

void ClearAreaMap() {
    std::fill(&AreaMapLayers[0][0][0], &AreaMapLayers[0][0][0] + 3 * AreaMapRows * AreaMapColumns, -1);
}

}  // namespace

void DecodeAreaMap(const FmfFile* map) {
    ClearAreaMap();
    // An area map larger than the automap keeps its top-left part.
    AreaMapWidth = static_cast<short>(std::min<std::uint32_t>(map->header.width, AreaMapColumns));
    AreaMapHeight = static_cast<short>(std::min<std::uint32_t>(map->header.height, AreaMapRows));
    for (int r = 0; r < AreaMapHeight; ++r) {
        for (int c = 0; c < AreaMapWidth; ++c) {
            for (int k = 0; k < 2; ++k) {
                const int v = GetFmfCell(map, k, c, r);
                // Palette columns 0-7 of the editor map onto the 8-wide picture sheet.
                if (v % 16 < 8) {
                    // The row counts in steps of 256: 259 is row 1, column 3, so d is 19 and s is
                    // 11. Cells that are passed over keep the -1 from the clear.
                    const int d = (v / 256) * 16 + v % 256;
                    const int s = (d / 16) * 8 + d % 8;
                    if (s < 128) {
                        AreaMapLayers[k][r][c] = s;
                    }
                }
            }
            // Stage numbers keep 16 columns per row, so 259 gives 19 here, not 11.
            const int v = GetFmfCell(map, 2, c, r);
            AreaMapLayers[2][r][c] = (v / 256) * 16 + v % 256;
        }
    }
}

unsigned char LoadAreaMap(short area) {
    char path[AreaMapPathSize];
    std::snprintf(path, sizeof path,
                  Difficulty == 0 || Difficulty == 1 ? "data_noenc/map/easy/area%02d/areamap.fmf"
                                                     : "data_noenc/map/hard/area%02d/areamap.fmf",
                  area);
    FmfFile map;
    if (LoadFmf(&map, path) == 0) {
        return 0;
    }
    DecodeAreaMap(&map);
    FreeFmf(&map);
    return 1;
}

void ResetAreaMapState() {
    ClearAreaMap();
    AreaMapWidth = 0;
    AreaMapHeight = 0;
    AutomapOriginX = 0.0;
    AutomapOriginY = 0.0;
    StageAutomapColumn = 0;
    StageAutomapRow = 0;
}
