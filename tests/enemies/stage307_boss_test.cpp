// The stage 307 walker boss through whole game frames: its setup with its 28
// parts, the first attack's frame, the close-player twin gun, the grenade
// turret, the hatch and mortar, the crouch and jump with its crushing plates,
// the footsteps, and its death on the ground and in the air.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossCode = 30 + 64;
constexpr int FloorRow = 31;
// Row 31 of 32 px rows puts the floor line at y 992, so the standing height below works out to
// 848.
constexpr double FloorY = FloorRow * 32.0;
constexpr double StandY = FloorY - 144.0;   // the boss's box reaches 144 below it

constexpr int GrenadeKind = 20;
constexpr int TrailKind = 21;
constexpr int MortarKind = 22;
constexpr int GuidedKind = 23;
constexpr int TwinShotKind = 3;

constexpr int SoundGrenade = 30;
constexpr int SoundFootstep = 36;
constexpr int SoundJump = 46;
constexpr int SoundLanding = 47;
constexpr int SoundBossDeath = 25;

// Attacks and phases.
constexpr short Walk = 0, TwinGun = 1, Grenades = 2, Mortar = 3, Halt = 4;
constexpr short Crouch = 101, Jump = 102, Air = 103, Land = 104;

// List entries.
constexpr int CannonEntry = 6, HatchEntry = 7, TurretEntry = 7;

// One fight per object. Start has to run before Step, and the setup frame, which is the first
// Step, has to run before A or B is used, because the boss fills its part lists in that frame. The
// boss pointer stays on the same pool slot, so it can still be read after the boss is freed.
struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    // The default boss y of 900 is 52 px below its standing height of 848, so the snap onto the
    // floor shows up in the setup test. The player stands 32 px above the floor line, at y 960.
    Enemy* Start(short difficulty = 1, double playerX = 300.0, double bossX = 1100.0, double bossY = 900.0) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 4;
        s.stageId = 307;
        s.difficulty = difficulty;
        s.x = bossX;
        s.y = bossY;
        s.playerX = playerX;
        s.playerY = FloorY - 32.0;
        s.floorRow = FloorRow;
        s.mapWidth = 64;
        s.mapHeight = 40;
        boss = h.Start(s);
        TurnSoundsOn();
        // The arena in view: x 200-1096 and y 600-1048.
        CameraX = -200;
        CameraY = -600;
        return boss;
    }
    const RoutineFrame& Step() {
        // Renewed before each frame, so that it cannot run out during runs of many hundred frames
        // and let a hit change the player.
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    // The lists hold indices into the part pool, not pointers. List A is the far, darker side and
    // list B the near side, and the same entry number can mean different parts in the two: entry 7
    // is the hatch in A and the turret in B.
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n]]; }
    EnemyPart* B(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    // Frames run until the boss's phase is the given one, or -1.
    int RunToPhase(short phase, int limit = 1500) {
        // At least one frame runs even if the boss is already in the wanted phase, and the count
        // starts at 1. After a single setup frame the first attack is therefore reached with a
        // result of 193, in the 194th frame overall.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (boss->phase == phase) return i;
        }
        return -1;
    }
};

// A bullet counts as new only while its age is 1, so each one is picked up in a single frame. The
// result holds copies, which stay as they were at launch while the pool moves on.
std::vector<EnemyBullet> NewBulletsOf(const RoutineFrame& f, int kind) {
    std::vector<EnemyBullet> out;
    for (const EnemyBullet& b : f.bullets)
        if (b.kind == kind && b.age == 1) out.push_back(b);
    return out;
}

// Both angles are cut to whole units and wrapped before they are compared, so two directions on
// either side of the zero angle still give a small difference.
short AngleDelta(double a, double b) { return AngleDiffInt(WrapAngleInt(TruncToInt(a)), WrapAngleInt(TruncToInt(b))); }

