// The second boss of the final base through whole game frames: its setup over
// the base boss's fight, the following and holding still while it attacks,
// the core's alternating orb rings, the burst guns and every fourth attack
// handed to the paired beam gun, its death and count-out, the aimed shot and
// the bouncing orb (bounces, its pause after a hit, its end once the boss is gone).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/enemy_helpers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr int SecondBossCode = 35 + 64 * 2;
constexpr int ShotKind = 20, OrbKind = 21, BeamKind = 9;
constexpr int SoundDeath1 = 23, SoundBossDeath = 25, SoundShot2 = 28, SoundCharge = 32, SoundBeam = 35;
constexpr double StartX = 576, StartY = 300;
constexpr short Insane = 3;

struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* Start(short difficulty = Insane, double playerX = 576) {
        RoutineSetup s;
        s.kindCode = SecondBossCode;
        s.area = 6;
        s.stageId = 523;
        s.difficulty = difficulty;
        s.x = StartX;
        s.y = StartY;
        s.playerX = playerX;
        s.playerY = 540;
        s.floorRow = 18;
        s.mapWidth = 36;
        s.mapHeight = 20;
        boss = h.Start(s);
        TurnSoundsOn();
        // What the base boss leaves behind.
        BossCounter = 2;
        BossFightActive = 2;
        BossGaugeMax = 31999;
        return boss;
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    EnemyPart* Core() const { return &EnemyPartPool[boss->partListA[0]]; }
    EnemyPart* Gun(int n) const { return &EnemyPartPool[boss->partListB[n]]; }
    int Frame() const { return static_cast<int>(h.Trace().size()); }
};

bool AnyPartBusy(const Fight& f) {
    if (f.Core()->phase != 0) return true;
    for (int i = 0; i < 4; ++i)
        if (f.Gun(i)->phase != 0) return true;
    return false;
}

std::vector<const EnemyBullet*> NewBullets(const RoutineFrame& f, int kind) {
    std::vector<const EnemyBullet*> out;
    for (const EnemyBullet& b : f.bullets)
        if (b.kind == kind && b.age == 1) out.push_back(&b);
    return out;
}

// The first frame (1-based) from `from` on in which the condition holds, or -1.
template <class F>
int FirstFrame(Fight& f, int from, int limit, F cond) {
    for (int i = f.Frame(); i < limit; ++i) {
        const RoutineFrame& r = f.Step();
        if (r.frame >= from && cond(r)) return f.Frame();
    }
    return -1;
}

TEST(Stage523SecondBoss, SetupReplacesTheGaugeAndKeepsTheBaseBossCounterAndMusic) {
    Fight f;
    f.Start();
    BossCounter = 3;   // the base boss still counts
    f.Step();
    ASSERT_EQ(f.boss->state, StateActive);
    EXPECT_EQ(f.boss->hitPoints, 45000);
    EXPECT_EQ(f.boss->maxHitPoints, 45000);
    EXPECT_EQ(BossGaugeMax, 45000);   // assigned: the base boss's sum is gone
    EXPECT_EQ(BossCounter, 3);
    EXPECT_EQ(BossFightActive, 2);
    EXPECT_EQ(f.boss->countsForBoss, 1);
    EXPECT_EQ(f.boss->circleRadius[0], 70);
    EXPECT_EQ(f.boss->circleOffsetY[0], -50);
    EXPECT_EQ(f.boss->circleRadius[1], 50);
    EXPECT_EQ(f.boss->circleOffsetY[1], 48);
    EXPECT_EQ(f.boss->boxHalfWidth, 192);
    ASSERT_EQ(f.boss->partCountA, 1);
    ASSERT_EQ(f.boss->partCountB, 4);
    f.Step();
    EXPECT_EQ(f.Core()->brightnessOverride, 255);
    EXPECT_EQ(f.Core()->hitMode, HitNone);
    struct GunCase { double dx; short frame; double radius; };
    const GunCase guns[4] = {{-36, 0, 64}, {36, 0, 64}, {-36, 4, 96}, {36, 4, 96}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(f.Gun(i)->offsetX, guns[i].dx) << i;
        EXPECT_DOUBLE_EQ(f.Gun(i)->offsetY, 6) << i;
        EXPECT_EQ(f.Gun(i)->frame >= 4, guns[i].frame == 4) << i;
        EXPECT_DOUBLE_EQ(f.Gun(i)->radius, guns[i].radius) << i;
        EXPECT_EQ(f.Gun(i)->blendMode, BlendAdditive) << i;
    }
    // The gauge shows the boss's own hit points.
    EXPECT_EQ(BossGaugeHp, 45000);
}

