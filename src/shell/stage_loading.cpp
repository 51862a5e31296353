/*
 * Builds a stage from its map files and checks at program start that the game data is there.
 * LoadStage leads the work: it decodes the background map and the main map into shared tables,
 * sets parallax and weather, settles the music and loads the images and sounds that are not being
 * kept. The main map is decoded cell by cell, with chips and spawn kinds first, then attributes,
 * then terrain, because terrain codes use what attributes have set. KeepCheckpointFlag and
 * KeepStageAssets are requests from the stage loop that hold for one load and are cleared when it
 * succeeds.
 */
#include "shell/stage_loading.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "formats/data_streams.h"
#include "formats/fmf_map.h"
#include "platform/platform.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/hud_state.h"
#include "state/message_text.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/sound_lists.h"
#include "state/sprite_sheet_lists.h"
#include "state/stage_connections.h"
#include "state/stage_flow.h"
#include "state/stage_sprites.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/scene_background.h"

namespace {

constexpr int MapPathSize = 64;
constexpr int NoMusicSet = -1;
constexpr int SavePointKind = 76;
constexpr int SpawnKindCrawler = 13;
constexpr int SpawnKindHighParameter = 204;
// Rows and columns that the stage camera needs before the map scrolls.
constexpr int ScrollThresholdCells = 28;

// The editor stores a chip as row x 256 + column of a palette 16 chips wide.
bool ChipIndexOf(int value, int* chip) {
    // Column numbers from 16 up do not exist in the palette, so such a value is refused and chip
    // keeps its old content. For example, 515 is row 2, column 3 and gives chip 35, while 20 is
    // refused.
    if (value % 256 >= 16) {
        return false;
    }
    *chip = (value / 256) * 16 + value % 256;
    return true;
}

// Compares as unsigned, so a huge size from a map header is cut to the table size and does not
// turn negative. The limit b must not be negative itself.
int Smaller(std::uint32_t a, int b) {
    return a < static_cast<std::uint32_t>(b) ? static_cast<int>(a) : b;
}

// Must run before each decoding, because the codes set or add to single cells and would otherwise
// mix with the marks of the last stage.
void FillStageTables() {
    ResetMapLayers();
    for (unsigned char& mark : SaveMarks) {
        mark = 0;
    }
}

// What one decoding pass over the main map found besides the tables.
struct DecodeState {
    // These are the corner cells used when the map marks none; an exit of -1 is replaced later by
    // the map size less 4.
    int startColumn = 4;
    int startRow = 4;
    int exitColumn = -1;
    int exitRow = -1;
    // The door marker to look for; the first checkpoint in reading order that stands on it becomes
    // the arrival point.
    short arrivalDoor = 0;
    bool arrivalFound = false;
};

// The cell of a neighbour for attribute codes: 0 self, 1 right, 2 below, 3 left, 4 above.
bool NeighbourCell(int column, int row, int which, int* outColumn, int* outRow) {
    // The selector indexes these tables directly, so it must be 0 to 4. The output cell is written
    // even when it lies outside the map and the result is false.
    constexpr int dc[5] = {0, 1, 0, -1, 0};
    constexpr int dr[5] = {0, 0, 1, 0, -1};
    *outColumn = column + dc[which];
    *outRow = row + dr[which];
    return IsMapCellInside(*outColumn, *outRow);
}

// Adds to the mode instead of setting it, so several marks can meet in one cell in whatever order
// they are read. Attribute 1 gives 1 and terrain code 163 gives 30, so a cell with both ends up
// with 31.
void AddSpawnMode(int column, int row, int which, int amount, bool respawns) {
    int c = 0, r = 0;
    // A mark that points off the map has no cell to mark.
    if (!NeighbourCell(column, row, which, &c, &r)) {
        return;
    }
    SpawnModeMap[r][c] = static_cast<short>(SpawnModeMap[r][c] + amount);
    // The list has fixed room; further marked cells keep their mode but no countdown.
    if (respawns && RespawnCellCount < RespawnCellSlots) {
        RespawnCellColumns[RespawnCellCount] = static_cast<short>(c);
        RespawnCellRows[RespawnCellCount] = static_cast<short>(r);
        ++RespawnCellCount;
    }
}

// Finds the first span whose chosen end is still -1, or null when all are taken. Starts and ends
// fill up separately, so the nth start code pairs with the nth end code in reading order, row by
// row.
CameraSpan* FirstSpan(CameraSpan (&spans)[CameraSpanSlots], bool byStart) {
    for (CameraSpan& span : spans) {
        if ((byStart ? span.startColumn : span.endColumn) == -1) {
            return &span;
        }
    }
    return nullptr;
}

// Turns one attribute code into a table entry, a region corner or a camera span. Codes outside the
// tested groups do nothing.
void ApplyAttribute(int code, int column, int row, DecodeState* state) {
    if (code >= 1 && code <= 5) {
        // The distance from the first code of a group picks the cell to mark: code 8 is 8 - 6 = 2,
        // the cell below, and adds mode 2.
        AddSpawnMode(column, row, code - 1, 1, true);
    } else if (code >= 6 && code <= 10) {
        AddSpawnMode(column, row, code - 6, 2, true);
    } else if (code == 12) {
        state->startColumn = column;
        state->startRow = row;
    } else if (code == 13) {
        // The exit is stored one cell further right and down, so that the camera limits include
        // the marked cell.
        state->exitColumn = column + 1;
        state->exitRow = row + 1;
    } else if (code == 14) {
        WrapRegionLeft = static_cast<short>(column);
        WrapRegionTop = static_cast<short>(row);
    } else if (code == 15) {
        WrapRegionRight = static_cast<short>(column);
        WrapRegionBottom = static_cast<short>(row);
    } else if (code >= 17 && code <= 21) {
        AddSpawnMode(column, row, code - 17, 1000, false);
    } else if (code >= 22 && code <= 26) {
        AddSpawnMode(column, row, code - 22, 2000, false);
    } else if (code == 27) {
        if (CameraSpan* span = FirstSpan(CameraBottomSpans, true)) {
            span->startColumn = static_cast<short>(column);
            // A bottom span uses the lower edge of the marked row, hence the 1; a top span below
            // uses the row itself.
            span->row = static_cast<short>(row + 1);
        }
    } else if (code == 28) {
        if (CameraSpan* span = FirstSpan(CameraBottomSpans, false)) {
            span->endColumn = static_cast<short>(column + 1);
        }
    } else if (code == 29) {
        if (CameraSpan* span = FirstSpan(CameraTopSpans, true)) {
            span->startColumn = static_cast<short>(column);
            span->row = static_cast<short>(row);
        }
    } else if (code == 30) {
        if (CameraSpan* span = FirstSpan(CameraTopSpans, false)) {
            span->endColumn = static_cast<short>(column + 1);
        }
    } else if (code >= 33 && code <= 47) {
        // Surface codes start at 1, so code 33 becomes 1 and 47 becomes 15.
        SurfaceMap[row][column] = static_cast<short>(code - 32);
    } else if (code >= 48 && code <= 79) {
        SpawnDirectionMap[row][column] = static_cast<short>(code - 48);
    } else if (code >= 80 && code <= 255) {
        DoorMarkerMap[row][column] = static_cast<short>(code - 80);
    }
}

// Records checkpoint n at the centre of its cell, so column 10 gives x 336. If a number occurs
// twice, the later cell sets its position. The event base distinguishes plain checkpoints from
// save points.
void PlaceCheckpoint(int n, int column, int row, int eventBase, DecodeState* state) {
    CheckpointX[n] = column * 32 + 16;
    CheckpointY[n] = row * 32 + 16;
    EventMap[row][column] = eventBase + n;
    if (!state->arrivalFound && DoorMarkerMap[row][column] == state->arrivalDoor) {
        state->arrivalFound = true;
        // A restored checkpoint number must survive the decoding, so the door decides only when no
        // number is being kept.
        if (KeepCheckpointFlag != 1) {
            CheckpointNumber = static_cast<short>(n);
        }
    }
}

// Splits the terrain code into ranges that can also set events, spawns or background wrapping. It
// runs after the enemy layer of the same cell, so a spawn kind set here replaces the one from that
// layer.
void ApplyTerrain(int t, int column, int row, DecodeState* state) {
    if (t >= 0 && t <= 79) {
        // Codes that are not on the kept list become empty terrain.
        TerrainMap[row][column] = IsKeptTerrainCode(t) ? static_cast<short>(t) : 0;
    } else if (t >= 96 && t <= 104) {
        TerrainMap[row][column] = TerrainCheckpointMarkA;
        PlaceCheckpoint(t - 96, column, row, EventCheckpointBase, state);
    } else if (t >= 112 && t <= 120) {
        TerrainMap[row][column] = TerrainCheckpointMarkB;
        PlaceCheckpoint(t - 112, column, row, EventCheckpointBase, state);
    } else if (t >= 128 && t <= 136) {
        // Unlike the two groups above, this one places a checkpoint without changing the terrain
        // cell.
        PlaceCheckpoint(t - 128, column, row, EventCheckpointBase, state);
    } else if (t >= 144 && t <= 152) {
        PlaceCheckpoint(t - 144, column, row, EventSavePointBase, state);
        SpawnKindMap[row][column] = SavePointKind;
        SpawnModeMap[row][column] = static_cast<short>(SpawnModeMap[row][column] + 600);
    } else if (t >= 122 && t <= 125) {
        // The offset goes into the multiples of 256: code 124 gives 512.
        EventMap[row][column] = (t - 122) * 256;
        TerrainMap[row][column] = TerrainCheckpointMarkA;
    } else if (t >= 138 && t <= 141) {
        EventMap[row][column] = (t - 138) * 256;
    } else if (t >= 154 && t <= 157) {
        EventMap[row][column] = (t - 154) * 256;
        TerrainMap[row][column] = TerrainCheckpointMarkB;
    } else if (t >= 160 && t <= 175) {
        // The offset is added in tens, so code 163 adds 30 and leaves the units to the attribute
        // codes.
        SpawnModeMap[row][column] = static_cast<short>(SpawnModeMap[row][column] + 10 * (t - 160));
    } else if (t == 227 || t == 228) {
        SpawnModeMap[row][column] = static_cast<short>(SpawnModeMap[row][column] + 10 * (t - 213));
        SpawnKindMap[row][column] = SpawnKindCrawler;
    } else if (t >= 176 && t <= 239) {
        SpawnModeMap[row][column] = static_cast<short>(SpawnModeMap[row][column] + 10 * (t - 176));
        // Codes 176 to 223 add 0 to 470 and codes 224 to 239 add 480 to 630; the higher group gets
        // a spawn kind of its own.
        SpawnKindMap[row][column] = t < 224 ? SavePointKind : SpawnKindHighParameter;
    } else if (t == 240) {
        BackgroundWrapX = 0;
    } else if (t == 241) {
        BackgroundWrapY = 0;
    }
}

// The set normally equals the area, so stage 412 plays set 5. Two stages of area 6 have their own
// sets, and an area outside 1 to 6 has none.
int MusicSetOf(short stageId) {
    const int area = stageId / 100 + 1;
    if (area >= 1 && area <= 5) {
        return area;
    }
    if (area == 6) {
        return stageId == 523 ? 8 : stageId == 526 ? 9 : 6;
    }
    return NoMusicSet;
}

// Clears each handle after its release, so a second call on the same table releases nothing.
void ReleaseSheet(int* handles, int count) {
    for (int i = 0; i < count; ++i) {
        if (handles[i] != 0) {
            ReleaseHandle(handles[i]);
        }
        handles[i] = 0;
    }
}

void LoadSky(short area, short stageId) {
    const short sky = GetSkyPicture(stageId);
    // The key joins area and picture, so area 3 with sky 2 is 32 and the same picture number in
    // another area still counts as different. A stage without a sky has key -1, which releases the
    // old picture and loads none.
    const int key = sky == -1 ? -1 : area * 10 + sky;
    if (LoadedSkyPicture >= 0 && LoadedSkyPicture != key) {
        ReleaseSheet(&SkyImage, 1);
        LoadedSkyPicture = -1;
    }
    if (sky != -1 && LoadedSkyPicture != key) {
        char path[MapPathSize];
        std::snprintf(path, sizeof path, "data/map/area%02d/sky%02d.bmp", area, sky);
        const int handle = LoadImageFile(path);
        SkyImage = handle > 0 ? handle : 0;
        // The key is stored even when the image could not be loaded, so the same missing picture
        // is not tried again for each stage.
        LoadedSkyPicture = static_cast<short>(key);
    }
}

// Takes the first match in reading order and leaves the old cell in place when the stage is not on
// the area map.
void FindStageAutomapCell(int stageNumber) {
    for (int r = 0; r < AreaMapRows; ++r) {
        for (int c = 0; c < AreaMapColumns; ++c) {
            if (AreaMapLayers[2][r][c] == stageNumber) {
                StageAutomapColumn = static_cast<short>(c);
                StageAutomapRow = static_cast<short>(r);
                return;
            }
        }
    }
}

int Distance(int a, int b) {
    return a > b ? a - b : b - a;
}

}  // namespace

