// The crumbling block and the water of area 5 through whole game frames: a
// block set into a floor with the player standing on it, timed waterfall
// sources over a water strip, and the strip's splash where the player's feet
// cross its surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/regular/area5_enemies.h"

#include "state/progress.h"
#include "state/input.h"
#include "support/routine_harness.h"
#include "world/effects.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int Area = 5;
// A setup's kindCode is this band plus the kind, but records and parts carry the bare kind. That
// is why the tests compare kind with 16, 20 or 24 and never with the sum.
constexpr int Band1 = 64;
constexpr int BlockKind = 20;
constexpr int WaterfallKind = 16;
constexpr int StripKind = 24;
constexpr int FloorRow = 10;
// The floor's top edge, y 320. The block's centre lies 16 px below it at y 336, which makes the
// block fill floor cell (10, 20) flush with its neighbours.
constexpr double FloorY = FloorRow * 32.0;
constexpr int BlockColumn = 20;
constexpr double BlockX = BlockColumn * 32.0 + 16.0;
constexpr double BlockY = FloorRow * 32.0 + 16.0;
constexpr int SoundFall = 44;
const char* const DifficultyName[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

// The default player stands at x 200 with his y 32 px above the floor's top, far from the block at
// x 656 and the water sources around x 672. A test brings him closer by overwriting playerX or
// playerY.
RoutineSetup InArea5(int kindCode, double x, double y, short difficulty, short param = 0, int angle = 0) {
    RoutineSetup s;
    s.kindCode = kindCode;
    s.param = param;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = Area;
    s.stageId = 403;
    s.difficulty = difficulty;
    s.playerX = 200.0;
    s.playerY = FloorY - 32.0;
    s.floorRow = FloorRow;
    return s;
}

// The record sits in a map cell, as a spawn from the map does.
Enemy* Place(RoutineHarness& h, const RoutineSetup& s, int column, int row) {
    Enemy* e = h.Start(s);
    if (e != nullptr) {
        e->mapColumn = column;
        e->mapRow = row;
    }
    return e;
}

// The player stands where he was put and is not hurt by contacts.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    ScriptedInputMode = 1;
    const RoutineFrame& f = h.RunFrame();
    ScriptedInputMode = 0;
    return f;
}

// ---- Crumbling block ------------------------------------------------------------

Enemy* Block(RoutineHarness& h, short difficulty, double playerX) {
    RoutineSetup s = InArea5(Band1 + BlockKind, BlockX, BlockY, difficulty);
    s.playerX = playerX;
    return Place(h, s, BlockColumn, FloorRow);
}

// The player stays at x 200 here, so nothing has worn the block down and the crack overlay must
// still be at 0 while the face is at 255.
TEST(Area5CrumblingBlockTest, SetsItsCellSolidAndCarriesItsFaceAndCrackOverlays) {
    RoutineHarness h;
    ASSERT_NE(Block(h, 1, 200.0), nullptr);
    const RoutineFrame& f = Step(h);
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(TerrainMap[FloorRow][BlockColumn], 1001) << "a full block with the object flag";
    EXPECT_EQ(f.enemy.solidType, SolidLateUpdate);
    EXPECT_EQ(f.enemy.hitMode, HitNone) << "it can be neither shot nor touched harmfully";
    EXPECT_EQ(f.enemy.hitPoints, -1);
    EXPECT_EQ(f.enemy.boxHalfWidth, 16);
    EXPECT_EQ(f.enemy.boxTop, 16);
    EXPECT_EQ(f.enemy.boxBottom, 12);
    EXPECT_EQ(f.enemy.radius, 16.0);
    ASSERT_EQ(f.parts.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f.parts[i].kind, 20) << i;
        EXPECT_EQ(f.parts[i].brightness, 192) << i;
        EXPECT_EQ(f.parts[i].blendMode, BlendAlpha) << i;
        EXPECT_EQ(f.parts[i].radius, 16.0) << i;
    }
    EXPECT_EQ(f.parts[0].blendAmount, 255) << "the face shows in full";
    EXPECT_EQ(f.parts[1].blendAmount, 0) << "no crack yet";
}