// It heads for the middle between the arena centre and the player's head,
// kept 192 px inside the camera limits, at most 6.4 px a frame and slower
// within 256 px; its speed changes by 0.1 a frame; the bob follows the frame
// counter.
TEST(Stage523SecondBoss, FollowsThePlayerHalfWayFromTheArenaCentre) {
    struct Case { double playerX, left, right; int clamp; };   // clamp -1 left, 1 right
    const Case cases[] = {{1100, 0, 1152, 0}, {100, 0, 1152, 0}, {220, 200, 900, -1}, {880, 200, 900, 1}};
    for (const Case& c : cases) {
        Fight f;
        f.Start(Insane, c.playerX);
        CameraLimitLeft = CameraLimitTargetLeft = c.left;
        CameraLimitRight = CameraLimitTargetRight = c.right;
        f.Step();
        const double middle = ((c.left + c.right) / 2 + PlayerHeadX()) / 2;
        const double target = c.clamp < 0 ? c.left + 192 : c.clamp > 0 ? c.right - 192 : middle;
        if (c.clamp < 0) { EXPECT_LT(middle, target); }
        if (c.clamp > 0) { EXPECT_GT(middle, target); }
        double v = f.boss->velocityX;
        const double startGap = std::fabs(target - f.boss->x);
        for (int i = 0; i < 120; ++i) {
            const double before = f.boss->x;
            const double beforeY = f.boss->y;
            f.Step();
            const double dist = std::fabs(target - before);
            double wanted = target > before ? 6.4 : target < before ? -6.4 : 0;
            if (dist < 256) wanted *= dist / 256;
            const double step = wanted > v ? 0.1 : -0.1;
            const double expected = std::fabs(wanted - v) <= 0.1 || std::fabs(v + step) > std::fabs(wanted) ? wanted : v + step;
            ASSERT_NEAR(f.boss->x - before, expected, 1e-9) << c.playerX << " " << c.left << " frame " << i;
            v = expected;
            EXPECT_NEAR(f.boss->y - beforeY, 0.4 * SinAt(WrapAngleInt(4 * (FrameCounter - 1))), 1e-9);
            if (AnyPartBusy(f)) break;
        }
        EXPECT_LT(std::fabs(target - f.boss->x), startGap / 2) << c.playerX;
    }
}

TEST(Stage523SecondBoss, HoldsStillWhileAPartAttacksButStillBobs) {
    Fight f;
    f.Start(Insane, 1100);
    f.Steps(2);
    const short parts[2] = {-1, 2};   // the core, a beam gun
    for (short which : parts) {
        EnemyPart* p = which < 0 ? f.Core() : f.Gun(which);
        f.Steps(30);
        ASSERT_GT(std::fabs(f.boss->velocityX), 1.0);
        p->phase = which < 0 ? 1 : 9999;
        // The speed eases to 0 by 0.1 a frame and stays there.
        const double v = std::fabs(f.boss->velocityX);
        for (int i = 0; i < 25 && p->phase != 0; ++i) {
            const double y = f.boss->y;
            f.Step();
            EXPECT_NEAR(std::fabs(f.boss->velocityX), std::max(0.0, v - 0.1 * (i + 1)), 1e-9) << which;
            EXPECT_NE(f.boss->y, y) << "it still bobs";
        }
        while (p->phase != 0) f.Step();
    }
}