TEST(Stage307Boss, SetsUpOnTheFloorWithItsPartsAndTheFirstAttackOfItsDifficulty) {
    // Indexed by difficulty: 0 and 1 open with the grenades, 2 and 3 with the twin gun.
    const short firstAttack[4] = {Grenades, Grenades, TwinGun, TwinGun};
    for (short d = 0; d < 4; ++d) {
        Fight f;
        f.Start(d);
        const RoutineFrame& fr = f.Step();
        SCOPED_TRACE(d);
        EXPECT_EQ(f.boss->state, StateActive);
        EXPECT_EQ(f.boss->hitPoints, 22400);
        EXPECT_EQ(BossGaugeMax, 22400);
        EXPECT_EQ(BossGaugeHp, 22400);
        // Two are counted in at setup; the death test sees the count fall to 1 when the dying boss
        // lands.
        EXPECT_EQ(BossCounter, 2);
        EXPECT_EQ(BossFightActive, 1);
        EXPECT_EQ(f.boss->countsForBoss, 1);
        EXPECT_DOUBLE_EQ(f.boss->y, StandY) << "snapped onto the floor";
        EXPECT_EQ(f.boss->facing, 0);
        EXPECT_EQ(f.boss->timer, firstAttack[d]);
        EXPECT_EQ(f.boss->timer3, 64);
        EXPECT_EQ(f.boss->partCountA, 10);
        EXPECT_EQ(f.boss->partCountB, 18);
        EXPECT_EQ(fr.parts.size(), 28u);
        // This word turns to 1 when a close player draws the twin gun out of turn, so a new fight
        // has to begin with it at 0.
        EXPECT_EQ(StageWork[0], 0);
        // Legs 0-5 in both lists, then cannon, hatch / turret, foot plates; body plates in B.
        const int kindsA[10] = {30, 30, 30, 30, 30, 30, 32, 31, 33, 33};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(f.A(i)->kind, kindsA[i]) << "A " << i;
            EXPECT_EQ(f.A(i)->brightness, 192) << "A " << i << " is the far side";
        }
        for (int i = 0; i < 18; ++i) {
            // The turret at entry 7 has the same kind 33 as the plates at 8 to 17, so the kind
            // alone does not tell them apart; the entry number does.
            const int want = i < 6 ? 30 : i == 6 ? 32 : 33;
            EXPECT_EQ(f.B(i)->kind, want) << "B " << i;
            EXPECT_EQ(f.B(i)->brightness, 255) << "B " << i;
        }
        EXPECT_EQ(f.A(1)->parent, f.boss->partListA[0]) << "a knee hangs on its hip";
        EXPECT_EQ(f.A(2)->parent, f.boss->partListA[1]) << "a foot on its knee";
        EXPECT_EQ(f.B(8)->parent, f.boss->partListB[2]) << "the foot plate on the -x foot";
        EXPECT_EQ(f.B(9)->parent, f.boss->partListB[5]) << "the foot plate on the +x foot";
        // Each leg of either pair: hip on the body, knee on the hip, foot on the knee, foot plate on the foot.
        struct Hang {
            int entry, on;
        };
        // An entry of -1 means the part hangs on the body itself and has -1 as its parent. Other
        // parents are pool indices, so the wanted value is looked up in the part's own list: a far
        // foot must not hang on a near knee.
        const Hang hangs[] = {{0, -1}, {1, 0}, {2, 1}, {3, -1}, {4, 3}, {5, 4}, {8, 2}, {9, 5}};
        for (bool listB : {false, true}) {
            for (const Hang& hg : hangs) {
                EnemyPart* piece = listB ? f.B(hg.entry) : f.A(hg.entry);
                const int want = hg.on < 0 ? -1 : listB ? f.boss->partListB[hg.on] : f.boss->partListA[hg.on];
                EXPECT_EQ(piece->parent, want) << (listB ? "B " : "A ") << hg.entry << " hangs on " << hg.on;
            }
        }
    }
}

TEST(Stage307Boss, StaysAwayOnceBeatenOrTooFarAboveTheFloor) {
    {
        Fight f;
        f.Start();
        // Set between Start and the first frame, because the boss decides in its setup frame
        // whether to appear. It must then leave nothing behind: no parts, no count, no gauge.
        SetAreaEventFlag(2);
        const RoutineFrame& fr = f.Step();
        EXPECT_EQ(f.boss->state, StateFree);
        EXPECT_TRUE(fr.parts.empty());
        EXPECT_EQ(BossCounter, 0);
        EXPECT_EQ(BossFightActive, 0);
        EXPECT_EQ(BossGaugeMax, 0);
    }
    {
        Fight f;
        // This is y 592. The boss is freed instead of being snapped down over such a distance.
        f.Start(1, 300.0, 1100.0, StandY - 256.0);   // 256 above where it would stand
        f.Step();
        EXPECT_EQ(f.boss->state, StateFree);
        EXPECT_EQ(BossCounter, 0);
    }
}

TEST(Stage307Boss, FirstAttackStartsWhenTheBossIs193FramesOld) {
    const short firstAttack[4] = {Grenades, Grenades, TwinGun, TwinGun};
    for (short d = 0; d < 4; ++d) {
        Fight f;
        f.Start(d);
        // The last of these 193 frames must still be walking, and the attack comes in the next
        // one. Checking both sides pins the start to a single frame.
        for (int i = 1; i <= 193; ++i) f.Step();
        EXPECT_EQ(f.boss->phase, Walk) << "difficulty " << d;
        f.Step();
        EXPECT_EQ(f.boss->phase, firstAttack[d]) << "difficulty " << d;
        EXPECT_EQ(f.boss->timer, Halt) << "the ring goes on with the crouch and jump";
        EXPECT_EQ(f.boss->timer3, 63) << "the period shrinks by one per attack";
        EXPECT_EQ(f.boss->timer4, 1);
    }
}

