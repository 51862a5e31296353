// The airships of stage 317 through whole game frames: the spawner's convoy
// and its interval on every difficulty, the ships' setup, speed, propeller,
// the rule for leaving the map, and their death without a reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "world/effects.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int AirshipKind = 30;
constexpr int SpawnerCode = 31 + 64 * 2;
constexpr int AirshipCode = 30 + 64 * 2;
constexpr int PropellerKind = 30;
constexpr int SoundHugeExplosion = 22;
constexpr short WideMap = 200;   // 6400 px: room for a whole convoy
constexpr double Spacing = 870.4 * 1.05;

int CountAirships() {
    int n = 0;
    for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == AirshipKind && e.frame != -1 ? 1 : 0;
    return n;
}

EnemyPart* Propeller(const Enemy* ship) { return &EnemyPartPool[ship->partListA[0]]; }

struct Airfield {
    RoutineHarness h;
    Enemy* Start(int code, double x, short difficulty, int angle = 0, short mapWidth = WideMap) {
        RoutineSetup s;
        s.kindCode = code;
        s.area = 4;
        s.stageId = 317;
        s.difficulty = difficulty;
        s.x = x;
        s.y = 160;
        s.angle = angle;
        s.playerX = 448;
        s.playerY = 400;
        s.floorRow = 14;
        s.mapWidth = mapWidth;
        s.mapHeight = 16;
        Enemy* e = h.Start(s);
        TurnSoundsOn();
        return e;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
};

struct ConvoyCase {
    double spawnerX;
    int angle;
    double firstX;
    double step;
    short facing;
};

TEST(Stage317Spawner, SendsAConvoyOfFiveFromBesideItselfTheWayItsSideGives) {
    const ConvoyCase cases[] = {
        {160.0, 0, -32.0, Spacing, 3},      // at the left end: to the right, from 192 px left of it
        {96.0, 0, -96.0, Spacing, 3},
        {161.0, 512, 353.0, -Spacing, 0},   // anywhere else: to the left, from 192 px right of it
        {6000.0, 512, 6192.0, -Spacing, 0},
    };
    for (const ConvoyCase& c : cases) {
        SCOPED_TRACE(c.spawnerX);
        Airfield f;
        Enemy* spawner = f.Start(SpawnerCode, c.spawnerX, 1);
        f.h.RunFrame();
        ASSERT_EQ(spawner->state, StateActive);
        EXPECT_EQ(spawner->frame, -1);
        EXPECT_EQ(spawner->hitMode, HitNone);
        EXPECT_EQ(spawner->timer2, c.angle);
        EXPECT_DOUBLE_EQ(spawner->x, c.firstX);
        EXPECT_DOUBLE_EQ(spawner->activationMarginX, -1.0);
        EXPECT_DOUBLE_EQ(spawner->activationMarginY, -1.0);
        // The ships made in the spawner's frame run their setup in the same band pass.
        std::vector<double> xs;
        for (Enemy& e : EnemyPool) {
            if (e.state == StateFree || e.kind != AirshipKind || e.slot == spawner->slot) continue;
            xs.push_back(e.x);
            EXPECT_EQ(e.slot / 192, 2) << "band 2";
            EXPECT_EQ(e.facing, c.facing);
            EXPECT_DOUBLE_EQ(e.y, 160.0);
            EXPECT_EQ(e.fromMap, 1);
        }
        // Ships made beyond the map's ends are gone at once; the rest of the
        // convoy sits at the spacing, starting at the spawner.
        ASSERT_FALSE(xs.empty());
        for (double x : xs) {
            const double i = (x - c.firstX) / c.step;
            EXPECT_NEAR(i, std::round(i), 1e-3) << x;
        }
    }
}

TEST(Stage317Spawner, ConvoyShipsAreSpaced913Point92ApartAndAllFive) {
    Airfield f;
    // Far right on a map wide enough for the whole convoy to the left of it.
    Enemy* spawner = f.Start(SpawnerCode, 5000.0, 1, 0, WideMap);
    f.h.RunFrame();
    std::vector<double> xs;
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == AirshipKind && e.slot != spawner->slot) xs.push_back(e.x);
    }
    ASSERT_EQ(xs.size(), 5u);
    std::sort(xs.begin(), xs.end());
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 913.92, 1e-9) << "ship " << i;
    // The nearest starts at the spawner (it may have flown one frame already).
    EXPECT_TRUE(std::fabs(xs[4] - 5192.0) < 1e-9 || std::fabs(xs[4] - (5192.0 - 5.1)) < 1e-9) << xs[4];
}

