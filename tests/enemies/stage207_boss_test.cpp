// The serpent of stage 207 through whole game frames: its setup and chain of
// links, the opening wait, the choice of columns, the leap with its spit shots
// and the rise with its firebomb on every difficulty, the links hanging under
// the head, the splashes, its death under the water; the firebomb, the fires
// it leaves and their flame pillars.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "resting_shot.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"

namespace {

// The low part, 30, is the kind the enemy carries once created: the death test reads the slot as
// gone when its kind is no longer 30.
constexpr int BossCode = 64 + 30;
constexpr int SmallShotKind = 5;
constexpr int FirebombKind = 20;
constexpr int GroundFireKind = 21;
constexpr int PillarKind = 22;
constexpr int SplashKind = 33;

// One serpent in a fresh world. Start only places it; the setup runs in the first Step, which is
// why the tests step once before they read parts or force a phase. The pointer leads into the
// enemy pool, so it may show another enemy once the serpent is freed.
struct Serpent {
    RoutineHarness h;
    Enemy* boss = nullptr;
    Enemy* Start(short difficulty = 1, double x = 600, double playerX = 300) {
        RoutineSetup s;
        s.kindCode = BossCode;
        s.area = 3;
        s.stageId = 207;
        s.difficulty = difficulty;
        s.x = x;
        s.y = 600;
        s.playerX = playerX;
        // Row 12 times 32 px puts the floor's top at 384, and the player stands 32 px higher, at
        // 352. The map is 64 columns or 2048 px wide, enough for the outermost leap column, 56, at
        // 1792.
        s.floorRow = 12;   // the player stands out of the water
        s.playerY = 384 - 32;
        s.mapWidth = 64;
        s.mapHeight = 32;
        boss = h.Start(s);
        TurnSoundsOn();
        return boss;
    }
    const RoutineFrame& Step() {
        // Renewed before every frame so that contact, spit or fire cannot hurt the player during a
        // long run. Tests that need the player hurt call the harness's RunFrame directly instead.
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
    // Entry n is a place in the serpent's own list, which holds the pool slot of that link. The
    // list is filled by the setup frame, so this must not be called before the first Step.
    EnemyPart* A(int n) const { return &EnemyPartPool[boss->partListA[n]]; }
    // The player's head at h this frame (the serpent runs before the player moves).
    void HeadAt(double h) { PlayerX = h - PlayerCircleDx[2]; }
};

// Counts every slot in use, dying bullets too: a firebomb that has landed still counts as one
// while it bursts.
int BulletsOfKind(int kind) {
    int n = 0;
    for (const EnemyBullet& b : EnemyBulletPool) n += b.state != StateFree && b.kind == kind ? 1 : 0;
    return n;
}

int EffectsOfKind(int kind) {
    int n = 0;
    for (const Effect& e : EffectPool) n += e.state != StateFree && e.kind == kind ? 1 : 0;
    return n;
}

// Effects of a kind made in the frame just run.
int NewEffectsOfKind(int kind) {
    int n = 0;
    // Age 0 or 1 both pass, so a new effect is counted whether or not it has already aged once in
    // the frame that made it.
    for (const Effect& e : EffectPool) n += e.state != StateFree && e.kind == kind && e.age <= 1 ? 1 : 0;
    return n;
}

TEST(Stage207BossTest, SetupRegistersTheSerpentWithAChainOfFourteenLinks) {
    Serpent f;
    ASSERT_NE(f.Start(), nullptr);
    const RoutineFrame& r = f.Step();
    EXPECT_EQ(r.enemy.state, StateActive);
    EXPECT_EQ(r.enemy.hitPoints, 13000);
    EXPECT_EQ(r.enemy.maxHitPoints, 13000);
    EXPECT_EQ(r.enemy.radius, 160.0);
    EXPECT_EQ(r.enemy.circleRadius[0], 44);
    EXPECT_EQ(r.enemy.x, 616.0) << "moved 16 px right";
    EXPECT_EQ(r.enemy.boxHalfWidth, 32);
    EXPECT_EQ(r.enemy.boxTop, 32);
    EXPECT_EQ(r.enemy.boxBottom, 32);
    EXPECT_EQ(r.enemy.countsForBoss, 1);
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(BossGaugeMax, 13000);
    EXPECT_EQ(BossGaugeHp, 13000);
    EXPECT_EQ(r.enemy.phase, -1);
    // timer2 holds the serpent's current column, so 32 here is what makes the first leap start at
    // 32 x 32 = 1024.
    EXPECT_EQ(r.enemy.timer2, 32);
    // timer4 is the pace: 44 at first, one less after the wait and after each leap or rise.
    // Smaller values mean shorter waits between attacks.
    EXPECT_EQ(r.enemy.timer4, 44);
    ASSERT_EQ(r.enemy.partCountA, 14);
    // The chain from the head: 0, 7, 1, 8, ... 6, 13.
    const int chain[14] = {0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13};
    for (int k = 0; k < 14; ++k) {
        const EnemyPart* p = f.A(chain[k]);
        SCOPED_TRACE(chain[k]);
        EXPECT_EQ(p->kind, 30);
        EXPECT_EQ(p->state, StateActive);
        EXPECT_EQ(p->brightnessOverride, 255);
        EXPECT_EQ(p->radius, 64.0);
        const EnemyPart* parent = PartParent(p);
        if (k == 0) {
            EXPECT_EQ(parent, nullptr);
        } else {
            EXPECT_EQ(parent, f.A(chain[k - 1]));
        }
        // Entries 0 to 6 are plain links, 7 to 12 armoured ones and 13 the tail. In the chain
        // order this alternates plain and armoured, ending with the tail.
        const int subKind = chain[k] < 7 ? 0 : chain[k] == 13 ? 2 : 1;
        EXPECT_EQ(p->frame, subKind);
        if (subKind == 0) {
            EXPECT_EQ(p->hitMode, HitNone) << "plain links neither touch nor stop anything";
            // A radius of -1 stands for no circle, so a plain link has nothing to be hit by.
            EXPECT_EQ(p->circleRadius[0], -1);
        } else {
            EXPECT_EQ(p->hitMode, HitContactAndShots);
            EXPECT_EQ(p->shotGuard, 0) << "a hit on it damages the serpent";
            EXPECT_EQ(p->circleRadius[0], subKind == 1 ? 30 : 23);
        }
    }
    // The tail alone is checked for a second, smaller circle, set 38 px to the left of its centre
    // and 6 px up.
    EXPECT_EQ(f.A(13)->circleRadius[1], 10);
    EXPECT_EQ(f.A(13)->circleOffsetX[1], -38);
    EXPECT_EQ(f.A(13)->circleOffsetY[1], -6);
}

TEST(Stage207BossTest, OnceBeatenItStaysAway) {
    Serpent f;
    ASSERT_NE(f.Start(), nullptr);
    // The flag is set after the serpent is placed but before its first frame, so it is the setup
    // that must read it and withdraw. Neither the counter nor the gauge may be touched on that
    // path.
    SetAreaEventFlag(7);
    const RoutineFrame& r = f.Step();
    EXPECT_EQ(r.enemy.state, StateFree);
    EXPECT_EQ(BossCounter, 0);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(BossGaugeMax, 0);
    EXPECT_TRUE(r.parts.empty());
}

TEST(Stage207BossTest, AfterA192FrameWaitTheFirstLeapStartsUnderColumn32) {
    // Two far apart places, one on each side of column 32, show that the first leap takes its
    // start from the stored column and not from where the serpent was put.
    for (double spawnX : {300.0, 1600.0}) {
        Serpent f;
        ASSERT_NE(f.Start(1, spawnX), nullptr);
        f.Step();
        int chooseFrame = 0;
        // The setup was frame 1, so counting goes on from 2, and phase 0 seen in frame 194 means
        // 193 frames after it.
        for (int n = 2; n <= 400 && chooseFrame == 0; ++n) {
            if (f.Step().enemy.phase == 0) chooseFrame = n;
        }
        EXPECT_EQ(chooseFrame, 194) << "the wait counts 193 frames after the setup";
        EXPECT_EQ(f.boss->timer4, 43) << "the pace drops when the wait ends";
        // Phase 0 lasts a single frame in which the column is chosen, so the head must be in place
        // before this Step. From column 32 with a head at 300 the table gives column 8 without a
        // draw.
        f.HeadAt(300);
        const RoutineFrame& leap = f.Step();
        EXPECT_EQ(leap.enemy.phase, 1);
        EXPECT_EQ(leap.enemy.x, 1024.0) << spawnX;
        EXPECT_EQ(leap.enemy.y, 672.0);
        EXPECT_EQ(leap.enemy.timer2, 8) << "from column 32 toward a head below 640";
    }
}

// One row of the choice. The columns are 8, 20, 32, 44 and 56, 12 apart, or 384 px. Where an
// alternative exists it is taken when the draw divides by three; otherwise the serpent goes to the
// first column.
struct ColumnCase {
    short from;
    double head;
    short to;
    short alternative;   // -1: no random draw
};

TEST(Stage207BossTest, LeapColumnsFollowTheHeadAndNeverRepeat) {
    // Most rows sit on either side of a limit: heads at 639 and 640, 1023 and 1024, 1408 and 1409.
    // This pins down which side each limit belongs to; 640 and 1024 belong to the upper range,
    // 1408 to the lower.
    const ColumnCase cases[] = {
        {8, 300, 20, 32},    {8, 640, 32, -1},    {20, 639, 8, -1},    {20, 640, 32, 44},  {20, 1024, 44, -1},
        {32, 639, 8, -1},    {32, 1000, 20, 8},   {32, 1024, 44, 56},  {32, 1408, 44, 56}, {32, 1409, 56, -1},
        {44, 1023, 20, -1},  {44, 1024, 32, 20},  {44, 1408, 32, 20},  {44, 1409, 56, -1}, {56, 1407, 32, -1},
        {56, 1408, 44, 32},
    };
    for (const ColumnCase& c : cases) {
        bool sawFirst = false, sawAlternative = false;
        // Twelve seeds are enough for both outcomes of a one in three draw to turn up, which the
        // checks after the loop insist on.
        for (unsigned int seed = 1; seed <= 12; ++seed) {
            Serpent f;
            ASSERT_NE(f.Start(), nullptr);
            f.Step();
            // Forcing phase 0 skips the opening wait. timer2 must be set with it, because the leap
            // reads its old column there before writing the new one over it.
            f.boss->phase = 0;
            f.boss->timer2 = c.from;
            f.HeadAt(c.head);
            // The draw is looked at first and the generator then seeded again, so the serpent gets
            // the very same number. This holds only while nothing else draws before it in the
            // frame.
            SeedRandom(seed);
            const bool takeAlternative = NextRandom() % 3 == 0;
            SeedRandom(seed);
            const RoutineFrame& r = f.Step();
            const short expected = c.alternative >= 0 && takeAlternative ? c.alternative : c.to;
            ASSERT_EQ(r.enemy.timer2, expected) << c.from << " head " << c.head << " seed " << seed;
            EXPECT_NE(r.enemy.timer2, c.from);
            EXPECT_EQ(r.enemy.x, 32.0 * c.from) << "the leap starts under the old column";
            EXPECT_EQ(r.enemy.work0, 32.0 * expected);
            // work1 is a quarter of the distance in pixels: a leap of 12 columns covers 384 px and
            // gives 96.
            EXPECT_EQ(r.enemy.work1, 8.0 * std::abs(expected - c.from));
            if (c.alternative < 0) {
                EXPECT_EQ(RandomState, [&] { SeedRandom(seed); return RandomState; }())
                    << "no draw where the table gives one column";
            }
            (expected == c.to ? sawFirst : sawAlternative) = true;
        }
        EXPECT_TRUE(sawFirst);
        if (c.alternative >= 0) { EXPECT_TRUE(sawAlternative) << c.from << " head " << c.head; }
    }
}

struct LeapCase {
    short difficulty;
    double launchVy;      // straight up out of the water
    double cruise;        // horizontal speed of a 12-column leap
    int spitInterval;     // frames between spit shots at pace 43
    double spitSpeed;
};

TEST(Stage207BossTest, TheLeapScalesItsSpeedsAndSpitsAtEveryDifficulty) {
    // Each step of difficulty adds a third to the cruise, 3 to 4, and two thirds to the launch, 6
    // to 8 upward. The spit speed is 3.2 times 0.825 plus 0.225 a step, so 2.64 at difficulty 0
    // and 4.8 at 3.
    const LeapCase cases[] = {
        {0, -6.0, 3.0, 22, 3.2 * 0.825},
        {1, -8.0 + 2.0 * 8 / 12, 4.0 - 2.0 * 4 / 12, 19, 3.2 * 1.05},
        {2, -8.0 + 8.0 / 12, 4.0 - 4.0 / 12, 16, 3.2 * 1.275},
        {3, -8.0, 4.0, 14, 3.2 * 1.5},
    };
    for (const LeapCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Serpent f;
        ASSERT_NE(f.Start(c.difficulty), nullptr);
        f.Step();
        f.boss->phase = 0;
        f.boss->timer4 = 43;
        // CameraX is the view's left edge negated, so the view starts at 800 and columns 32 and 44
        // lie 224 and 608 px into it.
        CameraX = -800;   // the view over columns 32 to 44
        f.HeadAt(1200);   // from column 32 to 44 (or 56 on one draw in three)
        unsigned int seed = 1;
        // From column 32 with the head at 1200 the serpent may go to 44 or 56. The expected speeds
        // are worked for a leap of 12 columns, so a seed is sought whose first draw does not
        // divide by three.
        for (;; ++seed) {
            SeedRandom(seed);
            if (NextRandom() % 3 != 0) break;   // a draw that keeps column 44
        }
        SeedRandom(seed);
        f.Step();
        ASSERT_EQ(f.boss->timer2, 44);
        EXPECT_NEAR(f.boss->work2, c.cruise, 1e-12);
        EXPECT_NEAR(f.boss->work3, c.cruise / 32, 1e-12);
        EXPECT_EQ(f.boss->facing, 3) << "it leaps to the right";
        std::vector<int> shots;
        int turnOver = 0, ended = 0, before = 0;
        double topY = 1e9;
        for (int n = 1; n <= 600 && ended == 0; ++n) {
            f.HeadAt(1200);
            const RoutineFrame& r = f.Step();
            if (n == 1) { EXPECT_NEAR(r.enemy.velocityY, c.launchVy, 1e-12); }
            // timer is the stage of the leap: 0 while it shoots straight up, 1 from the moment it
            // turns over. Until then it must not drift sideways.
            if (turnOver == 0 && r.enemy.timer == 1) turnOver = n;
            if (r.enemy.timer == 0) { EXPECT_EQ(r.enemy.velocityX, 0.0); }
            // y grows downward, so the smallest value is the highest point.
            topY = std::min(topY, r.enemy.y);
            const int now = BulletsOfKind(SmallShotKind);
            if (now > before) {
                // The frame is read after the serpent's age has moved on by one, so the shot was
                // fired at one less. That number is the one that must divide by the interval.
                shots.push_back(r.enemy.activeAge - 1);
                for (const EnemyBullet& b : r.bullets) {
                    // Older shots are still in flight, so only one of age 0 or 1 is measured.
                    if (b.kind == SmallShotKind && b.age <= 1) { EXPECT_NEAR(b.speed, c.spitSpeed, 1e-9); }
                }
            }
            before = now;
            if (r.enemy.phase != 1) ended = n;
        }
        EXPECT_GT(turnOver, 0);
        EXPECT_LE(topY, 416.0);
        ASSERT_GT(ended, 0) << "the leap ends once the head and tail are below the view";
        EXPECT_EQ(f.boss->timer4, 42) << "each leap quickens the pace";
        EXPECT_NEAR(f.boss->x, 1408.0, 8.0) << "it comes down at its target column";
        ASSERT_GE(shots.size(), c.difficulty == 0 ? 1u : 2u);
        // A single shot leaves no gap to measure, so the check passes beforehand. With more, one
        // gap of exactly one interval is enough: a shot shows only as a rise in the count, so one
        // freed in the same frame as another is fired would hide it.
        bool oneInterval = shots.size() == 1;
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i] % c.spitInterval, 0) << "shot on active frame " << shots[i];
            if (i > 0) oneInterval = oneInterval || shots[i] - shots[i - 1] == c.spitInterval;
        }
        EXPECT_TRUE(oneInterval) << "two shots one interval apart";
    }
}

