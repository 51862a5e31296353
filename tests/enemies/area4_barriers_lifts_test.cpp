// The electric barriers of area 4 (the area form and the stage form), the map
// cells they burn through their cycle, and the stage lifts of stages 310, 509
// and 323, through whole game frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Starts one barrier or lift per harness, steps it frame by frame and checks exact frame numbers,
// map codes and positions. Barriers are judged mainly through TerrainMap: StartBarrier places one,
// and WatchRow runs the frames and turns the row's codes into the frames where it lights and goes
// dark. Lifts are judged by their phase: 0 waiting, 1 going down, 2 at the bottom and, on stages
// 310 and 509, 3 going up and back to 0. Map, player and pools are globals, so tests change them
// by hand after Start.
constexpr int AreaBarrierCode = 64 + 24;
constexpr int StageBarrierOffCode = 64 + 30;
constexpr int StageBarrierOnCode = 64 + 31;
constexpr int LiftCode = 64 + 32;
constexpr int Col = 10, Row = 8;

// The barrier stands in the middle of cell (10, 8), at (336, 272), and reaches param cells
// further, right at angle 0 or down at 256. The player waits far off, at (900, 640).
RoutineSetup Barrier(int code, short segments, int angle, short stageId) {
    RoutineSetup s;
    s.kindCode = code;
    s.param = segments;
    s.x = Col * 32 + 16;
    s.y = Row * 32 + 16;
    s.angle = angle;
    s.area = 4;
    s.stageId = stageId;
    s.playerX = 900.0;
    s.playerY = 640.0;
    s.floorRow = 20;
    return s;
}

// The cell is written before the first frame because a barrier can burn on frame 1, and RowCodes
// reads from this same cell. Null goes back to the caller, as ASSERT macros need a function
// returning void.
Enemy* StartBarrier(RoutineHarness& h, const RoutineSetup& s) {
    Enemy* e = h.Start(s);
    if (e != nullptr) {
        e->mapColumn = Col;
        e->mapRow = Row;
    }
    return e;
}

// The codes of the row's cells: the barrier's own and then n more.
std::vector<short> RowCodes(int n, int angle) {
    std::vector<short> codes;
    // The bound is inclusive: n = 3 reads four cells, columns 10 to 13. Nothing checks the map's
    // edge, so the row must lie inside it.
    for (int i = 0; i <= n; ++i) codes.push_back(angle == 0 ? TerrainMap[Row][Col + i] : TerrainMap[Row + i][Col]);
    return codes;
}

bool AllAre(const std::vector<short>& codes, short code) {
    for (short c : codes) {
        if (c != code) return false;
    }
    return true;
}

// The frames (1-based, from creation) on which the row's cells turn live and dead.
struct Edges {
    std::vector<int> live, dead;
};

// Frame 1 is the first after Start only if the caller has run none itself. Starting from wasLive =
// false records a barrier lit at once as a live edge at 1. band must not be 0, or a dark row would
// read as live.
Edges WatchRow(RoutineHarness& h, int frames, int n, int angle, short band) {
    Edges edges;
    bool wasLive = false;
    for (int f = 1; f <= frames; ++f) {
        h.RunFrame();
        const std::vector<short> codes = RowCodes(n, angle);
        const bool live = AllAre(codes, band);
        EXPECT_TRUE(live || AllAre(codes, 0)) << "the row burns as one, frame " << f;
        if (live != wasLive) (live ? edges.live : edges.dead).push_back(f);
        wasLive = live;
    }
    return edges;
}

