#include "demo_maps.h"

#include "demo_stages/demo_stages.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ---- Legend ------------------------------------------------------------------
// Terrain:  '#' block   '/' floor rising to the right (2)   '\' floor falling (3)
//           'r' gentle rise (8, 9 to its right as 's')   'u' 'n' ceiling slopes (18, 19)
//           'i' icy block (block with surface attribute 2)
// Doors:    '0'-'4' checkpoint n, arrival point of door n
//           'A'-'E' exit of door n: leaves to the left in the left half of the map,
//           to the right in the right half; a door the stage does not use is a wall
//           (a block right above a used door is opened: the player stands two cells tall)
//           '$' save point 8
// Spawns:   'x' kind 1, 'y' kind 2 facing left, 'z' area kind 16, 'h' kind 3 on HARD only,
//           all in band 1 (kind code 64 + kind), where the player can shoot them and
//           they hurt him on contact (band 0 is for scenery)
// Camera:   '{' '}' start and end of a fixed bottom limit one row below;
//           '[' ']' the same marks on blocks
//           '(' ')' blocks that also mark the top-left and bottom-right corners
//           of the wrap region
// Every map gets the camera start at its top-left cell and the exit reference
// at its bottom-right cell.

// Every demo stage, group by group; the order within an area is the order of
// its cells on the area map.
template <typename Visit>
void ForEachDemoStage(Visit visit) {
    const DemoStageList groups[] = {
        DemoStagesOfArea1(),         DemoStagesOfArea2(),          DemoStagesOfArea3(),
        DemoStagesOfStage207(),      DemoStagesOfStage213(),       DemoStagesOfArea4(),
        DemoStagesOfArea4SetPieces(), DemoStagesOfStage307(),      DemoStagesOfStage315(),
        DemoStagesOfArea4Bosses(),   DemoStagesOfStage320(),       DemoStagesOfArea5(),
        DemoStagesOfArea6(),         DemoStagesOfArea6Kinds(),     DemoStagesOfFinalBase(),
        DemoStagesOfStage508(),      DemoStagesOfStage523(),       DemoStagesOfEscape(),
        DemoStagesOfStage528(),
    };
    for (const DemoStageList& group : groups) {
        for (int i = 0; i < group.count; ++i) visit(group.stages[i]);
    }
}


}  // namespace

std::vector<const DemoStage*> AllDemoStages() {
    std::vector<const DemoStage*> stages;
    ForEachDemoStage([&stages](const DemoStage& stage) { stages.push_back(&stage); });
    return stages;
}

