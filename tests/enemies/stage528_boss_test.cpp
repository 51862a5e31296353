// The stage 528 gun platform through whole game frames: its arrival, the
// bob and the sideways following, the order and timing of its attacks, each
// weapon group with its bullets, the firebomb's fires and pillars, and its
// end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "state/difficulty.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"
#include "world/map_layers.h"

namespace {

// BossCode works out to 94. The setup test expects the boss's nine parts to carry kind 30, the
// same 30 that is added to 64 here.
constexpr int BossCode = 64 + 30;
constexpr double StartX = 560.0, StartY = 200.0;
constexpr int SoundLaunch = 30;
constexpr int SoundBossDeath = 25;

// One fight per test. The tests write through boss to change the routine's own fields between
// frames, and read results either from it or from the frame record that Step returns. A test moves
// the player by changing playerX here, because Step copies it into the global PlayerX before each
// frame and would overwrite a direct change.
struct Fight {
    RoutineHarness h;
    Enemy* boss = nullptr;
    double playerX = 300.0;
};

// Builds the arena and creates the boss but runs no frame, so the boss has not set itself up when
// this returns. Tests that need its parts, or that depend on state present at its arrival, use the
// gap before the first Step. Cells are 32 px, so the map is 1152 by 1024 and the floor row's top
// lies at y 992.
void StartFight(Fight& f, short difficulty = 1, double playerX = 300.0) {
    RoutineSetup s;
    s.kindCode = BossCode;
    s.area = 6;
    s.stageId = 528;
    s.difficulty = difficulty;
    s.x = StartX;
    s.y = StartY;
    s.playerX = playerX;
    s.playerY = 940.0;
    s.floorRow = 31;
    s.mapWidth = 36;
    s.mapHeight = 32;
    f.playerX = playerX;
    f.boss = f.h.Start(s);
    TurnSoundsOn();
    CameraY = -560.0;   // the view over the arena's floor
}

// Runs one frame after putting back the globals that the frame before may have changed, so that a
// hit, a move of the player or a scrolled camera cannot alter later frames. Tests go through here
// rather than calling RunFrame themselves.
const RoutineFrame& Step(Fight& f) {
    PlayerInvulnerableTimer = 64;
    TurnSoundsOn();
    PlayerX = f.playerX;
    CameraY = -560.0;
    return f.h.RunFrame();
}

// Returns the harness's frame number, not the number of steps taken, or -1 if the limit runs out;
// callers therefore assert a result above 0. The condition is looked at only after a frame has
// run, so at least one frame passes even if it already held.
int RunUntil(Fight& f, int limit, const std::function<bool(const RoutineFrame&)>& done) {
    for (int i = 0; i < limit; ++i) {
        const RoutineFrame& fr = Step(f);
        if (done(fr)) return fr.frame;
    }
    return -1;
}

// The part lists hold indexes into EnemyPartPool, not pointers. There is no range check, so n must
// be an entry the boss has already filled, which takes one frame after StartFight.
EnemyPart* PartA(const Enemy* e, int n) { return &EnemyPartPool[e->partListA[n]]; }
EnemyPart* PartB(const Enemy* e, int n) { return &EnemyPartPool[e->partListB[n]]; }

// Runs until the boss hovers.
int Land(Fight& f) { return RunUntil(f, 400, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }); }

// The next frame's attack made to be the given pattern: the timer runs out
// now, and the alternation and the random generator pick it.
void Order(Fight& f, int pattern) {
    // A failed ASSERT leaves only this helper, not the calling test, which would carry on with no
    // attack ordered. The helper works from the hovering phase only, so callers run Land first.
    ASSERT_EQ(f.boss->phase, 0);
    // Far beyond the longest interval of 96, so the wait is over on the very next frame whatever
    // the difficulty makes of it.
    f.boss->activeAge = 100000;
    // timer2 carries the alternation: 0 gives the arms, pattern 3, and 1 gives a random pick among
    // patterns 0 to 2.
    if (pattern == 3) {
        f.boss->timer2 = 0;
        return;
    }
    f.boss->timer2 = 1;
    for (unsigned seed = 1; seed < 100; ++seed) {
        // Works out the generator's first draw for a seed without touching the generator: one step
        // of the linear congruential formula, then bits 16 to 30. Seed 1 gives 2745024, whose draw
        // is 41, and 41 % 3 picks pattern 2; seed 2 draws 45 for pattern 0 and seed 6 draws 58 for
        // pattern 1. The boss's pick has to be the first draw after seeding, so the caller must
        // step straight after this.
        const unsigned state = seed * 214013u + 2531011u;
        if (((state >> 16) & 0x7FFF) % 3 == static_cast<unsigned>(pattern)) {
            SeedRandom(seed);
            return;
        }
    }
    FAIL() << "no seed";
}

// Counts the bullets of a kind that were not in the same slot with the same kind one frame
// earlier. Comparing the kind as well means a slot taken over by another kind counts as new. The
// two frames must be consecutive, or a slot freed and refilled in between would pass for the old
// bullet. Finds are appended to out, which is not cleared first, so callers pass an empty vector.
int NewOfKind(const RoutineFrame& before, const RoutineFrame& after, int kind, std::vector<EnemyBullet>* out = nullptr) {
    int n = 0;
    for (const EnemyBullet& b : after.bullets) {
        if (b.kind != kind) continue;
        bool old = false;
        for (const EnemyBullet& o : before.bullets) old = old || (o.slot == b.slot && o.kind == kind);
        if (!old) {
            ++n;
            if (out != nullptr) out->push_back(b);
        }
    }
    return n;
}

