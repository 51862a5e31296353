#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "demo_maps.h"
#include "demo_stages/demo_stages.h"
#include "shell/game_state.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_connections.h"
#include "state/stage_flow.h"
#include "support/work_dir.h"
#include "system/files.h"
#include "world/camera.h"
#include "world/map_layers.h"

namespace {

class DemoMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock(0);
        // The whole state: the area map is read only when the area changes,
        // so an area left loaded by another test would keep it empty.
        ResetGameState();
        KeepStageAssets = 0;
        KeepCheckpointFlag = 0;
        Difficulty = 1;
        ASSERT_EQ(WriteDemoMaps(dir.Path().c_str()), 0);
    }
    void TearDown() override {
        // The area's sprites and map load again in the next test: a stage of
        // the area left loaded would otherwise keep them, and its map, unread.
        FreeAreaSprites();
        ResetGameState();
        UseRealClock();
    }
    bool Load(short stage, short previous) {
        CurrentStageId = stage;
        PreviousStageId = previous;
        return LoadStage() == 1;
    }
    struct Exit { short column, row; int direction; short marker; };
    static std::vector<Exit> Exits() {
        std::vector<Exit> exits;
        for (short r = 0; r < MapHeight; ++r)
            for (short c = 0; c < MapWidth; ++c)
                if (EventMap[r][c] >= 0 && EventMap[r][c] < 1024) exits.push_back({c, r, EventMap[r][c], DoorMarkerMap[r][c]});
        return exits;
    }
    ScopedWorkDir dir;
};

// Every door of every stage reachable from stage 1 leads to a demo stage that
// loads and has the checkpoint at which its door arrives.
TEST_F(DemoMapsTest, EveryDoorLeadsToAStageWithItsArrivalPoint) {
    std::vector<short> toVisit = {1};
    std::set<short> seen = {1};
    std::set<int> areas;
    while (!toVisit.empty()) {
        const short stage = toVisit.back();
        toVisit.pop_back();
        ASSERT_TRUE(Load(stage, 0)) << stage;
        areas.insert(stage / 100 + 1);
        const std::vector<Exit> exits = Exits();
        EXPECT_FALSE(exits.empty()) << stage;
        for (const Exit& exit : exits) {
            ASSERT_GE(exit.marker, 0) << "stage " << stage << " exit without a door marker";
            // An exit on the left half leaves to the left, on the right half to the right.
            EXPECT_EQ(exit.direction, exit.column < MapWidth / 2 ? 512 : 0) << stage;
            CurrentStageId = stage;
            const short next = GetExitDestination(exit.marker);
            ASSERT_TRUE(Load(next, stage)) << stage << " door " << exit.marker << " -> " << next;
            const short arrival = GetArrivalDoor(next);
            const int column = static_cast<int>(CheckpointX[CheckpointNumber]) / 32;
            const int row = static_cast<int>(CheckpointY[CheckpointNumber]) / 32;
            EXPECT_EQ(DoorMarkerMap[row][column], arrival) << stage << " -> " << next;
            EXPECT_EQ(GetCheckpointCell(static_cast<short>(column), static_cast<short>(row)), CheckpointNumber);
            if (seen.insert(next).second) toVisit.push_back(next);
        }
    }
    EXPECT_EQ(areas.size(), 6u);
    EXPECT_GE(seen.size(), 12u);
}