// The core: the first volley after the interval of 288 frames (balance column
// 2) on every difficulty; 40 frames down, the ring at volley frame 24, back up
// at 48; the next interval 6 shorter; rings of 4 at 2.8, then 8 at 2.1.
TEST(Stage523SecondBoss, CoreVolleysAlternateTheFourAndEightOrbRings) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        Fight f;
        f.Start(difficulty);
        const int active = FirstFrame(f, 1, 10, [&](const RoutineFrame&) { return f.Core()->state == StateActive; });
        ASSERT_GT(active, 0);
        int start = active;   // the interval counts from the setup, then from the end of a volley
        for (int volley = 0; volley < 3; ++volley) {
            const int interval = BalanceFrames(288 - 6 * volley, 2);
            const int begun = FirstFrame(f, 1, start + 2000, [&](const RoutineFrame&) { return f.Core()->phase == 1; });
            EXPECT_EQ(begun - start, interval) << "difficulty " << difficulty << " volley " << volley;
            const int down = FirstFrame(f, 1, begun + 200, [&](const RoutineFrame&) { return f.Core()->offsetY == 32; });
            EXPECT_EQ(down - begun, 39) << "40 frames down";
            std::vector<const EnemyBullet*> ring;
            const int fired = FirstFrame(f, 1, begun + 200, [&](const RoutineFrame& r) {
                ring = NewBullets(r, OrbKind);
                return !ring.empty();
            });
            EXPECT_EQ(fired - down, 23) << "volley frame 24";
            const bool four = volley % 2 == 0;
            ASSERT_EQ(ring.size(), four ? 4u : 8u);
            for (size_t i = 0; i < ring.size(); ++i) {
                const double angle = four ? 128 + 256.0 * i : 64 + 128.0 * i;
                const double speed = BalanceBulletSpeed(four ? 2.8 : 2.1, 0);
                EXPECT_NEAR(ring[i]->velocityX, speed * CosAt(angle), 1e-9) << i;
                EXPECT_NEAR(ring[i]->velocityY, speed * SinAt(angle), 1e-9) << i;
                EXPECT_NEAR(ring[i]->y, f.Core()->y + 56, 1e-9);
                EXPECT_NEAR(ring[i]->x, f.Core()->x, 1e-9);
            }
            const int over = FirstFrame(f, 1, fired + 100, [&](const RoutineFrame&) { return f.Core()->phase == 0; });
            EXPECT_EQ(over - fired, 24) << "volley frame 48";
            start = over;
            // Back up by 0.8 a frame.
            f.Step();
            EXPECT_NEAR(f.Core()->offsetY, 31.2, 1e-9);
        }
    }
}

TEST(Stage523SecondBoss, CoreWaitsWhileThePlayerIsDying) {
    Fight f;
    f.Start();
    f.Steps(100);
    const int timer = f.Core()->timer;
    for (int i = 0; i < 400; ++i) {
        PlayerDeathTimer = 5;
        f.h.RunFrame();
        ASSERT_EQ(f.Core()->phase, 0);
        ASSERT_EQ(f.Core()->timer, timer);
    }
}