void DecodeBackgroundMap(const FmfFile* map) {
    ResetBackgroundMap();
    // A background map larger than its tables keeps its top-left part.
    BackgroundMapHeight = static_cast<short>(Smaller(map->header.height, BackgroundMapSide));
    BackgroundMapWidth = static_cast<short>(Smaller(map->header.width, BackgroundMapSide));
    for (int r = 0; r < BackgroundMapHeight; ++r) {
        for (int c = 0; c < BackgroundMapWidth; ++c) {
            for (int k = 0; k < BackgroundLayerCount; ++k) {
                // Background cells are copied as they are, without the palette conversion that the
                // main map needs.
                BackgroundMapLayers[k][r][c] = GetFmfCell(map, k, c, r);
            }
        }
    }
}

// Fills the stage tables, the checkpoints and the camera limits in one pass over the main map.
// CurrentStageId and KeepCheckpointFlag must be set before the call, since they decide where the
// player arrives.
void DecodeStageMap(const FmfFile* map) {
    FillStageTables();
    // A main map larger than the tables keeps its top-left part.
    MapWidth = static_cast<short>(Smaller(map->header.width, MapTableColumns));
    MapHeight = static_cast<short>(Smaller(map->header.height, MapTableRows));
    if (KeepCheckpointFlag != 1) {
        CheckpointNumber = 0;
    }
    DecodeState state;
    state.arrivalDoor = GetArrivalDoor(CurrentStageId);
    for (int r = 0; r < MapHeight; ++r) {
        for (int c = 0; c < MapWidth; ++c) {
            int chip = 0;
            // A refused chip value leaves the table cell as the reset made it; the two reads below
            // work the same way.
            if (ChipIndexOf(GetFmfCell(map, StageMapBackChips, c, r), &chip)) {
                MapChipLayers[0][r][c] = chip;
            }
            if (ChipIndexOf(GetFmfCell(map, StageMapFrontChips, c, r), &chip)) {
                MapChipLayers[1][r][c] = chip;
            }
            if (ChipIndexOf(GetFmfCell(map, StageMapEnemyKinds, c, r), &chip)) {
                // The layer stores each kind one higher than its number, so chip 14 is kind 13 and
                // chip 0 becomes -1.
                SpawnKindMap[r][c] = chip - 1;
            }
            // Attributes before terrain, so that a checkpoint sees its own door marker.
            const int attribute = GetFmfCell(map, StageMapAttributes, c, r);
            // A value that does not fit the palette is used as the code itself: 515 is converted
            // to 35, but 40 stays 40. Terrain has no such fallback and skips the cell.
            ApplyAttribute(ChipIndexOf(attribute, &chip) ? chip : attribute, c, r, &state);
            if (ChipIndexOf(GetFmfCell(map, StageMapTerrain, c, r), &chip)) {
                ApplyTerrain(chip, c, r, &state);
            }
        }
    }

    // The player always starts somewhere: a number no checkpoint can have becomes
    // 0, and a checkpoint the map lacks starts at the map's first cell.
    if (CheckpointNumber < 0 || CheckpointNumber >= CheckpointSlots) {
        CheckpointNumber = 0;
    }
    // A negative x marks a checkpoint that no cell has placed.
    if (CheckpointX[CheckpointNumber] < 0.0) {
        CheckpointX[CheckpointNumber] = 16.0;
        CheckpointY[CheckpointNumber] = 16.0;
    }

    const int cs = state.startColumn;
    const int rs = state.startRow;
    // With no marks, a map 60 cells wide reaches from column 4 to column 56, which leaves four
    // cells free on each side.
    const int ce = state.exitColumn >= 0 ? state.exitColumn : MapWidth - 4;
    const int re = state.exitRow >= 0 ? state.exitRow : MapHeight - 4;
    // A span of exactly 28 cells, such as rows 4 to 32, still does not scroll. MapScrollsX and
    // MapScrollsY are only cleared here, so longer spans keep the value from the reset.
    if (Distance(re, rs) <= ScrollThresholdCells) {
        MapScrollsY = 0;
    }
    if (Distance(ce, cs) <= ScrollThresholdCells) {
        MapScrollsX = 0;
    }
    AutomapOriginX = cs * 32;
    AutomapOriginY = rs * 32;
    // Limits are in pixels: columns 4 to 56 give 128 to 1792. The targets start out equal to them,
    // so the two sets agree when the stage begins.
    CameraLimitLeft = cs * 32;
    CameraLimitRight = ce * 32;
    CameraLimitTop = rs * 32;
    CameraLimitBottom = re * 32;
    CameraLimitTargetLeft = CameraLimitLeft;
    CameraLimitTargetRight = CameraLimitRight;
    CameraLimitTargetTop = CameraLimitTop;
    CameraLimitTargetBottom = CameraLimitBottom;
}