// What a player sees: every stage fills the view with a floor along its
// bottom, its front chips are the shapes of its terrain, its doors,
// checkpoints and save points are marked on the back layer, and its scenery
// is indoors exactly where the stage has no sky.
TEST_F(DemoMapsTest, StagesShowTheirTerrainMarksAndScenery) {
    std::vector<short> toVisit = {1};
    std::set<short> seen = {1};
    while (!toVisit.empty()) {
        const short stage = toVisit.back();
        toVisit.pop_back();
        ASSERT_TRUE(Load(stage, 0)) << stage;
        for (const Exit& exit : Exits()) {
            CurrentStageId = stage;
            const short next = GetExitDestination(exit.marker);
            if (seen.insert(next).second) toVisit.push_back(next);
        }
        ASSERT_TRUE(Load(stage, 0)) << stage;
        EXPECT_GE(MapHeight * 32, 504) << "stage " << stage << " is shorter than the view";
        for (int c = 0; c < MapWidth; ++c) {
            EXPECT_EQ(TerrainMap[MapHeight - 1][c], 1) << "stage " << stage << " has a hole in its floor at " << c;
        }
        for (int r = 0; r < MapHeight; ++r) {
            for (int c = 0; c < MapWidth; ++c) {
                const int terrain = TerrainMap[r][c];
                const int front = MapChipLayers[1][r][c];
                const int back = MapChipLayers[0][r][c];
                if (terrain >= 1 && terrain < 32 && terrain != 16 && terrain != 17) {
                    const bool block = terrain == 1 && (front == DemoInnerBlockChip || front == DemoIceBlockChip);
                    EXPECT_TRUE(front == terrain || block) << stage << " cell " << c << "," << r << " terrain "
                                                           << terrain << " chip " << front;
                } else {
                    EXPECT_EQ(front, -1) << stage << " cell " << c << "," << r << " shows a chip without terrain";
                }
                const int event = EventMap[r][c];
                if (event == 512 || event == 0) {
                    const bool left = event == 512;
                    EXPECT_EQ(back, left ? DemoDoorLeftLowerChip : DemoDoorRightLowerChip) << stage << " door " << c;
                    EXPECT_EQ(MapChipLayers[0][r - 1][c], left ? DemoDoorLeftUpperChip : DemoDoorRightUpperChip)
                        << stage << " door " << c;
                    EXPECT_EQ(TerrainMap[r - 1][c], 0) << stage << " the player fits through door " << c;
                } else if (event >= 20000) {
                    EXPECT_EQ(back, DemoSaveLowerChip) << stage << " save point " << c;
                } else if (event >= 10000) {
                    EXPECT_EQ(back, DemoCheckpointChip) << stage << " checkpoint " << c;
                }
            }
        }
        const bool indoors = BackgroundMapLayers[0][0][0] >= DemoIndoorTileRow * 16;
        EXPECT_EQ(indoors, GetSkyPicture(stage) < 0) << "stage " << stage;
    }
    EXPECT_GE(seen.size(), 12u);
}

// Stage 1, where a new game opens: the battlefield of the opening scene, its
// ground at y 544 along the whole field past the truck's stop (x 2112) and its
// parking place (x 2880), the scene object on the ground, and the exit at the
// right end into the hub, with the arrival point of the way back beside it.
TEST_F(DemoMapsTest, TheBattlefieldOpensTheGameAndLeadsIntoTheHub) {
    ASSERT_TRUE(Load(DemoOpeningStageId, 0));
    EXPECT_EQ(CheckpointNumber, 0);
    EXPECT_DOUBLE_EQ(CheckpointY[0], 16 * 32 + 16);
    EXPECT_LT(CheckpointX[0], 2112 - 896) << "the game starts well short of the truck's stop";
    EXPECT_GT(CheckpointX[1], 2112) << "the checkpoint the scene records, where the player lands";
    EXPECT_LT(CheckpointX[1], 2880);
    ASSERT_GT(MapWidth * 32, 2880 + 144) << "room for the parked truck";
    for (int c = 1; c < MapWidth - 1; ++c) {
        EXPECT_EQ(TerrainMap[17][c], 1) << "the ground at y 544 has a hole at column " << c;
        EXPECT_NE(TerrainMap[16][c], 1) << "a block stands on the field at column " << c;
    }
    int sceneColumn = -1, sceneRow = -1;
    for (int r = 0; r < MapHeight; ++r)
        for (int c = 0; c < MapWidth; ++c)
            if (SpawnKindMap[r][c] == 32) sceneColumn = c, sceneRow = r;
    EXPECT_EQ(sceneRow, 16) << "the scene object stands on the ground";
    EXPECT_GT(sceneColumn * 32, CheckpointX[0]);
    const std::vector<Exit> exits = Exits();
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].column, MapWidth - 1);
    EXPECT_EQ(exits[0].row, 16);
    EXPECT_EQ(exits[0].direction, 0) << "it leaves to the right";
    CurrentStageId = DemoOpeningStageId;
    EXPECT_EQ(GetExitDestination(exits[0].marker), DemoHubStageId);

    // Into the hub: the player arrives at its start, beside the exit back.
    ASSERT_TRUE(Load(DemoHubStageId, DemoOpeningStageId));
    EXPECT_EQ(CheckpointNumber, 0);
    EXPECT_DOUBLE_EQ(CheckpointY[0], 13 * 32 + 16);
    EXPECT_EQ(EventMap[13][0], 512) << "the exit back leaves to the left";
    EXPECT_EQ(DoorMarkerMap[13][0], DemoOpeningStageId);
    EXPECT_EQ(TerrainMap[12][0], 0) << "the player fits through it";

    // And back: he arrives beside the battlefield's exit, not at the stage's start,
    // so the scene only parks the truck.
    ASSERT_TRUE(Load(DemoOpeningStageId, DemoHubStageId));
    EXPECT_EQ(CheckpointNumber, 2);
    EXPECT_DOUBLE_EQ(CheckpointX[2], (MapWidth - 2) * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointY[2], 16 * 32 + 16);

    // Both have their cell on the area map.
    std::set<int> onAreaMap;
    for (int r = 0; r < AreaMapHeight; ++r)
        for (int c = 0; c < AreaMapWidth; ++c) onAreaMap.insert(AreaMapLayers[2][r][c]);
    EXPECT_EQ(onAreaMap.count(DemoOpeningStageId), 1u);
    EXPECT_EQ(onAreaMap.count(DemoHubStageId), 1u);
}