TEST(Area4BarrierTest, AreaBarrierBurnsItsRowFor128FramesThenRests95) {
    struct Case {
        int angle;
        short band;
    } const cases[] = {{0, 76}, {256, 77}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = StartBarrier(h, Barrier(AreaBarrierCode, 3, c.angle, 302));
        ASSERT_NE(e, nullptr);
        // 700 frames are enough for three edges of each sort: live at 1, 224 and 447, dead at 129,
        // 352 and 575.
        const Edges edges = WatchRow(h, 700, 3, c.angle, c.band);
        // Live from its setup; on 128, cooling 16, off 64, warming 16 (its
        // first frame is the last of off).
        ASSERT_GE(edges.live.size(), 3u);
        ASSERT_GE(edges.dead.size(), 3u);
        EXPECT_EQ(edges.live[0], 1) << "a new barrier starts on";
        EXPECT_EQ(edges.dead[0], 129) << "angle " << c.angle;
        EXPECT_EQ(edges.live[1], 129 + 95);
        EXPECT_EQ(edges.dead[1], 129 + 95 + 128);
        EXPECT_EQ(edges.live[2] - edges.live[1], 223) << "one whole cycle";
        EXPECT_EQ(e->hitPoints, -1);
        EXPECT_EQ(e->hitMode, HitNone);
    }
}

// Three segments are asked for; stage 302 adds two end caps and gives 5, while 323 and 315 stay at
// 3.
TEST(Area4BarrierTest, AreaBarrierHidesWhileOffAndMakesEndCapsExceptOnStage323) {
    struct Case {
        short stage;
        size_t parts;       // segments and live end caps
    } const cases[] = {{302, 5}, {323, 3}, {315, 3}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = StartBarrier(h, Barrier(AreaBarrierCode, 3, 0, c.stage));
        ASSERT_NE(e, nullptr);
        h.RunFrames(2);
        size_t live = 0;
        for (const EnemyPart& p : h.Trace().back().parts) live += p.state == StateActive ? 1 : 0;
        EXPECT_EQ(live, c.parts) << "stage " << c.stage;
    }
    RoutineHarness h;
    Enemy* e = StartBarrier(h, Barrier(AreaBarrierCode, 2, 0, 302));
    ASSERT_NE(e, nullptr);
    h.RunFrames(10);
    const RoutineFrame& on = h.Trace().back();
    // Each segment is one picture ahead of the one before: with the barrier at frame 2, segment 0
    // shows 3 and segment 1 wraps to 0.
    EXPECT_EQ(on.parts[0].frame, (0 + on.enemy.frame + 1) % 4) << "the picture runs along the row";
    EXPECT_EQ(on.parts[1].frame, (1 + on.enemy.frame + 1) % 4);
    h.RunFrames(150);
    EXPECT_EQ(e->phase, 0);
    EXPECT_EQ(h.Trace().back().parts[0].frame, -1) << "hidden while off";
    EXPECT_EQ(EnemyPartPool[e->partListB[0]].x, e->x + 32.0) << "segments sit 32 px apart";
}

TEST(Area4BarrierTest, ARowLongerThanThePartListStopsAtItsEnd) {
    for (int code : {AreaBarrierCode, StageBarrierOnCode}) {
        RoutineHarness h;
        // 45 has to stay above PartListBCapacity, or the list would not be what ends the row. The
        // wider map keeps its edge from ending it first.
        RoutineSetup s = Barrier(code, 45, 0, 302);
        s.mapWidth = 100;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        // Burnt cells count from mapColumn, though x still points at column 10. The barrier's own
        // cell is column 2, so its segments take 3 to 2 + PartListBCapacity.
        e->mapColumn = 2;
        e->mapRow = Row;
        h.RunFrames(2);
        EXPECT_EQ(e->state, StateActive);
        EXPECT_EQ(h.Trace().back().parts.size(), static_cast<size_t>(PartListBCapacity)) << "kind " << code % 64;
        EXPECT_EQ(TerrainMap[Row][2 + PartListBCapacity], 76) << "the last segment the list holds burns";
        EXPECT_EQ(TerrainMap[Row][3 + PartListBCapacity], 0) << "and none beyond it";
    }
}