// The convoy is made from the start of band 2 on, so its first ship takes
// the band's first slot even when the spawner sits above it; a ship made in a
// slot below the spawner's starts flying one frame after the others.
TEST(Stage317Spawner, TheConvoyTakesTheFirstFreeSlotsFromTheStartOfItsBand) {
    Airfield f;
    RoutineSetup s;
    s.kindCode = SpawnerCode;
    s.startOffset = 1;   // the spawner in the band's second slot
    s.area = 4;
    s.stageId = 317;
    s.difficulty = 1;
    s.x = 5000.0;
    s.y = 160;
    s.playerX = 448;
    s.playerY = 400;
    s.floorRow = 14;
    s.mapWidth = WideMap;
    s.mapHeight = 16;
    Enemy* spawner = f.h.Start(s);
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->slot, 385);
    f.h.RunFrame();
    // Ship i of the convoy starts at 5192 - i x 913.92.
    const int slots[5] = {384, 386, 387, 388, 389};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Enemy& ship = EnemyPool[slots[i]];
        ASSERT_EQ(ship.kind, AirshipKind);
        ASSERT_NE(ship.state, StateFree);
        EXPECT_EQ(ship.state, i == 0 ? StateNew : StateActive) << "set up in the spawner's pass only above it";
        EXPECT_NEAR(ship.x, 5192.0 - i * Spacing, 1e-9);
    }
    EXPECT_EQ(EnemyPool[390].state, StateFree);
    f.h.RunFrame();
    EXPECT_EQ(EnemyPool[384].state, StateActive);
    EXPECT_DOUBLE_EQ(EnemyPool[384].x, 5192.0) << "its setup frame";
    EXPECT_NEAR(EnemyPool[386].x, 5192.0 - Spacing - 5.1, 1e-9) << "its first flight frame";
    f.h.RunFrame();
    EXPECT_DOUBLE_EQ(EnemyPool[384].x, 5192.0 - 5.1) << "its first flight frame, one behind";
    EXPECT_NEAR(EnemyPool[386].x, 5192.0 - Spacing - 2 * 5.1, 1e-9);
}

TEST(Stage317Spawner, SendsOneMoreShipEveryIntervalFramesByDifficulty) {
    // (11 - difficulty) x 16 x 1.05 frames, truncated.
    const int intervals[4] = {184, 168, 151, 134};
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        Airfield f;
        Enemy* spawner = f.Start(SpawnerCode, 5000.0, d);
        f.h.RunFrame();
        EXPECT_EQ(spawner->timer3, intervals[d]);
        const int convoy = CountAirships() - 0;
        std::vector<int> madeAt;
        for (int frame = 1; frame <= 2 * intervals[d] + 1; ++frame) {
            const int before = CountAirships();
            f.Step();
            if (CountAirships() > before) madeAt.push_back(frame);
        }
        ASSERT_EQ(madeAt.size(), 2u) << "convoy of " << convoy;
        EXPECT_EQ(madeAt[0], intervals[d]);
        EXPECT_EQ(madeAt[1], 2 * intervals[d]);
        // Each one starts at the spawner, flying its way.
        Enemy* last = nullptr;
        for (Enemy& e : EnemyPool) {
            if (e.state != StateFree && e.kind == AirshipKind && e.slot != spawner->slot && e.age == 2) last = &e;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_DOUBLE_EQ(last->x, 5192.0 + last->velocityX);
        EXPECT_LT(last->velocityX, 0.0);
    }
}