// One row of the rise, both counts starting from the frame in which it reaches the top.
struct RiseCase {
    short difficulty;
    int throwAfter;   // frames at the top before the firebomb, pace 44
    int topFrames;    // frames at the top before it sinks
};

TEST(Stage207BossTest, TheRiseThrowsOneFirebombAndSinksAtEveryDifficulty) {
    // The throw comes after the pace of 44 times 1.6, 1.4, 1.2 or 1.0, cut to a whole number: 70.4
    // gives 70 and 61.6 gives 61. It sinks in the first frame past twice that: 140.8 gives 141,
    // 123.2 gives 124 and 88 gives 89.
    const RiseCase cases[] = {{0, 70, 141}, {1, 61, 124}, {2, 52, 106}, {3, 44, 89}};
    for (const RiseCase& c : cases) {
        for (double head : {300.0, 1700.0}) {
            SCOPED_TRACE(testing::Message() << c.difficulty << " head " << head);
            Serpent f;
            ASSERT_NE(f.Start(c.difficulty), nullptr);
            f.Step();
            f.boss->phase = 2;
            f.HeadAt(head);
            SeedRandom(1);
            const bool first = (NextRandom() & 1) != 0;
            SeedRandom(1);
            if (head > 1000) CameraX = -1400;   // the view over the right-hand columns
            const RoutineFrame& start = f.Step();
            // A rise picks between the two columns on the player's side by the lowest bit of one
            // draw: 8 or 20 for a head at 300, 44 or 56 for one at 1700.
            const short column = head < 640 ? (first ? 20 : 8) : (first ? 56 : 44);
            EXPECT_EQ(start.enemy.timer2, column);
            EXPECT_EQ(start.enemy.x, 32.0 * column);
            EXPECT_EQ(start.enemy.y, 672.0);
            // Facing 3 is right and 0 is left. The outermost columns face inward whatever the head
            // does; the others face the head, so column 20 at 640 looks left at a head at 300.
            const short facing = column == 8 ? 3 : column == 56 ? 0 : (head >= 32.0 * column ? 3 : 0);
            EXPECT_EQ(start.enemy.facing, facing);
            int top = 0, bomb = 0, sink = 0, back = 0;
            for (int n = 1; n <= 600 && back == 0; ++n) {
                f.HeadAt(head);
                const int bombsBefore = BulletsOfKind(FirebombKind);
                const RoutineFrame& r = f.Step();
                EXPECT_EQ(r.enemy.x, 32.0 * column) << "x holds during a rise";
                if (top == 0 && r.enemy.timer == 1) top = n;
                if (sink == 0 && r.enemy.timer == 2) sink = n;
                if (BulletsOfKind(FirebombKind) > bombsBefore) {
                    EXPECT_EQ(bomb, 0) << "one firebomb per rise";
                    bomb = n;
                    for (const EnemyBullet& b : r.bullets) {
                        if (b.kind != FirebombKind) continue;
                        // 448 is 512 - 64, the right-hand throw mirrored to the left.
                        EXPECT_EQ(b.spawnAngle, facing == 0 ? 448 : 64);
                        // Unlike the spit shots, the firebomb's speed is the same on every
                        // difficulty.
                        EXPECT_EQ(b.speed, 4.8) << "thrown at its raw speed";
                        EXPECT_EQ(b.damage, 90);
                    }
                    EXPECT_TRUE(Sounded(r, 27));
                }
                if (r.enemy.phase != 3) back = n;
                // The links hang in a column under the head.
                if (r.enemy.phase == 3) {
                    for (int i = 0; i < 14; ++i) {
                        const EnemyPart* p = f.A(i);
                        ASSERT_EQ(p->x, r.enemy.x);
                        // Both rows are 64 px apart and offset by 32, so the links interleave into
                        // one column: entry 0 at 40, 7 at 72, 1 at 104, 8 at 136, down to the tail
                        // at 456.
                        ASSERT_EQ(p->y, r.enemy.y + (i < 7 ? 40 + 64 * i : 72 + 64 * (i - 7))) << i;
                        ASSERT_EQ(p->angle, facing == 0 ? 768.0 : 256.0);
                    }
                }
            }
            ASSERT_GT(top, 0);
            EXPECT_EQ(bomb - top, c.throwAfter);
            EXPECT_EQ(sink - top, c.topFrames);
            ASSERT_GT(back, 0);
            EXPECT_EQ(f.boss->timer4, 43);
        }
    }
}