// Frames needed 20 scaled by column 0: 50, 40, 30, 20; then 16 frames of breaking.
TEST(Area5CrumblingBlockTest, BreaksAfterTheScaledStandingFramesAndClearsItsCell) {
    // Frames on the block until it breaks, from EASY to INSANE: the more difficult the game, the
    // sooner it gives way.
    const int needed[4] = {50, 40, 30, 20};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        ASSERT_NE(Block(h, d, BlockX), nullptr);
        // A solid block runs again after everything else: its setup frame already counts.
        int standing = Step(h).enemy.timer;
        EXPECT_EQ(standing, 1);
        int brokeAt = -1;
        for (int i = 0; i < 200 && brokeAt < 0; ++i) {
            const RoutineFrame& f = Step(h);
            if (f.enemy.phase == 0) {
                ++standing;
                ASSERT_EQ(f.enemy.timer, standing) << "every standing frame counts";
            } else if (brokeAt < 0) {
                // On the breaking frame the phase is already 1, so the branch above didn't count
                // it; the 1 added here does.
                brokeAt = standing + 1;
                EXPECT_EQ(f.enemy.timer, needed[d]);
                EXPECT_EQ(f.enemy.phase, 1);
            }
        }
        EXPECT_EQ(brokeAt, needed[d]) << "it starts to break on the frame the count reaches the frames needed";
        // Breaking: frames 1, 2, 3 from phases 5, 9, 13; freed at phase 17 with its cell emptied.
        const int frameAtPhase[17] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
        // Starts at 2 because the loop above ended on the frame that showed phase 1.
        for (int phase = 2; phase <= 16; ++phase) {
            const RoutineFrame& f = Step(h);
            ASSERT_EQ(f.enemy.state, StateActive) << phase;
            EXPECT_EQ(f.enemy.phase, phase);
            EXPECT_EQ(f.enemy.frame, frameAtPhase[phase]) << phase;
            EXPECT_EQ(TerrainMap[FloorRow][BlockColumn], 1001) << "still solid while it breaks";
        }
        // The record is freed and its cell emptied in the same frame, so no solid cell is left
        // behind without a block.
        const RoutineFrame& gone = Step(h);
        EXPECT_EQ(gone.enemy.state, StateFree) << "16 frames of breaking, then it is gone";
        EXPECT_EQ(TerrainMap[FloorRow][BlockColumn], 0);
    }
}

// The lift follows the standing count and repeats after 8 frames: timer 4 gives step 2 and 4 px
// up, timer 6 gives step 3 and 2 px up. The loop ends at timer 17, short of the 40 at which a
// NORMAL block would break.
TEST(Area5CrumblingBlockTest, JigglesTwoPixelsAStepWhileStoodOnAndRestsOtherwise) {
    RoutineHarness h;
    ASSERT_NE(Block(h, 1, BlockX), nullptr);
    Step(h);
    for (int i = 0; i < 16; ++i) {
        const RoutineFrame& f = Step(h);
        const int s = (f.enemy.timer / 2) % 4;
        const double lift[4] = {0.0, 2.0, 4.0, 2.0};
        EXPECT_EQ(f.enemy.y, BlockY - lift[s]) << "standing frame " << f.enemy.timer;
    }
    // The block runs after the player, so it sees him gone in this very frame and drops back to
    // its resting y at once.
    PlayerX = 200.0;
    EXPECT_EQ(Step(h).enemy.y, BlockY) << "back at rest once the player has left";
}

// The wear is a running total, not a streak: 20 frames, a break of 30 and 20 more reach the NORMAL
// limit of 40. A count that restarted or healed while he was away would not break in the second
// visit.
TEST(Area5CrumblingBlockTest, KeepsItsProgressBetweenVisits) {
    RoutineHarness h;
    ASSERT_NE(Block(h, 1, BlockX), nullptr);
    Step(h);
    for (int i = 0; i < 19; ++i) Step(h);
    PlayerX = 200.0;
    for (int i = 0; i < 30; ++i) {
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.timer, 20) << "away from the block its count holds";
        // Integer division rounds 127.5 down to 127.
        EXPECT_EQ(f.enemy.work1, 20 * 255 / 40) << "and so does its crack";
    }
    PlayerX = BlockX;
    // Nineteen frames take the count from 20 to 39, still phase 0; the fortieth breaks the block.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(Step(h).enemy.phase, 0);
    EXPECT_EQ(Step(h).enemy.phase, 1) << "the second half visit breaks it";
}