TEST(Stage317Airship, SetsUpItsBodySpeedAndPropellerByDirection) {
    const double speeds[4] = {4.25, 5.1, 5.95, 6.8};
    for (short d = 0; d < 4; ++d) {
        for (int angle : {0, 512}) {
            SCOPED_TRACE(testing::Message() << "difficulty " << d << " angle " << angle);
            Airfield f;
            Enemy* ship = f.Start(AirshipCode, 3000.0, d, angle);
            f.Step();   // the setup
            f.Step();   // the first flight frame
            ASSERT_EQ(ship->state, StateActive);
            EXPECT_EQ(ship->hitPoints, 2700);
            EXPECT_EQ(ship->maxHitPoints, 2700);
            EXPECT_DOUBLE_EQ(ship->radius, 192.0);
            EXPECT_DOUBLE_EQ(ship->activationMarginX, -1.0);
            EXPECT_DOUBLE_EQ(ship->activationMarginY, -1.0);
            const short circles[3][3] = {{61, -128, 0}, {64, -18, 0}, {64, 96, 0}};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(ship->circleRadius[i], circles[i][0]);
                EXPECT_EQ(ship->circleOffsetX[i], circles[i][1]);
                EXPECT_EQ(ship->circleOffsetY[i], circles[i][2]);
            }
            EXPECT_EQ(ship->boxHalfWidth, 32);
            EXPECT_EQ(ship->boxTop, 32);
            EXPECT_EQ(ship->boxBottom, 32);
            EXPECT_EQ(ship->airborne, 1);
            EXPECT_EQ(ship->contactDamage, 120);
            EXPECT_NEAR(ship->speed, speeds[d], 1e-12);
            EXPECT_EQ(ship->facing, angle == 512 ? 0 : 3);
            EXPECT_NEAR(ship->velocityX, angle == 512 ? -speeds[d] : speeds[d], 1e-12);
            EXPECT_EQ(ship->angle, 0);
            EXPECT_NEAR(ship->x, 3000.0 + ship->velocityX, 1e-9);
            ASSERT_GE(ship->partCountA, 1);
            const EnemyPart* p = Propeller(ship);
            EXPECT_EQ(p->kind, PropellerKind);
            EXPECT_EQ(p->state, StateActive);
            EXPECT_EQ(p->brightness, 192);
            EXPECT_DOUBLE_EQ(p->radius, 64.0);
            EXPECT_DOUBLE_EQ(p->offsetX, 250.0);
            EXPECT_DOUBLE_EQ(p->offsetY, 12.0);
            EXPECT_DOUBLE_EQ(p->angle, angle == 0 ? 512.0 : 0.0);
            // Its tail: behind the ship, which faces the way it flies.
            EXPECT_NEAR(p->x, ship->x + (angle == 512 ? 250.0 : -250.0), 1e-9);
            EXPECT_NEAR(p->y, ship->y + 12.0, 1e-9);
        }
    }
}

TEST(Stage317Airship, FliesAtItsSpeedEveryFrame) {
    Airfield f;
    Enemy* ship = f.Start(AirshipCode, 3000.0, 3, 512);
    f.Step();
    double last = ship->x;
    for (int i = 0; i < 40; ++i) {
        f.Step();
        EXPECT_NEAR(ship->x - last, -6.8, 1e-9) << i;
        last = ship->x;
    }
}

TEST(Stage317Propeller, StepsThroughFourFramesOnEveryThirdFrameOfItsAge) {
    Airfield f;
    Enemy* ship = f.Start(AirshipCode, 3000.0, 1, 512);
    f.Step();
    const EnemyPart* p = Propeller(ship);
    std::vector<int> changes;
    int frame = p->frame;
    for (int i = 0; i < 40; ++i) {
        const int age = p->age;
        f.Step();
        if (p->frame != frame) {
            EXPECT_EQ(age % 3, 0) << "changed at age " << age;
            EXPECT_EQ(p->frame, (frame + 1) % 4);
            changes.push_back(age);
        }
        frame = p->frame;
    }
    ASSERT_GE(changes.size(), 12u);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 3);
}