// Only difficulty 0 has such maps. The list holds area and stage number, so the pair 6, 25 stands
// for stage id 525.
unsigned char HasEasyMapVariant(short stageNumber, short area) {
    if (Difficulty != 0) {
        return 0;
    }
    struct Variant {
        short area;
        short stage;
    };
    constexpr Variant Variants[] = {{1, 9}, {1, 17}, {1, 18}, {1, 25}, {1, 29}, {2, 3}, {2, 4},
                                    {2, 6}, {2, 10}, {3, 7}, {4, 23}, {6, 25}, {6, 27}};
    for (const Variant& v : Variants) {
        if (v.area == area && v.stage == stageNumber) {
            return 1;
        }
    }
    return 0;
}

// Difficulties 0 and 1 share the easy folder and all others use the hard one. For stage 17,
// difficulty 0 gives map17e.fmf and difficulty 1 gives map17.fmf, both under area01.
void FormatStageMapPath(short stageId, char* out, int size) {
    const int area = stageId / 100 + 1;
    const int stage = stageId % 100;
    if (Difficulty == 0 || Difficulty == 1) {
        const bool easy = Difficulty == 0 && HasEasyMapVariant(static_cast<short>(stage), static_cast<short>(area));
        std::snprintf(out, static_cast<std::size_t>(size), easy ? "data_noenc/map/easy/area%02d/map%02de.fmf"
                                                                : "data_noenc/map/easy/area%02d/map%02d.fmf",
                      area, stage);
    } else {
        std::snprintf(out, static_cast<std::size_t>(size), "data_noenc/map/hard/area%02d/map%02d.fmf", area, stage);
    }
}