TEST(Stage207BossTest, DuringALeapEachLinkFollowsItsLeadersTrail) {
    Serpent f;
    ASSERT_NE(f.Start(), nullptr);
    f.Step();
    f.boss->phase = 0;
    f.HeadAt(300);
    f.Step();
    const int chain[14] = {0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13};
    for (int n = 0; n < 60; ++n) {
        f.Step();
        const EnemyPart* first = f.A(0);
        // The first link has no parent among the parts; it stands where the head was, six entries
        // back in the head's own trail.
        EXPECT_EQ(first->x, f.boss->trailX[6]);
        EXPECT_EQ(first->y, f.boss->trailY[6]);
        // Each link in turn records its place for the one behind, in whole pixels, which is why
        // the followers can be compared exactly.
        EXPECT_EQ(first->workArrayA[0], static_cast<int>(first->x));
        for (int k = 1; k < 14; ++k) {
            const EnemyPart* p = f.A(chain[k]);
            const EnemyPart* leader = f.A(chain[k - 1]);
            // A leader with a lower entry has moved this frame and gave its
            // entry 4; one with a higher entry moves after it, so what it gave
            // is now one entry further back.
            const int entry = chain[k - 1] < chain[k] ? 4 : 5;
            // Link 7 follows 0, which has already moved, and reads entry 4; link 1 follows 7,
            // which moves later, and reads entry 5. A change in the order the parts run would
            // break this.
            ASSERT_EQ(p->x, leader->workArrayA[entry]) << chain[k] << " frame " << n;
            ASSERT_EQ(p->y, leader->workArrayB[entry]) << chain[k];
        }
    }
}