TEST(Stage528BossTest, StaysAwayOnceTheFinalBaseGateHasOpened) {
    Fight f;
    StartFight(f);
    // Set between StartFight and the first Step because the boss looks at the flag in its first
    // frame. It must then free itself without leaving parts, a boss count or a gauge behind.
    SetAreaEventFlag(10);
    const RoutineFrame& fr = Step(f);
    EXPECT_EQ(fr.enemy.state, StateFree);
    EXPECT_TRUE(fr.parts.empty());
    EXPECT_EQ(BossCounter, 0);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossGaugeMax, 0);
}

TEST(Stage528BossTest, SetsUpItsBodyArmsAndGunsAndRegistersTheFight) {
    Fight f;
    StartFight(f);
    const RoutineFrame& fr = Step(f);
    ASSERT_EQ(fr.enemy.state, StateActive);
    EXPECT_EQ(fr.enemy.hitPoints, 23000);
    EXPECT_EQ(fr.enemy.maxHitPoints, 23000);
    EXPECT_EQ(fr.enemy.radius, 160.0);
    // The first frame moves it 16 to the right, from 560 to 576, which is the middle of the 1152
    // px wide map.
    EXPECT_EQ(fr.enemy.x, StartX + 16);
    EXPECT_EQ(fr.enemy.boxHalfWidth, 50);
    EXPECT_EQ(fr.enemy.boxTop, 50);
    EXPECT_EQ(fr.enemy.boxBottom, 50);
    // Each row is a hit circle's radius, then its x and y offset from the boss. The entry after
    // these five must hold -1.
    const short circles[5][3] = {{25, 0, 62}, {44, -76, -50}, {44, 76, -50}, {33, -18, 7}, {33, 18, 7}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fr.enemy.circleRadius[i], circles[i][0]) << i;
        EXPECT_EQ(fr.enemy.circleOffsetX[i], circles[i][1]) << i;
        EXPECT_EQ(fr.enemy.circleOffsetY[i], circles[i][2]) << i;
    }
    EXPECT_EQ(fr.enemy.circleRadius[5], -1);
    // The counter reads 0 when the boss stays away, 2 while the fight is on and 1 after its death,
    // as the first and last boss tests check.
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(BossGaugeMax, 23000);
    EXPECT_EQ(BossGaugeHp, 23000) << "the gauge is fed while it drops";
    EXPECT_EQ(fr.enemy.countsForBoss, 1);
    EXPECT_EQ(fr.enemy.timer3, 96) << "the first interval";
    ASSERT_EQ(f.boss->partCountA, 4);
    ASSERT_EQ(f.boss->partCountB, 5);
    // The expected parts. Entries 1 and 3 of list A are the lower arms and hang on entries 0 and
    // 2, so their offset of 64, 0 is measured from the upper arm rather than from the body. The
    // other parts have no parent part.
    struct Want {
        bool listB;
        int entry, sub;
        double ox, oy;
        int parentEntry;   // list A entry, -1 none
        double radius;
    } const parts[] = {
        {false, 0, 12, -75, 4, -1, 128}, {false, 1, 13, 64, 0, 0, 128}, {false, 2, 12, 75, 4, -1, 128},
        {false, 3, 13, 64, 0, 2, 128},   {true, 0, 0, -76, -72, -1, 32}, {true, 1, 0, 76, -72, -1, 32},
        {true, 2, 8, -75, 4, -1, 16},    {true, 3, 8, 75, 4, -1, 16},   {true, 4, 4, 0, -47, -1, 32},
    };
    for (const Want& w : parts) {
        SCOPED_TRACE(testing::Message() << (w.listB ? "B" : "A") << w.entry);
        const EnemyPart* p = w.listB ? PartB(f.boss, w.entry) : PartA(f.boss, w.entry);
        EXPECT_EQ(p->kind, 30);
        EXPECT_EQ(p->auxShort, w.sub);
        EXPECT_EQ(p->offsetX, w.ox);
        EXPECT_EQ(p->offsetY, w.oy);
        EXPECT_EQ(p->radius, w.radius);
        EXPECT_EQ(p->state, StateActive);
        // parent holds a pool index, so the wanted entry number is turned into one through
        // partListA before comparing.
        if (w.parentEntry >= 0) { EXPECT_EQ(p->parent, f.boss->partListA[w.parentEntry]); }
        else EXPECT_EQ(p->parent, -1);
        // These are the values before any attack. The first attack already changes them to 79 and
        // 31, and those are the numbers the gun tests below calculate with.
        if (w.listB) {
            EXPECT_EQ(p->work1, 80) << "interval base";
            EXPECT_EQ(p->work3, 30) << "shot budget";
        }
    }
}