TEST(Stage307Boss, KeepsItsDistanceFromThePlayerInsideTheArena) {
    struct Case {
        double playerX, bossX, target;
    };
    // Boss right of the player: 576 to the right; left of him: 576 to the left; clamped to 704-1344.
    const Case cases[] = {{300, 1100, 876}, {50, 1000, 704}, {900, 800, 704}, {1700, 1000, 1124}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(1, c.playerX, c.bossX);
        CameraX = -600;   // view 600-1496
        // One frame for the setup and one of walking, after which the target has been chosen.
        f.Step();
        f.Step();
        // Player at 300 and boss on his right: 300 + 576 = 876. Player at 50: 626, raised to the
        // lower limit of 704. Player at 900 with the boss on his left: 900 - 576 = 324, also
        // raised to 704. Player at 1700: 1124, which needs no limit.
        EXPECT_DOUBLE_EQ(f.boss->targetX, c.target) << c.playerX << " / " << c.bossX;
        EXPECT_EQ(f.boss->directionX, c.target < c.bossX ? -1 : 1);
    }
}

TEST(Stage307Boss, MovesItsTargetOnlyForAChangeOf64PixelsOrMore) {
    struct Case {
        double playerMove;
        bool moves;
    };
    const Case cases[] = {{63, false}, {-63, false}, {64, true}, {-70, true}};
    // The target follows by the whole move once the threshold is met, not by the part beyond it: a
    // move of 64 takes it from 876 to 940, one of -70 to 806, while 63 either way leaves it at
    // 876.
    for (const Case& c : cases) {
        Fight f;
        f.Start(1, 300.0, 1100.0);
        f.Step();
        f.Step();
        ASSERT_DOUBLE_EQ(f.boss->targetX, 876.0);
        PlayerX += c.playerMove;
        f.Step();
        EXPECT_DOUBLE_EQ(f.boss->targetX, c.moves ? 876.0 + c.playerMove : 876.0) << c.playerMove;
    }
}

TEST(Stage307Boss, ClosePlayerGetsTheTwinGunOnceUntilAnotherAttackClearsIt) {
    Fight f;
    f.Start(1, 1000.0, 1100.0);   // within 180 px of the twin gun
    // The setup frame and 193 more, the same moment at which a scheduled attack would begin.
    for (int i = 1; i <= 194; ++i) f.Step();
    EXPECT_EQ(f.boss->phase, TwinGun) << "instead of the scheduled grenades";
    EXPECT_EQ(StageWork[0], 1);
    f.Step();   // the boss starts the sweep
    EXPECT_EQ(f.B(CannonEntry)->work3, 1) << "the close sweep";
    // The schedule moves on to the halt just as it does after a scheduled attack, so the forced
    // twin gun uses up the grenades' turn.
    EXPECT_EQ(f.boss->timer, Halt);
}

TEST(Stage307Turret, ThrowsOneGrenadeOnceOpenAndBalancedThenClosesSevenFramesLater) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        Fight f;
        f.Start(d);
        f.Step();
        // Written after the setup frame, since that frame stores the first attack of the
        // difficulty here and would overwrite an earlier value.
        f.boss->timer = Grenades;   // the scheduled attack
        ASSERT_EQ(f.RunToPhase(Grenades), 193);
        EnemyPart* turret = f.B(TurretEntry);
        // In all four, -1 means not seen yet, so each keeps only the first frame at which its
        // event happened.
        int openAt = -1, thrownAt = -1, closedAt = -1, walkAt = -1;
        double muzzleX = 0.0, muzzleY = 0.0;
        std::vector<EnemyBullet> grenades;
        bool sounded = false;
        for (int i = 1; i <= 120 && walkAt < 0; ++i) {
            const RoutineFrame& fr = f.Step();
            if (openAt < 0 && turret->frame == 3) openAt = i;
            const auto g = NewBulletsOf(fr, GrenadeKind);
            if (!g.empty()) {
                thrownAt = i;
                grenades = g;
                sounded = Sounded(fr, SoundGrenade);
                // Worked out in the frame of the throw, while the turret still has the position
                // and aim the grenade left with.
                muzzleX = turret->x + 32.0 * CosAt(turret->aimAngle);
                muzzleY = turret->y + 32.0 * SinAt(turret->aimAngle);
            }
            // Looked for only after the throw, so that a phase of 0 before the turret opens is not
            // taken for its closing.
            if (closedAt < 0 && thrownAt > 0 && turret->phase == 0) closedAt = i;
            if (f.boss->phase == Walk) walkAt = i;
        }
        ASSERT_GT(openAt, 0);
        EXPECT_EQ(thrownAt, openAt + BalanceFrames(8, 2));
        ASSERT_EQ(grenades.size(), 1u);
        EXPECT_TRUE(sounded);
        const EnemyBullet& g = grenades[0];
        // This field keeps the horizontal launch speed with its sign, so size and direction are
        // checked apart.
        EXPECT_DOUBLE_EQ(std::fabs(g.real1), BalanceBulletSpeed(4.9, 2)) << "its launch speed";
        EXPECT_LT(g.real1, 0.0) << "toward the player on the left";
        EXPECT_NEAR(g.x, muzzleX, 1e-9) << "thrown from 32 px along the turret's aim";
        EXPECT_NEAR(g.y, muzzleY, 1e-9) << "thrown from 32 px along the turret's aim";
        EXPECT_EQ(closedAt, thrownAt + 7);
        EXPECT_EQ(walkAt, closedAt + 1);
        EXPECT_EQ(f.boss->activeAge, 1);
    }
}