bool Crosses(double before, double now, double water) {
    // The leading edge, 48 px ahead of the centre, sets off the splash: the lower one going down,
    // the upper one going up. With the water at 560, a move from 511 to 512 counts, and so does
    // one from 609 to 608. The strict test on the old position keeps a body resting at the line
    // from splashing again.
    return (before + 48 < water && now + 48 >= water) || (before - 48 > water && now - 48 <= water);
}

TEST(Stage207BossTest, TheHeadOrElseTheArmouredLinksSplashAtTheWaterLine) {
    // Started at 0, the run passes through the quiet first 200 frames; started at 300, it is past
    // them from the beginning.
    for (int startFrame : {0, 300}) {
        SCOPED_TRACE(startFrame);
        Serpent f;
        ASSERT_NE(f.Start(), nullptr);
        Enemy* water = CreateEnemy(20, 0, 1000, 560, 0, 0, 0, 0, 0);   // the area's water line, bobbing
        ASSERT_NE(water, nullptr);
        f.Step();
        FrameCounter = startFrame;
        f.boss->phase = 0;   // a leap: the head and then every link go up and down through the line
        int headSplashes = 0, linkSplashes = 0, severalLinks = 0, plainLinkCrossings = 0, tailSplashes = 0;
        for (int n = 0; n < 400; ++n) {
            f.HeadAt(1000);
            // These are read before the frame because the splash test compares the place
            // remembered from earlier with the one the last frame left. Reading them afterwards
            // would compare the wrong pair.
            const double headBefore = StageWorkReal[1], headNow = f.boss->y;
            double linkBefore[14], linkNow[14];
            for (int i = 0; i < 14; ++i) {
                linkBefore[i] = f.A(i)->real1;
                linkNow[i] = f.A(i)->y;
            }
            f.Step();
            const int made = NewEffectsOfKind(SplashKind);
            // The line bobs, so its height is taken after the frame has moved it.
            const double w = water->y;
            if (startFrame == 0 && FrameCounter <= 200) {
                ASSERT_EQ(made, 0) << "nothing splashes in the first 200 frames";
                continue;
            }
            int expected = 0;
            // The head goes first: when it crosses, links crossing in the same frame add nothing.
            // Only when it does not cross does each armoured link or the tail make its own splash,
            // so several may appear at once. A remembered place of zero or less gives none at all.
            if (headBefore > 0 && Crosses(headBefore, headNow, w)) {
                expected = 1;
                ++headSplashes;
            } else if (headBefore > 0) {
                for (int i = 7; i < 14; ++i) expected += Crosses(linkBefore[i], linkNow[i], w) ? 1 : 0;
                tailSplashes += Crosses(linkBefore[13], linkNow[13], w) ? 1 : 0;
                // Counted only to prove that plain links did pass the line, so that the silence
                // asked of them means something.
                for (int i = 0; i < 7; ++i) plainLinkCrossings += Crosses(linkBefore[i], linkNow[i], w) ? 1 : 0;
                linkSplashes += expected;
                severalLinks += expected > 1 ? 1 : 0;
            }
            ASSERT_EQ(made, expected) << "frame " << FrameCounter;
        }
        EXPECT_GE(headSplashes, 1);
        EXPECT_GE(linkSplashes, 7);
        EXPECT_GE(tailSplashes, 1);
        EXPECT_GT(plainLinkCrossings, 0) << "plain links cross too, without a splash";
        (void)severalLinks;
        // Without a water line nothing splashes.
        WaterSurfaceSlot = -1;
        water->state = StateFree;
        f.boss->phase = 2;
        for (int n = 0; n < 200; ++n) {
            const int before = EffectsOfKind(SplashKind);
            f.Step();
            WaterSurfaceSlot = -1;
            ASSERT_EQ(EffectsOfKind(SplashKind), before);
        }
    }
}