// Replays the fall beside the boss and compares frame by frame. Phase -2 gains 0.1 a frame up to
// 6.4, phase -1 loses 0.1 a frame down to 0, and phase 0 is the hover. Braking from full speed
// takes 64 frames and covers about 208 px beyond the landing line at 528.
TEST(Stage528BossTest, DropsInAtUpToSixPointFourAndLandsBeforeHovering) {
    Fight f;
    StartFight(f);
    Step(f);
    double vy = 0.0, y = f.boss->y;
    int landing = -1, hovering = -1;
    for (int n = 1; n <= 400 && hovering < 0; ++n) {
        // Read before the step because the frame that crosses y 528 still speeds up under the old
        // phase; braking starts with the frame after.
        const short phaseBefore = f.boss->phase;
        const RoutineFrame& fr = Step(f);
        // The position moves by the speed left from the frame before, and only then does the speed
        // change. That is why vy is compared here before it is updated below.
        ASSERT_NEAR(fr.enemy.y - y, vy, 1e-9) << n;
        if (phaseBefore == -2) vy = std::min(6.4, vy + 0.1);
        else vy = std::max(0.0, vy - 0.1);
        ASSERT_NEAR(fr.enemy.velocityY, vy, 1e-6) << n;
        if (landing < 0 && fr.enemy.phase == -1) {
            landing = n;
            EXPECT_GE(fr.enemy.y, 528.0);
            EXPECT_LT(y, 528.0);
        }
        if (fr.enemy.phase == 0) hovering = n;
        y = fr.enemy.y;
        // Taking off 0.1 again and again leaves a tiny remainder in floating point, so the model
        // is put back to an exact 0.
        if (std::fabs(vy) < 1e-9) vy = 0.0;
    }
    ASSERT_GT(landing, 0);
    ASSERT_GT(hovering, landing);
    EXPECT_EQ(f.boss->velocityY, 0.0);
}

TEST(Stage528BossTest, HoversWithAGentleBobAndFollowsThePlayerSideways) {
    Fight f;
    StartFight(f, 1, 300.0);
    ASSERT_GT(Land(f), 0);
    std::vector<double> bob;
    double maxSpeed = 0.0;
    // The attack wait is counted on activeAge, so clearing it before each step keeps the boss
    // hovering. A hundred steps of 0.02 add up to 2.0, more than the 1.6 between the bob's two
    // limits, so the run is sure to include a turn.
    for (int n = 0; n < 100; ++n) {
        f.boss->activeAge = 0;   // no attack meanwhile
        const RoutineFrame& fr = Step(f);
        bob.push_back(fr.enemy.work1);
        maxSpeed = std::max(maxSpeed, fr.enemy.speed);
        ASSERT_EQ(fr.enemy.phase, 0);
    }
    for (size_t i = 1; i < bob.size(); ++i) {
        // The absolute value is used because the step changes sign where the bob turns round.
        EXPECT_NEAR(std::fabs(bob[i] - bob[i - 1]), 0.02, 1e-9) << i;
        EXPECT_LE(std::fabs(bob[i]), 0.8 + 1e-9);
    }
    EXPECT_NEAR(maxSpeed, 3.6, 1e-9) << "its top sideways speed";
    EXPECT_NEAR(f.boss->x, 300.0 + PlayerCircleDx[2], 16.0) << "it has come over the player's head";
    // It keeps within 256..896 however far the player goes.
    f.playerX = 100.0;
    for (int n = 0; n < 150; ++n) {
        f.boss->activeAge = 0;
        Step(f);
    }
    EXPECT_NEAR(f.boss->x, 256.0, 1.0);
    // A full turn is 1024, with 0 to the right, 256 down and 512 to the left. Its last heading was
    // therefore left, toward a player it may not follow past 256.
    EXPECT_EQ(f.boss->moveAngle, 512.0);
}

// Tilts are compared with AngleDiff because level lies at the wrap: 1020 is 4 away from 0, not
// 1020. The player stands at x 100, left of the boss's range, so there is something to tilt
// toward. Eighty frames at 3.2 make 256, enough to go from one limit to the other.
TEST(Stage528BossTest, TiltsTowardThePlayerWithinAQuarterTurnAtThreePointTwoAFrame) {
    Fight f;
    StartFight(f, 1, 100.0);
    ASSERT_GT(Land(f), 0);
    double tilt = f.boss->work0;
    double most = 0.0;
    for (int n = 0; n < 80; ++n) {
        f.boss->activeAge = 0;   // no attack meanwhile
        const RoutineFrame& fr = Step(f);
        EXPECT_LE(std::fabs(AngleDiff(fr.enemy.work0, tilt)), 3.2 + 1e-9);
        tilt = fr.enemy.work0;
        most = std::max(most, std::fabs(AngleDiff(tilt, 0.0)));
        // work0 keeps the tilt with its fraction and angle is its whole part, so a tilt of 4.5
        // shows as 4.
        EXPECT_EQ(fr.enemy.angle, TruncToInt(tilt));
    }
    EXPECT_LE(most, 128.0 + 1e-9) << "within 128 either way";
    EXPECT_GT(most, 0.0);
}

// The times (frames after hovering began) at which the attacks started and their patterns.
struct AttackLog {
    std::vector<int> starts, patterns, ends;
    int dropFrames = 0;   // from the setup to the first hovering frame
};

// Runs until count attacks have ended and notes starts and ends by the changes of phase between 0
// and 1 or above. While an attack runs, the boss's timer holds its pattern number. The 6000 frame
// limit can leave fewer entries than asked for, so the caller checks the sizes before indexing.
AttackLog RunAttacks(Fight& f, int count) {
    AttackLog log;
    const int hover = Land(f);
    log.dropFrames = hover - f.h.Trace().front().frame;
    int prevPhase = 0;
    for (int n = 0; n < 6000 && static_cast<int>(log.ends.size()) < count; ++n) {
        const RoutineFrame& fr = Step(f);
        if (prevPhase == 0 && fr.enemy.phase == 1) {
            log.starts.push_back(fr.frame - hover);
            log.patterns.push_back(fr.enemy.timer);
        }
        if (prevPhase > 0 && fr.enemy.phase == 0) log.ends.push_back(fr.frame - hover);
        prevPhase = fr.enemy.phase;
    }
    return log;
}

