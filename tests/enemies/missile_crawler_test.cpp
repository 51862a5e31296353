// The missile crawler of area 1 through whole game frames: it hangs under a
// ceiling, keeps beside the player, drops homing missiles from its bay and,
// killed, falls to the floor and bursts there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int CrawlerCode = 64 + 23;   // band 1: it can be shot and touched
constexpr int CeilingRow = 2;          // its underside is y 96
constexpr double CeilingY = 96.0;
constexpr int FloorRow = 13;           // the player stands on y 416
constexpr double FloorY = 416.0;
constexpr int BayIndex = 6;            // list A: legs 0-5, then the bay
constexpr int HomingMissileKind = 0;

RoutineSetup Crawler(double x, double y, double playerX, short difficulty = 1, short slotShift = 0) {
    RoutineSetup s;
    s.kindCode = CrawlerCode;
    s.startOffset = slotShift;
    s.x = x;
    s.y = y;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = FloorY - 32.0;
    s.floorRow = FloorRow;
    return s;
}

void BuildCeiling() {
    for (int c = 0; c < MapTableColumns; ++c) TerrainMap[CeilingRow][c] = 1;
}

// Frames with the player kept unhurt, so missiles neither kill nor move him.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 64;
    return h.RunFrame();
}

int NewMissiles(const RoutineFrame& f) {
    int n = 0;
    for (const Missile& m : f.missiles) n += m.kind == HomingMissileKind && m.age <= 1 ? 1 : 0;
    return n;
}

