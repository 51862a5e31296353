// The gunship, the drop spawner and the cross turret of area 4 through whole
// game frames: the gunship's side and bursts, the spawner's drop pattern and
// interval, the turret's materialising, guns, wreck and return.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/enemy_helpers.h"
#include "world/hit_tests.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Puts a gunship, a drop spawner or a cross turret alone in a harness and measures its timing from
// what appears in the frames: bullets of age 1 mark shots, and pool slots newly in use mark drops.
// Expected intervals are worked out after Start, since they depend on the difficulty and, for the
// gunship and the turret, on the slot the enemy got. Tests that watch for shots renew
// PlayerInvulnerableTimer each frame so that hits do not disturb the player. Enemies run at least
// one frame before they are damaged, because their hit points are set up there.
constexpr int GunshipCode = 64 + 25;
constexpr int SpawnerCode = 64 + 27;
constexpr int TurretCode = 64 + 28;
constexpr int HeavyShotKind = 3;
constexpr int TurretShotKind = 12;

RoutineSetup Area4(int code, double x, double y, int angle, short difficulty) {
    RoutineSetup s;
    s.kindCode = code;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.area = 4;
    s.stageId = 302;
    s.difficulty = difficulty;
    s.playerX = 300.0;
    s.playerY = 400.0;
    s.floorRow = 14;
    return s;
}

// The side comes from the gunship's own x, with 576 as the first value that faces left. The player
// starts at 300, left of both gunships, yet the one at 575 takes direction 1.
TEST(Area4GunshipTest, ItKeepsTheSideItWasMadeOn) {
    struct Case {
        double x;
        short direction, facing;
    } const cases[] = {{576.0, -1, 0}, {575.0, 1, 3}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(GunshipCode, c.x, 300, 0, 1));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        EXPECT_EQ(e->directionX, c.direction) << "x " << c.x;
        EXPECT_EQ(e->facing, c.facing);
        EXPECT_EQ(e->hitPoints, 1280);
        PlayerX = c.x < 576.0 ? 800.0 : 100.0;   // the player crosses over
        h.RunFrames(60);
        EXPECT_EQ(e->directionX, c.direction) << "the facing never changes";
    }
}

// Counts a bullet only at age 1, so each shot is listed once however long it flies; two shots on
// one frame give two equal entries. Pinning PlayerX at 300 keeps the player in front of a gunship
// at 780.
std::vector<int> HeavyShotFrames(RoutineHarness& h, int frames) {
    std::vector<int> shots;
    int alive = 0;
    for (int f = 1; f <= frames; ++f) {
        PlayerInvulnerableTimer = 30000;
        PlayerX = 300.0;
        const RoutineFrame& fr = h.RunFrame();
        int n = 0;
        for (const EnemyBullet& b : fr.bullets) n += b.kind == HeavyShotKind && b.age == 1 ? 1 : 0;
        for (int i = 0; i < n; ++i) shots.push_back(f);
        alive = n;
    }
    (void)alive;
    return shots;
}

TEST(Area4GunshipTest, ItFiresBurstsOfThreeStraightAheadAtItsDifficultysInterval) {
    struct Case {
        short difficulty;
        short offset;   // band 1 starts at slot 192: offset 2 is slot 194, the quicker fifth
    } const cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 2}, {3, 2}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = Area4(GunshipCode, 780, 380, 0, c.difficulty);
        // The offset moves the enemy from slot 192 to 194. 192 % 5 is 2 and 194 % 5 is 4, which
        // the assertion on the slot confirms before any timing is checked.
        s.startOffset = c.offset;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot % 5 == 4, c.offset == 2);
        const std::vector<int> shots = HeavyShotFrames(h, 400);
        const int interval = FifthSlotFrames(e, 64, 32, 48);
        ASSERT_GE(shots.size(), 6u) << "difficulty " << c.difficulty << " slot " << e->slot;
        EXPECT_EQ(shots[1] - shots[0], 6);
        EXPECT_EQ(shots[2] - shots[1], 6);
        // Measured from the first shot of one burst to the first of the next. With an interval of
        // 64 that is 87 frames, of which the burst itself takes 12, leaving 75 from its third shot
        // to the next burst.
        EXPECT_EQ(shots[3] - shots[0], interval + 23) << "difficulty " << c.difficulty << " slot " << e->slot;
        for (const EnemyBullet& b : h.Trace().back().bullets) {
            if (b.kind != HeavyShotKind) continue;
            EXPECT_EQ(b.moveAngle, 512) << "straight ahead, to the left";
        }
    }
}