TEST(Stage528BossTest, AttacksFirstWithTheArmsThenAlternatesAtAShrinkingIntervalOnEveryDifficulty) {
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(d);
        Fight f;
        StartFight(f, d, 400.0);
        const AttackLog log = RunAttacks(f, 5);
        ASSERT_EQ(log.ends.size(), 5u);
        ASSERT_GE(log.starts.size(), 5u);
        // The attack timer counts from the boss's arrival, but runs out only once it hovers.
        EXPECT_EQ(log.starts[0], std::max(1, BalanceFrames(96, 2) - log.dropFrames)) << "the first interval";
        for (int i = 0; i < 5; ++i) {
            if (i % 2 == 0) { EXPECT_EQ(log.patterns[i], 3) << "the arms every other time, first of all " << i; }
            else EXPECT_TRUE(log.patterns[i] >= 0 && log.patterns[i] <= 2) << i;
        }
        // Each interval is measured from the end of the previous attack, and its base loses 2 an
        // attack: 94, 92, 90 and 88 before the difficulty scaling.
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(log.starts[i] - log.ends[i - 1], BalanceFrames(96 - 2 * i, 2)) << "interval " << i;
        }
    }
}

// The player stands at x 100, outside the middle of the arena, so the boss must first travel to
// the boundary at 384. timer4 reaching 3 marks that arrival, and the volley timing below is
// counted from it.
TEST(Stage528BossTest, TheArmsSweepOnlyAfterTheBossHasStoppedInsideTheMiddleOfTheArena) {
    Fight f;
    StartFight(f, 1, 100.0);
    ASSERT_GT(Land(f), 0);
    Order(f, 3);
    RoutineFrame before = f.h.Trace().back();
    int arrived = -1, firstVolley = -1, volleys = 0, lastVolley = -1;
    std::vector<int> gaps;
    // Order only prepares the pick; the pattern number appears in timer during the first step. The
    // first pass must therefore run without looking at timer, or the loop would end at once. The
    // other attack tests use the same condition.
    for (int n = 0; n < 1000 && (n == 0 || f.boss->timer == 3); ++n) {
        const RoutineFrame& fr = Step(f);
        if (arrived < 0 && fr.enemy.timer4 == 3) {
            arrived = fr.frame;
            EXPECT_LE(fr.enemy.x, 384.0) << "at the edge of the middle on the player's side";
            EXPECT_GT(fr.enemy.x, 383.0);
        }
        if (arrived > 0 && fr.enemy.timer == 3) { EXPECT_EQ(fr.enemy.speed, 0.0) << "it holds still while the arms fire"; }
        std::vector<EnemyBullet> fresh;
        const int n1 = NewOfKind(before, fr, 1, &fresh);
        if (n1 > 0) {
            EXPECT_EQ(n1, 8) << "four shots from each arm";
            for (const EnemyBullet& b : fresh) EXPECT_NEAR(b.speed, BalanceBulletSpeed(9.6, 0), 1e-9);
            // From each arm's four muzzles, turned with its aim, fanned across the
            // aim (looked at in the first hold, while the aim stands still).
            struct Muzzle {
                double a, b;
                int spread;
            } const muzzles[] = {{89, -25, -150}, {98, -11, -50}, {98, 11, 50}, {89, 25, 150}};
            for (int arm : {1, 3}) {
                // Volleys 0 to 14 fall within 42 frames of the first one, inside the 48 frame
                // hold. Later the arm turns, and the aim read after the frame need not be the one
                // the shots left with.
                if (volleys >= 15) break;
                const EnemyPart* lower = PartA(f.boss, arm);
                const double aim = lower->aimAngle * 2.0 * 3.14159265358979323846 / 1024.0;
                for (const Muzzle& m : muzzles) {
                    const double mx = lower->x + m.a * std::cos(aim) - m.b * std::sin(aim);
                    const double my = lower->y + m.a * std::sin(aim) + m.b * std::cos(aim);
                    const int angle = static_cast<int>(WrapAngle(lower->aimAngle + m.spread));
                    int from = 0;
                    // Place and direction must both match, and exactly one shot may do so. This
                    // catches two shots from one muzzle as well as a muzzle paired with another's
                    // spread.
                    for (const EnemyBullet& b : fresh) {
                        from += std::hypot(b.originX - mx, b.originY - my) < 0.01 && b.moveAngle == angle ? 1 : 0;
                    }
                    EXPECT_EQ(from, 1) << "arm " << arm << ", muzzle (" << m.a << ", " << m.b << "), volley " << volleys;
                }
            }
            if (firstVolley < 0) firstVolley = fr.frame;
            if (lastVolley > 0) gaps.push_back(fr.frame - lastVolley);
            lastVolley = fr.frame;
            ++volleys;
        }
        before = fr;
    }
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(firstVolley - arrived, 33) << "33 frames after arriving the arms open fire";
    for (int g : gaps) EXPECT_EQ(g, 3) << "a volley every third frame";
    // Four holds of 48 frames and three sweeps at 1.6 a frame: 40 frames from
    // the held aim to one end, then 80 across to the other and 80 back. The
    // fire opens one frame into the first hold, one volley every third frame.
    const int firing = 4 * 48 + 40 + 80 + 80;
    EXPECT_EQ(f.h.Trace().back().frame - firstVolley, firing - 1) << "the attack's end";
    // The holds and sweeps add up to 392 frames. Over the 391 after the opening volley, one every
    // third frame gives 130 more, so 131 in all.
    EXPECT_EQ(volleys, (firing - 1) / 3 + 1);
    EXPECT_EQ(f.boss->timer, -1) << "the pattern ends";
    EXPECT_EQ(f.boss->phase, 0);
}