TEST(Area5CrumblingBlockTest, APlayerOverASolidNeighbourStandsOnTheNeighbour) {
    struct Case {
        double dx;
        bool wears;
    };
    // The block is 16 px wide to each side and its edges belong to it. One px further the player
    // stands on solid floor next to it and the block is spared.
    const Case cases[] = {{-17.0, false}, {-16.0, true}, {0.0, true}, {16.0, true}, {17.0, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        ASSERT_NE(Block(h, 1, BlockX + c.dx), nullptr);
        Step(h);
        Step(h);
        // Put back at the exact offset before the measured frame, since a single px decides
        // between the block and its neighbour.
        PlayerX = BlockX + c.dx;
        EXPECT_EQ(Step(h).enemy.timer > 0, c.wears) << "player " << c.dx << " px from the centre";
    }
    // Without solid neighbours the block's own width counts.
    RoutineHarness h;
    ASSERT_NE(Block(h, 1, BlockX + 17.0), nullptr);
    // The player at x 673 is over column 21. With columns 21 and 22 emptied there is no floor to
    // take his weight, so the block must carry him although he is past its edge.
    TerrainMap[FloorRow][BlockColumn + 1] = 0;
    TerrainMap[FloorRow][BlockColumn + 2] = 0;
    Step(h);
    PlayerX = BlockX + 17.0;
    PlayerY = FloorY - 32.0;
    EXPECT_GT(Step(h).enemy.timer, 0) << "an open cell beside it is no neighbour to stand on";
}

// Being above the block isn't enough to wear it down; the player has to be standing. The count may
// therefore not rise in a frame that ends with him in the air.
TEST(Area5CrumblingBlockTest, APlayerInTheAirDoesNotWearItDown) {
    RoutineHarness h;
    ASSERT_NE(Block(h, 1, BlockX), nullptr);
    Step(h);
    for (int i = 0; i < 5; ++i) {
        PlayerInvulnerableTimer = 100;
        // Set again before each frame, because the player's own update runs first and may have
        // landed him in the frame before.
        PlayerAirState = 1;
        PlayerVelocityY = -0.5;
        ScriptedInputMode = 1;
        const int before = EnemyPool[h.Record()->slot].timer;
        // The block runs after the player: hold him airborne over it through the frame.
        const RoutineFrame& f = h.RunFrame();
        ScriptedInputMode = 0;
        // Only frames in which he is still airborne afterwards are judged. If he landed during the
        // frame, a higher count is correct.
        if (PlayerAirState != 0) {
            EXPECT_EQ(f.enemy.timer, before) << "airborne in frame " << f.frame;
        }
    }
}

TEST(Area5CrumblingBlockTest, TheCrackShowsTheProgressAndTheFaceDropsAwayWhenItIsThrough) {
    RoutineHarness h;
    ASSERT_NE(Block(h, 3, BlockX), nullptr);   // INSANE: 20 frames
    Step(h);   // counts one standing frame already
    for (int i = 2; i <= 19; ++i) {
        const RoutineFrame& f = Step(h);
        // The share of the frames needed, scaled to 255 and rounded down: 2 * 255 / 20 = 25, then
        // 242 at 19 and a full 255 at 20.
        EXPECT_EQ(f.enemy.work1, i * 255 / 20);
        EXPECT_EQ(f.parts[1].blendAmount, i * 255 / 20) << "the crack overlay shows the progress";
        EXPECT_EQ(f.parts[0].state, StateActive);
        EXPECT_EQ(f.parts[0].blendAmount, 255);
    }
    const RoutineFrame& through = Step(h);
    EXPECT_EQ(through.enemy.work1, 255);
    EXPECT_EQ(through.parts[0].state, StateDying) << "the face drops away";
    EXPECT_EQ(through.parts[0].blendAmount, 0);
    EXPECT_EQ(through.parts[1].blendAmount, 255);
    EXPECT_EQ(through.parts[1].phase, 1);
    // These are the phases 2 to 16. After 15 steps the crack is at 255 - 240 = 15, and the block
    // itself is freed one frame later.
    for (int i = 1; i <= 15; ++i) {
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.parts[1].blendAmount, 255 - 16 * i < 0 ? 0 : 255 - 16 * i) << "the crack fades by 16 a frame";
        EXPECT_EQ(f.parts[0].state, StateDying) << "the face stays until the block is gone";
    }
}

// ---- Timed waterfall ------------------------------------------------------------