// The hub, stage 2, and the features the other demo stages show.
TEST_F(DemoMapsTest, StagesHaveTheirFeatures) {
    ASSERT_TRUE(Load(DemoHubStageId, 0));
    EXPECT_EQ(CheckpointNumber, 0);
    EXPECT_GE(CheckpointX[8], 0.0);   // the save point
    std::set<int> terrain, kinds;
    for (int r = 0; r < MapHeight; ++r) {
        for (int c = 0; c < MapWidth; ++c) {
            terrain.insert(TerrainMap[r][c]);
            kinds.insert(SpawnKindMap[r][c]);
        }
    }
    for (int code : {1, 2, 3, 8, 9, 18, 19}) EXPECT_TRUE(terrain.count(code)) << code;
    // The legend's enemies in band 1 (kind + 64), where they can be fought, and the save point.
    for (int kind : {64 + 1, 64 + 2, 64 + 16, 76}) EXPECT_TRUE(kinds.count(kind)) << kind;
    for (int kind : {1, 2, 16}) EXPECT_FALSE(kinds.count(kind)) << "kind " << kind << " in the background band";
    EXPECT_FALSE(kinds.count(64 + 3));   // the hard-only enemy
    EXPECT_GT(RespawnCellCount, 0);
    EXPECT_GE(CameraBottomSpans[0].startColumn, 0);
    EXPECT_GE(CameraBottomSpans[0].endColumn, 0);
    EXPECT_EQ(MapScrollsX, 1);

    Difficulty = 2;
    ASSERT_TRUE(Load(DemoHubStageId, 0));
    bool hardEnemy = false;
    for (int r = 0; r < MapHeight; ++r)
        for (int c = 0; c < MapWidth; ++c) hardEnemy = hardEnemy || SpawnKindMap[r][c] == 64 + 3;
    EXPECT_TRUE(hardEnemy);

    // Stage 3 of area 2 has an easier map on EASY: fewer enemies.
    auto enemies = [] {
        int n = 0;
        for (int r = 0; r < MapHeight; ++r)
            for (int c = 0; c < MapWidth; ++c) n += SpawnKindMap[r][c] >= 0 && SpawnKindMap[r][c] != 76;
        return n;
    };
    Difficulty = 1;
    ASSERT_TRUE(Load(103, 102));
    const int normal = enemies();
    Difficulty = 0;
    ASSERT_TRUE(Load(103, 102));
    EXPECT_LT(enemies(), normal);

    // One stage wraps.
    Difficulty = 1;
    ASSERT_TRUE(Load(502, 501));
    EXPECT_GE(WrapRegionLeft, 0);
    EXPECT_GE(WrapRegionRight - WrapRegionLeft, 28);
    EXPECT_GE(WrapRegionBottom - WrapRegionTop, 13);
    // The area map holds the stage.
    EXPECT_EQ(AreaMapLayers[2][StageAutomapRow][StageAutomapColumn], 2);
}