// The two guns fire in the same frames, so shots are counted in pairs. The whole attack is played
// on each difficulty, since the number of shots must stay the same while the interval goes through
// BalanceFrames.
TEST(Stage528BossTest, TheSideGunsSprayHalfTheirBudgetOfAcceleratingShotsEach) {
    for (short d : {0, 1, 2, 3}) {
        SCOPED_TRACE(d);
        Fight f;
        StartFight(f, d, 400.0);
        ASSERT_GT(Land(f), 0);
        Order(f, 0);
        RoutineFrame before = f.h.Trace().back();
        std::vector<int> frames;
        int total = 0;
        int ended = -1;
        for (int n = 0; n < 600 && (n == 0 || f.boss->timer == 0); ++n) {
            const RoutineFrame& fr = Step(f);
            ended = fr.frame;
            std::vector<EnemyBullet> fresh;
            const int k = NewOfKind(before, fr, 0, &fresh);
            if (k > 0) {
                EXPECT_EQ(k, 2) << "both guns together";
                frames.push_back(fr.frame);
                for (const EnemyBullet& b : fresh) {
                    // The guns point a quarter turn past the boss's tilt, which is straight down
                    // when it is level. The limit of 65 leaves one unit of slack over the spray's
                    // 64.
                    const double aim = WrapAngle(fr.enemy.angle + 256);
                    EXPECT_LE(std::fabs(AngleDiff(b.moveAngle, aim)), 65.0) << "within 64 of the downward aim";
                }
            }
            total += k;
            before = fr;
        }
        EXPECT_EQ(total, 2 * (31 / 2)) << "budget 31 on the first attack: 15 each";
        // Integer division makes the base 7 frames before the difficulty scaling.
        const int step = BalanceFrames(79 / 10, 2);
        for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], step) << i;
        EXPECT_EQ(f.boss->timer, -1);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(ended - frames.back(), step) << "one more interval without a shot, then the attack is over";
        EXPECT_EQ(f.boss->phase, 0);
        EXPECT_EQ(PartB(f.boss, 2)->work1, 79) << "the interval base shrank by one";
        EXPECT_EQ(PartB(f.boss, 2)->work3, 31) << "and the budget grew by one";
    }
}

// The side guns spray over the whole of 64 either side of their downward aim:
// the random pick of 129 angles reaches both ends.
TEST(Stage528BossTest, TheSideGunsSprayReachesSixtyFourEitherSideOfTheAim) {
    Fight f;
    StartFight(f, 1, 400.0);
    ASSERT_GT(Land(f), 0);
    Order(f, 0);
    RoutineFrame before = f.h.Trace().back();
    int volleys = 0;
    for (int n = 0; n < 600 && (n == 0 || f.boss->timer == 0); ++n) {
        // After the frame that picks the attack, each frame's draws are 257 and
        // then 6966, which pick the last and the first of the 129 angles.
        if (n > 0) SeedRandom(67);
        const RoutineFrame& fr = Step(f);
        std::vector<EnemyBullet> fresh;
        if (NewOfKind(before, fr, 0, &fresh) > 0) {
            ++volleys;
            std::vector<int> offsets;
            const int aim = static_cast<int>(WrapAngle(fr.enemy.angle + 256));
            // Folds the difference into -512 to 511 so that a wrap past 1024 does no harm. A shot
            // at 20 with the aim at 980 differs by -960; adding 1536 gives 576, and less 512 that
            // is 64.
            for (const EnemyBullet& b : fresh) offsets.push_back(((b.moveAngle - aim) % 1024 + 1536) % 1024 - 512);
            std::sort(offsets.begin(), offsets.end());
            EXPECT_EQ(offsets, (std::vector<int>{-64, 64})) << "volley " << volleys;
        }
        before = fr;
    }
    // Without this the test would pass even if no volley had been fired and nothing had been
    // compared.
    EXPECT_GT(volleys, 10);
}

TEST(Stage528BossTest, TheUpperGunsLobGrenadeFansWithAWideningSpread) {
    Fight f;
    StartFight(f, 2, 400.0);
    ASSERT_GT(Land(f), 0);
    Order(f, 2);
    RoutineFrame before = f.h.Trace().back();
    std::vector<int> frames;
    std::vector<std::vector<double>> spreads;
    int ended = -1;
    for (int n = 0; n < 600 && (n == 0 || f.boss->timer == 2); ++n) {
        const RoutineFrame& fr = Step(f);
        ended = fr.frame;
        std::vector<EnemyBullet> fresh;
        if (NewOfKind(before, fr, 4, &fresh) > 0) {
            ASSERT_EQ(fresh.size(), 6u) << "three from each gun";
            frames.push_back(fr.frame);
            // The left gun's aim serves as the reference for the shots of both guns.
            const double aim = WrapAngle(PartB(f.boss, 0)->aimAngle);
            std::vector<double> s;
            // Only the distance from the aim is kept, rounded, so shots on either side of it count
            // alike. Once sorted, the last value is the fan's width and the first shows whether a
            // shot went along the aim.
            for (const EnemyBullet& b : fresh) s.push_back(std::round(std::fabs(AngleDiff(b.moveAngle, aim))));
            std::sort(s.begin(), s.end());
            spreads.push_back(s);
        }
        before = fr;
    }
    ASSERT_EQ(frames.size(), 31u / 3) << "budget / 3 volleys";
    const int step = BalanceFrames(79 / 4, 2);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], step) << i;
    EXPECT_EQ(f.boss->timer, -1);
    EXPECT_EQ(ended - frames.back(), step) << "one more interval without a volley, then the attack is over";
    // The width grows by 64 a volley and starts again after 192. Two rounds are compared, which
    // shows the restart as well as the growth.
    const double want[] = {64, 128, 192, 64, 128, 192};
    for (size_t i = 0; i < spreads.size() && i < 6; ++i) {
        EXPECT_NEAR(spreads[i].back(), want[i], 1.0) << i;
        EXPECT_NEAR(spreads[i].front(), 0.0, 1.0) << "one along the aim " << i;
    }
}