constexpr int SourceColumn = 20;
// The source cell's centre is at y 80. A column starts there and falls toward the strip, whose row
// 12 begins at y 384.
constexpr int SourceRow = 2;
// The strip starts one column left of the source. Its four cells, 19 to 22, therefore reach past
// both columns the falling water fills, 20 and 21.
constexpr int StripColumn = 19;
constexpr int StripRow = 12;

// A source and the column it releases share the same kind, so the kind alone would count both.
// timer2 at 1 picks out the columns.
int CountColumns() {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += (e.state != StateFree && e.kind == WaterfallKind && e.timer2 == 1) ? 1 : 0;
    return n;
}

// There is no floor, so a column isn't stopped short of the strip row, and the player waits at x
// 200, y 100, out of the way. The x given is the cell's centre, which the source itself moves 16
// px to the right.
RoutineSetup Source(short difficulty, int angle = 0, double x = SourceColumn * 32.0 + 16.0) {
    RoutineSetup s = InArea5(Band1 + WaterfallKind, x, SourceRow * 32.0 + 16.0, difficulty, 0, angle);
    s.floorRow = -1;
    s.playerY = 100.0;
    return s;
}

// Interval 120 scaled by column 0 (300, 240, 180, 120): the source opens when
// its age reaches the interval, is open at frame 8 four steps later, and lets
// its column fall at age 41 of the opening.
TEST(Area5TimedWaterfallTest, OpensEveryScaledIntervalAndReleasesOneColumnWithItsSound) {
    // The wait between openings by difficulty. With the setup frame as frame 1, INSANE opens at
    // 121 and lets its column go 41 frames later, at 162.
    const int interval[4] = {300, 240, 180, 120};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(DifficultyName[d]);
        RoutineHarness h;
        TurnSoundsOn();
        ASSERT_NE(Place(h, Source(d), SourceColumn, SourceRow), nullptr);
        TurnSoundsOn();
        const RoutineFrame& first = Step(h);
        EXPECT_EQ(first.enemy.x, SourceColumn * 32.0 + 32.0) << "16 px right of its cell's centre";
        EXPECT_EQ(first.enemy.timer3, interval[d]);
        EXPECT_EQ(first.enemy.hitMode, HitNone);
        int openedAt = -1;
        int releasedAt = -1;
        int soundAt = -1;
        // The 60 extra frames cover the opening and the release but stop long before a second
        // opening could add another column.
        for (int frame = 2; frame <= interval[d] + 60; ++frame) {
            const RoutineFrame& f = Step(h);
            if (f.enemy.phase == 1 && openedAt < 0) openedAt = frame;
            if (Sounded(f, SoundFall) && soundAt < 0) soundAt = frame;
            if (CountColumns() > 0 && releasedAt < 0) releasedAt = frame;
            if (openedAt < 0) {
                // While it waits the source climbs from picture 0 to 4, one step every three
                // frames: frame 4 shows 1 and from frame 13 on it stays at 4.
                EXPECT_EQ(f.enemy.frame, std::min(4, (frame - 1) / 3)) << "settling from its first picture, " << frame;
            }
        }
        EXPECT_EQ(openedAt, interval[d] + 1);
        EXPECT_EQ(releasedAt, interval[d] + 42);
        EXPECT_EQ(soundAt, interval[d] + 42) << "the fall sounds as the column starts";
        EXPECT_EQ(CountColumns(), 1) << "one column a run";
    }
}

// Looks at the opening frame by frame. Picture 8 is reached at age 12 and held until age 41, when
// the column goes, the phase returns to 0 and the closing starts from 8.
TEST(Area5TimedWaterfallTest, TheOpeningRisesAFrameEveryThirdFrameToEight) {
    RoutineHarness h;
    ASSERT_NE(Place(h, Source(3), SourceColumn, SourceRow), nullptr);   // INSANE: 120
    Step(h);
    for (int frame = 2; frame <= 121; ++frame) Step(h);
    // Frame 121 opened it with age 0; the opening's age k shows frame 4 + k / 3, at most 8.
    for (int k = 1; k <= 41; ++k) {
        const RoutineFrame& f = Step(h);
        EXPECT_EQ(f.enemy.frame, std::min(8, 4 + k / 3)) << "opening age " << k;
        EXPECT_EQ(f.enemy.phase, k < 41 ? 1 : 0) << "opening age " << k;
    }
    // Closing: one frame down every third frame, not below 4.
    int last = 8;
    // Closing from 8 to 4 takes four steps of three frames, so 19 frames are more than enough and
    // also show that it stops at 4.
    for (int k = 42; k <= 60; ++k) last = Step(h).enemy.frame;
    EXPECT_EQ(last, 4);
}

