// The stage 111 boss through whole game frames: its setup and registration,
// the attack clock and cycle, the gun arm's grenades, the mortar's fan of time
// bombs, the saw charge, the drone swarm, and its death.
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
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int BossCode = 64 + 30;
constexpr int GrenadeKind = 20;
constexpr int TimeBombKind = 21;
constexpr int BlastKind = 2;
constexpr int FloorRow = 12;
constexpr double FloorY = FloorRow * 32;

// List entries of the boss's parts.
constexpr int BackLegA = 0, MortarA = 1;
constexpr int FrontLegB = 0, GunB = 1, SawB = 2, BayB = 3;

struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* Start(short difficulty = 1, double bossX = 700, double playerX = 200) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 2;
        s.stageId = 111;
        s.difficulty = difficulty;
        s.x = bossX;
        s.y = FloorY - 160;
        s.playerX = playerX;
        s.floorRow = FloorRow;
        s.playerY = FloorY - 32;
        s.mapWidth = 40;
        s.mapHeight = 30;
        boss = h.Start(s);
        // The arena's walls stop a charge.
        for (int r = 0; r < FloorRow; ++r) TerrainMap[r][1] = TerrainMap[r][38] = 1;
        TurnSoundsOn();
        return boss;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n]]; }
    EnemyPart* B(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    // Frames until the boss starts an attack (its phase leaves 0); -1 past the limit.
    int RunToAttack(int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (boss->phase != 0) return i;
        }
        return -1;
    }
    // Frames until the running attack is over (the boss's phase is 0 again).
    int RunToAttackEnd(int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (boss->phase == 0) return i;
        }
        return -1;
    }
};

std::vector<Missile> NewMissiles(const RoutineFrame& f) {
    std::vector<Missile> out;
    for (const Missile& m : f.missiles)
        if (m.age == 1) out.push_back(m);
    return out;
}

TEST(Stage111Boss, SetupRegistersTheBossAndItsParts) {
    Fight f;
    f.Start();
    f.Step();
    ASSERT_EQ(f.boss->state, StateActive);
    EXPECT_EQ(f.boss->hitPoints, 12800);
    EXPECT_EQ(BossGaugeMax, 12800);
    EXPECT_EQ(BossGaugeHp, 12800);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(f.boss->countsForBoss, 1);
    EXPECT_EQ(StageWork[1], 96);
    EXPECT_EQ(StageWork[0], -1);   // no swarm out
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 576.0);
    EXPECT_DOUBLE_EQ(f.boss->y, FloorY - 79);   // snapped onto the floor
    ASSERT_EQ(f.boss->partCountA, 2);
    ASSERT_EQ(f.boss->partCountB, 4);
    EXPECT_EQ(f.A(BackLegA)->kind, 35);
    EXPECT_EQ(f.A(MortarA)->kind, 31);
    EXPECT_EQ(f.B(FrontLegB)->kind, 30);
    EXPECT_EQ(f.B(GunB)->kind, 32);
    EXPECT_EQ(f.B(SawB)->kind, 33);
    EXPECT_EQ(f.B(BayB)->kind, 34);
    // The saw cannot be hurt and does not hurt while idle.
    EXPECT_EQ(f.B(SawB)->hitPoints, -1);
    EXPECT_EQ(f.B(SawB)->hitMode, 0);
}

TEST(Stage111Boss, BeatenBossStaysAway) {
    Fight f;
    f.Start();
    SetAreaEventFlag(2);
    f.Step();
    EXPECT_EQ(f.boss->state, StateFree);
    EXPECT_EQ(BossCounter, 0);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossGaugeMax, 0);
}

