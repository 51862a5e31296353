// The pod carrier of area 1 through whole game frames: it bobs in place and,
// at its interval, has its six pods open in three waves and fire four shots
// each along one aimed line; destroyed pods hang on as wrecks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int CarrierCode = 64 + 17;   // band 1: it can be shot and touched
constexpr int PodCount = 6;
constexpr int AcceleratingShotKind = 0;
constexpr double SpawnY = 150.0;

RoutineSetup Carrier(double x, double playerX, short difficulty = 1) {
    RoutineSetup s;
    s.kindCode = CarrierCode;
    s.x = x;
    s.y = SpawnY;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.floorRow = 13;
    s.playerY = 13 * 32 - 32;
    return s;
}

// Frames with the player kept unhurt, so the shots neither kill nor move him.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 64;
    return h.RunFrame();
}

std::vector<EnemyBullet> NewShots(const RoutineFrame& f) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets) {
        if (b.kind == AcceleratingShotKind && b.age == 1) out.push_back(b);
    }
    return out;
}

EnemyPart* Pod(const Enemy* e, int n) { return &EnemyPartPool[e->partListB[n]]; }

// Frame (counted from the carrier's first) in which each pod first left its rest.
std::vector<int> FirstPhaseFrames(RoutineHarness& h, int frames, short phase) {
    std::vector<int> at(PodCount, -1);
    for (int i = 1; i <= frames; ++i) {
        const RoutineFrame& f = Step(h);
        for (int n = 0; n < PodCount; ++n) {
            if (at[n] < 0 && f.parts[n].phase == phase) at[n] = i;
        }
    }
    return at;
}

TEST(PodCarrierTest, SetupHangsSixPodsInAHexagonAroundTheBody) {
    RoutineHarness h;
    Enemy* e = h.Start(Carrier(448, 200));
    ASSERT_NE(e, nullptr);
    const RoutineFrame& f = Step(h);
    EXPECT_EQ(f.enemy.state, StateActive);
    EXPECT_EQ(f.enemy.hitPoints, 800);
    EXPECT_EQ(f.enemy.radius, 64);
    EXPECT_DOUBLE_EQ(f.enemy.work2, SpawnY - 16) << "the bob's centre";
    const short circles[][3] = {{20, -17, 13}, {20, 17, 13}, {-1, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f.enemy.circleRadius[i], circles[i][0]);
        EXPECT_EQ(f.enemy.circleOffsetX[i], circles[i][1]);
        EXPECT_EQ(f.enemy.circleOffsetY[i], circles[i][2]);
    }
    EXPECT_LE(f.enemy.circleRadius[2], 0);
    EXPECT_EQ(f.enemy.partCountA, 0);
    ASSERT_EQ(f.enemy.partCountB, PodCount);
    const double places[PodCount][2] = {{-43, -25}, {-62, 17}, {-37, 59}, {43, -25}, {62, 17}, {37, 59}};
    const RoutineFrame& g = Step(h);
    for (int n = 0; n < PodCount; ++n) {
        SCOPED_TRACE(testing::Message() << "pod " << n);
        const EnemyPart& p = g.parts[n];
        EXPECT_EQ(p.kind, 17);
        EXPECT_EQ(p.state, StateActive);
        EXPECT_EQ(p.hitPoints, 400);
        EXPECT_EQ(p.hitMode, HitContactAndShots);
        EXPECT_EQ(p.shotGuard, 1) << "shots hurt the pod, not the carrier";
        EXPECT_EQ(p.circleRadius[0], 17);
        EXPECT_EQ(p.frame, 0);
        EXPECT_DOUBLE_EQ(p.x, g.enemy.x + places[n][0]);
        EXPECT_DOUBLE_EQ(p.y, g.enemy.y + places[n][1]);
    }
}