TEST(Area5TimedWaterfallTest, TheMapDirectionStaggersSourcesHalfAnIntervalApart) {
    RoutineHarness h;
    ASSERT_NE(Place(h, Source(1, 512), SourceColumn, SourceRow), nullptr);   // NORMAL: 240
    Step(h);
    int openedAt = -1;
    for (int frame = 2; frame <= 240 && openedAt < 0; ++frame) {
        if (Step(h).enemy.phase == 1) openedAt = frame;
    }
    // The angle is used as a share of the full circle: 512 of 1024 is half, which puts the source
    // 120 of its 240 frames ahead.
    EXPECT_EQ(openedAt, 121) << "angle 512 starts half way through its interval (source at angle 0 opens at 241)";
}

// Two limits are tested. Up to 448 px beyond the view a source still releases its column; its
// sound already stops at 160 px. The opening itself plays at either distance.
TEST(Area5TimedWaterfallTest, FarOffTheViewItOpensSilentlyAndReleasesNothing) {
    RoutineHarness h;
    TurnSoundsOn();
    // 1500 + 16: more than 448 px right of the 896-px view.
    ASSERT_NE(Place(h, Source(3, 0, 1500.0), 46, SourceRow), nullptr);
    TurnSoundsOn();
    bool sounded = false;
    bool opened = false;
    // An INSANE source opens at frame 121 and would release at 162, so 170 frames take in the
    // whole run.
    for (int frame = 1; frame <= 170; ++frame) {
        const RoutineFrame& f = Step(h);
        sounded = sounded || Sounded(f, SoundFall);
        opened = opened || f.enemy.frame == 8;
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(sounded) << "off the view by more than 160 px it is not heard";
    EXPECT_EQ(CountColumns(), 0);
    // Just inside 448 px it releases, still unheard beyond 160.
    RoutineHarness g;
    TurnSoundsOn();
    // The source ends up at x 1316, which is 420 px past the right edge at 896: inside the limit
    // for the column, outside the one for the sound.
    ASSERT_NE(Place(g, Source(3, 0, 1300.0), 40, SourceRow), nullptr);
    TurnSoundsOn();
    sounded = false;
    for (int frame = 1; frame <= 170; ++frame) sounded = sounded || Sounded(Step(g), SoundFall);
    EXPECT_FALSE(sounded);
    EXPECT_EQ(CountColumns(), 1);
}

// A column straight from a source cell above a strip.
struct ColumnRun {
    // The harness is kept next to the column so that a test can go on stepping the world the
    // column lives in.
    RoutineHarness h;
    Enemy* column = nullptr;
};

// Parameter 1 creates the falling column directly, without waiting for a source to open. Its x is
// already the shifted 672 that a source would have. The strip is only four terrain cells of 78
// written by hand, with no strip record behind them.
void StartColumn(ColumnRun& r, bool withStrip) {
    RoutineSetup s = Source(3);
    s.kindCode = Band1 + WaterfallKind;
    s.param = 1;
    s.x = SourceColumn * 32.0 + 32.0;
    r.column = Place(r.h, s, SourceColumn, SourceRow);
    if (withStrip) {
        for (int c = StripColumn; c <= StripColumn + 3; ++c) TerrainMap[StripRow][c] = 78;
    }
}

// Trail pieces are released while the column falls, and the terrain behind it turns into falling
// water (79). Landing is found by the box bottom: at y 368 it is at 380, still in row 11, and at y
// 376 it is at 388, in row 12.
TEST(Area5TimedWaterfallTest, AColumnFallsEightPxAFrameLeavingFallingWaterAndLandsOnAStrip) {
    ColumnRun r;
    StartColumn(r, true);
    ASSERT_NE(r.column, nullptr);
    const RoutineFrame& setup = Step(r.h);
    EXPECT_EQ(setup.enemy.hitMode, HitContactOnly);
    EXPECT_EQ(setup.enemy.contactDamage, 120);
    EXPECT_EQ(setup.enemy.hitPoints, -1);
    ASSERT_EQ(setup.parts.size(), 17u) << "sixteen trail pieces and the splash";
    const double startY = SourceRow * 32.0 + 16.0;
    int landedAt = -1;
    int released = 0;
    for (int frame = 2; frame <= 60 && landedAt < 0; ++frame) {
        const RoutineFrame& f = Step(r.h);
        int visible = 0;
        for (int i = 0; i < 16; ++i) visible += f.parts[i].phase == 2 ? 1 : 0;
        // Phase 2 marks a released piece: the first shows at frame 5, and nine are out when the
        // column lands at frame 39.
        EXPECT_EQ(visible, std::min(16, (frame - 1) / 4)) << "a trail piece every 4 frames, frame " << frame;
        released = visible;
        if (f.enemy.phase == 1) {
            landedAt = frame;
        } else {
            EXPECT_EQ(f.enemy.y, startY + 8.0 * (frame - 1)) << frame;
            // The row the column was in one frame earlier must already be water, across two
            // columns because x 672 lies on the border between 20 and 21. Column 22 stays empty.
            const int oldRow = MapCellOf(f.enemy.y - 8.0);
            EXPECT_EQ(TerrainMap[oldRow][SourceColumn], 79) << "row " << oldRow;
            EXPECT_EQ(TerrainMap[oldRow][SourceColumn + 1], 79) << "row " << oldRow;
            EXPECT_EQ(TerrainMap[oldRow][SourceColumn + 2], 0);
        }
    }
    // Lands once its box bottom (y + 12) reaches the strip's row 12: y = 376.
    EXPECT_EQ(landedAt, 1 + (376 - 80) / 8 + 1);
    EXPECT_GT(released, 0);
    const RoutineFrame& f = r.h.Trace().back();
    EXPECT_EQ(f.enemy.frame, -1) << "the column head hides";
    // Parts 0 to 15 are the trail, so index 16 is the splash.
    EXPECT_EQ(f.parts[16].phase, 1) << "the splash starts";
    const EnemyPart& piece = f.parts[0];
    EXPECT_EQ(piece.circleRadius[0], 12);
    EXPECT_EQ(piece.contactDamage, 120);
    EXPECT_EQ(piece.hitMode, HitContactOnly);
    EXPECT_EQ(f.parts[0].angle, 512.0) << "even pieces mirrored";
    EXPECT_EQ(f.parts[1].angle, 0.0);
}

// Landing isn't the end. The column's record lives on until the last trail piece is down, then
// removes its water and waits for the splash to fade before it is freed.
TEST(Area5TimedWaterfallTest, ItDrainsAsTheLastPieceComesDownAndGoesOnceTheSplashHasFaded) {
    ColumnRun r;
    StartColumn(r, true);
    ASSERT_NE(r.column, nullptr);
    // A solid cell in the second column of the fall. The column must neither turn it into water on
    // the way down nor empty it when it drains.
    TerrainMap[6][SourceColumn + 1] = 1;   // a block in its way is not water
    int dyingAt = -1;
    int freedAt = -1;
    for (int frame = 1; frame <= 200 && freedAt < 0; ++frame) {
        const RoutineFrame& f = Step(r.h);
        if (f.enemy.state == StateDying && dyingAt < 0) {
            dyingAt = frame;
            // The rows from the source down to the one above the strip lose their 79 in the same
            // frame in which the column starts dying.
            for (int row = SourceRow; row < StripRow; ++row) {
                EXPECT_NE(TerrainMap[row][SourceColumn], 79) << "drained row " << row;
            }
            EXPECT_EQ(f.parts[16].phase, 2) << "the splash fades";
        }
        if (f.enemy.state == StateFree) freedAt = frame;
    }
    ASSERT_GT(dyingAt, 0);
    // The sixteenth piece is released at frame 65 from the top and falls 8 px a frame to y 376.
    EXPECT_EQ(dyingAt, 65 + (376 - 80) / 8 + 1);
    EXPECT_EQ(TerrainMap[6][SourceColumn + 1], 1) << "the block it fell past is untouched";
    EXPECT_EQ(TerrainMap[StripRow][SourceColumn], 78) << "the strip stays";
    // After 15 steps the splash is still at 15; the sixteenth takes it below zero and the record
    // is freed, at frame 119.
    EXPECT_EQ(freedAt, dyingAt + 16) << "the splash fades from 255 by 16 a frame";
}

// Phase 0 throughout shows that the column never takes anything for water. What ends it is the
// bottom of the map, so a missing strip doesn't leave a record behind.
TEST(Area5TimedWaterfallTest, WithNoWaterUnderItTheColumnFallsOnAndIsGoneBelowTheMap) {
    ColumnRun r;
    StartColumn(r, false);
    ASSERT_NE(r.column, nullptr);
    int freedAt = -1;
    for (int frame = 1; frame <= 200 && freedAt < 0; ++frame) {
        const RoutineFrame& f = Step(r.h);
        if (f.enemy.state == StateFree) {
            freedAt = frame;
        } else {
            EXPECT_EQ(f.enemy.phase, 0) << frame;
        }
    }
    // The map is 32 rows high: the column falls until its y is in row 33.
    EXPECT_EQ(freedAt, 1 + (33 * 32 - 80) / 8);
}

// ---- Water strip ----------------------------------------------------------------

RoutineSetup Strip(short n, double playerX, double playerY) {
    // The parameter n is the number of segments after the first cell, so the strip is n + 1 cells
    // long. The floor lies directly below it, in row 13.
    RoutineSetup s = InArea5(Band1 + StripKind, StripColumn * 32.0 + 16.0, StripRow * 32.0 + 16.0, 1, n);
    s.floorRow = StripRow + 1;
    s.playerX = playerX;
    s.playerY = playerY;
    return s;
}

// Freed effects keep their place in the pool, so the state has to be tested along with the kind.
int CountEffects(short kind) {
    int n = 0;
    for (const Effect& e : EffectPool) n += (e.state != StateFree && e.kind == kind) ? 1 : 0;
    return n;
}

// With n = 3 the strip covers columns 19 to 22. The neighbours on both sides must stay empty.
TEST(Area5WaterStripTest, LaysWaterCellsForItselfAndEachSegment) {
    RoutineHarness h;
    ASSERT_NE(Place(h, Strip(3, 200.0, 100.0), StripColumn, StripRow), nullptr);
    const RoutineFrame& f = Step(h);
    for (int c = StripColumn; c <= StripColumn + 3; ++c) EXPECT_EQ(TerrainMap[StripRow][c], 78) << c;
    EXPECT_EQ(TerrainMap[StripRow][StripColumn + 4], 0);
    EXPECT_EQ(TerrainMap[StripRow][StripColumn - 1], 0);
    EXPECT_EQ(f.enemy.hitMode, HitNone);
    EXPECT_EQ(f.enemy.y, StripRow * 32.0 + 32.0);
    // work0 and work1 are the strip's left and right edges, 608 and 736, and work2 is the water
    // surface, 8 px below the top of the row at y 392. The splash test below depends on this range
    // and height.
    EXPECT_EQ(f.enemy.work0, StripColumn * 32.0);
    EXPECT_EQ(f.enemy.work1, (3 + StripColumn + 1) * 32.0);
    EXPECT_EQ(f.enemy.work2, StripRow * 32.0 + 8.0);
    ASSERT_EQ(f.parts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.parts[i].kind, 24);
        EXPECT_EQ(f.parts[i].offsetX, 32.0 * (i + 1));
    }
    // The ripple: rows 0, 4, 8, 12 in turn, each segment a picture further on.
    for (int i = 0; i < 20; ++i) {
        const RoutineFrame& g = Step(h);
        // The picture row changes every 4 frames, so at age 9 it is 8. The second segment adds its
        // own 2 to that, which keeps neighbours in step but one picture apart.
        EXPECT_EQ(g.enemy.frame, ((g.enemy.age - 1) / 4 % 4) * 4);
        EXPECT_EQ(g.parts[1].frame, 2 + g.enemy.frame);
    }
}