// The first attack comes 20 frames into the fight; the wait after it is
// 84, 72, 60 or 48 frames from EASY to INSANE, one frame shorter per step
// of the base interval afterwards.
TEST(Stage111Boss, AttackIntervalsByDifficulty) {
    struct Case {
        short difficulty;
        int second;
    };
    const Case cases[] = {{0, 84}, {1, 72}, {2, 60}, {3, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Fight f;
        f.Start(c.difficulty);
        f.Step();   // setup
        EXPECT_EQ(f.RunToAttack(), 20);
        EXPECT_EQ(f.boss->phase, 2);   // the gun arm opens the fight
        EXPECT_EQ(StageWork[1], 95);
        EXPECT_DOUBLE_EQ(f.boss->work0, 99.6);
        ASSERT_GT(f.RunToAttackEnd(), 0);
        EXPECT_EQ(f.RunToAttack(), c.second);
    }
}

TEST(Stage111Boss, AttackCycleGunsChoicesAndMortar) {
    Fight f;
    f.Start(3);
    f.Step();
    std::vector<int> attacks;
    while (attacks.size() < 11) {
        ASSERT_GT(f.RunToAttack(4000), 0) << attacks.size() << " dash " << int(f.boss->dashing) << " facing "
                                          << f.boss->facing << " x " << f.boss->x << " age " << f.boss->activeAge
                                          << " timer " << f.boss->timer;
        attacks.push_back(f.boss->phase);
        ASSERT_GT(f.RunToAttackEnd(4000), 0);
    }
    // The first choice is the saw charge, the second the missile bay.
    const std::vector<int> expected = {2, 2, 2, 3, 2, 2, 4, 2, 2, 1, 2};
    EXPECT_EQ(attacks, expected);
    EXPECT_EQ(StageWork[2], 2);
}

// The first gun attack of a fight fires nothing; every later one fires one
// grenade straight ahead at 5.6, in the frame its sequence reaches
// BalanceFrames(10, 2).
TEST(Stage111Boss, GunFiresOneGrenadeFromTheSecondVolleyOn) {
    for (short d : {1, 3}) {
        SCOPED_TRACE(d);
        Fight f;
        f.Start(d);
        f.Step();
        for (int volley = 1; volley <= 2; ++volley) {
            ASSERT_GT(f.RunToAttack(), 0);
            ASSERT_EQ(f.boss->phase, 2);
            int grenades = 0;
            int firedAtPhase = -1;
            for (int i = 0; i < 200 && f.boss->phase != 0; ++i) {
                const RoutineFrame& fr = f.Step();
                const int n = CountNewBullets(fr, GrenadeKind);
                if (n > 0) {
                    firedAtPhase = f.B(GunB)->phase;
                    grenades += n;
                    for (const EnemyBullet& b : fr.bullets) {
                        if (b.kind != GrenadeKind) continue;
                        EXPECT_EQ(b.damage, 90);
                        EXPECT_NEAR(b.real1, -BalanceBulletSpeed(5.6, 0), 1e-9);   // straight ahead, left
                    }
                    EXPECT_TRUE(Sounded(fr, 30));
                }
            }
            EXPECT_EQ(grenades, volley == 1 ? 0 : 1);
            if (volley == 2) { EXPECT_EQ(firedAtPhase, BalanceFrames(10, 2)); }
        }
    }
}

// The saw charge: the boss stands 6 x (10 - difficulty) frames while its saw
// spins up, then charges at 2.8 x (3.2 + 1.6 x difficulty) with the saw
// hurting on contact; the attack clock stands still meanwhile.
TEST(Stage111Boss, SawChargeStandsThenChargesAtItsSpeed) {
    struct Case {
        short difficulty;
        int stand;
        double speed;
    };
    const Case cases[] = {{0, 60, 8.96}, {1, 54, 13.44}, {2, 48, 17.92}, {3, 42, 22.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Fight f;
        f.Start(c.difficulty, 1100, 200);
        f.Step();
        StageWork[3] = 0;
        f.boss->timer3 = 3;   // the next attack is the first choice: the saw charge
        ASSERT_GT(f.RunToAttack(), 0);
        ASSERT_EQ(f.boss->phase, 3);
        EXPECT_EQ(f.boss->timer4, c.stand);
        EXPECT_EQ(f.B(SawB)->phase, 1);
        int standing = 0;
        std::vector<int> cut;
        while (f.boss->dashing == 0 && standing < 200) {
            f.Step();
            ++standing;
            if (cut.size() < 4) cut.push_back(f.B(SawB)->circleRadius[0]);
            if (f.boss->dashing == 0) { EXPECT_EQ(f.boss->velocityX, 0.0); }
        }
        EXPECT_EQ(standing, c.stand);
        // Standing, the saw spins up from 60 % of its picture by 4 a frame: from the
        // second frame of the attack it cuts within 52 % of 64, 68, 72, 76 %.
        EXPECT_EQ(cut, (std::vector<int>{33, 35, 37, 39}));
        EXPECT_DOUBLE_EQ(f.boss->work1, c.speed);
        EXPECT_EQ(f.B(SawB)->hitMode, 1);
        EXPECT_EQ(f.B(SawB)->contactDamage, 120);
        // Spun up to 150 % of its picture, the saw cuts within 52 % of that: 78 px.
        EXPECT_DOUBLE_EQ(f.B(SawB)->scalePercent, 150.0);
        EXPECT_EQ(f.B(SawB)->circleRadius[0], 78);
        EXPECT_EQ(f.B(SawB)->circleOffsetX[0], 0);
        EXPECT_EQ(f.B(SawB)->circleOffsetY[0], 0);
        double fastest = 0;
        short deepest = 0;
        for (int i = 0; i < 400 && f.boss->dashing == 1; ++i) {
            f.Step();
            fastest = std::fmax(fastest, std::fabs(f.boss->velocityX));
            deepest = std::max(deepest, f.boss->bodyOffsetY);
            EXPECT_LE(f.boss->activeAge, 1);   // the clock stands still
        }
        EXPECT_NEAR(fastest, c.speed, 1e-9);
        // It charges crouched: each leg lowers the body by up to 16 (its stride stands still).
        EXPECT_EQ(deepest, 32);
        // Once the charge stops the saw spins down, and the boss walks again
        // only when it is back at scale 60.
        ASSERT_GT(f.RunToAttackEnd(), 0);
        EXPECT_LE(f.B(SawB)->scalePercent, 60.0);
        EXPECT_EQ(f.B(SawB)->hitMode, 0);
        EXPECT_EQ(f.B(SawB)->contactDamage, 0);
    }
}

// The bay opens over 12 frames, launches 7 drones (8 on HARD and INSANE) 16
// frames after it is open, alternating kinds 9 and 8 and swapping the order on
// the next launch, and closes 95 frames after the launch.
TEST(Stage111Boss, MissileBaySwarm) {
    struct Case {
        short difficulty;
        int drones;
    };
    const Case cases[] = {{0, 7}, {1, 7}, {2, 8}, {3, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Fight f;
        f.Start(c.difficulty);
        f.Step();
        EnemyPart* bay = f.B(BayB);
        for (int launch = 0; launch < 2; ++launch) {
            f.Step();   // the bay idles a frame between attacks
            bay->phase = 1;
            int frames = 0;
            std::vector<Missile> swarm;
            while (swarm.empty() && frames < 100) {
                swarm = NewMissiles(f.Step());
                ++frames;
            }
            EXPECT_EQ(frames, 11 + 16);   // open in its 11th frame, launch on the 16th frame open
            ASSERT_EQ(static_cast<int>(swarm.size()), c.drones);
            EXPECT_EQ(StageWork[0], 2);
            for (const Missile& m : swarm) {
                const int i = m.param < 0 ? -m.param : m.param;
                const bool odd = i % 2 == 1;
                EXPECT_EQ(m.kind, odd == (launch == 0) ? 9 : 8) << "drone " << i;
                EXPECT_EQ(m.param, -i);   // the boss faces left
                EXPECT_DOUBLE_EQ(m.velocityY, -(i * (1.28 - 0.16 * (c.difficulty / 2))) - 0.4);
                EXPECT_EQ(m.contactDamage, 150);
                EXPECT_EQ(m.hitPoints, -1);
            }
            int closing = 0;
            while (bay->phase == 1 && closing < 200) {
                f.Step();
                ++closing;
            }
            EXPECT_EQ(closing, 95);
            while (bay->phase != 0) f.Step();
            EXPECT_EQ(StageWork[0], -1);
            EXPECT_EQ(bay->frame, 0);
        }
    }
}

// Drones rise for trunc(40 x f) frames, f = 1 + 0.4 x (3 - difficulty), then
// brake; kind 8 glides off 4 frames after stopping, kind 9 after 68.
TEST(Stage111Drone, RiseBrakeAndGlideTimings) {
    struct Case {
        short difficulty;
        int kind;
        int rise;
        int wait;
    };
    const Case cases[] = {{0, 8, 88, 4}, {1, 9, 72, 68}, {2, 8, 56, 4}, {3, 9, 40, 68}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Fight f;
        f.Start(c.difficulty, 1100);
        f.Step();
        f.boss->state = StateFree;   // only the drone
        Missile* m = CreateMissile(c.kind, 3, 600, 700, 768);
        ASSERT_NE(m, nullptr);
        const RoutineFrame& first = f.Step();
        EXPECT_TRUE(Sounded(first, 29));
        int rise = 0;
        while (m->phase == 0 && rise < 200) {
            f.Step();
            ++rise;
        }
        EXPECT_EQ(rise, c.rise);
        while (m->velocityY != 0.0) f.Step();
        int wait = 0;
        while (m->phase == 1 && wait < 200) {
            f.Step();
            ++wait;
        }
        EXPECT_EQ(wait, c.wait - 1);
        EXPECT_EQ(m->phase, 2);
        for (int i = 0; i < 300 && m->phase == 2; ++i) f.Step();
        EXPECT_EQ(m->phase, 3);
        EXPECT_DOUBLE_EQ(m->velocityX, m->work0);   // glides off to its side at its rising speed
        EXPECT_EQ(m->frame, 3);
    }
}

// The mortar throws four time bombs, BalanceFrames(8, 2) frames apart, at
// aim - 60, -23, +14 and +51 while the boss faces left.
TEST(Stage111Boss, MortarFanOfFourTimeBombs) {
    for (short d : {1, 3}) {
        SCOPED_TRACE(d);
        Fight f;
        f.Start(d);
        f.Step();
        EnemyPart* mortar = f.A(MortarA);
        mortar->phase = 1;
        std::vector<int> frames;
        std::vector<double> angles;
        for (int i = 1; i <= 200 && frames.size() < 4; ++i) {
            const RoutineFrame& fr = f.Step();
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind == TimeBombKind && b.age == 1) {
                    frames.push_back(i);
                    angles.push_back(std::atan2(b.velocityY, b.velocityX));
                    EXPECT_EQ(b.damage, 0);
                    if (frames.size() == 1) { EXPECT_TRUE(Sounded(fr, 30)); }
                }
            }
        }
        ASSERT_EQ(frames.size(), 4u);
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(frames[k] - frames[k - 1], BalanceFrames(8, 2));
            double step = (angles[k] - angles[k - 1]) * 512.0 / M_PI;
            EXPECT_NEAR(step, 37.0, 1.0);
        }
        EXPECT_EQ(mortar->phase, 0);
    }
}