TEST(PodCarrierTest, BobsThirtyTwoPixelsAboutItsCentreAndThePodsTrailIt) {
    RoutineHarness h;
    Enemy* e = h.Start(Carrier(448, 200));
    ASSERT_NE(e, nullptr);
    double lowest = 1e9, highest = -1e9;
    int turnAt = -1;
    double previous = SpawnY - 16;
    for (int i = 1; i <= 440; ++i) {
        const RoutineFrame& f = Step(h);
        ASSERT_EQ(f.enemy.state, StateActive);
        EXPECT_DOUBLE_EQ(f.enemy.x, 448.0) << "it only bobs";
        lowest = std::min(lowest, f.enemy.y);
        highest = std::max(highest, f.enemy.y);
        // After a quarter of the bob it turns back up.
        if (turnAt < 0 && f.enemy.y < previous) turnAt = i;
        previous = f.enemy.y;
        if (i > 2) {
            // Each frame a pod closes a third of its way to its place on the carrier.
            const RoutineFrame& before = h.Trace()[h.Trace().size() - 2];
            const double placed = f.enemy.y + 17;
            EXPECT_NEAR(f.parts[1].y, before.parts[1].y + (placed - before.parts[1].y) / 3, 1e-9);
        }
    }
    EXPECT_NEAR(highest, SpawnY - 16 + 32, 0.01);
    EXPECT_NEAR(lowest, SpawnY - 16 - 32, 0.01);
    // 2.4 units a frame: a quarter of 1024 in 107 frames.
    EXPECT_NEAR(turnAt, 108, 2);
}

TEST(PodCarrierTest, TriggersAtTheScaledIntervalAndOpensThePodsInThreeWaves) {
    struct Case {
        short difficulty;
        int interval, wait;
    } const cases[] = {{0, 240, 20}, {1, 192, 16}, {2, 144, 12}, {3, 96, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        RoutineHarness h;
        ASSERT_NE(h.Start(Carrier(448, 200, c.difficulty)), nullptr);
        const std::vector<int> opening = FirstPhaseFrames(h, 400, 1);
        ASSERT_EQ(BalanceFrames(96, 0), c.interval);
        ASSERT_EQ(BalanceFrames(8, 0), c.wait);
        // Its active frames reach the interval in frame interval + 1 (counting the
        // frame of its setup); the pods take the trigger in the same frame.
        for (int n = 0; n < PodCount; ++n) EXPECT_EQ(opening[n], c.interval + 1) << "pod " << n;
        RoutineHarness h2;
        ASSERT_NE(h2.Start(Carrier(448, 200, c.difficulty)), nullptr);
        const std::vector<int> firing = FirstPhaseFrames(h2, 400, 2);
        for (int n = 0; n < PodCount; ++n) {
            EXPECT_EQ(firing[n] - firing[0], c.wait * (n % 3)) << "pod " << n;
        }
        EXPECT_EQ(firing[0] - opening[0], 9) << "three frames of opening every third frame";
    }
}

TEST(PodCarrierTest, APodFiresFourShotsSixFramesApartAlongTheLineOfItsFirstAim) {
    RoutineHarness h;
    Enemy* e = h.Start(Carrier(448, 200, 3));
    ASSERT_NE(e, nullptr);
    Step(h);
    // Only pod 0 is left, so every shot is its own.
    for (int n = 1; n < PodCount; ++n) DamagePart(Pod(e, n), 400, -1);
    std::vector<int> shotFrames;
    std::vector<EnemyBullet> shots;
    int firstAim = -1;
    for (int i = 0; i < 300 && shots.size() < 4; ++i) {
        const RoutineFrame& f = Step(h);
        for (const EnemyBullet& b : NewShots(f)) {
            if (shots.empty()) firstAim = AngleBetween(b.originX, b.originY, PlayerHeadX(), PlayerHeadAimY());
            shots.push_back(b);
            shotFrames.push_back(f.frame);
            // The player walks off after the first shot: the line stays.
            PlayerX = 700;
        }
    }
    ASSERT_EQ(shots.size(), 4u);
    for (std::size_t k = 0; k < shots.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "shot " << k);
        EXPECT_EQ(shots[k].moveAngle, firstAim);
        EXPECT_DOUBLE_EQ(shots[k].baseSpeed, 4.0);
        if (k > 0) {
            EXPECT_EQ(shotFrames[k] - shotFrames[k - 1], 6);
        }
    }
    // Then it closes, one picture every fourth frame, and rests.
    std::vector<int> closing;
    for (int i = 0; i < 20; ++i) closing.push_back(Step(h).parts[0].frame);
    EXPECT_EQ(closing.front(), 3);
    EXPECT_EQ(closing.back(), 0);
    EXPECT_EQ(h.Trace().back().parts[0].phase, 0);
    EXPECT_EQ(std::count(closing.begin(), closing.end(), 2), 4);
    EXPECT_EQ(std::count(closing.begin(), closing.end(), 1), 4);
}