// The burst guns: an attack after 192 frames (column 2), 16 frames of glow up,
// 32 glowing frames, then a shot on every 6th phase value (column 2) at 12.8
// toward the player's head, 8 shots; every fourth attack is the paired beam
// gun's charge (120 frames) and beam (40 frames) instead.
TEST(Stage523SecondBoss, BurstGunsFireEightAimedShotsAndEveryFourthAttackIsTheBeam) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        Fight f;
        f.Start(difficulty, 300);
        const int active = FirstFrame(f, 1, 10, [&](const RoutineFrame&) { return f.Gun(0)->state == StateActive; });
        int start = active;
        for (int attack = 1; attack <= 4; ++attack) {
            const int interval = BalanceFrames(192 - 4 * (attack - 1), 2);
            if (attack < 4) {
                const int begun = FirstFrame(f, 1, start + 2000, [&](const RoutineFrame&) { return f.Gun(0)->phase == 1; });
                EXPECT_EQ(begun - start, interval) << difficulty << " attack " << attack;
                EXPECT_EQ(f.Gun(1)->phase, 1) << "both guns count on their own";
                EXPECT_EQ(f.Gun(0)->blendAmount, 16);
                std::vector<int> shotFrames;
                int last = begun;
                while (f.Gun(0)->phase != 0 && f.Frame() < begun + 400) {
                    const RoutineFrame& r = f.Step();
                    for (const EnemyBullet* b : NewBullets(r, ShotKind)) {
                        if (b->x > f.boss->x) continue;   // gun 1's
                        shotFrames.push_back(f.Frame() - begun);
                        const double speed = BalanceBulletSpeed(12.8, 0);
                        const double aim = AngleBetween(f.Gun(0)->x, f.Gun(0)->y, PlayerHeadX(), GetPlayerCircleY(2));
                        EXPECT_NEAR(b->velocityX, speed * CosAt(aim), 1e-9);
                        EXPECT_NEAR(b->velocityY, speed * SinAt(aim), 1e-9);
                        EXPECT_DOUBLE_EQ(b->x, f.Gun(0)->x);
                    }
                    last = f.Frame();
                }
                const int every = BalanceFrames(6, 2);
                ASSERT_EQ(shotFrames.size(), 8u) << difficulty;
                // 16 frames of glow-up, 32 glowing, then the phase steps on from 1.
                for (int k = 0; k < 8; ++k) EXPECT_EQ(shotFrames[k], 16 + 32 + every * (k + 1) - 2) << k;
                start = last;
            } else {
                const int ordered = FirstFrame(f, 1, start + 2000, [&](const RoutineFrame& r) { return Sounded(r, SoundCharge); });
                EXPECT_EQ(ordered - start, interval) << difficulty << " the fourth attack";
                EXPECT_EQ(f.Gun(0)->phase, 0) << "the burst gun itself stays idle";
                EXPECT_EQ(f.Gun(0)->work4, 0);
                EXPECT_EQ(f.Gun(2)->phase, 159);
                const RoutineFrame& r = f.h.Trace().back();
                int lines = 0;
                for (const EnemyBullet* b : NewBullets(r, BeamKind)) lines += b->param == 0 ? 1 : 0;
                EXPECT_EQ(lines, 2) << "both beam guns charge";
                const int beam = FirstFrame(f, 1, ordered + 300, [&](const RoutineFrame& s) { return Sounded(s, SoundBeam); });
                EXPECT_EQ(beam - ordered, 120);
                EXPECT_EQ(f.Gun(2)->work4, 1);
                int beams = 0;
                for (const EnemyBullet* b : NewBullets(f.h.Trace().back(), BeamKind)) beams += b->extra == 80 ? 1 : 0;
                EXPECT_EQ(beams, 2);
                // The burst gun's clock stands while its partner beams.
                const int over = FirstFrame(f, 1, beam + 100, [&](const RoutineFrame&) { return f.Gun(2)->phase == 0; });
                EXPECT_EQ(over - beam, 39) << "40 frames of beam, the first with the sound";
                EXPECT_LE(f.Gun(0)->timer, 1);
                f.Step();
                EXPECT_EQ(f.Gun(2)->work4, 0);
            }
        }
    }
}