namespace {

// The editor's chip value: row x 256 + column of a palette 16 chips wide.
int ChipValue(int chip) {
    return (chip / 16) * 256 + chip % 16;
}

constexpr int NoChip = 16;      // a low byte of 16 or more has no chip index
constexpr int NoPicture = 8;    // area map pictures come from palette columns 0-7 only

struct Cells {
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<std::uint16_t> values;   // layer-major
    void Init(int w, int h, int l) {
        width = w;
        height = h;
        layers = l;
        values.assign(static_cast<std::size_t>(w) * h * l, 0);
    }
    std::uint16_t& At(int layer, int column, int row) {
        return values[(static_cast<std::size_t>(layer) * height + row) * width + column];
    }
};

bool MakeFolders(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0) {
                struct stat st {};
                if (stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool WriteFmf(const std::string& path, const Cells& cells, int bits) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash))) {
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    const int bytes = bits == 8 ? 1 : 2;
    const std::uint32_t payload = static_cast<std::uint32_t>(cells.values.size() * bytes);
    auto u32 = [&out](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    out.write("FMF_", 4);
    u32(payload);
    u32(static_cast<std::uint32_t>(cells.width));
    u32(static_cast<std::uint32_t>(cells.height));
    const char tail[4] = {32, 32, static_cast<char>(cells.layers), static_cast<char>(bits)};
    out.write(tail, 4);
    for (std::uint16_t v : cells.values) {
        out.put(static_cast<char>(v & 0xFF));
        if (bytes == 2) {
            out.put(static_cast<char>(v >> 8));
        }
    }
    return static_cast<bool>(out);
}

enum MapFlavour { FlavourNormal, FlavourEasy, FlavourHard };

// The kind code offset of enemy band 1, where the enemies the player fights are.
constexpr int FoughtBand = 64;

// Layers: 0 back chips, 1 front chips, 2 enemy kinds, 3 terrain, 4 attributes.
Cells BuildStage(const std::vector<std::string>& rows, const short (&doors)[5], MapFlavour flavour,
                 const DemoSpawn* spawns, int spawnCount, const DemoCellMark* marks, int markCount) {
    Cells cells;
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    cells.Init(width, height, 5);
    std::vector<int> opened;   // blocks above used doors, cleared below
    std::vector<int> terrainOf(static_cast<std::size_t>(width) * height, 0);
    std::vector<int> markOf(static_cast<std::size_t>(width) * height, -1);   // back-layer marks
    std::vector<char> icy(static_cast<std::size_t>(width) * height, 0);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
            int terrain = 0;      // chip index of the terrain layer
            int attribute = 0;    // attribute code
            int kind = -1;        // enemy kind code
            switch (ch) {
            case '#': terrain = 1; break;
            case '/': terrain = 2; break;
            case '\\': terrain = 3; break;
            case 'r': terrain = 8; break;
            case 's': terrain = 9; break;
            case 'u': terrain = 18; break;
            case 'n': terrain = 19; break;
            case 'i':
                terrain = 1;
                attribute = 32 + 2;
                icy[r * width + c] = 1;
                break;
            case '$':
                terrain = 144 + 8;
                markOf[r * width + c] = DemoSaveLowerChip;
                if (r > 0 && rows[r - 1][c] == '.') markOf[(r - 1) * width + c] = DemoSaveUpperChip;
                break;
            case 'x': kind = FoughtBand + 1; attribute = 1; break;
            case 'y': kind = FoughtBand + 2; attribute = 48 + 8; break;
            case 'z': kind = FoughtBand + 16; attribute = 1; break;
            case 'h':
                if (flavour == FlavourHard) {
                    kind = FoughtBand + 3;
                    attribute = 1;
                }
                break;
            case '{': attribute = 27; break;
            case '}': attribute = 28; break;
            case '[': terrain = 1; attribute = 27; break;
            case ']': terrain = 1; attribute = 28; break;
            case '(': terrain = 1; attribute = 14; break;
            case ')': terrain = 1; attribute = 15; break;
            default:
                if (ch >= '0' && ch <= '4') {
                    const int n = ch - '0';
                    terrain = 96 + n;
                    if (doors[n] >= 0) attribute = 80 + doors[n];
                    markOf[r * width + c] = DemoCheckpointChip;
                } else if (ch >= 'A' && ch <= 'E') {
                    const int n = ch - 'A';
                    if (doors[n] >= 0) {
                        const bool left = c < width / 2;
                        terrain = left ? 124 : 122;   // leave left or right
                        attribute = 80 + doors[n];
                        if (r > 0 && rows[r - 1][c] == '#') {
                            opened.push_back((r - 1) * width + c);
                        }
                        markOf[r * width + c] = left ? DemoDoorLeftLowerChip : DemoDoorRightLowerChip;
                        if (r > 0) markOf[(r - 1) * width + c] = left ? DemoDoorLeftUpperChip : DemoDoorRightUpperChip;
                    } else {
                        terrain = 1;
                    }
                }
                break;
            }
            if (flavour == FlavourEasy && (ch == 'x' || ch == 'z')) {
                kind = -1;   // the easier map has fewer enemies
                attribute = 0;
            }
            if (r == 0 && c == 0) attribute = 12;
            if (r == height - 1 && c == width - 1) attribute = 13;
            terrainOf[r * width + c] = terrain;
            cells.At(2, c, r) = static_cast<std::uint16_t>(ChipValue(kind + 1));
            cells.At(3, c, r) = static_cast<std::uint16_t>(ChipValue(terrain));
            cells.At(4, c, r) = static_cast<std::uint16_t>(attribute);
        }
    }
    for (int cell : opened) {
        terrainOf[cell] = 0;
        cells.At(3, cell % width, cell / width) = static_cast<std::uint16_t>(ChipValue(0));
    }
    for (int i = 0; i < markCount; ++i) {
        const DemoCellMark& mark = marks[i];
        if (mark.column < 0 || mark.column >= width || mark.row < 0 || mark.row >= height) {
            continue;
        }
        if (mark.terrain >= 0) {
            terrainOf[mark.row * width + mark.column] = mark.terrain;
            cells.At(3, mark.column, mark.row) = static_cast<std::uint16_t>(ChipValue(mark.terrain));
        }
        if (mark.attribute >= 0) cells.At(4, mark.column, mark.row) = static_cast<std::uint16_t>(mark.attribute);
    }
    for (int i = 0; i < spawnCount; ++i) {
        const DemoSpawn& spawn = spawns[i];
        if (spawn.column < 0 || spawn.column >= width || spawn.row < 0 || spawn.row >= height) {
            continue;
        }
        if (spawn.kind < 0) {
            if (spawn.attribute > 0) cells.At(4, spawn.column, spawn.row) = static_cast<std::uint16_t>(spawn.attribute);
            continue;
        }
        cells.At(2, spawn.column, spawn.row) = static_cast<std::uint16_t>(ChipValue(spawn.kind + 1));
        cells.At(4, spawn.column, spawn.row) = static_cast<std::uint16_t>(spawn.attribute);
        if (spawn.parameter > 0 && spawn.parameter < 16) {
            terrainOf[spawn.row * width + spawn.column] = 0;
            cells.At(3, spawn.column, spawn.row) = static_cast<std::uint16_t>(ChipValue(160 + spawn.parameter));
        } else if (spawn.parameter >= 16 && spawn.parameter < 64) {
            // Map fixtures with the higher parameters: the terrain code carries
            // the parameter and makes the cell's kind the fixture (band 3 from 48 on).
            terrainOf[spawn.row * width + spawn.column] = 0;
            cells.At(3, spawn.column, spawn.row) = static_cast<std::uint16_t>(ChipValue(176 + spawn.parameter));
        }
    }
    // The chips show the terrain: the front chip of a solid cell is its own
    // shape, a block under another floor shape loses its light top edge, and
    // the back layer lies only behind full blocks (so the sky and parallax show
    // through the rest, also beside a slope) and under the door, checkpoint and save marks.
    auto solid = [&](int cell) { return terrainOf[cell] >= 1 && terrainOf[cell] < 32 && terrainOf[cell] != 16 &&
                                        terrainOf[cell] != 17; };
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int cell = r * width + c;
            int back = terrainOf[cell] == 1 ? 1 : NoChip;
            if (markOf[cell] >= 0) back = markOf[cell];
            int front = solid(cell) ? terrainOf[cell] : NoChip;
            if (front == 1 && (r == 0 || (terrainOf[cell - width] >= 1 && terrainOf[cell - width] <= 15))) {
                front = DemoInnerBlockChip;
            }
            if (icy[cell]) front = DemoIceBlockChip;
            cells.At(0, c, r) = static_cast<std::uint16_t>(back == NoChip ? NoChip : ChipValue(back));
            cells.At(1, c, r) = static_cast<std::uint16_t>(front == NoChip ? NoChip : ChipValue(front));
        }
    }
    return cells;
}