TEST(Stage207BossTest, ItDiesSinkingWithBurstsAndEndsWithAShakeAndTheReward) {
    Serpent f;
    ASSERT_NE(f.Start(), nullptr);
    f.Step();
    f.boss->y = 300;
    // Dying is set by hand from a height of 300, which leaves 212 px to sink before the end at
    // 512.
    f.boss->state = StateDying;
    const RoutineFrame& first = f.Step();
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_TRUE(Sounded(first, 23));
    EXPECT_EQ(BossGaugeHp, 0) << "the gauge drops once it is dying";
    EXPECT_EQ(BossFightActive, 1) << "the boss music plays on while it sinks";
    int freed = 0;
    double lastY = first.enemy.y;
    for (int n = 2; n <= 200 && freed == 0; ++n) {
        const RoutineFrame& r = f.Step();
        // The slot may be free or already taken by an enemy of another kind in the same frame;
        // both mean the serpent is gone.
        if (r.enemy.state == StateFree || r.enemy.kind != 30) {
            freed = n;
            EXPECT_TRUE(Sounded(r, 25));
            // The last height seen must lie within one frame's sinking, at most 6.5 px, of 512, so
            // it cannot vanish early.
            EXPECT_GE(lastY + 6.5, 512.0);
        } else {
            EXPECT_EQ(r.enemy.state, 4);
            EXPECT_LT(r.enemy.y, 512.0) << "it is gone once it reaches 512";
            lastY = r.enemy.y;
        }
    }
    ASSERT_GT(freed, 0);
    // The setup had raised the counter to 2, and the death takes one off.
    EXPECT_EQ(BossCounter, 1) << "counted out in the same frame";
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(ShakeActive, 1);
    EXPECT_EQ(ShakeDuration, 64);
    EXPECT_EQ(CameraLimitsChanged, 0) << "the arena is not released";
    int drops = 0;
    for (const Item& it : ItemPool) {
        if (it.state == StateFree) continue;
        ++drops;
        EXPECT_NEAR(it.y, 352.0, 140.0);
    }
    EXPECT_GE(drops, 6);
}