// At 780 the gunship faces left, so a player at 900 is behind it. Live bullets are summed over the
// frames, so a single shot at any point makes the total non-zero.
TEST(Area4GunshipTest, ItHoldsItsFireWhileThePlayerIsOutOfItsArc) {
    RoutineHarness h;
    Enemy* e = h.Start(Area4(GunshipCode, 780, 380, 0, 1));
    ASSERT_NE(e, nullptr);
    int shots = 0;
    for (int f = 0; f < 300; ++f) {
        PlayerInvulnerableTimer = 30000;
        PlayerX = 900.0;   // behind it
        shots += CountBullets(h.RunFrame(), HeavyShotKind);
    }
    EXPECT_EQ(shots, 0);
}

TEST(Area4GunshipTest, DestroyedItExplodesAndIsGone) {
    RoutineHarness h;
    Enemy* e = h.Start(Area4(GunshipCode, 780, 300, 0, 1));
    ASSERT_NE(e, nullptr);
    h.RunFrame();
    DamageEnemy(e, 1280, -1);
    const RoutineFrame& f = h.RunFrame();
    EXPECT_EQ(e->state, StateFree);
    EXPECT_GT(f.effects, 0);
}

// ---- Drop spawner -----------------------------------------------------------------

TEST(Area4DropSpawnerTest, EachRunDropsTenBombersWalkingAcrossA384PixelBand) {
    for (short difficulty : {0, 3}) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(SpawnerCode, 448, 100, 0, difficulty));
        ASSERT_NE(e, nullptr);
        const int interval = BalanceFrames(160, 0);
        std::vector<int> frames;
        std::vector<double> xs;
        // Each slot is recorded once, on the frame its bomber appears, so xs holds the drop
        // positions and not where the bombers walk or fall afterwards.
        std::vector<bool> seen(EnemyPoolSize, false);
        // The first drop comes at interval + 8 and the tenth 72 frames later, at interval + 80.
        // The window runs on to interval + 90, so an eleventh drop, due at interval + 88, would be
        // caught.
        for (int f = 1; f <= interval + 90; ++f) {
            h.RunFrame();
            for (const Enemy& b : EnemyPool) {
                if (b.state == StateFree || b.kind != 4 || seen[b.slot]) continue;
                seen[b.slot] = true;
                frames.push_back(f);
                xs.push_back(b.x);
            }
        }
        // The offset moves by 96 and turns round at 192 and -192, which gives the 384 px band.
        // After the tenth drop at 96 it has already stepped to 192, the value work0 keeps for the
        // next run.
        const std::vector<double> offsets = {0, 96, 192, 96, 0, -96, -192, -96, 0, 96};
        ASSERT_EQ(xs.size(), offsets.size()) << "difficulty " << difficulty;
        for (size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_EQ(xs[i], 448.0 + offsets[i]) << "drop " << i;
            if (i == 0) continue;
            EXPECT_EQ(frames[i] - frames[i - 1], 8) << "drop " << i;
        }
        EXPECT_EQ(frames[0], interval + 8) << "the first run starts at its interval";
        EXPECT_EQ(e->phase, 0);
        EXPECT_EQ(e->work0, 192.0) << "the offset carries over";
    }
}

TEST(Area4DropSpawnerTest, ASpawnerFarOffTheViewDropsNothing) {
    RoutineHarness h;
    Enemy* e = h.Start(Area4(SpawnerCode, 1200, 100, 0, 1));
    ASSERT_NE(e, nullptr);
    for (int f = 0; f < BalanceFrames(160, 0) + 100; ++f) h.RunFrame();
    int bombers = 0;
    for (const Enemy& b : EnemyPool) bombers += b.state != StateFree && b.kind == 4 ? 1 : 0;
    EXPECT_EQ(bombers, 0);
    // The loop runs 100 frames past the interval, so an age above 100 would mean it was not
    // restarted there.
    EXPECT_LE(e->age, 100) << "its age restarted at the interval";
}

// ---- Cross turret -----------------------------------------------------------------