// Whether a background variant of an area shows a sky picture; the others
// are indoors, where the far layer is a whole wall.
constexpr bool VariantHasSky[6][6] = {
    {true, true, false, true, true, true},  {true, true, false, true, true, true},
    {true, false, false, false, false, false}, {true, false, false, true, true, false},
    {true, true, false, false, false, false}, {true, false, false, false, false, false},
};

// The parallax layers show their sheet as one picture: outdoors its top 8 tile
// rows (and below them the ground row again), indoors the 8 rows under them.
Cells BuildBackground(int area, int variant) {
    const bool outdoors = VariantHasSky[area - 1][variant - 1];
    Cells cells;
    cells.Init(16, 16, 3);
    for (int layer = 0; layer < 3; ++layer) {
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                const int tileRow = outdoors ? std::min(r, DemoIndoorTileRow - 1) : DemoIndoorTileRow + r % 8;
                cells.At(layer, c, r) = static_cast<std::uint16_t>(tileRow * 16 + c);
            }
        }
    }
    return cells;
}

std::string AreaFolder(const char* root, const char* folder, int area) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "/data_noenc/map/%s%sarea%02d/", folder, *folder ? "/" : "", area);
    return std::string(root) + buffer;
}

bool WriteBackgrounds(const char* root, int area) {
    for (int variant = 1; variant <= 6; ++variant) {
        char name[32];
        std::snprintf(name, sizeof name, "mapbg%02d.fmf", variant);
        if (!WriteFmf(AreaFolder(root, "", area) + name, BuildBackground(area, variant), 8)) {
            return false;
        }
    }
    return true;
}