// Sets the background scroll divisors from the area and the background variant, clears the weather
// of the last stage and returns the area for the asset loaders. A variant without a case of its
// own keeps 8, 4 and 2.
short InitStageParallax(short stageId) {
    const short area = static_cast<short>(stageId / 100 + 1);
    const int stage = stageId % 100;
    BackgroundDriftX = 0.0;
    BackgroundDriftY = 0.0;
    const short v = GetBackgroundVariant(stageId);
    double divisors[3] = {8.0, 4.0, 2.0};
    auto set = [&divisors](double a, double b, double c) {
        divisors[0] = a;
        divisors[1] = b;
        divisors[2] = c;
    };
    RainActive = 0;
    StormLevel = 0;
    StormCloudScrollX = 0;
    LightningFlashLevel = 0;
    LightningFrame = 0;
    if (area == 1) {
        // Rain is switched on for stages 1 and 3 only.
        if (stage == 1 || stage == 3) {
            RainActive = 1;
        }
        if (v == 1) set(8.0, 6.0, 4.0);
        else if (v == 2) set(4.5, 3.0, 1.5);
        else if (v == 3) set(1.25, 1.0, 1.0);
    } else if (area == 2 || area == 3 || area == 5) {
        if (v == 3) set(1.25, 1.0, 1.0);
    } else if (area == 4) {
        if (v == 2 || v == 6) set(1.25, 1.125, 1.0);
        else if (v == 3) set(1.75, 1.5, 1.25);
    } else if (area == 6) {
        if (v == 2) set(4.0, 1.0, 1.0);
        else if (v == 3 || v == 5) set(1.25, 1.0, 1.0);
        else if (v == 4) set(1.0, 2.0, 1.0);
    }
    ParallaxDivisors[0] = divisors[0];
    ParallaxDivisors[1] = divisors[1];
    ParallaxDivisors[2] = divisors[2];
    ParallaxDivisors[3] = 1.0;
    return area;
}