// A time bomb lies harmless for 97 frames after it lands, blinks from its
// 49th, and bursts into a blast.
TEST(Stage111TimeBomb, RestsThenBurstsIntoABlast) {
    Fight f;
    f.Start(1, 1100);
    f.Step();
    f.boss->state = StateFree;
    EnemyBullet* b = FireEnemyBullet(TimeBombKind, 0, 1, 0, 0, 400, FloorY - 20, 0.0, 0.0, 256.0, 0.16);
    ASSERT_NE(b, nullptr);
    int landed = -1;
    int blast = -1;
    bool blinked = false;
    for (int i = 1; i <= 300 && blast < 0; ++i) {
        const RoutineFrame& fr = f.Step();
        if (landed < 0 && b->param == 0) landed = i;
        if (b->state == StateActive && b->frame == 8) blinked = true;
        if (CountNewBullets(fr, BlastKind) > 0) blast = i;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(blast - landed, 97);
    EXPECT_TRUE(blinked);
}

// Once landed a grenade rolls on at its launch speed; a wall bursts it.
TEST(Stage111Grenade, RollsAtLaunchSpeedAndBurstsAtAWall) {
    Fight f;
    f.Start(1, 1100);
    f.Step();
    f.boss->state = StateFree;
    for (int r = FloorRow - 6; r < FloorRow; ++r) TerrainMap[r][5] = 1;   // a wall at x 160-191
    EnemyBullet* b = FireEnemyBullet(GrenadeKind, 1, 1, 0, 0, 400, FloorY - 30, 4.0, 512.0, 256.0, 0.0);
    ASSERT_NE(b, nullptr);
    bool rolled = false;
    for (int i = 0; i < 200 && (b->state == StateNew || b->state == StateActive); ++i) {
        f.Step();
        if (b->state == StateActive && b->param == 0) {
            rolled = true;
            EXPECT_DOUBLE_EQ(b->velocityX, -4.0);
        }
    }
    EXPECT_TRUE(rolled);
    EXPECT_EQ(b->state, StateDying);
    EXPECT_GT(b->x, 190.0);
}

// Each foot that comes down (its lift flag falls from 1 to 0) requests the
// footstep sound in that frame, and no other frame does.
TEST(Stage111Boss, LegsStepWithAFootstepSound) {
    Fight f;
    f.Start(1, 1100, 100);
    f.Step();
    int steps = 0;
    for (int i = 0; i < 200; ++i) {
        const unsigned char backBefore = f.A(BackLegA)->liftRaising;
        const unsigned char frontBefore = f.B(FrontLegB)->liftRaising;
        for (int k = 0; k < SoundEffectCount; ++k) SoundCooldowns[k] = 0;
        const bool sounded = Sounded(f.Step(), 37);
        const bool down = (backBefore == 1 && f.A(BackLegA)->liftRaising == 0) ||
                          (frontBefore == 1 && f.B(FrontLegB)->liftRaising == 0);
        EXPECT_EQ(sounded, down) << "frame " << i;
        steps += down ? 1 : 0;
        // Walking, the body bobs with the back leg's roll alone, 12 px at most (no
        // crouch outside a charge; none while it turns).
        const bool turning = f.boss->facing == 1 || f.boss->facing == 2;
        const int bob = static_cast<int>(std::fabs(12.0 * CosAt(f.A(BackLegA)->rollAngle))) + f.boss->stunTimer / 2;
        EXPECT_EQ(f.boss->bodyOffsetY, turning ? 0 : bob) << "frame " << i;
    }
    EXPECT_GE(steps, 4);
}

// Below half hit points every attack lowers the interval percentage by 0.8.
TEST(Stage111Boss, IntervalShrinksFasterBelowHalfHitPoints) {
    Fight f;
    f.Start(1);
    f.Step();
    f.boss->hitPoints = 6399;
    ASSERT_GT(f.RunToAttack(), 0);
    EXPECT_DOUBLE_EQ(f.boss->work0, 99.2);
    f.boss->work0 = 50.3;
    ASSERT_GT(f.RunToAttackEnd(), 0);
    ASSERT_GT(f.RunToAttack(), 0);
    EXPECT_DOUBLE_EQ(f.boss->work0, 50.0);   // never below 50
}

// The death: a burst and the dying sound, a fall with puffs, and 65 frames
// after landing the boss is gone with the shock ring, the death sound, the
// arena released and the boss reward; the screen does not shake.
TEST(Stage111Boss, DeathFallsBurstsAndReleasesTheArena) {
    Fight f;
    f.Start(1);
    f.Step();
    f.boss->hitPoints = 0;
    f.boss->state = StateDying;
    const RoutineFrame& start = f.Step();
    EXPECT_TRUE(Sounded(start, 23));
    EXPECT_EQ(f.boss->state, 4);
    EXPECT_EQ(BossGaugeHp, 0);
    int frames = 0;
    int landedAt = -1;
    bool ended = false;
    while (!ended && frames < 400) {
        const RoutineFrame& fr = f.Step();
        ++frames;
        if (landedAt < 0 && f.boss->airborne == 0 && f.boss->state == 4) landedAt = frames;
        if (fr.enemy.state == StateFree || f.boss->state == StateFree) {
            ended = true;
            EXPECT_TRUE(Sounded(fr, 25));
            EXPECT_GE(fr.items, 6);
        } else {
            EXPECT_EQ(BossFightActive, 1);   // the boss music plays on through the fall
        }
    }
    ASSERT_TRUE(ended);
    ASSERT_GT(landedAt, 0);
    EXPECT_EQ(frames - landedAt, 64);
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 128.0);
    EXPECT_EQ(CameraLimitsChanged, 1);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(ShakeActive, 0);
    EXPECT_EQ(BossCounter, 1);
}

}  // namespace