TEST(Stage307Grenade, FallsRollsOnAtItsLaunchSpeedLeavingATrailAndBurstsOnAWall) {
    Fight f;
    f.Start();
    // Rows 28 to 30 of column 20, standing right on the floor. The wall covers x 640 to 672, and a
    // grenade coming from the right meets its face at 672.
    for (int r = FloorRow - 3; r < FloorRow; ++r) TerrainMap[r][20] = 1;   // a wall at x 640
    f.Step();
    // Fired left at 3 px a frame from x 900, it has 228 px to go to the wall's face, about 76
    // frames, well inside the 200 the loop allows.
    EnemyBullet* g = FireEnemyBullet(GrenadeKind, 1, 1, 0, 0, 900.0, 900.0, 3.0, 512.0, 256.0, 0.0);
    ASSERT_NE(g, nullptr);
    const short slot = g->slot;
    f.Step();   // its setup
    EXPECT_EQ(g->state, StateActive);
    bool landed = false;
    double lastVy = g->velocityY;
    int trails = 0;
    for (int i = 0; i < 200; ++i) {
        const RoutineFrame& fr = f.Step();
        // The bursting frame ends the loop before the trail is counted, so the count of one trail
        // a frame covers active frames alone.
        if (g->state != StateActive) break;
        trails += CountNewBullets(fr, TrailKind);
        EXPECT_DOUBLE_EQ(g->velocityX, -3.0) << "frame " << i;
        // While this is not 0 the grenade is in the air: it gains 0.32 a frame, up to 12.8, and
        // its angle follows its velocity. At 0 it is on the ground, and only the steady horizontal
        // speed is checked.
        if (g->param != 0) {
            EXPECT_NEAR(g->velocityY, std::fmin(lastVy + 0.32, 12.8), 1e-9);
            EXPECT_EQ(g->moveAngle, AngleBetween(0, 0, g->velocityX, g->velocityY));
        } else {
            landed = true;
        }
        lastVy = g->velocityY;
        EXPECT_EQ(trails, i + 1) << "one trail every active frame";
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(EnemyBulletPool[slot].state, StateDying);
    EXPECT_NEAR(g->x, 640.0 + 32.0, 4.0) << "stopped by the wall";
    EXPECT_EQ(g->damage, 90);
    EXPECT_EQ(g->circleRadius[0], 4);
}

TEST(Stage307Mortar, NineVolleysOfFiveShellsWithCyclingSpreadAtTheBalancedPeriod) {
    for (short d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        Fight f;
        f.Start(d);
        f.Step();
        f.boss->timer = Mortar;
        ASSERT_EQ(f.RunToPhase(Mortar), 193);
        // The 63 is the attack period after its first shrink from 64. In whole numbers, 47 / 3
        // gives 15, plus 16 is 31, times 5 is 155, and a quarter of that is 38 frames before
        // balancing. Doing the divisions in another order would round differently.
        const int period = BalanceFrames(((63 - 16) / 3 + 16) * 5 / 4, 2);
        std::vector<int> volleyFrames;
        int walkAt = -1;
        for (int i = 1; i <= 2000 && walkAt < 0; ++i) {
            const RoutineFrame& fr = f.Step();
            const auto shells = NewBulletsOf(fr, MortarKind);
            if (!shells.empty()) {
                ASSERT_EQ(shells.size(), 5u);
                // The spread narrows and the shells get faster over three volleys, then it starts
                // again. Volley 0 has s = 6: centre 7.5, inner pair 6 at 64 off the aim, outer
                // pair 4.5 at 128. Volley 2 has s = 8: centre 10, inner pair 8 at 32, outer pair 6
                // at 64.
                const int v = static_cast<int>(volleyFrames.size()) % 3;
                const double s = 6.0 + v;
                // The centre shell is the fastest, along the aim.
                const EnemyBullet* centre = nullptr;
                // The three speeds in a volley are 1.25, 1 and 0.75 times s, so speed alone finds
                // the centre shell wherever it stands in the pool.
                for (const EnemyBullet& b : shells)
                    if (std::fabs(b.speed - 1.25 * s) < 1e-9) centre = &b;
                ASSERT_NE(centre, nullptr);
                // All five leave the cannon's muzzle, 66 px along its aim.
                const EnemyPart* cannon = f.A(CannonEntry);
                for (const EnemyBullet& b : shells) {
                    EXPECT_NEAR(b.x, cannon->x + 66.0 * CosAt(centre->moveAngle), 1e-6) << "volley " << volleyFrames.size();
                    EXPECT_NEAR(b.y, cannon->y + 66.0 * SinAt(centre->moveAngle), 1e-6) << "volley " << volleyFrames.size();
                }
                std::vector<std::pair<double, int>> rest;
                for (const EnemyBullet& b : shells) {
                    EXPECT_DOUBLE_EQ(b.extra, 0.10666666);
                    if (&b == centre) continue;
                    const int off = AngleDelta(b.moveAngle, centre->moveAngle);
                    // A shell that is not at the inner offset has to be at the outer one, which is
                    // twice as far out. The sign is dropped because the pairs lie on both sides of
                    // the aim.
                    if (std::abs(off) == 64 - 16 * v) {
                        EXPECT_DOUBLE_EQ(b.speed, s);
                    } else {
                        EXPECT_EQ(std::abs(off), 128 - 32 * v) << "volley " << volleyFrames.size();
                        EXPECT_DOUBLE_EQ(b.speed, 0.75 * s);
                    }
                }
                // The aim is held within 128 of straight up, which is 768, on either side.
                EXPECT_GE(WrapAngleInt(centre->moveAngle), 640);
                EXPECT_LE(WrapAngleInt(centre->moveAngle), 896);
                volleyFrames.push_back(i);
            }
            if (f.boss->phase == Walk) walkAt = i;
        }
        ASSERT_EQ(volleyFrames.size(), 9u);
        for (size_t k = 1; k < volleyFrames.size(); ++k) EXPECT_EQ(volleyFrames[k] - volleyFrames[k - 1], period);
        EXPECT_GT(walkAt, 0) << "the hatch closes and the boss walks on";
        EXPECT_DOUBLE_EQ(f.A(CannonEntry)->offsetY, 0.0);
        EXPECT_EQ(f.A(HatchEntry)->phase, 0);
    }
}

TEST(Stage307TwinGun, SweepsFromItsStartAimAfterItsDelayFiringPairsEveryFourthFrame) {
    struct Case {
        short difficulty;
        double playerX;
        int start, target;
    };
    // Cannon right of the player: the far sweep 704 -> 320, the close one 448 -> 64.
    const Case cases[] = {{0, 300, 704, 320}, {1, 300, 704, 320}, {2, 300, 704, 320},
                          {3, 300, 704, 320}, {1, 1000, 448, 64}, {3, 1000, 448, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        SCOPED_TRACE(c.playerX);
        Fight f;
        f.Start(c.difficulty, c.playerX);
        f.Step();
        f.boss->timer = TwinGun;
        ASSERT_EQ(f.RunToPhase(TwinGun), 193);
        EnemyPart* gun = f.B(CannonEntry);
        int firstPair = -1, firstTurn = -1, pairs = 0, phase3At = -1;
        std::vector<int> pairFrames;
        double lastAim = -1;
        // The loop ends as soon as the boss leaves the attack, so the gun's aim is read afterwards
        // just as the sweep left it.
        for (int i = 1; i <= 400 && f.boss->phase == TwinGun; ++i) {
            const RoutineFrame& fr = f.Step();
            if (phase3At < 0 && gun->phase == 3) phase3At = i;
            const auto shots = NewBulletsOf(fr, TwinShotKind);
            if (!shots.empty()) {
                ASSERT_EQ(shots.size(), 2u);
                EXPECT_DOUBLE_EQ(shots[0].speed, BalanceBulletSpeed(9.6, 0));
                if (firstPair < 0) {
                    firstPair = i;
                    // The first pair leaves before the gun has begun to turn, so it shows the
                    // start aim exactly.
                    EXPECT_EQ(shots[0].moveAngle, c.start);
                }
                pairFrames.push_back(i);
                ++pairs;
            }
            // The aim is compared with the one of the frame before, so this has to come before
            // lastAim is updated. Turning before phase 3, while the gun takes up its start aim,
            // does not count as the sweep.
            if (firstTurn < 0 && lastAim >= 0 && gun->aimAngle != lastAim && gun->phase >= 3) firstTurn = i;
            if (gun->phase >= 2) lastAim = gun->aimAngle;
        }
        ASSERT_GT(phase3At, 0);
        // The delay counts down over the first frames of the firing, the sweep starts the frame after.
        EXPECT_EQ(firstTurn, phase3At + BalanceFrames(16, 2) + 1) << "the sweep waits for its delay";
        for (size_t k = 1; k < pairFrames.size(); ++k) EXPECT_EQ(pairFrames[k] - pairFrames[k - 1], 4);
        EXPECT_DOUBLE_EQ(gun->aimAngle, c.target) << "the sweep ends at its target";
        EXPECT_EQ(f.boss->phase, Walk);
        // At four frames apart, 21 pairs span at least 80 frames, so the gun has to fire through a
        // long sweep and not just at its start.
        EXPECT_GT(pairs, 20);
    }
}

// Halted, the walker crouches only once it stands still with all four feet
// planted: a foot of either leg pair still lifted holds it one frame more.
TEST(Stage307Boss, HaltsUntilItStandsStillOnAllFourFeet) {
    struct Foot {
        bool listB;
        int entry;
    };
    for (const Foot& foot : {Foot{false, 2}, Foot{false, 5}, Foot{true, 2}, Foot{true, 5}}) {
        SCOPED_TRACE(testing::Message() << (foot.listB ? "B " : "A ") << foot.entry);
        Fight f;
        f.Start(1, 300.0, 1100.0);
        f.Step();
        f.boss->timer = Halt;
        ASSERT_GT(f.RunToPhase(Halt), 0);
        // A foot is down when its auxShort is 0. Entries 2 and 5 are the feet in both lists, four
        // in all.
        auto planted = [&] {
            for (int entry : {2, 5})
                if (f.A(entry)->auxShort != 0 || f.B(entry)->auxShort != 0) return false;
            return true;
        };
        int frames = 0;
        // The boss tests for standing still at its next frame, so it must still be halting in the
        // frame in which this condition first becomes true.
        while (!(f.boss->velocityX == 0.0 && planted()) && frames < 300) {
            f.Step();
            ++frames;
            ASSERT_EQ(f.boss->phase, Halt) << "frame " << frames;
        }
        ASSERT_TRUE(planted());
        // Standing still on four feet, it would crouch in this frame; one foot lifted holds it.
        EnemyPart* lifted = foot.listB ? f.B(foot.entry) : f.A(foot.entry);
        // Lifted by hand by the smallest amount. The foot comes down within the next frame, but
        // the boss still holds for that frame, so a single foot costs exactly one frame.
        lifted->auxShort = 1;
        f.Step();
        EXPECT_EQ(f.boss->phase, Halt);
        ASSERT_TRUE(planted()) << "the foot is down again";
        f.Step();
        EXPECT_EQ(f.boss->phase, Crouch);
    }
}

// The plates crush with one circle round their centre: 22 px for the foot
// plates, 27 px for the body plates (a touch of radius 1 meets it when the
// centres are less than r + 1 apart).
TEST(Stage307Boss, EachPlateTouchesWithinACircleRoundItsCentre) {
    struct Plate {
        bool listB;
        int entry;
        double radius;
    };
    const Plate plates[] = {{false, 8, 22}, {false, 9, 22}, {true, 8, 22}, {true, 9, 22}, {true, 10, 27}, {true, 17, 27}};
    Fight f;
    f.Start(1, 300.0, 900.0);
    f.Step();
    f.Step();
    for (const Plate& plate : plates) {
        SCOPED_TRACE(testing::Message() << (plate.listB ? "B " : "A ") << plate.entry);
        EnemyPart* p = plate.listB ? f.B(plate.entry) : f.A(plate.entry);
        ASSERT_EQ(p->state, StateActive);
        EXPECT_EQ(p->hitMode, HitContactOnly);
        // The circle is centred on the drawn plate, which sits bodyOffsetY below y, not on the
        // part's bare position.
        const double cx = p->x, cy = p->y + p->bodyOffsetY;
        // For a foot plate the limit is 22 + 1 = 23, so 22.5 has to touch and 23.5 has to miss;
        // for a body plate 27.5 touches and 28.5 misses. All four directions are tried, since a
        // box could pass along one axis alone.
        const double in = plate.radius + 0.5, out = plate.radius + 1.5;
        const double dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : dirs) {
            EXPECT_NE(HitTestPart(p, cx + d[0] * in, cy + d[1] * in, -1, nullptr, nullptr, nullptr), HitNothing)
                << d[0] << ", " << d[1];
            EXPECT_EQ(HitTestPart(p, cx + d[0] * out, cy + d[1] * out, -1, nullptr, nullptr, nullptr), HitNothing)
                << d[0] << ", " << d[1];
        }
    }
}

TEST(Stage307Boss, CrouchesJumpsToTheFarEndShakesAndCrushesAsItComesDown) {
    struct Case {
        double playerX, bossX, landX;
    };
    const Case cases[] = {{300, 1100, 704}, {1800, 1100, 1344}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landX);
        Fight f;
        f.Start(1, c.playerX, c.bossX);
        CameraX = c.landX > 1000 ? -1000 : -200;
        f.Step();
        f.boss->timer = Halt;
        ASSERT_GT(f.RunToPhase(Crouch), 0);
        f.Step();   // the first crouching frame
        EXPECT_EQ(f.boss->velocityX, 0.0);
        EnemyPart* gun = f.B(CannonEntry);
        // The way to the landing point is split into 179 equal steps when the crouch begins: from
        // x 1062 to 704, for instance, it would be -2 px a frame.
        EXPECT_DOUBLE_EQ(f.boss->work0, (c.landX - f.boss->x) / 179.0);
        // The long shot goes to the far end away from the player's side.
        EXPECT_EQ(gun->work3, c.landX > 1000 ? 1 : 0);
        // The count starts at 1 because the first crouching frame has already run. It also
        // includes the frame that switches to the jump.
        int crouchFrames = 1, guided = 0, longShotAt = -1, tenAt = -1;
        while (f.boss->phase == Crouch && crouchFrames < 300) {
            const RoutineFrame& fr = f.Step();
            ++crouchFrames;
            if (tenAt < 0 && gun->frame == 10) tenAt = crouchFrames;
            if (CountNewBullets(fr, GuidedKind) > 0) {
                longShotAt = crouchFrames;
                for (const EnemyBullet& b : NewBulletsOf(fr, GuidedKind)) {
                    EXPECT_DOUBLE_EQ(b.baseSpeed, BalanceBulletSpeed(5.6, 2));
                    // Both aim points lie 400 px beyond the landing points: 1344 + 400 and 704 -
                    // 400.
                    EXPECT_EQ(b.real1, c.landX > 1000 ? 1744.0 : 304.0) << "toward the far end's floor";
                }
            }
            guided += CountNewBullets(fr, GuidedKind);
        }
        EXPECT_EQ(crouchFrames, 81) << "it crouches until its count passes 80";
        EXPECT_EQ(longShotAt, tenAt + 24) << "the long shot leaves 24 frames after the cannon opened";
        ASSERT_EQ(f.boss->phase, Jump);
        const RoutineFrame& jump = f.Step();
        EXPECT_TRUE(Sounded(jump, SoundJump));
        EXPECT_EQ(f.boss->phase, Air);
        // Gravity of 0.16 already acts in the frame of the take-off, so the full -12.8 is never
        // seen after a step.
        EXPECT_DOUBLE_EQ(f.boss->velocityY, -12.8 + 0.16);
        int crushing = 0, landedAt = -1;
        for (int i = 1; i <= 400 && f.boss->phase != Walk; ++i) {
            // Taken before the step, because the shake depends on the height and speed the boss
            // brings into the frame. The crush rule further down uses the values after the step
            // instead.
            const bool shakes = f.boss->phase == Air && f.boss->velocityY > 0 && f.boss->y > 772;
            // Cleared before each frame, so that a shake seen afterwards must have been started in
            // that frame.
            ShakeActive = 0;
            ShakeDuration = 0;
            const RoutineFrame& fr = f.Step();
            if (shakes) {
                EXPECT_EQ(ShakeActive, 1) << "frame " << i;
                // On the landing frame the feet's own footfall shake follows.
                if (f.boss->phase == Air && f.boss->airborne != 0) { EXPECT_EQ(ShakeDuration, 16) << "frame " << i; }
            } else if (f.boss->phase == Air) {
                EXPECT_EQ(ShakeActive, 0) << "frame " << i;
            }
            guided += CountNewBullets(fr, GuidedKind);
            const bool falling = f.boss->phase == Air && f.boss->velocityY > 0;
            const bool crushRule = falling && f.boss->y > 660;
            for (int k = 8; k < 18; ++k) {
                // While falling below y 660, foot and body plates all do 120 damage. In the
                // landing phase only the body plates, entries 10 and up, still do; the foot plates
                // at 8 and 9 are harmless again.
                const int want = crushRule || (k >= 10 && f.boss->phase == Land) ? 120 : 0;
                EXPECT_EQ(f.B(k)->contactDamage, want) << "plate " << k << " frame " << i;
            }
            crushing += crushRule ? 1 : 0;
            if (landedAt < 0 && f.boss->phase == Land) {
                landedAt = i;
                EXPECT_TRUE(Sounded(fr, SoundLanding));
                EXPECT_NEAR(f.boss->x, c.landX, 8.0);
                EXPECT_EQ(f.boss->velocityX, 0.0);
            }
        }
        EXPECT_GT(landedAt, 0);
        EXPECT_GT(crushing, 0);
        // Summed over the crouch and the whole jump, so a second shot fired in the air would be
        // noticed too.
        EXPECT_EQ(guided, 1) << "one long shot";
        EXPECT_EQ(f.boss->phase, Walk);
    }
}