TEST(Area4CrossTurretTest, ItMaterialisesFor161FramesThenWakesAndItsGunsFireAndTurn) {
    for (short difficulty : {1, 3}) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(TurretCode, 400, 300, 0, difficulty));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        EXPECT_EQ(e->x, 416.0);
        ASSERT_EQ(h.Trace().back().parts.size(), 4u);
        int woke = -1;
        // Frame 1 has already run, so counting goes on from 2. The frames before waking double as
        // the check that a dormant turret cannot be hit.
        for (int f = 2; f <= 200 && woke < 0; ++f) {
            const RoutineFrame& fr = h.RunFrame();
            if (fr.enemy.phase == 0) {
                woke = f;
            } else {
                EXPECT_EQ(fr.enemy.hitMode, HitNone) << "not hittable while dormant";
            }
        }
        EXPECT_EQ(woke, 162) << "awake once its active age passes 160";
        EXPECT_EQ(e->hitMode, HitContactAndShots);
        // The barrels slide out, then each gun fires on its interval and turns 128.
        std::vector<int> shotFrames;
        // Taken before the first volley, as the guns turn with each one.
        const double firstAim = EnemyPartPool[e->partListA[0]].aimAngle;
        for (int f = 0; f < 200; ++f) {
            PlayerInvulnerableTimer = 30000;
            const RoutineFrame& fr = h.RunFrame();
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind == TurretShotKind && b.age == 1) shotFrames.push_back(f);
            }
        }
        ASSERT_GE(shotFrames.size(), 4u) << "difficulty " << difficulty;
        EXPECT_EQ(shotFrames[0], shotFrames[3]) << "the four guns fire together";
        const double turned = EnemyPartPool[e->partListA[0]].real1;
        // Four shots make one volley and each volley adds 128, an eighth of the 1024-step circle.
        // Rounding up counts a volley that is only partly listed. From an angle of 960, two
        // volleys would give 1216, which wraps to 192.
        EXPECT_EQ(turned, std::fmod(firstAim + 128.0 * std::ceil((shotFrames.size() / 4.0)), 1024.0));
    }
}

TEST(Area4CrossTurretTest, ItsGunsFireAtTheScaledIntervalQuickerOnAFifthSlot) {
    struct Case {
        short difficulty;
        short offset;   // band 1 starts at slot 192: offset 2 is slot 194, a fifth slot
        int frames;     // the interval before the difficulty scales it
    } const cases[] = {{0, 0, 64}, {1, 0, 64}, {2, 0, 64}, {3, 0, 64},
                       {0, 2, 32}, {1, 2, 32}, {2, 2, 32}, {3, 2, 48}};
    for (const Case& c : cases) {
        RoutineHarness h;
        RoutineSetup s = Area4(TurretCode, 400, 300, 0, c.difficulty);
        s.startOffset = c.offset;
        Enemy* e = h.Start(s);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->slot % 5 == 4, c.offset == 2);
        std::vector<int> volleys;
        for (int f = 1; f <= 900; ++f) {
            PlayerInvulnerableTimer = 30000;
            const RoutineFrame& fr = h.RunFrame();
            for (const EnemyBullet& b : fr.bullets) {
                // The four guns fire on the same frame, so a frame already at the end of the list
                // is skipped and a volley counts once.
                if (b.kind == TurretShotKind && b.age == 1 && (volleys.empty() || volleys.back() != f)) volleys.push_back(f);
            }
        }
        ASSERT_GE(volleys.size(), 3u) << "difficulty " << c.difficulty << " slot " << e->slot;
        // The shot sequence holds the timer for 30 frames between the interval's end and the
        // next count, so the volleys come the interval and 30 frames apart.
        for (size_t i = 1; i < volleys.size(); ++i) {
            EXPECT_EQ(volleys[i] - volleys[i - 1], BalanceFrames(c.frames, 0) + 30)
                << "difficulty " << c.difficulty << " slot " << e->slot << ", volley " << i;
        }
    }
}

TEST(Area4CrossTurretTest, ItsHomeIsItsCellMovedByItsSpawnAngle) {
    // Placed at (400, 300): angle 0 moves it 16 px right, 256 16 px down, 128 both; another angle not at all.
    struct Case {
        int angle;
        double homeX, homeY;
    } const cases[] = {{0, 416, 300}, {256, 400, 316}, {128, 416, 316}, {512, 400, 300}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(TurretCode, 400, 300, c.angle, 1));
        ASSERT_NE(e, nullptr);
        h.RunFrame();
        EXPECT_EQ(e->x, c.homeX) << "angle " << c.angle;
        // The height is exact only on this first frame. From the second on the turret bobs, so the
        // loop below still wants an exact x but allows y 16 px either way.
        EXPECT_EQ(e->y, c.homeY) << "angle " << c.angle;
        for (int f = 2; f <= 40; ++f) {
            h.RunFrame();
            EXPECT_EQ(e->x, c.homeX) << "angle " << c.angle << ", frame " << f;
            EXPECT_LE(std::fabs(e->y - c.homeY), 16.0) << "bobbing round its home, angle " << c.angle << ", frame " << f;
        }
    }
}