// The beam gun turns toward the player's head by at most 6.4 a frame.
TEST(Stage523SecondBoss, BeamGunTurnsTowardThePlayerByAtMostSixPointFour) {
    Fight f;
    f.Start(Insane, 150);
    f.Steps(2);
    EnemyPart* g = f.Gun(2);
    for (int i = 0; i < 40; ++i) {
        const double before = g->aimAngle;
        f.Step();
        const double wanted = AngleBetween(g->x, g->y, PlayerHeadX(), GetPlayerCircleY(2));
        const double turned = AngleDiff(g->aimAngle, before);
        const double gap = AngleDiff(wanted, before);
        EXPECT_NEAR(std::fabs(turned), std::min(6.4, std::fabs(gap)), 1e-6) << i;
    }
}

// Dying: a huge burst 32 px up and the dying sound, 64 frames of puffs (one
// every 12), then the end: shock ring, boss death sound, the arena release, the
// music off, counted out (2 -> 1), and no reward.
TEST(Stage523SecondBoss, DeathBurstsForSixtyFourFramesAndCountsTheLastBossOut) {
    Fight f;
    f.Start();
    f.Steps(3);
    const double y = f.boss->y;
    f.boss->state = StateDying;
    const RoutineFrame& first = f.Step();
    EXPECT_TRUE(Sounded(first, SoundDeath1));
    EXPECT_EQ(f.boss->state, 4);
    EXPECT_DOUBLE_EQ(f.boss->y, y + 4);
    EXPECT_EQ(BossGaugeHp, 0);
    EXPECT_EQ(BossFightActive, 2);
    const EnemyPart* gun = f.Gun(0);
    std::vector<int> puffs;
    int frames = 0;
    while (f.boss->state == 4 && frames < 200) {
        bool live[EffectPoolSize];
        for (int i = 0; i < EffectPoolSize; ++i) live[i] = EffectPool[i].state != 0;
        const RoutineFrame& r = f.Step();
        ++frames;
        if (frames == 1) { EXPECT_EQ(gun->state, StateFree) << "the guns go with it"; }
        if (f.boss->state == 4) {
            for (int i = EffectBandStart[1]; i < EffectBandEnd[1]; ++i) {
                const Effect& e = EffectPool[i];
                if (live[i] || e.state == 0 || e.kind != 0 || e.speed != 0) continue;
                puffs.push_back(frames);
                EXPECT_GE(e.x, f.boss->x - 90);
                EXPECT_LE(e.x, f.boss->x + 90);
                EXPECT_GE(e.y, f.boss->y - 60);
                EXPECT_LE(e.y, f.boss->y + 60);
            }
            EXPECT_EQ(BossCounter, 2);
            EXPECT_FALSE(Sounded(r, SoundBossDeath));
        }
    }
    EXPECT_EQ(frames, 65);
    EXPECT_EQ(puffs, (std::vector<int>{12, 24, 36, 48, 60}));
    EXPECT_TRUE(Sounded(f.h.Trace().back(), SoundBossDeath));
    EXPECT_EQ(f.boss->state, StateFree);
    EXPECT_EQ(BossCounter, 1);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_DOUBLE_EQ(CameraLimitTargetLeft, 128.0);
    EXPECT_EQ(CameraLimitsChanged, 1);
    EXPECT_EQ(f.h.Trace().back().items, 0) << "no kill reward";
}

// ---- Bullets ----------------------------------------------------------------------

struct BulletBench {
    Fight f;
    EnemyBullet* b = nullptr;
    EnemyBullet* Fire(int kind, double x, double y, double speed, double angle) {
        f.Start(Insane, 576);   // the view spans the whole box
        f.boss->state = StateFree;
        f.Step();
        b = FireEnemyBullet(kind, 1, 0, 0, 0, x, y, speed, angle, -1, 0);
        return b;
    }
};