TEST(Stage307Legs, NearFeetSoundTheirStepsAndTheFarFootLiftsTheBody) {
    Fight f;
    f.Start(1, 300.0, 1300.0);
    CameraX = -600;
    f.Step();
    EnemyPart* near[2] = {f.B(2), f.B(5)};
    int steps = 0;
    for (int i = 1; i < 150; ++i) {
        // Kept from before the step, since a footfall is the change from above 0 to 0 and cannot
        // be told from the new value alone.
        const short before[2] = {near[0]->auxShort, near[1]->auxShort};
        const short bodyBefore = f.boss->bodyOffsetY;
        SoundCooldowns[SoundFootstep] = 0;   // each footfall may sound, however close the last one
        const RoutineFrame& fr = f.Step();
        bool touchdown = false;
        // The feet's first three frames are left out, so their settling after setup is not counted
        // as a step.
        for (int k = 0; k < 2; ++k) touchdown |= near[k]->age > 3 && before[k] > 0 && near[k]->auxShort == 0;
        EXPECT_EQ(Sounded(fr, SoundFootstep), touchdown) << "frame " << i;
        steps += touchdown ? 1 : 0;
        // The body follows the far -x foot's step, 4 px a frame at most.
        const int want = std::abs(TruncToInt(32.0 * CosAt(f.A(2)->rollAngle)));
        const int moved = f.boss->bodyOffsetY - bodyBefore;
        EXPECT_LE(std::abs(moved), 4) << "frame " << i;
        // Equality is asked for only when the body can get there in one frame: from 18 to 20 it
        // has to arrive, while from 10 towards 20 it may move to 14 at most.
        if (std::abs(want - bodyBefore) <= 4) { EXPECT_EQ(f.boss->bodyOffsetY, want) << "frame " << i; }
    }
    EXPECT_GE(steps, 2);
}