TEST(Area4CrossTurretTest, AnAwakeTurretIsHitWithinTwelvePixelsOfItsCentre) {
    RoutineHarness h;
    Enemy* e = h.Start(Area4(TurretCode, 400, 300, 0, 1));
    ASSERT_NE(e, nullptr);
    h.RunFrames(170);
    ASSERT_EQ(e->phase, 0) << "awake";
    // A shot of radius 1 hits while it is nearer than 12 + 1 px to the turret's middle.
    struct Case {
        double dx, dy;
        bool hit;
    } const cases[] = {{0, 12, true},  {0, 13, false}, {0, -12, true},  {0, -13, false},
                       {12, 0, true},  {13, 0, false}, {-12, 0, true},  {-13, 0, false}};
    // No frame runs between these tests, so the turret holds still. Offsets start from its bobbed
    // position and not its home. The limit is strict: 12 is less than 13 and hits, 13 is not and
    // misses.
    for (const Case& c : cases) {
        EXPECT_EQ(HitTestEnemyBody(e, e->x + c.dx, e->y + c.dy, 1, nullptr, nullptr, nullptr), c.hit)
            << "a shot " << c.dx << ", " << c.dy << " px from it";
    }
}

// The second turret is made 37 frames after the first, so a bob driven by each turret's own age
// would be out of step. Both homes are at y 300, which lets the offsets from work1 be compared
// exactly.
TEST(Area4CrossTurretTest, TurretsBobInStepWithTheFrameCounter) {
    RoutineHarness h;
    Enemy* a = h.Start(Area4(TurretCode, 400, 300, 0, 1));
    ASSERT_NE(a, nullptr);
    h.RunFrames(37);
    Enemy* b = CreateEnemy(TurretCode, 0, 600, 300, 0, -1, -1, 0, 0);
    ASSERT_NE(b, nullptr);
    h.RunFrames(2);
    for (int f = 0; f < 100; ++f) {
        h.RunFrame();
        EXPECT_EQ(a->y - a->work1, b->y - b->work1);
    }
    // moveAngle has already advanced by 2 when it is read here, so the angle that gave the current
    // y is 2 less. Absolute values are compared, leaving the direction of the bob open.
    EXPECT_NEAR(std::fabs(a->y - a->work1), 16.0 * std::fabs(CosAt(a->moveAngle - 2)), 1e-9);
}

TEST(Area4CrossTurretTest, AWreckComesBackOnlyOnceThePlayerIsClearOfIt) {
    struct Case {
        bool playerOnIt;
    } const cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Area4(TurretCode, 400, 300, 0, 1));
        ASSERT_NE(e, nullptr);
        h.RunFrames(170);
        ASSERT_EQ(e->phase, 0);
        const int items = h.Trace().back().items;
        DamageEnemy(e, 32, -1);
        h.RunFrame();
        EXPECT_EQ(e->state, 4);
        EXPECT_EQ(e->frame, 5) << "a wreck";
        EXPECT_EQ(h.Trace().back().items, items) << "no reward";
        const int wait = BalanceFrames(160, 1);
        // The 20 frames past the wait leave room for the return, yet stay well short of the 161 a
        // turret needs to materialise, so a returned one is still in phase -1.
        for (int f = 0; f < wait + 20; ++f) {
            if (c.playerOnIt) {
                PlayerX = e->x;
                // Puts the centre of the player's circle 2, rather than PlayerY, at the turret's
                // height: if the circle lies 40 px above PlayerY, PlayerY becomes e->y + 40. It is
                // redone each frame because both of them can move.
                PlayerY = e->y + (PlayerY - GetPlayerCircleY(2));
            }
            h.RunFrame();
        }
        // With the player on it the wreck stays in state 4 although its wait is over, so the wait
        // alone does not bring it back.
        EXPECT_EQ(e->state, c.playerOnIt ? 4 : StateActive);
        if (!c.playerOnIt) {
            EXPECT_EQ(e->hitPoints, 32);
            EXPECT_EQ(e->phase, -1) << "materialising again";
            EXPECT_EQ(EnemyPartPool[e->partListA[0]].state, StateActive) << "its guns come back with it";
        }
    }
}

}  // namespace