// The belly gun, open, fires only while the boss hangs within 4 of level
// (a tilt of 1020 or more, or 4 or less).
TEST(Stage528BossTest, TheOpenBellyGunWaitsUntilTheTiltIsWithinFourOfLevel) {
    // The gun judges the whole part of the tilt, so the cases sit half a unit inside and outside
    // the limits: 4.5 counts as 4 and fires, 5.5 counts as 5 and waits, 1020.5 counts as 1020 and
    // fires, 1019.5 counts as 1019 and waits.
    struct Case {
        double tilt;   // held there every frame
        bool fires;
    } const cases[] = {{4.5, true}, {5.5, false}, {1020.5, true}, {1019.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt);
        Fight f;
        StartFight(f, 1, 150.0);
        ASSERT_GT(Land(f), 0);
        Order(f, 1);
        for (int n = 0; n < 40; ++n) {
            // Once the gun opens the boss turns toward level by 3.2 a frame:
            // from here that brings it back to the tilt held.
            const bool opening = PartB(f.boss, 4)->phase > 0;
            // For a held tilt of 4.5 the boss is put at 7.7, and its own turn of 3.2 takes it back
            // to 4.5. Above 512 level lies the other way, at 1024, so 1020.5 is set up from
            // 1017.3.
            f.boss->work0 = !opening ? c.tilt : c.tilt < 512 ? c.tilt + 3.2 : c.tilt - 3.2;
            Step(f);
            if (opening) { ASSERT_EQ(f.boss->angle, static_cast<short>(c.tilt)) << n; }
        }
        const EnemyPart* belly = PartB(f.boss, 4);
        EXPECT_EQ(belly->frame, 7) << "open";
        // Phase 1 is the open gun still waiting for level and phase 2 the gun firing. Forty frames
        // are run so that the waiting cases have had time to fire if they were going to.
        EXPECT_EQ(belly->phase, c.fires ? 2 : 1);
    }
}

TEST(Stage528BossTest, TheBellyGunLevelsTheBossThenDropsOneFirebombThatSplitsIntoGroundFiresAndPillars) {
    Fight f;
    StartFight(f, 1, 150.0);
    ASSERT_GT(Land(f), 0);
    for (int n = 0; n < 60; ++n) {
        f.boss->activeAge = 0;   // no attack meanwhile: it tilts toward the player
        Step(f);
    }
    // Makes sure the boss really is tilted before the attack. If it were already level, the later
    // check that it fires only when level would prove nothing.
    ASSERT_GT(std::fabs(AngleDiff(f.boss->angle, 0)), 4.0);
    Order(f, 1);
    RoutineFrame before = f.h.Trace().back();
    int firing = -1, bombFrame = -1, splitFrame = -1;
    double lastSpeed = 0.0;
    bool wasFiring = false;
    bool launchSound = false;
    // The attack can be over before the bomb reaches the floor, so the loop goes on until the
    // split has been seen too, or 400 frames have passed.
    for (int n = 0; n < 400 && (n == 0 || f.boss->timer == 1 || splitFrame < 0); ++n) {
        const RoutineFrame& fr = Step(f);
        const EnemyPart* belly = PartB(f.boss, 4);
        if (firing < 0 && belly->phase == 2) {
            firing = fr.frame;
            EXPECT_TRUE(fr.enemy.angle >= 1020 || fr.enemy.angle <= 4) << "level first";
        }
        // Compares speeds only where the frame before was already a firing one, so both values
        // belong to the firing stretch. lastSpeed and wasFiring are therefore updated after this
        // check.
        if (wasFiring && f.boss->timer == 1) {
            EXPECT_LE(fr.enemy.speed, lastSpeed) << "no speeding up while it fires";
        }
        lastSpeed = fr.enemy.speed;
        wasFiring = belly->phase == 2;
        std::vector<EnemyBullet> fresh;
        if (NewOfKind(before, fr, 20, &fresh) > 0) {
            bombFrame = fr.frame;
            EXPECT_EQ(fresh.size(), 1u);
            launchSound = Sounded(fr, SoundLaunch);
        }
        std::vector<EnemyBullet> fires;
        // Only the first split is examined: two fires in the same frame, running apart at 4.8 to
        // the left and to the right.
        if (NewOfKind(before, fr, 21, &fires) > 0 && splitFrame < 0) {
            splitFrame = fr.frame;
            ASSERT_EQ(fires.size(), 2u);
            EXPECT_NEAR(std::min(fires[0].velocityX, fires[1].velocityX), -4.8, 1e-9);
            EXPECT_NEAR(std::max(fires[0].velocityX, fires[1].velocityX), 4.8, 1e-9);
        }
        for (const EnemyBullet& g : fr.bullets) {
            // Looked at from age 1, when the fire has had a frame of its own to switch its
            // collision off.
            if (g.kind == 21 && g.age >= 1) { EXPECT_EQ(g.collides, 0) << "the fire itself does not hurt"; }
        }
        before = fr;
    }
    ASSERT_GT(firing, 0);
    ASSERT_GT(bombFrame, 0);
    EXPECT_TRUE(launchSound);
    // 79 / 2 is 39 in whole numbers: the shrunken interval base of this first attack, halved for
    // this gun.
    EXPECT_EQ(bombFrame - firing, BalanceFrames(79 / 2, 2));
    ASSERT_GT(splitFrame, bombFrame);
}