// Chips are shared by all stages of an area, so nothing happens while the area stays the same.
// Otherwise the old sheets go first, because loading over their handles would lose them.
void LoadMapChips(short area) {
    if (LoadedChipArea == area) {
        return;
    }
    if (LoadedChipArea != -1) {
        FreeMapChips();
    }
    char path[MapPathSize];
    std::snprintf(path, sizeof path, "data/map/area%02d/haikei.bmp", area);
    LoadImageCells(path, ChipSheetCells, 16, 16, 32, 32, BackdropChipSheet);
    std::snprintf(path, sizeof path, "data/map/area%02d/chikei.bmp", area);
    LoadImageCells(path, ChipSheetCells, 16, 16, 32, 32, TerrainChipSheet);
    for (int k = 1; k <= 3; ++k) {
        std::snprintf(path, sizeof path, "data/map/area%02d/mapb%d.bmp", area, k);
        LoadImageCells(path, ChipSheetCells, 16, 16, 64, 64, ParallaxTileSheets[k - 1]);
    }
    // Only area 1 has animated chips and rain. In other areas those handles stay 0 after
    // FreeMapChips has cleared them.
    if (area == 1) {
        LoadImageCells("data/map/area01/haikei_anime.bmp", ChipSheetCells, 16, 16, 32, 32, AnimatedChipSheet);
        const int rain = LoadImageFile("data/map/area01/rain.bmp");
        RainImage = rain > 0 ? rain : 0;
    }
    LoadedChipArea = area;
}