TEST(Stage207BossTest, ShotsOnTheHeadTheArmouredLinksAndTheTailHurtTheSerpentButPlainLinksLetThemPass) {
    struct Target {
        int entry;   // -1 the head
        bool hurts;
    };
    const Target targets[] = {{-1, true}, {7, true}, {10, true}, {13, true}, {3, false}, {5, false}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.entry);
        Serpent f;
        ASSERT_NE(f.Start(), nullptr);
        f.Step();
        f.boss->phase = 2;
        // A rise is used because x holds and the links keep still at its top, so a shot placed
        // from the positions read now still lies on its target in the next frame.
        for (int n = 0; n < 200 && f.boss->timer != 1; ++n) {
            f.HeadAt(300);
            f.Step();
        }
        ASSERT_EQ(f.boss->timer, 1) << "at the top of a rise, the links hang still";
        const double x = t.entry < 0 ? f.boss->x : f.A(t.entry)->x;
        const double y = t.entry < 0 ? f.boss->y : f.A(t.entry)->y;
        // This puts the target 200 px below the view's top. The tail hangs 456 px under the head,
        // so one fixed view would not suit all targets.
        CameraY = -(y - 200);   // the view over the target, shot and all
        PlaceRestingShot(5, x, y, 25, 1);
        const int hp = f.boss->hitPoints;
        f.HeadAt(300);
        f.Step();
        if (t.hurts) {
            EXPECT_EQ(f.boss->hitPoints, hp - 25);
        } else {
            EXPECT_EQ(f.boss->hitPoints, hp) << "plain links cannot be hit";
        }
    }
}

// ---- Bullets --------------------------------------------------------------------

struct Floor {
    RoutineHarness h;
    // The default map is 40 columns or 1280 px wide. The test at the view's edge asks for 80, so
    // that there is still floor beneath a bomb landing beyond the edge.
    void Start(short difficulty = 1, short mapWidth = 40) {
        RoutineSetup s;
        s.kindCode = 64 * 0 + 1;   // no enemy of stage 207 needed
        s.area = 3;
        s.stageId = 207;
        s.difficulty = difficulty;
        // The one enemy the harness needs is put far off to the left, away from the fires and the
        // player.
        s.x = -500;
        s.floorRow = 12;   // floor top at 384
        s.playerX = 100;
        s.playerY = 384 - 32;
        s.mapWidth = mapWidth;
        s.mapHeight = 20;
        h.Start(s);
        TurnSoundsOn();
    }
    const RoutineFrame& Step() {
        PlayerInvulnerableTimer = 64;
        return h.RunFrame();
    }
};