// Places the bomb directly, without the belly gun, at two x positions. It must split at y 984,
// which is 8 above the top of the floor row, and both fires must start from that very point.
TEST(Stage528BulletTest, AFirebombSplitsAtTheFloorWhereverItIs) {
    for (double x : {300.0, 700.0}) {
        Fight f;
        StartFight(f);
        Step(f);
        EnemyBullet* bomb = FireEnemyBullet(20, 1, 1, 0, 0, x, 900.0, 4.0, 256, 64, 0);
        ASSERT_NE(bomb, nullptr);
        const int slot = bomb->slot;
        std::vector<EnemyBullet> fires;
        RoutineFrame before = f.h.Trace().back();
        for (int n = 0; n < 60 && fires.empty(); ++n) {
            const RoutineFrame& fr = Step(f);
            NewOfKind(before, fr, 21, &fires);
            before = fr;
        }
        ASSERT_EQ(fires.size(), 2u);
        EXPECT_EQ(EnemyBulletPool[slot].state, StateDying);
        EXPECT_EQ(EnemyBulletPool[slot].y, 984.0);
        for (const EnemyBullet& g : fires) {
            EXPECT_EQ(g.x, x) << "from the split point";
            EXPECT_EQ(g.y, 984.0);
        }
        // Its burst: pictures 8 to 11, one every third frame, then it is gone.
        std::vector<int> shown;   // the picture after each frame, until it is freed
        for (int n = 0; n < 40 && EnemyBulletPool[slot].state != StateFree; ++n) {
            Step(f);
            if (EnemyBulletPool[slot].state != StateFree) shown.push_back(EnemyBulletPool[slot].frame);
        }
        EXPECT_EQ(EnemyBulletPool[slot].state, StateFree);
        // Picture 8 is left out of the count because part of its showing falls before this loop,
        // in the frame of the split.
        for (int picture : {9, 10, 11}) {
            EXPECT_EQ(std::count(shown.begin(), shown.end(), picture), 3) << "picture " << picture;
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), 11) << "freed as its pictures run out";
    }
}

// A firebomb that falls on a ledge above the floor line bounces off it (it is
// neither stopped there nor let through to split on the floor line).
TEST(Stage528BulletTest, AFirebombBouncesOffALedgeAboveTheFloor) {
    Fight f;
    StartFight(f);
    // Laid before the first frame runs. The map is indexed by row, then column.
    for (int c = 8; c <= 11; ++c) TerrainMap[28][c] = 1;   // a ledge over x 256-383, its top at y 896
    Step(f);
    EnemyBullet* bomb = FireEnemyBullet(20, 1, 1, 0, 0, 320.0, 800.0, 4.0, 256, 64, 0);
    ASSERT_NE(bomb, nullptr);
    const int slot = bomb->slot;
    // Screen y grows downward, so the lowest point reached is the largest y.
    double lowest = 0.0;
    int fires = 0;
    RoutineFrame before = f.h.Trace().back();
    for (int n = 1; n <= 60; ++n) {
        const RoutineFrame& fr = Step(f);
        fires += NewOfKind(before, fr, 21);
        before = fr;
        const EnemyBullet& b = EnemyBulletPool[slot];
        // The kind is checked along with the state because a freed slot can be taken by a
        // different bullet, whose position would spoil the measurement.
        if (b.state != StateFree && b.kind == 20) lowest = std::max(lowest, b.y);
    }
    EXPECT_GT(lowest, 880.0) << "it came down onto the ledge";
    EXPECT_LE(lowest, 896.0) << "never into the ledge";
    EXPECT_EQ(EnemyBulletPool[slot].state, StateActive) << "a bounce does not end it, as a stop would";
    EXPECT_EQ(fires, 0) << "it never reaches the floor line";
}

// Starts the fire at x 576, halfway between the edges at 160 and 992, so that both directions must
// take equally long.
TEST(Stage528BulletTest, GroundFiresLeaveAPillarEveryFourthFrameAndStopAtTheArenaEdges) {
    for (double angle : {0.0, 512.0}) {
        SCOPED_TRACE(angle);
        Fight f;
        StartFight(f);
        Step(f);
        EnemyBullet* fire = FireEnemyBullet(21, 0, 1, 0, 0, 576.0, 984.0, 4.8, angle, 256, 0);
        ASSERT_NE(fire, nullptr);
        const int slot = fire->slot;
        std::vector<int> pillars;
        RoutineFrame before = f.h.Trace().back();
        int gone = -1;
        double lastX = 576.0;
        for (int n = 1; n <= 200 && gone < 0; ++n) {
            const RoutineFrame& fr = Step(f);
            std::vector<EnemyBullet> fresh;
            if (NewOfKind(before, fr, 22, &fresh) > 0) {
                pillars.push_back(n);
                // The pillar is created 9 above the fire, at 975, and lowers itself by 22 in its
                // first frame, to 997. The pillar test below shows the same shift.
                EXPECT_EQ(fresh[0].y, 984.0 - 9 + 22);
            }
            // A slot that holds another kind also counts as gone, since a new pillar may take the
            // place the fire has just left.
            if (EnemyBulletPool[slot].state == StateFree || EnemyBulletPool[slot].kind != 21) gone = n;
            else lastX = EnemyBulletPool[slot].x;
            before = fr;
        }
        ASSERT_GT(gone, 0);
        for (size_t i = 1; i < pillars.size(); ++i) EXPECT_EQ(pillars[i] - pillars[i - 1], 4) << i;
        // It dies where it first reaches the edge.
        if (angle == 0.0) {
            EXPECT_GE(lastX, 992.0);
            EXPECT_LT(lastX, 992.0 + 4.8);
        } else {
            EXPECT_LE(lastX, 160.0);
            EXPECT_GT(lastX, 160.0 - 4.8);
        }
        // Set up in its first frame, it moves from the second: 87 steps of 4.8
        // cover the 416 px to either edge, and it is freed in the frame after.
        EXPECT_EQ(gone, 89);
    }
}