TEST(PodCarrierTest, PodsAllOffTheViewKeepTheTriggerBackUntilOneComesIntoView) {
    RoutineHarness h;
    // Body and pods left of the view by more than the pods' 32-px margin.
    Enemy* e = h.Start(Carrier(-120, 200));
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 400; ++i) {
        const RoutineFrame& f = Step(h);
        ASSERT_EQ(f.enemy.state, StateActive);
        for (int n = 0; n < PodCount; ++n) ASSERT_EQ(f.parts[n].phase, 0) << "frame " << i;
    }
    // Brought into view, the first pod on the view triggers all six at once:
    // the interval has long passed.
    e->x = 200;
    e->work2 = SpawnY;
    int triggeredAfter = -1;
    for (int i = 1; i <= 10 && triggeredAfter < 0; ++i) {
        const RoutineFrame& f = Step(h);
        if (f.parts[0].phase != 0) triggeredAfter = i;
    }
    EXPECT_GE(triggeredAfter, 1);
    EXPECT_LE(triggeredAfter, 3);
}

TEST(PodCarrierTest, DestroyedPodsStayAsWrecksThatIgnoreTheTriggerUntilTheCarrierDies) {
    RoutineHarness h;
    Enemy* e = h.Start(Carrier(448, 200, 3));
    ASSERT_NE(e, nullptr);
    SoundVolume = 100;
    SoundEffectHandles[23] = SoundEffectHandles[24] = 1;
    Step(h);
    for (int n = 0; n < PodCount; ++n) DamagePart(Pod(e, n), 400, -1);
    const RoutineFrame& broken = Step(h);
    EXPECT_EQ(broken.sounds, (std::vector<int>{24})) << "a tiny burst per pod";
    int triggers = 0;
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 400; ++i) {
        const int before = e->activeAge;
        const RoutineFrame& f = Step(h);
        if (f.enemy.activeAge < before) ++triggers;
        lowest = std::min(lowest, f.enemy.y);
        highest = std::max(highest, f.enemy.y);
        EXPECT_TRUE(NewShots(f).empty());
        for (int n = 0; n < PodCount; ++n) {
            ASSERT_EQ(f.parts[n].state, 4) << "pod " << n;
            EXPECT_EQ(f.parts[n].frame, 4) << "the wreck picture";
        }
    }
    EXPECT_GE(triggers, 3) << "it keeps triggering";
    EXPECT_GT(highest - lowest, 60) << "and bobbing";

    const std::vector<int> podSlots(e->partListB, e->partListB + PodCount);
    DropAccumulator = 90;
    DropRate = 30;
    DamageEnemy(e, 800, -1);
    const RoutineFrame& f = Step(h);
    EXPECT_EQ(f.enemy.state, StateFree);
    for (int slot : podSlots) EXPECT_EQ(EnemyPartPool[slot].state, StateFree) << "the wrecks go with it";
    EXPECT_NE(std::find(f.sounds.begin(), f.sounds.end(), 23), f.sounds.end()) << "the large burst";
    EXPECT_EQ(DropAccumulator, 0) << "a reward of value 2 made one drop";
    int drops = 0;
    for (const Item& it : ItemPool) drops += it.state != StateFree && it.x == f.enemy.x && it.y == f.enemy.y;
    EXPECT_EQ(drops, 1) << "at the carrier";
}

}  // namespace