TEST(Stage207BulletsTest, AFirebombLandsAfterTwoHeldFramesAndMakesTwoFiresAndAPillar) {
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(d);
        Floor f;
        f.Start(d);
        EnemyBullet* bomb = FireEnemyBullet(FirebombKind, 1, 1, 0, 0, 500, 300, 4.8, 64, 256, 0);
        ASSERT_NE(bomb, nullptr);
        const RoutineFrame& first = f.Step();
        EXPECT_TRUE(Sounded(first, 27));
        EXPECT_EQ(bomb->damage, 90);
        EXPECT_EQ(bomb->mapTest, 2);
        // Its fall steepens by (difficulty + 3) x 0.16 / 6 a frame.
        const double vy0 = bomb->velocityY;
        f.Step();
        // This comes to 0.08 a frame at difficulty 0 and 0.16 at 3. The cast from float matters:
        // 0.16f differs from 0.16 by more than the tolerance allows.
        EXPECT_NEAR(bomb->velocityY - vy0, (d + 3) * static_cast<double>(0.16f) / 6, 1e-12);
        int landed = 0, held = 0;
        double lx = 0, ly = 0;
        for (int n = 0; n < 200 && landed == 0; ++n) {
            // The place before each frame is kept, for two uses: an unchanged place is a frame in
            // which the map held the bomb, and the one before the burst is where the fires begin.
            const double px = bomb->x, py = bomb->y;
            f.Step();
            if (bomb->state == StateDying && landed == 0) {
                landed = n;
                lx = px;   // the fires start where it lay
                ly = py;
                EXPECT_EQ(BulletsOfKind(FirebombKind), 1);
            } else if (bomb->x == px && bomb->y == py) {
                ++held;
            } else {
                EXPECT_EQ(held, 0) << "held frames come one after the other";
            }
        }
        ASSERT_GT(landed, 0);
        EXPECT_EQ(held, 2) << "it lands after the second frame the map held it";
        f.Step();   // the fires and the pillar take their setup
        int left = 0, right = 0, pillars = 0;
        for (const EnemyBullet& b : EnemyBulletPool) {
            if (b.state == StateFree) continue;
            if (b.kind == GroundFireKind) {
                EXPECT_EQ(b.collides, 0) << "a fire never hurts";
                EXPECT_EQ(b.frame, -1);
                (b.real1 < 0 ? left : right) += 1;
                EXPECT_EQ(std::fabs(b.real1), 4.8) << "at its raw speed";
            }
            if (b.kind == PillarKind) {
                ++pillars;
                EXPECT_NEAR(b.x, lx, 1e-9);
                // The pillar is made 9 px above the bomb's resting place and then moves itself
                // down by 22 in its setup.
                EXPECT_NEAR(b.y, ly - 9 + 22, 1e-9);
            }
        }
        EXPECT_EQ(left, 1);
        EXPECT_EQ(right, 1);
        EXPECT_EQ(pillars, 1);
        for (int n = 0; n < 10 && bomb->state != StateFree; ++n) {
            EXPECT_GE(bomb->frame, 8) << "it bursts";
            f.Step();
        }
        EXPECT_EQ(bomb->state, StateFree);
    }
}

TEST(Stage207BulletsTest, AFirebombStartsItsFiresAndPillarOnlyWithin256PxOfTheView) {
    struct Case {
        int pastTheView;   // px right of the view's right edge where the bomb lands
        int fires, pillars;
    };
    // The limit itself still counts: 256 px past the edge makes fires, 257 does not.
    const Case cases[] = {{0, 2, 1}, {256, 2, 1}, {257, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pastTheView);
        Floor f;
        f.Start(1, 80);
        // One frame runs first so that the camera is in place before the landing point is worked
        // out from it.
        f.Step();
        // Dropped (from anywhere) onto the floor, it lands in its fourth frame.
        const double x = -CameraX + ViewWidth + c.pastTheView;
        // With no speed of its own and 0.05 px above the floor, the bomb meets it with its first
        // fall, about 0.107 px at difficulty 1. It therefore lands without leaving the chosen x.
        EnemyBullet* bomb = FireEnemyBullet(FirebombKind, 1, 1, 0, 0, x, 384 - 0.05, 0.0, 0, -1, 0);
        ASSERT_NE(bomb, nullptr);
        f.Step();
        f.Step();
        f.Step();
        ASSERT_EQ(bomb->state, StateActive);
        f.Step();
        ASSERT_EQ(bomb->state, StateDying);
        // If the camera had moved, the distance past the edge would no longer be the one the case
        // names.
        ASSERT_EQ(bomb->x + CameraX, ViewWidth + c.pastTheView) << "the view stood still";
        EXPECT_EQ(BulletsOfKind(GroundFireKind), c.fires);
        EXPECT_EQ(BulletsOfKind(PillarKind), c.pillars);
    }
}

TEST(Stage207BulletsTest, AFirebombThatHitsThePlayerMakesNoFire) {
    Floor f;
    f.Start();
    EnemyBullet* bomb = FireEnemyBullet(FirebombKind, 1, 1, 0, 0, PlayerX, PlayerY - 10, 0.0, 0, 256, 0);
    ASSERT_NE(bomb, nullptr);
    const short hp = PlayerHp;
    // RunFrame is called directly because Step would make the player invulnerable. The hit has to
    // come within two frames, the first being the bomb's setup.
    f.h.RunFrame();
    f.h.RunFrame();
    EXPECT_EQ(PlayerHp, hp - 90);
    for (int n = 0; n < 20; ++n) f.Step();
    EXPECT_EQ(BulletsOfKind(GroundFireKind), 0);
    EXPECT_EQ(BulletsOfKind(PillarKind), 0);
}