// A player who arrives in a junction sees what he will fight before it
// reaches him: on every difficulty, no enemy starts within 16 columns (more
// than half the view) of any arrival point.
TEST_F(DemoMapsTest, JunctionArrivalsAreClearOfEnemies) {
    constexpr int Reach = 16;
    for (short stage : {13, 20}) {
        for (short difficulty : {0, 1, 2}) {
            Difficulty = difficulty;
            ASSERT_TRUE(Load(stage, 0)) << stage;
            int arrivals = 0;
            for (int n = 0; n < 5; ++n) {
                if (CheckpointX[n] < 0) continue;
                ++arrivals;
                const int column = static_cast<int>(CheckpointX[n]) / 32;
                for (int r = 0; r < MapHeight; ++r) {
                    for (int c = 0; c < MapWidth; ++c) {
                        const int kind = SpawnKindMap[r][c];
                        const bool fought = kind >= 64 && kind < 128 && kind != 64 + 12 && kind != 64 + 15;
                        EXPECT_FALSE(fought && std::abs(c - column) <= Reach)
                            << "stage " << stage << " difficulty " << difficulty << ": kind " << kind << " at column "
                            << c << ", " << std::abs(c - column) << " columns from arrival point " << n;
                    }
                }
            }
            EXPECT_GE(arrivals, 2) << stage;
        }
    }
}

// Every floor of the hub that the player can stand on stays above the HUD
// (the lower 56 pixels of the view) under every bottom limit the camera can
// hold there: the map's own and that of each span.
TEST_F(DemoMapsTest, HubFloorsStayAboveTheHudAndItsSlopesCanBeWalked) {
    ASSERT_TRUE(Load(DemoHubStageId, 0));
    double viewBottom = CameraLimitBottom;
    int spans = 0;
    for (const CameraSpan& span : CameraBottomSpans) {
        if (span.row < 0) continue;
        ++spans;
        viewBottom = std::min(viewBottom, span.row * 32.0);
    }
    EXPECT_GE(spans, 1) << "the hub shows a span";
    for (int c = 0; c < MapWidth; ++c) {
        for (int r = 2; r < MapHeight; ++r) {
            const int code = TerrainMap[r][c];
            if (code == 0 || code == 16 || code == 17 || TerrainMap[r - 1][c] != 0 || TerrainMap[r - 2][c] != 0) continue;
            const bool slope = code >= 2 && code <= 15;
            const double floor = (r + (slope ? 1 : 0)) * 32.0;   // the lowest point of its top
            EXPECT_LE(floor, viewBottom - 56) << "the floor at column " << c << ", row " << r
                                              << " lies under the HUD when the view ends at " << viewBottom;
        }
    }
    // Its slopes can be walked: no floor slope lies right under another, which
    // would leave a step as high as a cell between them.
    for (int c = 0; c < MapWidth; ++c) {
        for (int r = 0; r + 1 < MapHeight; ++r) {
            const bool slope = TerrainMap[r][c] >= 2 && TerrainMap[r][c] <= 15;
            const bool slopeBelow = TerrainMap[r + 1][c] >= 2 && TerrainMap[r + 1][c] <= 15;
            EXPECT_FALSE(slope && slopeBelow) << "slopes stacked at column " << c << ", rows " << r << " and " << r + 1;
        }
    }
}