TEST(Stage523SecondBoss, ShotFliesStraightAndEndsInFourPictures) {
    BulletBench t;
    EnemyBullet* b = t.Fire(ShotKind, 500, 300, 12.8, 0);
    ASSERT_NE(b, nullptr);
    const RoutineFrame& r = t.f.Step();
    EXPECT_TRUE(Sounded(r, SoundShot2));
    EXPECT_EQ(b->damage, 96);
    EXPECT_EQ(b->circleRadius[0], 6);
    EXPECT_DOUBLE_EQ(b->radius, 48);
    const double x = b->x;
    t.f.Step();
    EXPECT_NEAR(b->x - x, BalanceBulletSpeed(12.8, 0), 1e-9);
    b->state = StateDying;
    int frames = 0;
    while (b->state != StateFree && frames < 40) {
        t.f.Step();
        ++frames;
        if (b->state != StateFree) { EXPECT_GE(b->frame, 8); }
    }
    EXPECT_LE(frames, 12);
    EXPECT_EQ(b->state, StateFree);
}

// The orb bounces off each side of the box 166..986 x 134..538 and ends after
// its fifth bounce; once the last boss is gone it ends at its next bounce.
TEST(Stage523SecondBoss, OrbBouncesInTheArenaBoxAndEndsAfterFiveBounces) {
    struct Case { double x, y, angle; double side; bool horizontal; };
    const Case cases[] = {{180, 300, 512, 166, true}, {970, 300, 0, 986, true}, {300, 150, 768, 134, false},
                          {300, 520, 256, 538, false}};
    for (const Case& c : cases) {
        BulletBench t;
        BossCounter = 2;
        EnemyBullet* b = t.Fire(OrbKind, c.x, c.y, 4.0, c.angle);
        ASSERT_NE(b, nullptr);
        t.f.Step();
        EXPECT_EQ(b->damage, 92);
        EXPECT_EQ(b->circleRadius[0], 5);
        EXPECT_EQ(b->blendMode, BlendAlpha);
        while (b->auxInt2 == 0) t.f.Step();
        EXPECT_DOUBLE_EQ(c.horizontal ? b->x : b->y, c.side);
        const double v = c.horizontal ? b->velocityX : b->velocityY;
        EXPECT_DOUBLE_EQ(v, (c.side < 500 ? 1 : -1) * BalanceBulletSpeed(4.0, 0)) << c.side;
        EXPECT_EQ(b->state, StateActive);
    }
    BulletBench t;
    BossCounter = 2;
    EnemyBullet* b = t.Fire(OrbKind, 500, 300, 8.0, 100);
    t.f.Step();
    int bounces = 0;
    for (int i = 0; i < 3000 && b->state == StateActive; ++i) {
        t.f.Step();
        bounces = b->auxInt2;
    }
    EXPECT_EQ(bounces, 5);
    EXPECT_EQ(b->state, 4);
    // Once the boss is gone: the next bounce ends it.
    BulletBench u;
    b = u.Fire(OrbKind, 900, 300, 8.0, 0);
    BossCounter = 1;
    u.f.Step();
    while (b->state == StateActive) u.f.Step();
    EXPECT_EQ(b->auxInt2, 1);
    EXPECT_EQ(b->state, 4);
}

TEST(Stage523SecondBoss, OrbThatHitThePlayerPausesHalfSeenFor128FramesThenGoesOn) {
    BulletBench t;
    BossCounter = 2;
    EnemyBullet* b = t.Fire(OrbKind, 500, 300, 2.0, 0);
    t.f.Steps(3);
    b->state = StateDying;
    t.f.Step();
    const double x = b->x;
    // The frame of the hit is the first of the 128 paused frames.
    for (int i = 2; i < 128; ++i) {
        t.f.Step();
        ASSERT_EQ(b->state, StateDying) << i;
        EXPECT_DOUBLE_EQ(b->x, x);
        EXPECT_EQ(b->blendAmount, 128);
    }
    t.f.Step();
    EXPECT_EQ(b->state, StateActive);
    t.f.Step();
    EXPECT_EQ(b->blendAmount, 255);
    EXPECT_NEAR(b->velocityX, BalanceBulletSpeed(2.0, 0), 1e-9);
    t.f.Step();
    EXPECT_GT(b->x, x);
}

}  // namespace