TEST(MissileCrawlerTest, HangsUnderACeilingWithinReachOrIsFreed) {
    struct Case {
        const char* what;
        bool ceiling;
        double y;
        bool hangs;
    } const cases[] = {
        {"ceiling close above", true, 150, true},
        {"ceiling 154 px above", true, 250, true},
        {"ceiling 304 px above", true, 400, false},
        {"no ceiling", false, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        Enemy* e = h.Start(Crawler(448, c.y, 200));
        ASSERT_NE(e, nullptr);
        if (c.ceiling) BuildCeiling();
        const RoutineFrame& f = Step(h);
        if (!c.hangs) {
            EXPECT_EQ(f.enemy.state, StateFree);
            continue;
        }
        EXPECT_EQ(f.enemy.state, StateActive);
        EXPECT_DOUBLE_EQ(f.enemy.y, CeilingY + 48);
        EXPECT_EQ(f.enemy.hitPoints, 360);
        EXPECT_EQ(f.enemy.circleRadius[0], 28);
        EXPECT_EQ(f.enemy.facing, 0);
        ASSERT_EQ(f.enemy.partCountA, 7);
        ASSERT_EQ(f.enemy.partCountB, 6);
        ASSERT_EQ(f.parts.size(), 13u);
        // Legs: hips, knees and feet on both sides; the bay only on the far side.
        const std::vector<int> frames = {0, 2, 4, 1, 3, 5, 6, 0, 2, 4, 1, 3, 5};
        for (std::size_t i = 0; i < f.parts.size(); ++i) {
            EXPECT_EQ(f.parts[i].kind, 23) << "part " << i;
            EXPECT_EQ(f.parts[i].frame, frames[i]) << "part " << i;
            EXPECT_EQ(f.parts[i].brightness, i < 7 ? 192 : 255) << "part " << i;
            EXPECT_EQ(f.parts[i].state, StateActive) << "part " << i;
        }
    }
}

TEST(MissileCrawlerTest, WalksTheCeilingTo256PixelsBesideThePlayerInsideTheView) {
    struct Case {
        double x, playerX, target;
        double cameraX = 0;
    } const cases[] = {
        {700, 200, 456},   // right of the player
        {100, 600, 344},   // left of him
        {800, 750, 880},   // kept 16 px inside the right edge of the view
        {1100, 1150, 1016, -1000},   // and inside the left edge of a view scrolled 1000 px
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crawler at " << c.x << ", player at " << c.playerX);
        RoutineHarness h;
        Enemy* e = h.Start(Crawler(c.x, 150, c.playerX));
        ASSERT_NE(e, nullptr);
        BuildCeiling();
        CameraX = c.cameraX;
        double fastest = 0;
        for (int i = 0; i < 400; ++i) {
            const RoutineFrame& f = Step(h);
            ASSERT_EQ(f.enemy.state, StateActive);
            fastest = std::max(fastest, std::fabs(f.enemy.velocityX));
            EXPECT_DOUBLE_EQ(f.enemy.y, CeilingY + 48) << "it keeps to the ceiling";
        }
        EXPECT_DOUBLE_EQ(e->targetX, c.target);
        EXPECT_NEAR(e->x, c.target, 4.0 + 3.2);
        EXPECT_LE(fastest, 3.2 + 1e-9);
        if (std::fabs(c.x - c.target) > 100) {
            EXPECT_DOUBLE_EQ(fastest, 3.2);
        }
    }
}

TEST(MissileCrawlerTest, FeetStayPlantedOnTheCeilingAndTheBodyBobsAsItWalks) {
    RoutineHarness h;
    Enemy* e = h.Start(Crawler(700, 150, 100));
    ASSERT_NE(e, nullptr);
    BuildCeiling();
    std::vector<int> bobs;
    for (int i = 0; i < 90; ++i) {
        const RoutineFrame& f = Step(h);
        if (i < 3) continue;
        for (const int foot : {2, 5, 9, 12}) {
            const EnemyPart& p = f.parts[foot];
            EXPECT_GE(p.y, CeilingY + 32 - 1e-9) << "foot " << foot << " frame " << i;
            EXPECT_LE(p.y, CeilingY + 32 + 12 + 1e-9) << "foot " << foot << " frame " << i;
        }
        EXPECT_LE(f.enemy.bodyOffsetY, 0);
        EXPECT_GE(f.enemy.bodyOffsetY, -16);
        bobs.push_back(f.enemy.bodyOffsetY);
    }
    EXPECT_LT(*std::min_element(bobs.begin(), bobs.end()), -8) << "the far rear foot's step bobs the body";
    EXPECT_GT(*std::max_element(bobs.begin(), bobs.end()), -8);
}

TEST(MissileCrawlerTest, BayDropsAHomingMissileAtItsIntervalByDifficultyAndSlot) {
    struct Case {
        short difficulty;
        short slotShift;   // band 1 starts at slot 192: a shift of 2 is slot 194, the fifth-slot rule
        int interval;
    } const cases[] = {
        {0, 2, 48}, {1, 2, 48}, {2, 2, 48}, {3, 2, 72}, {0, 3, 96}, {1, 0, 96}, {3, 1, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " slot " << 192 + c.slotShift);
        RoutineHarness h;
        Enemy* e = h.Start(Crawler(448, 150, 448, c.difficulty, c.slotShift));
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot, 192 + c.slotShift);
        BuildCeiling();
        std::vector<int> launches;
        for (int i = 0; i < 900 && launches.size() < 3; ++i) {
            const RoutineFrame& f = Step(h);
            ASSERT_EQ(f.enemy.state, StateActive);
            if (NewMissiles(f) == 0) continue;
            EXPECT_EQ(NewMissiles(f), 1);
            launches.push_back(f.frame);
            // Straight down, 31 px below the bay.
            const EnemyPart& bay = f.parts[BayIndex];
            for (const Missile& m : f.missiles) {
                if (m.age > 1) continue;
                EXPECT_DOUBLE_EQ(m.x, bay.x);
                EXPECT_DOUBLE_EQ(m.y, bay.y + 31);
                EXPECT_DOUBLE_EQ(m.direction, 256);
            }
        }
        ASSERT_EQ(launches.size(), 3u);
        // The interval, then the 24 frames of the launch, during which the timer rests
        // (its first frame is the one in which the interval was reached).
        const int period = BalanceFrames(c.interval, 0) + 23;
        EXPECT_EQ(launches[1] - launches[0], period);
        EXPECT_EQ(launches[2] - launches[1], period);
    }
}