// The barrier burns rows 14 to 17, and the player is put at the top of floor row 18, inside it.
// Three frames after frame 2 fall in the lit stretch, three after 140 in the dark one (129 to
// 223).
TEST(Area4BarrierTest, TheRowHurtsThePlayerOnlyWhileItIsOn) {
    struct Case {
        int startFrames;  // frames run before the player is put in the row
        bool hurts;
    } const cases[] = {{2, true}, {140, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = Barrier(AreaBarrierCode, 3, 256, 302);
        s.x = 12 * 32 + 16;
        s.y = 14 * 32 + 16;
        s.floorRow = 18;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        e->mapColumn = 12;
        e->mapRow = 14;
        h.RunFrames(c.startFrames);
        const int hp = PlayerHp;
        PlayerX = 12 * 32 + 16;
        PlayerY = 18 * 32;
        h.RunFrames(3);
        EXPECT_EQ(hp - PlayerHp, c.hurts ? 120 : 0) << "after " << c.startFrames << " frames";
    }
}

// Both kinds repeat every 358 frames with 239 dark frames between lit stretches. Kind 31 is lit
// from 1 to 120 and 360 to 478, kind 30 from 180 to 298 and 538 to 656, so in this window they do
// not overlap.
TEST(Area4BarrierTest, StageBarriersOfKinds30And31AlternateOnALongerCycle) {
    struct Case {
        int code;
        std::vector<int> live, dead;
    } const cases[] = {
        {StageBarrierOffCode, {180, 538}, {299, 657}},
        {StageBarrierOnCode, {1, 360}, {121, 479}},
    };
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = StartBarrier(h, Barrier(c.code, 2, 0, 302));
        ASSERT_NE(e, nullptr);
        const Edges edges = WatchRow(h, 700, 2, 0, 76);
        EXPECT_EQ(edges.live, c.live) << "kind " << c.code % 64;
        EXPECT_EQ(edges.dead, c.dead) << "kind " << c.code % 64;
        EXPECT_EQ(h.Trace().front().parts.size(), 4u) << "end caps on every stage";
    }
}

TEST(Area4BarrierTest, StageBarrierEndCapsSparkForTheLast50FramesOfWarming) {
    RoutineHarness h;
    Enemy* e = StartBarrier(h, Barrier(StageBarrierOffCode, 1, 0, 323));
    ASSERT_NE(e, nullptr);
    std::vector<int> sparking;
    for (int f = 1; f <= 200; ++f) {
        const RoutineFrame& fr = h.RunFrame();
        if (fr.enemy.timer2 != 1) continue;
        sparking.push_back(f);
        // Division and remainder run left to right, so pictures 4 to 7 last two frames each: ages
        // 1 and 2 give 4, age 3 gives 5, age 9 is back at 4.
        EXPECT_EQ(fr.parts[1].frame, 4 + (fr.parts[1].age - 1) / 2 % 4);
    }
    ASSERT_FALSE(sparking.empty());
    EXPECT_EQ(sparking.front(), 131);
    EXPECT_EQ(sparking.back(), 180);
    EXPECT_EQ(sparking.size(), 50u);
}

// ---- Lifts --------------------------------------------------------------------

RoutineSetup Lift(short stageId, short area, double y) {
    RoutineSetup s;
    s.kindCode = LiftCode;
    s.x = 400.0;
    s.y = y;
    s.area = area;
    s.stageId = stageId;
    s.playerX = 400.0;
    s.playerY = y - 80.0;
    s.floorRow = 40;
    s.mapHeight = 48;
    return s;
}