TEST(Stage307Boss, DiesOnTheGroundFallingBurstingAndPayingOut) {
    Fight f;
    f.Start();
    for (int i = 0; i < 10; ++i) f.Step();
    // Read before the damage, because the dying frame adds this offset to y and the sum is checked
    // against both old values.
    const double bodyOffset = f.boss->bodyOffsetY;
    const double y = f.boss->y;
    DamageEnemy(f.boss, 22400, -1);
    const RoutineFrame& first = f.Step();
    EXPECT_EQ(f.boss->state, 4);
    EXPECT_DOUBLE_EQ(f.boss->y, y + bodyOffset) << "the body drops to where the legs held it";
    EXPECT_EQ(first.enemy.boxBottom, 0);
    EXPECT_EQ(BossGaugeHp, 0) << "the gauge drops as it starts dying";
    EXPECT_EQ(BossFightActive, 1) << "the music plays on through the fall";
    int landedAt = -1;
    for (int i = 1; i <= 400 && f.boss->state != StateFree; ++i) {
        const RoutineFrame& fr = f.Step();
        // State 4 is the fall and 5 the burst on the ground. The frame's own copy of the boss is
        // looked at as well, in case the slot has already changed again by the end of the frame.
        if (f.boss->state == 5 || (landedAt < 0 && fr.enemy.state == 5)) {
            landedAt = i;
            EXPECT_TRUE(Sounded(fr, SoundBossDeath));
            EXPECT_EQ(BossFightActive, 0);
            EXPECT_EQ(BossCounter, 1) << "counted out as it lands";
            EXPECT_EQ(StageExitFlag, 0);
            // The legs wait on the ground and burst now.
            int legs = 0;
            for (const EnemyPart& p : fr.parts) legs += p.kind == 30 && p.state == 4 ? 1 : 0;
            // Six leg pieces in each of the two lists, all dying in the same frame.
            EXPECT_EQ(legs, 12);
            // Its reward is scattered within 128 px of a point 128 px above where it lies.
            int drops = 0;
            for (const Item& it : ItemPool) {
                if (it.state == StateFree) continue;
                ++drops;
                EXPECT_LT(std::hypot(it.x - f.boss->x, it.baseY - (f.boss->y - 128.0)), 128.0);
            }
            EXPECT_GE(drops, 6);
        }
    }
    EXPECT_GT(landedAt, 0);
    EXPECT_EQ(f.boss->state, StateFree);
    const RoutineFrame& after = f.Step();
    EXPECT_GE(after.items, 6) << "the boss reward";
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 0.0) << "no release of the arena";
}

TEST(Stage307Boss, DyingInTheAirFreesItsLegsAtOnce) {
    Fight f;
    f.Start();
    f.Step();
    f.boss->timer = Halt;
    // The boss passes through the crouch and the take-off on its own before it gets here, so its
    // airborne state is a real one and not set by hand.
    ASSERT_GT(f.RunToPhase(Air), 0);
    // Twenty frames after take-off its speed is still about -9.4, so it is hit while rising, far
    // from the floor.
    for (int i = 0; i < 20; ++i) f.Step();
    ASSERT_NE(f.boss->airborne, 0);
    DamageEnemy(f.boss, 22400, -1);
    f.Step();   // the boss starts falling; its parts learn it is dying
    // A second frame is needed because the parts react only after the boss has changed state.
    // Unlike in a death on the ground, the legs do not wait for the landing, while the boss itself
    // is still falling in state 4.
    const RoutineFrame& fr = f.Step();
    int legs = 0;
    for (const EnemyPart& p : fr.parts) legs += p.kind == 30 && p.state != StateFree ? 1 : 0;
    EXPECT_EQ(legs, 0);
    EXPECT_EQ(f.boss->state, 4);
}

}  // namespace