TEST(MissileCrawlerTest, BayHoldsItsTimerWhileOffTheViewOrThePlayerIsDying) {
    struct Case {
        const char* what;
        bool offView;
        bool dying;
    } const cases[] = {{"off the view", true, false}, {"player dying", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        Enemy* e = h.Start(Crawler(448, 150, 448));
        ASSERT_NE(e, nullptr);
        BuildCeiling();
        for (int i = 0; i < 20; ++i) Step(h);
        const int held = h.Trace().back().parts[BayIndex].timer;
        for (int i = 0; i < 300; ++i) {
            if (c.offView) e->x = -400;   // carried away, legs and bay with it
            if (c.dying) PlayerDeathTimer = 1;
            const RoutineFrame& f = Step(h);
            if (i > 2) {
                EXPECT_EQ(f.parts[BayIndex].timer, held) << "frame " << i;
            }
            EXPECT_EQ(NewMissiles(f), 0);
        }
    }
}

TEST(MissileCrawlerTest, BrakesToAStandFromTheLaunchTriggerUntilTheSequenceEnds) {
    RoutineHarness h;
    // A long walk toward the view's right edge; the bay triggers on the way.
    Enemy* e = h.Start(Crawler(60, 150, 1500));
    ASSERT_NE(e, nullptr);
    BuildCeiling();
    int braking = 0;
    int launchFrame = -1;
    bool walkedOn = false;
    for (int i = 0; i < 260 && !walkedOn; ++i) {
        const RoutineFrame& f = Step(h);
        if (NewMissiles(f) > 0) launchFrame = i;
        if (i == 0) continue;
        const RoutineFrame& before = h.Trace()[h.Trace().size() - 2];
        const double speed = std::fabs(f.enemy.velocityX);
        const double previous = std::fabs(before.enemy.velocityX);
        if (before.parts[BayIndex].phase > 0) {
            // Speed 0 while the bay launches: it slows by its 0.1 acceleration.
            EXPECT_NEAR(speed, std::max(0.0, previous - 0.1), 1e-9) << "frame " << i;
            ++braking;
        } else if (braking > 0 && speed > previous) {
            walkedOn = true;
        }
    }
    ASSERT_GE(launchFrame, 0);
    EXPECT_EQ(braking, 23) << "it stands from the frame after the trigger until 24 frames after it";
    EXPECT_TRUE(walkedOn);
}

TEST(MissileCrawlerTest, WaterUnderItsBoxKillsItAndAHurtingBandWearsItDown) {
    struct Case {
        const char* what;
        short tile;
        bool dies;
    } const cases[] = {{"water band", 79, true}, {"hurting band", 77, false}, {"nothing", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutineHarness h;
        // The player 256 px to its right: it stays where it hangs, in the
        // middle of a cell, where a vertical band crosses its box.
        Enemy* e = h.Start(Crawler(464, 150, 720));
        ASSERT_NE(e, nullptr);
        BuildCeiling();
        TerrainMap[4][14] = c.tile;   // the cell of its body, y 128-160
        int dyingFrame = -1;
        for (int i = 1; i <= 40 && dyingFrame < 0; ++i) {
            const RoutineFrame& f = Step(h);
            if (f.enemy.state != StateActive) dyingFrame = i;
        }
        if (c.dies) {
            EXPECT_EQ(dyingFrame, 2) << "in its first frame hanging there";
        } else {
            EXPECT_EQ(dyingFrame, -1);
            // 8 hit points on every fourth frame of its age: ages 4 to 36 in its first 40 frames.
            EXPECT_EQ(e->hitPoints, c.tile == 0 ? 360 : 360 - 8 * 9);
        }
    }
}

TEST(MissileCrawlerTest, KilledItFallsWithPuffsAndBurstsWhereItLands) {
    RoutineHarness h;
    Enemy* e = h.Start(Crawler(448, 150, 200));
    ASSERT_NE(e, nullptr);
    BuildCeiling();
    for (int i = 0; i < 5; ++i) Step(h);
    DropAccumulator = 120;
    DropRate = 30;
    DamageEnemy(e, 360, -1);
    ASSERT_EQ(e->state, StateDying);
    SoundVolume = 100;
    SoundEffectHandles[23] = SoundEffectHandles[24] = 1;
    const RoutineFrame& first = Step(h);
    EXPECT_EQ(first.enemy.state, 4);
    double lastY = first.enemy.y;
    int puffs = 0;
    int fallFrames = 0;
    bool burst = false;
    for (int i = 0; i < 200 && !burst; ++i) {
        const RoutineFrame& f = Step(h);
        if (i == 0) {
            for (const EnemyPart& p : f.parts) EXPECT_EQ(p.state, StateFree) << "the legs and bay go at once";
        }
        if (f.enemy.state == 4) {
            ++fallFrames;
            EXPECT_GE(f.enemy.y, lastY) << "it falls";
            lastY = f.enemy.y;
            for (const Effect& fx : EffectPool) puffs += fx.state != StateFree && fx.kind == 3 && fx.age == 1;
        } else {
            burst = true;
            EXPECT_EQ(f.enemy.state, StateFree);
            // It falls as a small box, 2 px above its lowest point.
            EXPECT_DOUBLE_EQ(f.enemy.y, FloorY - 2) << "bursts on the floor";
            EXPECT_EQ(f.sounds, (std::vector<int>{24})) << "the small burst's sound";
            EXPECT_EQ(DropAccumulator, 0) << "a reward of value 1 made one drop";
            bool dropped = false;
            for (const Item& it : ItemPool) {
                if (it.state != StateFree && it.x == f.enemy.x && it.y == f.enemy.y - 32)
                    dropped = true;
            }
            EXPECT_TRUE(dropped) << "the drop lies 32 px above where it burst";
        }
    }
    EXPECT_TRUE(burst);
    EXPECT_GT(fallFrames, 16);
    EXPECT_EQ(puffs, fallFrames / 8) << "a small puff every 8 frames of the fall";
}

}  // namespace