TEST(Area4LiftTest, Stage310LiftGoesDownWhenStoodOnAndUpOnceThePlayerReachesX704) {
    struct Case {
        short stage, area;
        double top, bottom;
    } const cases[] = {{310, 4, 336, 528}, {509, 6, 560, 784}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Lift(c.stage, c.area, c.top));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        EXPECT_EQ(e->solidType, SolidBlock);
        int moved = -1;
        // The lift waits in phase 0 until the player has dropped 80 px onto it, so up to 200
        // frames are allowed; moved left at -1 means it did not set off.
        for (int i = 0; i < 200 && moved < 0; ++i) {
            const RoutineFrame& f = h.RunFrame();
            if (f.enemy.phase == 1) moved = i;
        }
        ASSERT_GE(moved, 0) << "stage " << c.stage;
        double fastest = 0.0;
        for (int i = 0; i < 400 && e->phase == 1; ++i) fastest = std::max(fastest, h.RunFrame().enemy.speed);
        EXPECT_EQ(e->phase, 2);
        EXPECT_EQ(e->y, c.bottom) << "stage " << c.stage;
        EXPECT_DOUBLE_EQ(fastest, 3.2);
        EXPECT_EQ(PlayerPlatformSlot, e->slot) << "the player rode down on it";
        h.RunFrames(30);
        EXPECT_EQ(e->phase, 2) << "waits while the player stays left of 704";
        // The trigger includes 704 itself: 703.5 leaves the lift in phase 2, and 704.0 sends it up
        // within one frame.
        PlayerX = 703.5;
        h.RunFrame();
        EXPECT_EQ(e->phase, 2) << "not yet at x 703.5";
        PlayerX = 704.0;
        h.RunFrame();
        EXPECT_EQ(e->phase, 3);
        for (int i = 0; i < 400 && e->phase == 3; ++i) h.RunFrame();
        EXPECT_EQ(e->phase, 0);
        EXPECT_EQ(e->y, c.top);
    }
}

TEST(Area4LiftTest, Stage310LiftEasesOverItsLast16Pixels) {
    RoutineHarness h;
    Enemy* e = h.Start(Lift(310, 4, 336));
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    // Forcing phase 1 after the setup frame skips the wait for the player, so speeds[0] belongs to
    // the first frame of the descent.
    e->phase = 1;
    std::vector<double> speeds, ys;
    for (int i = 0; i < 200 && e->phase == 1; ++i) {
        const RoutineFrame& f = h.RunFrame();
        speeds.push_back(f.enemy.speed);
        ys.push_back(f.enemy.y);
    }
    ASSERT_GT(speeds.size(), 20u);
    EXPECT_NEAR(speeds[0], 0.2, 1e-12) << "rises by 0.2 a frame";
    EXPECT_NEAR(speeds[1], 0.4, 1e-12);
    // The last sample is left out because phase 1 has ended by then. Speed and y come from the
    // same frame: with 8 px left the speed is 3.2 * 8 / 16 = 1.6, and below 1 px the minimum of
    // 0.2 takes over.
    for (size_t i = 0; i + 1 < speeds.size(); ++i) {
        const double left = 528.0 - ys[i];
        if (left < 16.0) {
            EXPECT_NEAR(speeds[i], std::max(0.2, 3.2 * left / 16.0), 1e-9) << "at y " << ys[i];
        }
    }
}

// The lift shifts itself from (560, 3000) to (576, 3016), hence the player's start at x 576. It
// then sinks 184 px to 3200, still above the floor at row 104 (y 3328).
TEST(Area4LiftTest, Stage323LiftCarriesThePlayerDownOnceAndStaysDown) {
    RoutineHarness h;
    RoutineSetup s = Lift(323, 4, 3000);
    s.mapHeight = 110;
    s.floorRow = 104;
    s.x = 560.0;
    s.playerX = 576.0;
    s.playerY = 2920.0;
    Enemy* e = h.Start(s);
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    EXPECT_EQ(e->x, 576.0) << "moved by (16, 16)";
    EXPECT_EQ(e->y, 3016.0);
    EXPECT_EQ(h.Trace().back().parts.size(), 2u);
    EXPECT_EQ(TestAreaEventFlag(53), 0);
    for (int i = 0; i < 600 && e->phase != 2; ++i) h.RunFrame();
    EXPECT_EQ(e->phase, 2);
    EXPECT_EQ(e->y, 3200.0);
    EXPECT_EQ(TestAreaEventFlag(53), 1) << "remembered for later visits";
    h.RunFrames(200);
    EXPECT_EQ(e->y, 3200.0) << "it stays down";
    // A later visit: the lift waits at the bottom.
    Enemy* again = CreateEnemy(LiftCode, 0, 560, 3000, 0, -1, -1, 0, 0);
    ASSERT_NE(again, nullptr);
    h.RunFrame();
    EXPECT_EQ(again->phase, 2);
    EXPECT_EQ(again->x, 576.0);
    EXPECT_EQ(again->y, 3200.0);
}

}  // namespace