// Asks for 50 segments on a map 64 columns wide. They would fit the map from column 2, so the cut
// to 40 comes from the part list and not from the map's edge.
TEST(Area5WaterStripTest, ASegmentCountBeyondItsPartListIsCutToTheList) {
    RoutineHarness h;
    RoutineSetup s = Strip(50, 200.0, 100.0);
    s.x = 2 * 32.0 + 16.0;
    s.floorRow = -1;
    s.mapWidth = 64;
    ASSERT_NE(Place(h, s, 2, StripRow), nullptr);
    const RoutineFrame& f = Step(h);
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.partCountB, 40) << "as many segments as its list holds";
    // The right edge must use the shortened count: 43 * 32 = 1376. With the 50 asked for, splashes
    // would appear beyond the last segment.
    EXPECT_EQ(f.enemy.work1, (40 + 2 + 1) * 32.0) << "and its splash range ends with the last of them";
    EXPECT_EQ(TerrainMap[StripRow][2 + 40], 78);
    EXPECT_EQ(TerrainMap[StripRow][2 + 41], 0);
}

TEST(Area5WaterStripTest, AVerticalStripLaysItsCellsDownward) {
    RoutineHarness h;
    ASSERT_NE(Place(h, [] {
                  RoutineSetup s = Strip(2, 200.0, 100.0);
                  s.angle = 256;
                  s.floorRow = -1;
                  return s;
              }(), StripColumn, 4),
              nullptr);
    Step(h);
    // The cells follow the map cell given to Place, row 4, and run down from there, although the
    // setup's y still belongs to row 12.
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(TerrainMap[r][StripColumn], 78) << r;
    EXPECT_EQ(TerrainMap[4][StripColumn + 1], 0);
}