void FreeMapChips() {
    if (LoadedChipArea == -1) {
        return;
    }
    ReleaseSheet(BackdropChipSheet, ChipSheetCells);
    ReleaseSheet(TerrainChipSheet, ChipSheetCells);
    ReleaseSheet(AnimatedChipSheet, ChipSheetCells);
    // The sky goes with the chips, but LoadedSkyPicture keeps its key. LoadStage therefore loads
    // the sky after the chips, and the main loop calls ReleaseSky after this method to clear the
    // key as well.
    ReleaseSheet(&SkyImage, 1);
    for (int k = 0; k < 3; ++k) {
        ReleaseSheet(ParallaxTileSheets[k], ChipSheetCells);
    }
    ReleaseSheet(&RainImage, 1);
    LoadedChipArea = -1;
}

// Stays 1 once a stage map could not be read, and makes WinMain return 1.
unsigned char GameDataUnreadable = 0;

void ReportUnreadableData(const char* path) {
    char folder[DataPathCapacity];
    GetDataDirectory(folder);
    std::fprintf(stderr, "quelvaris: cannot read %s (working directory %s)\n", path, folder);
    GameDataUnreadable = 1;
}

// Visits the player, common and standard enemy sheets and then the common sounds. The list of seen
// files keeps pointers and compares the text, so the same path from two sheet lists counts as one.
void ForEachGameStartFile(void (*visit)(const char* path, void* context), void* context) {
    // A file that several sheets cut is visited once.
    const char* seen[512];
    int seenCount = 0;
    auto once = [&](const char* path) {
        for (int i = 0; i < seenCount; ++i) {
            if (std::strcmp(seen[i], path) == 0) {
                return;
            }
        }
        // When the list is full, further files are still visited but may come up more than once.
        if (seenCount < static_cast<int>(std::size(seen))) {
            seen[seenCount++] = path;
        }
        visit(path, context);
    };
    auto sheets = [&](const SpriteSheet* list, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            once(list[i].file);
        }
    };
    sheets(PlayerSheets, std::size(PlayerSheets));
    for (const SpriteSheetList& list : CommonSheetLists) {
        sheets(list.sheets, list.count);
    }
    sheets(StandardEnemySheets, std::size(StandardEnemySheets));
    for (const char* sound : CommonSoundFiles) {
        once(sound);
    }
}

namespace {

// The search handle has to be closed again even though only its existence matters here.
bool DataFileExists(const char* path) {
    FileInformation info{};
    const DataFindHandle find = FindFirstDataFile(path, &info);
    if (find == -1) {
        return false;
    }
    FindCloseDataFile(find);
    return true;
}

struct MissingFiles {
    int count;
};
constexpr int MissingFilesNamed = 5;

void NoteMissingFile(const char* path, void* context) {
    auto* missing = static_cast<MissingFiles*>(context);
    if (DataFileExists(path)) {
        return;
    }
    // Counts each missing file but names only the first five; with eight missing, CheckGameData
    // adds that there are 3 more.
    if (++missing->count <= MissingFilesNamed) {
        std::fprintf(stderr, "quelvaris: the game data lacks %s\n", path);
    }
}

}  // namespace