TEST(Stage207BulletsTest, AGroundFireLeavesAPillarEveryFourFramesAndEndsWhereItLandsOffALedge) {
    Floor f;
    f.Start();
    // The floor ends at column 20: a fire running right falls off there.
    for (int c = 20; c < 40; ++c) SetTerrainTile(0, static_cast<short>(c), 12);
    // The fire has 140 px to run to the ledge at 640, about 29 frames at 4.8 px, time for some
    // seven pillars.
    EnemyBullet* fire = FireEnemyBullet(GroundFireKind, 0, 1, 0, 0, 500, 384 - 9, 4.8, 0, 256, 0);
    ASSERT_NE(fire, nullptr);
    std::vector<int> pillarFrames;
    int fell = 0, freed = 0;
    double fellX = 0;
    for (int n = 1; n <= 200 && freed == 0; ++n) {
        const int before = BulletsOfKind(PillarKind);
        f.Step();
        if (n == 1) { EXPECT_EQ(fire->param, 1) << "on the ground"; }
        // From its first move it runs as a box reaching 8 px below it: 8 px above the floor.
        if (n > 1 && fell == 0 && fire->state == StateActive && fire->param == 1) {
            EXPECT_DOUBLE_EQ(fire->y, 384 - 8) << "frame " << n;
        }
        if (BulletsOfKind(PillarKind) > before) pillarFrames.push_back(n);
        // param is 1 on the ground and 0 in the air, so its first 0 marks the fall.
        if (fell == 0 && fire->state == StateActive && fire->param == 0) {
            fell = n;
            fellX = fire->x;
        }
        if (fire->state == StateFree) freed = n;
    }
    ASSERT_GE(pillarFrames.size(), 5u);
    EXPECT_EQ(pillarFrames[0], 5) << "4 frames after its setup";
    for (size_t i = 1; i < pillarFrames.size(); ++i) EXPECT_EQ(pillarFrames[i] - pillarFrames[i - 1], 4);
    EXPECT_GT(fell, 0) << "it ran off the ledge";
    EXPECT_GT(fellX, 600.0) << "it keeps to the floor until the ledge at 640";
    EXPECT_GT(freed, fell) << "and is gone where it lands";
}

TEST(Stage207BulletsTest, AFlamePillarHurtsOnlyInFramesThreeToEightAndOnce) {
    Floor f;
    f.Start();
    EnemyBullet* pillar = FireEnemyBullet(PillarKind, 0, 0, 0, 0, 600, 384 - 9, 0, 0, 256, 0);
    ASSERT_NE(pillar, nullptr);
    f.Step();
    EXPECT_EQ(pillar->y, 384 - 9 + 22);
    EXPECT_EQ(pillar->circleRadius[0], 14);
    EXPECT_EQ(pillar->circleOffsetY[0], -16);
    EXPECT_EQ(pillar->circleRadius[1], 12);
    EXPECT_EQ(pillar->circleOffsetY[1], -32);
    // It stands upright: 16 and 32 px above its foot its circles reach 14 and 12 px
    // to either side (probed with a circle of radius 1).
    struct Probe {
        double up, reach;
    };
    // The reach is the sum of the two radii, 14 + 1 and 12 + 1. Probing 0.05 px inside and outside
    // it checks both the size and the place of each circle on either side.
    for (const Probe& p : {Probe{16, 14 + 1}, Probe{32, 12 + 1}}) {
        for (const double side : {-1.0, 1.0}) {
            EXPECT_TRUE(HitTestEnemyBullet(pillar, pillar->x + side * (p.reach - 0.05), pillar->y - p.up, 1))
                << p.up << " up, side " << side;
            EXPECT_FALSE(HitTestEnemyBullet(pillar, pillar->x + side * (p.reach + 0.05), pillar->y - p.up, 1))
                << p.up << " up, side " << side;
        }
    }
    EXPECT_EQ(pillar->margin, -1.0) << "never removed off the view";
    int maxBurning = 0, freed = 0;
    for (int n = 2; n <= 400 && freed == 0; ++n) {
        f.Step();
        if (pillar->state == StateFree) {
            freed = n;
            break;
        }
        // The frame number alone decides whether it can hurt: 3 to 8, both included. The rising
        // and the fading flame are harmless.
        ASSERT_EQ(pillar->collides, pillar->frame >= 3 && pillar->frame <= 8 ? 1 : 0) << "frame " << pillar->frame;
        if (pillar->age <= 160) {
            ASSERT_LE(pillar->frame, 7) << "it burns through frames 4-7 until its age passes 160";
            maxBurning = std::max(maxBurning, pillar->frame);
        }
    }
    EXPECT_EQ(maxBurning, 7);
    // Frame 4 again at age 156, 6 at 162 once its age passed 160, then 7-11
    // every 3 frames: gone at age 180.
    EXPECT_EQ(freed, 181);

    // Standing in it: 90 once, then it burns on harmlessly.
    Floor g;
    g.Start();
    // After its setup the foot is 42 px below PlayerY, so the two circles lie 26 and 10 px below
    // it, on the player's body.
    EnemyBullet* p2 = FireEnemyBullet(PillarKind, 0, 0, 0, 0, PlayerX, PlayerY + 20, 0, 0, 256, 0);
    ASSERT_NE(p2, nullptr);
    const short hp = PlayerHp;
    int hurtAtFrame = -1;
    for (int n = 0; n < 60; ++n) {
        // The picture may advance within the frame that hurts, so the number is taken beforehand;
        // a hit in frame 3 can read as 2, which the check below allows.
        const int frameBefore = p2->frame;
        g.h.RunFrame();
        if (PlayerHp != hp && hurtAtFrame < 0) hurtAtFrame = frameBefore;
        // The player's own protection is cleared after each frame. A single loss of 90 over 60
        // frames then shows that the pillar itself hurts once, and not that the timer shielded the
        // player.
        if (PlayerInvulnerableTimer > 0) PlayerInvulnerableTimer = 0;
    }
    EXPECT_EQ(PlayerHp, hp - 90);
    EXPECT_GE(hurtAtFrame, 2);
    EXPECT_EQ(p2->state, StateDying);
}

}  // namespace