struct LeaveCase {
    int angle;
    double startX;
    double limit;   // the x past which it is gone
};

TEST(Stage317Airship, VanishesWithoutBurstingOncePastEitherEndOfTheMap) {
    const short width = 40;   // 1280 px
    const LeaveCase cases[] = {
        {0, 1280.0 + 192.0 - 20.0, 1280.0 + 192.0},
        {512, -192.0 + 20.0, -192.0},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.angle);
        Airfield f;
        Enemy* ship = f.Start(AirshipCode, c.startX, 3, c.angle, width);
        f.Step();
        int frames = 1;
        double lastX = ship->x;
        while (ship->state == StateActive && frames < 20) {
            lastX = ship->x;
            const RoutineFrame& r = f.Step();
            ++frames;
            if (ship->state != StateActive) {
                EXPECT_EQ(r.effects, 0);
                EXPECT_FALSE(Sounded(r, SoundHugeExplosion));
            }
        }
        ASSERT_EQ(ship->state, StateFree);
        const double goneX = lastX + (c.angle == 0 ? 6.8 : -6.8);
        // Gone on the first frame beyond the limit, not before.
        if (c.angle == 0) {
            EXPECT_GT(goneX, c.limit);
            EXPECT_LE(lastX, c.limit);
        } else {
            EXPECT_LT(goneX, c.limit);
            EXPECT_GE(lastX, c.limit);
        }
    }
}

TEST(Stage317Airship, ShotDownItBurstsThreeTimesAndGivesNoReward) {
    Airfield f;
    Enemy* ship = f.Start(AirshipCode, 600.0, 1, 512);
    f.Step();
    const int accumulator = DropAccumulator;
    ship->hitPoints = 0;
    ship->state = StateDying;
    const double x = ship->x;
    const double y = ship->y;
    const RoutineFrame& r = f.Step();
    EXPECT_EQ(ship->state, StateFree);
    EXPECT_EQ(DropAccumulator, accumulator);
    EXPECT_EQ(r.items, 0);
    EXPECT_TRUE(Sounded(r, SoundHugeExplosion));
    // The cores of the three huge explosions: the kind 0 pieces standing still.
    std::vector<double> cores;
    for (const Effect& e : EffectPool) {
        if (e.state != 0 && e.kind == 0 && e.speed == 0.0 && e.y == y) cores.push_back(e.x);
    }
    ASSERT_EQ(cores.size(), 3u);
    std::sort(cores.begin(), cores.end());
    EXPECT_DOUBLE_EQ(cores[0], x - 96.0);
    EXPECT_DOUBLE_EQ(cores[1], x);
    EXPECT_DOUBLE_EQ(cores[2], x + 96.0);
    // Only the middle one throws debris and shrapnel.
    int shrapnel = 0;
    for (const EnemyBullet& b : EnemyBulletPool) shrapnel += b.state != StateFree ? 1 : 0;
    EXPECT_GT(shrapnel, 0);
    // Its propeller goes with it.
    f.Step();
    for (const EnemyPart& p : EnemyPartPool) EXPECT_EQ(p.state, StateFree);
}

TEST(Stage317Airship, ShotsWearItsHitPointsDownToItsDeath) {
    Airfield f;
    Enemy* ship = f.Start(AirshipCode, 600.0, 1, 512);
    f.Step();
    EXPECT_EQ(ship->hitMode, HitContactAndShots);
    DamageEnemy(ship, 2699, -1);
    EXPECT_EQ(ship->state, StateActive);
    DamageEnemy(ship, 1, -1);
    EXPECT_EQ(ship->state, StateDying);
}

}  // namespace