// A ground fire goes out on the frame it is at x 160 or less, or 992 or more:
// on the edge itself, not a step before it.
TEST(Stage528BulletTest, AGroundFireGoesOutOnTheArenaEdgeItself) {
    // At 4 px a frame, the fire from 168 stands at 164 and then 160 in frames 2 and 3 and is gone
    // in frame 4. From 169 it passes 165 and 161, still inside the edge, so it takes one more step
    // to 157 and is gone in frame 5.
    struct Case {
        double x, angle;
        double outAt;    // where it stops
        int freed;       // the frame it is gone: set up in the first, moving from the second
    } const cases[] = {
        {168.0, 512.0, 160.0, 4}, {169.0, 512.0, 157.0, 5}, {984.0, 0.0, 992.0, 4}, {983.0, 0.0, 995.0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from x " << c.x);
        Fight f;
        StartFight(f);
        Step(f);
        EnemyBullet* fire = FireEnemyBullet(21, 0, 1, 0, 0, c.x, 984.0, 4.0, c.angle, 256, 0);
        ASSERT_NE(fire, nullptr);
        const int slot = fire->slot;
        int gone = -1;
        double lastX = c.x;
        for (int n = 1; n <= 20 && gone < 0; ++n) {
            Step(f);
            if (EnemyBulletPool[slot].state == StateFree || EnemyBulletPool[slot].kind != 21) gone = n;
            else lastX = EnemyBulletPool[slot].x;
        }
        EXPECT_EQ(gone, c.freed);
        EXPECT_EQ(lastX, c.outAt);
    }
}

// The pillar is harmful only on pictures 3 to 8. Up to age 80 it loops without going past picture
// 7; after that the pictures run on to their end and it must be freed before frame 107.
TEST(Stage528BulletTest, AFlamePillarHurtsOnlyWhileItBurnsHighAndDiesDownAfterEightyFrames) {
    Fight f;
    StartFight(f);
    Step(f);
    EnemyBullet* pillar = FireEnemyBullet(22, 0, 0, 0, 0, 700.0, 975.0, 0, 0, 256, 0);
    ASSERT_NE(pillar, nullptr);
    const int slot = pillar->slot;
    int freed = -1;
    for (int n = 1; n <= 200 && freed < 0; ++n) {
        Step(f);
        const EnemyBullet& b = EnemyBulletPool[slot];
        if (b.state == StateFree || b.kind != 22) {
            freed = n;
            break;
        }
        if (n == 1) {
            // Created at 975, it settles 22 lower in its first frame, where its two hit circles
            // and its damage are set as well.
            EXPECT_EQ(b.y, 997.0);
            EXPECT_EQ(b.circleRadius[0], 14);
            EXPECT_EQ(b.circleOffsetY[0], -16);
            EXPECT_EQ(b.circleRadius[1], 12);
            EXPECT_EQ(b.circleOffsetY[1], -32);
            EXPECT_EQ(b.damage, 90);
        }
        EXPECT_EQ(b.collides, b.frame >= 3 && b.frame <= 8 ? 1 : 0) << n;
        if (b.age <= 80) { EXPECT_LE(b.frame, 7) << "it loops while young " << n; }
    }
    ASSERT_GT(freed, 80);
    EXPECT_LT(freed, 80 + 3 * 9);
}

TEST(Stage528BossTest, DiesInAHundredAndTwentyFramesOfExplosionsThenShakesAndPaysTheBossReward) {
    Fight f;
    StartFight(f);
    ASSERT_GT(Land(f), 0);
    DropAccumulator = 0;
    // Takes exactly the hit points that are left. The state turns to dying inside this call, and
    // the next frame moves it on to state 4.
    DamageEnemy(f.boss, f.boss->hitPoints, 1);
    ASSERT_EQ(f.boss->state, StateDying);
    const RoutineFrame& first = Step(f);
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_EQ(BossGaugeHp, 0) << "no gauge once dying";
    // The fight stays registered through the explosions and is given up only when the boss is
    // freed, as the checks at the end show.
    EXPECT_EQ(BossFightActive, 1) << "the music plays on";
    int end = -1;
    for (int n = 1; n <= 200 && end < 0; ++n) {
        const RoutineFrame& fr = Step(f);
        if (fr.enemy.state == StateFree) {
            end = n;
            EXPECT_TRUE(Sounded(fr, SoundBossDeath));
        } else {
            // The death sound belongs to the last frame alone, so hearing it in an earlier one
            // fails the test.
            EXPECT_FALSE(Sounded(fr, SoundBossDeath));
        }
    }
    // Counted from the frame after the one kept in first, so the boss is freed 121 frames after
    // the blow.
    EXPECT_EQ(end, 120);
    EXPECT_EQ(ShakeDuration, 64);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossCounter, 1) << "counted out: the gate opens";
    EXPECT_GT(f.h.Trace().back().items, 0) << "the boss reward";
}

}  // namespace