// The feet count as crossing when they were strictly on one side of y 392 and are now on it or
// past it. Going from 388 to 392 splashes, going from 392 to 396 doesn't, so entering the water
// gives one splash and not two.
TEST(Area5WaterStripTest, SplashesWhereThePlayersFeetCrossTheSurface) {
    RoutineHarness h;
    const double x = StripColumn * 32.0 + 40.0;
    ASSERT_NE(Place(h, Strip(3, x, 100.0), StripColumn, StripRow), nullptr);
    Step(h);
    const double surface = StripRow * 32.0 + 8.0;
    struct Case {
        double feetBefore, feetNow, playerX;
        bool splash;
        const char* what;
    };
    const Case cases[] = {
        {surface - 4.0, surface, x, true, "down onto the surface"},
        {surface - 4.0, surface + 3.0, x, true, "down through it"},
        {surface + 3.0, surface, x, true, "up onto it"},
        {surface - 8.0, surface - 1.0, x, false, "above it"},
        {surface, surface + 4.0, x, false, "from the surface downward"},
        {surface - 4.0, surface + 3.0, StripColumn * 32.0 - 1.0, false, "left of the strip"},
        {surface - 4.0, surface + 3.0, (StripColumn + 5) * 32.0 + 1.0, false, "right of the strip"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, otherwise a splash from the case before would be counted again.
        ResetEffectPool();
        PlayerX = c.playerX;
        // The feet are at the player's y plus PlayerBoxBottom, so the box is subtracted to place
        // them at the wanted height in the previous and the current frame.
        PlayerPrevY = c.feetBefore - PlayerBoxBottom;
        PlayerY = c.feetNow - PlayerBoxBottom;
        Enemy* e = h.Record();
        // The routine is called directly, not through a frame, because the player's own update
        // would change the positions just set.
        EnemyArea5WaterStrip(e);
        EXPECT_EQ(CountEffects(EffectAreaKind33), c.splash ? 1 : 0) << c.what;
        if (c.splash) {
            for (const Effect& fx : EffectPool) {
                if (fx.state == StateFree) continue;
                EXPECT_EQ(fx.x, c.playerX);
                EXPECT_EQ(fx.y, surface - 8.0);
            }
        }
    }
}

// The harm comes from the water cells the strip has laid, not from touching its record, whose hit
// mode is HitNone.
TEST(Area5WaterStripTest, StandingInTheWaterHurtsThePlayer) {
    RoutineHarness h;
    const double x = StripColumn * 32.0 + 48.0;
    ASSERT_NE(Place(h, Strip(3, x, StripRow * 32.0 + 16.0 - 32.0), StripColumn, StripRow), nullptr);
    Step(h);
    const short before = PlayerHp;
    // Step has just filled the timer to 100. It is cleared here, and the loop uses RunFrame so
    // that it isn't filled again.
    PlayerInvulnerableTimer = 0;
    // Stops at the first loss, so the check sees a single hit of 120.
    for (int i = 0; i < 4 && PlayerHp == before; ++i) h.RunFrame();
    EXPECT_EQ(PlayerHp, before - 120) << "the strip's cells are water";
}

}  // namespace