// The area map: one automap cell per demo stage of the area, each showing
// picture 1 (a room) with icon 3 over it (doors on its left and right, as
// the demo stages have), and its stage number in layer 2.
bool WriteAreaMap(const char* root, int area) {
    Cells cells;
    cells.Init(12, 4, 3);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 12; ++c) {
            cells.At(0, c, r) = NoPicture;
            cells.At(1, c, r) = NoPicture;
            cells.At(2, c, r) = 0xFFFF;   // matches no stage number
        }
    }
    // Ten stages to a row, in rows 1 and 2. An area with more stages than that
    // fails rather than leaving some off its map.
    int index = 0;
    bool fits = true;
    ForEachDemoStage([&](const DemoStage& stage) {
        if (stage.stageId / 100 + 1 != area || !fits) {
            return;
        }
        if (index >= 20) {
            std::fprintf(stderr, "demo data: area %d has more stages than its map holds (20)\n", area);
            fits = false;
            return;
        }
        const int column = 1 + index % 10;
        const int row = 1 + index / 10;
        cells.At(0, column, row) = 1;
        cells.At(1, column, row) = 0x0003;   // palette row 0 column 3: icon 3
        cells.At(2, column, row) = static_cast<std::uint16_t>(ChipValue(stage.stageId % 100));
        ++index;
    });
    if (!fits) {
        return false;
    }
    return WriteFmf(AreaFolder(root, "easy", area) + "areamap.fmf", cells, 16) &&
           WriteFmf(AreaFolder(root, "hard", area) + "areamap.fmf", cells, 16);
}

bool WriteStage(const char* root, short stageId, const std::vector<std::string>& rows, const short (&doors)[5],
                const DemoSpawn* spawns = nullptr, int spawnCount = 0, const DemoCellMark* marks = nullptr,
                int markCount = 0) {
    const int area = stageId / 100 + 1;
    char name[32];
    std::snprintf(name, sizeof name, "map%02d.fmf", stageId % 100);
    char easyName[32];
    std::snprintf(easyName, sizeof easyName, "map%02de.fmf", stageId % 100);
    return WriteFmf(AreaFolder(root, "easy", area) + name, BuildStage(rows, doors, FlavourNormal, spawns, spawnCount, marks, markCount), 16) &&
           WriteFmf(AreaFolder(root, "easy", area) + easyName, BuildStage(rows, doors, FlavourEasy, spawns, spawnCount, marks, markCount), 16) &&
           WriteFmf(AreaFolder(root, "hard", area) + name, BuildStage(rows, doors, FlavourHard, spawns, spawnCount, marks, markCount), 16);
}

}  // namespace

int WriteDemoMaps(const char* rootFolder) {
    if (rootFolder == nullptr) {
        return -1;
    }
    for (int area = 1; area <= 6; ++area) {
        if (!WriteBackgrounds(rootFolder, area) || !WriteAreaMap(rootFolder, area)) {
            return -1;
        }
    }
    bool written = true;
    ForEachDemoStage([&](const DemoStage& stage) {
        written = written && WriteStage(rootFolder, stage.stageId, stage.layout(), stage.doors, stage.spawns,
                                        stage.spawnCount, stage.marks, stage.markCount);
    });
    return written ? 0 : -1;
}

int WritePlainStageMaps(const char* rootFolder, const short* stageIds, int count) {
    if (rootFolder == nullptr || (count > 0 && stageIds == nullptr)) {
        return -1;
    }
    const short doors[5] = {0, -1, -1, -1, -1};
    for (int i = 0; i < count; ++i) {
        const int area = stageIds[i] / 100 + 1;
        if (!WriteBackgrounds(rootFolder, area) ||
            !WriteStage(rootFolder, stageIds[i], PlainRows(), doors)) {
            return -1;
        }
    }
    return 0;
}