// The looping stage as its rows describe it: a 72 x 16 map whose wrap region
// holds the whole camera frame, so the loop can start in ordinary play.
TEST_F(DemoMapsTest, LoopStageAsDescribed) {
    ASSERT_TRUE(Load(502, 501));
    EXPECT_EQ(MapWidth, 72);
    EXPECT_EQ(MapHeight, 16);
    EXPECT_EQ(WrapRegionLeft, 1);
    EXPECT_EQ(WrapRegionTop, 0);
    EXPECT_EQ(WrapRegionRight, 70);
    EXPECT_EQ(WrapRegionBottom, 15);
    EXPECT_EQ(TerrainMap[0][1], 1);     // the corner marks are solid blocks
    EXPECT_EQ(TerrainMap[15][70], 1);
    EXPECT_DOUBLE_EQ(CameraLimitLeft, 0.0);
    EXPECT_DOUBLE_EQ(CameraLimitTop, 0.0);
    EXPECT_DOUBLE_EQ(CameraLimitRight, 72 * 32.0);
    EXPECT_DOUBLE_EQ(CameraLimitBottom, 16 * 32.0);
    // The camera frame's rows lie inside the region, so a view can fit in it.
    EXPECT_LE(CameraLimitBottom, (WrapRegionBottom + 1) * 32.0);
    EXPECT_GE(CameraLimitTop, WrapRegionTop * 32.0);

    // Coming from stage 1 of the area the player arrives at door 1, next to the left exit.
    EXPECT_EQ(CheckpointNumber, 1);
    EXPECT_DOUBLE_EQ(CheckpointX[1], 1 * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointY[1], 14 * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointX[0], 4 * 32 + 16);
    EXPECT_DOUBLE_EQ(CheckpointX[8], 31 * 32 + 16);
    EXPECT_EQ(EventMap[14][31], 20008);
    struct Exit { int column, row, direction; };
    for (const Exit& e : {Exit{0, 14, 512}, Exit{36, 10, 0}}) {
        EXPECT_EQ(EventMap[e.row][e.column], e.direction) << e.column;
        EXPECT_EQ(DoorMarkerMap[e.row][e.column], 1) << e.column;
    }
    // Columns 43-70 repeat columns 1-28, so the view after a shift shows what it showed before.
    for (int r = 0; r < MapHeight; ++r) {
        for (int c = 2; c <= 28; ++c) {
            EXPECT_EQ(TerrainMap[r][c + 42], TerrainMap[r][c] == 16 ? 0 : TerrainMap[r][c]) << c << "," << r;
        }
    }
}

TEST_F(DemoMapsTest, PlainStagesForAnyId) {
    const short ids[] = {42, 207, 529};
    ASSERT_EQ(WritePlainStageMaps(dir.Path().c_str(), ids, 3), 0);
    for (short id : ids) {
        for (short difficulty : {0, 1, 3}) {
            Difficulty = difficulty;
            EXPECT_TRUE(Load(id, 0)) << id;
            EXPECT_EQ(CheckpointNumber, 0);
            EXPECT_GT(CheckpointX[0], 16.0);
        }
    }
    EXPECT_EQ(WriteDemoMaps(nullptr), -1);
    EXPECT_EQ(WriteDemoMaps("/proc/no_such_place"), -1);
}

}  // namespace

namespace {

// The pedestals (kind 12 in band 1) of every demo stage keep what they hold
// taken with the area event flag of their attribute (80 + flag). Two of them
// in one area with the same flag would empty each other: taking the item of
// one would leave the other bare.
TEST(DemoStageTablesTest, NoTwoPedestalsOfAnAreaKeepTheirItemWithTheSameFlag) {
    constexpr short PedestalCode = 64 + 12;
    constexpr short FlagAttribute = 80;
    std::map<std::pair<int, int>, int> owner;   // (area, flag) -> the stage that uses it
    int pedestals = 0;
    for (const DemoStage* stage : AllDemoStages()) {
        const int area = stage->stageId / 100 + 1;
        for (int i = 0; i < stage->spawnCount; ++i) {
            const DemoSpawn& s = stage->spawns[i];
            if (s.kind != PedestalCode || s.attribute < FlagAttribute) continue;
            ++pedestals;
            const int flag = s.attribute - FlagAttribute;
            EXPECT_LT(flag, AreaEventFlagCount) << "stage " << stage->stageId << " column " << s.column;
            const auto key = std::make_pair(area, flag);
            const auto [it, fresh] = owner.emplace(key, stage->stageId);
            EXPECT_TRUE(fresh) << "area " << area << " flag " << flag << ": stages " << it->second << " and "
                               << stage->stageId;
        }
    }
    EXPECT_GT(pedestals, 40) << "the armouries of the demo set";
}

}  // namespace