// Looks for the data folder first, then for the archive, and then for each file needed at game
// start. It prints the reason before it returns false, and WinMain then ends with 1.
bool CheckGameData() {
    char folder[DataPathCapacity];
    GetDataDirectory(folder);
    // With a plain data folder the archive is not examined at all.
    if (!IsPlainFolder("data")) {
        if (!PlainPathExists("data.dxa")) {
            std::fprintf(stderr, "quelvaris: no game data (a data folder or data.dxa) in %s\n", folder);
            return false;
        }
        // The archive stands for the folder only when it opens.
        FileInformation info{};
        const DataFindHandle find = FindFirstDataFile("data/*", &info);
        if (find == -1) {
            std::fprintf(stderr, "quelvaris: the game data archive data.dxa in %s is damaged\n", folder);
            return false;
        }
        FindCloseDataFile(find);
    }
    MissingFiles missing{0};
    ForEachGameStartFile(NoteMissingFile, &missing);
    if (missing.count > MissingFilesNamed) {
        std::fprintf(stderr, "quelvaris: and %d more files\n", missing.count - MissingFilesNamed);
    }
    if (missing.count > 0) {
        std::fprintf(stderr, "quelvaris: the game data in %s is incomplete\n", folder);
        return false;
    }
    return true;
}

// Returns 1 with the stage ready or 0 after reporting an unreadable map. On failure the keep flags
// and StageAssetsLoaded are left as they were, and the background tables may already belong to the
// new stage.
int LoadStage() {
    const short stageId = CurrentStageId;
    const short area = static_cast<short>(stageId / 100 + 1);
    const int stageNumber = stageId % 100;

    char path[MapPathSize];
    std::snprintf(path, sizeof path, "data_noenc/map/area%02d/mapbg%02d.fmf", area, GetBackgroundVariant(stageId));
    FmfFile map;
    if (LoadFmf(&map, path) == 0) {
        ReportUnreadableData(path);
        return 0;
    }
    DecodeBackgroundMap(&map);
    FreeFmf(&map);

    FormatStageMapPath(stageId, path, sizeof path);
    if (LoadFmf(&map, path) == 0) {
        ReportUnreadableData(path);
        return 0;
    }
    // Shows a black frame before the slower work starts; by then both map files have been read.
    DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
    PresentFrame();
    DecodeStageMap(&map);
    FreeFmf(&map);

    const short chipArea = InitStageParallax(stageId);
    const int set = MusicSetOf(stageId);
    // Remembered because loading can change CurrentMusicSet before the last comparison below.
    const int setBefore = CurrentMusicSet;
    // Music that is playing fades out only when the set changes. Within one set it plays on from
    // stage to stage, since the stop below is skipped too.
    if (set != CurrentMusicSet && CurrentMusicChannel >= 0) {
        FadeOutMusic();
    }
    if (!(set == CurrentMusicSet && CurrentMusicChannel >= 0)) {
        StopMusic();
    }
    ClearMessageWindow();
    StaffRollCount = 0;
    StaffRollScroll = 0;

    // Chips come before the sky, because changing the area releases the sky image along with the
    // old chips.
    if (KeepStageAssets == 0) {
        LoadMapChips(chipArea);
        LoadAreaSprites(chipArea);
        LoadSky(chipArea, stageId);
        FindStageAutomapCell(stageNumber);
        LoadStageSprites(stageId);
        if (set != NoMusicSet) {
            LoadMusicSet(static_cast<short>(set));
        }
        LoadStageSounds(stageId);
    }
    // With kept assets the block above is skipped, so a changed music set is loaded here. After
    // that block the set is already loaded and the call does nothing.
    if (set != NoMusicSet && set != setBefore) {
        LoadMusicSet(static_cast<short>(set));
    }
    RainDriftX = -9.6;
    RainDriftY = 19.2;
    StageAssetsLoaded = 1;
    // Both keep flags are used up by this load, so the next stage starts normally unless EndStage
    // sets them again.
    KeepStageAssets = 0;
    FadingMusicChannel = -1;
    KeepCheckpointFlag = 0;
    return 1;
}

// Clears the tables and the error flag only; loaded images and sounds are not released here.
void ResetStageLoadingState() {
    GameDataUnreadable = 0;
    FillStageTables();
    ResetBackgroundMap();
}
