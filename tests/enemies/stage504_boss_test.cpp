// The stage 504 giant, its bridge and hands and its parts through whole game
// frames: the climb out of the abyss, the grab and the lift, the walk cycles,
// the throw and the catch, the parts' attacks, and the sinking death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "state/difficulty.h"
#include "state/progress.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/items.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Creation codes as CreateEnemy and the harness take them: 94 for the boss and 95 for the bridge.
// They are not the kind numbers seen in the pools, where a hand, for example, is kind 33.
constexpr int BossCode = 64 + 30;
constexpr int BridgeCode = 64 + 31;
// Where the bridge lies before it is gripped. The sway test measures its rest heights from BridgeY
// (2720 - 56 = 2664 and 2720 - 16 = 2704), and the death test expects the bridge back at exactly
// this height.
constexpr double BridgeX = 544.0, BridgeY = 2720.0;
constexpr int SoundWalk = 47;
constexpr int SoundCatch = 48;
constexpr int SoundThrow = 49;
constexpr int SoundBossDeath = 25;

// One running fight. The pointers lead into the enemy pool and are null until StartFight has
// filled them. Step writes playerX to the global player before each frame, so a test that wants
// the player elsewhere sets it here and not in PlayerX.
struct Fight {
    RoutineHarness h;
    // Its phase is the clock of most tests: -3 while it climbs, -2 while it grips and lifts the
    // bridge, 0 at rest between walking steps, 3 once centred, 4 for the wind-up, 5 for the throw,
    // 6 while the bridge flies, 7 for the catch, then 0 again.
    Enemy* boss = nullptr;
    Enemy* bridge = nullptr;
    double playerX = 300.0;
};

// Places the boss and the bridge but runs no frame, so a test can still change flags or globals
// that the boss reads on its first one. The boss starts at y 3136, six steps of 96 below the 2560
// where it grips. Difficulty runs from 0 for EASY to 3 for INSANE, so the default is NORMAL.
void StartFight(Fight& f, short difficulty = 1, double playerX = 300.0) {
    RoutineSetup s;
    s.kindCode = BossCode;
    s.area = 6;
    s.stageId = 504;
    s.difficulty = difficulty;
    s.x = 576.0;
    s.y = 3136.0;
    s.playerX = playerX;
    s.playerY = 2600.0;
    s.mapWidth = 40;
    s.mapHeight = 110;
    f.playerX = playerX;
    f.boss = f.h.Start(s);
    TurnSoundsOn();
    f.bridge = CreateEnemy(BridgeCode, 0, BridgeX, BridgeY, 0, -1, -1, 0, 0);
    CameraY = -2200.0;   // the view over the bridge
}

// Runs one frame with the player pinned in place and his invulnerability refilled, so that no hit,
// push or fall changes what the boss aims at. The tests here read the returned frame before they
// call Step again, or copy what they need from it.
const RoutineFrame& Step(Fight& f) {
    PlayerInvulnerableTimer = 64;
    TurnSoundsOn();   // no sound waits out its cooldown here
    PlayerX = f.playerX;
    PlayerY = 2600.0;
    return f.h.RunFrame();
}

// Runs until the predicate holds after a frame: that frame's number (1-based), or -1.
int RunUntil(Fight& f, int limit, const std::function<bool(const RoutineFrame&)>& done) {
    // The limit counts frames from this call, while the result is the harness's running frame
    // number, so two results subtract to a length in frames. At least one frame runs before the
    // predicate is asked, even if it held already. Predicates that count sounds or collect
    // positions see the final frame too.
    for (int i = 0; i < limit; ++i) {
        const RoutineFrame& fr = Step(f);
        if (done(fr)) return fr.frame;
    }
    return -1;
}

// A part list holds slots of the shared part pool, not parts, so an entry has to be looked up
// through it. The entry must hold a valid slot, since nothing is checked here. That is why the
// placement test asserts the slot range on its own before it touches the pool.
EnemyPart* PartB(const Enemy* e, int n) { return &EnemyPartPool[e->partListB[n]]; }
EnemyPart* PartA(const Enemy* e, int n) { return &EnemyPartPool[e->partListA[n]]; }

// Scans the pool afresh on each call, because the hands vanish during the fight and old pointers
// would then lead to free slots. The result is in slot order, which says nothing about sides: a
// hand's timer tells them apart, 2 for the left and 3 for the right.
std::vector<const Enemy*> Hands() {
    std::vector<const Enemy*> out;
    for (int i = EnemyBandStart[2]; i < EnemyBandEnd[2]; ++i) {
        if (EnemyPool[i].state != StateFree && EnemyPool[i].kind == 33) out.push_back(&EnemyPool[i]);
    }
    return out;
}

// A single frame has to do the whole setup: the parts, both hands, the gauge and the shared stage
// values are all read straight after the first Step.
TEST(Stage504BossTest, SetsUpItsPartsHandsAndTheFightWithTheCoreCarryingTheGauge) {
    Fight f;
    StartFight(f);
    ASSERT_NE(f.boss, nullptr);
    const RoutineFrame& first = Step(f);
    EXPECT_EQ(first.enemy.state, StateActive);
    EXPECT_EQ(first.enemy.x, 576.0);
    EXPECT_EQ(first.enemy.hitPoints, -1) << "the body cannot be hurt";
    EXPECT_EQ(first.enemy.countsForBoss, 1);
    // Two are counted here. The death test sees this fall to 1 when the boss is gone.
    EXPECT_EQ(BossCounter, 2);
    EXPECT_EQ(BossFightActive, 1);
    EXPECT_EQ(BossGaugeMax, 32000) << "only the core adds to the full gauge";
    // StageWork is the board that the pieces of the fight share. Entries 0 and 1 hold the pool
    // slots of boss and bridge. Later tests read entry 2 for the death and the settling of the
    // bridge, entry 3 for the gun score and entry 4 for the walk cycles done.
    EXPECT_EQ(StageWork[0], f.boss->slot);
    EXPECT_EQ(StageWork[1], f.bridge->slot);
    ASSERT_EQ(f.boss->partCountA, 7);
    ASSERT_EQ(f.boss->partCountB, 16);
    // A sample from both lists. The sub number is compared for kinds 31 and 32 only, and may stand
    // in either auxShort or frame. The next test goes through every entry.
    struct Want {
        bool listB;
        int entry, kind, sub;
    } const parts[] = {{false, 0, 33, 0}, {false, 1, 31, 0}, {false, 3, 31, 2}, {false, 5, 31, 4}, {false, 2, 31, 1},
                       {false, 6, 31, 5}, {true, 8, 32, 0},  {true, 13, 32, 0}, {true, 6, 32, 6},  {true, 7, 32, 6},
                       {true, 0, 32, 12}, {true, 5, 32, 12}, {true, 14, 30, 4}, {true, 15, 30, 0}};
    for (const Want& w : parts) {
        const EnemyPart* p = w.listB ? PartB(f.boss, w.entry) : PartA(f.boss, w.entry);
        EXPECT_EQ(p->kind, w.kind) << (w.listB ? "B" : "A") << w.entry;
        if (w.kind == 32 || w.kind == 31) {
            EXPECT_TRUE(p->auxShort == w.sub || p->frame == w.sub) << (w.listB ? "B" : "A") << w.entry;
        }
    }
    const std::vector<const Enemy*> hands = Hands();
    ASSERT_EQ(hands.size(), 2u);
    // Collecting the timers in a set proves that there is one hand of each side: two left hands
    // would leave only {2}.
    std::set<int> which;
    for (const Enemy* hand : hands) {
        which.insert(hand->timer);
        EXPECT_EQ(hand->blendAmount, 0) << "invisible while the boss climbs";
        EXPECT_EQ(hand->hitMode, HitNone);
        // The palm and the fingers, mirrored between the left hand (2) and the right (3).
        const short side = hand->timer == 2 ? 1 : -1;
        EXPECT_EQ(hand->circleRadius[0], 22) << hand->timer;
        EXPECT_EQ(hand->circleOffsetX[0], 15) << hand->timer;
        // Only the y offsets are mirrored. The left hand has side 1, giving -18 and 19, and the
        // right has side -1, giving 18 and -19, while radii and x offsets stay the same.
        EXPECT_EQ(hand->circleOffsetY[0], -18 * side) << hand->timer;
        EXPECT_EQ(hand->circleRadius[1], 28) << hand->timer;
        EXPECT_EQ(hand->circleOffsetX[1], 33) << hand->timer;
        EXPECT_EQ(hand->circleOffsetY[1], 19 * side) << hand->timer;
        EXPECT_LT(hand->circleRadius[2], 0) << "two circles only";
    }
    EXPECT_EQ(which, (std::set<int>{2, 3}));
}

// Every part of the boss in its list entry, with its kind, its place on the
// body or on the part it hangs from, and its starting angle.
TEST(Stage504BossTest, EachPartStandsInItsEntryAtItsPlaceOnTheBody) {
    Fight f;
    StartFight(f);
    ASSERT_NE(f.boss, nullptr);
    Step(f);
    // Angles count 1024 to a full turn, so 256 is a quarter turn and 384 is 135 degrees. In list A
    // the odd entries 1, 3, 5 form one arm and the even entries 2, 4, 6 the other, each part
    // hanging from the one before it. Only the first of each arm is placed on the body.
    struct Want {
        bool listB;
        int entry, kind, sub;
        double x, y;
        int angle;         // -1: the part turns itself from its first frame
        int parentEntry;   // in the same list, -1: placed on the body
    } const parts[] = {
        {false, 0, 33, 0, 0, 208, 0, -1},       {false, 1, 31, 0, -165, -29, 384, -1},
        {false, 3, 31, 2, 112, 0, 192, 1},      {false, 5, 31, 4, 112, 0, 192, 3},
        {false, 2, 31, 1, 165, -29, 128, -1},   {false, 4, 31, 3, 112, 0, 320, 2},
        {false, 6, 31, 5, 112, 0, 320, 4},      {true, 8, 32, 0, -121, -112, 256, -1},
        {true, 9, 32, 0, 121, -112, 256, -1},   {true, 10, 32, 0, -132, -76, 256, -1},
        {true, 11, 32, 0, 132, -76, 256, -1},   {true, 12, 32, 0, -143, -41, 256, -1},
        {true, 13, 32, 0, 143, -41, 256, -1},   {true, 6, 32, 6, -72, -152, 256, -1},
        {true, 7, 32, 6, 72, -152, 256, -1},    {true, 0, 32, 12, -97, -217, 768, -1},
        {true, 1, 32, 12, 97, -217, 768, -1},   {true, 2, 32, 12, -72, -217, 768, -1},
        {true, 3, 32, 12, 72, -217, 768, -1},   {true, 4, 32, 12, -47, -217, 768, -1},
        {true, 5, 32, 12, 47, -217, 768, -1},   {true, 14, 30, 4, 0, -48, -1, -1},
        {true, 15, 30, 0, 0, 0, -1, 14},
    };
    std::set<int> slots;
    for (const Want& w : parts) {
        const short slot = w.listB ? f.boss->partListB[w.entry] : f.boss->partListA[w.entry];
        const char* list = w.listB ? "B" : "A";
        // Has to stop the test on failure, because the slot is used as a pool index two lines
        // further down.
        ASSERT_TRUE(slot >= 0 && slot < EnemyPartPoolSize) << list << w.entry;
        slots.insert(slot);
        const EnemyPart& p = EnemyPartPool[slot];
        EXPECT_NE(p.state, StateFree) << list << w.entry;
        EXPECT_EQ(p.kind, w.kind) << list << w.entry;
        EXPECT_EQ(p.indexInOwner, w.entry) << list << w.entry;
        EXPECT_EQ(p.offsetX, w.x) << list << w.entry;
        EXPECT_EQ(p.offsetY, w.y) << list << w.entry;
        EXPECT_TRUE(p.auxShort == w.sub || p.frame == w.sub) << list << w.entry;
        if (w.angle >= 0) { EXPECT_EQ(p.angle, w.angle) << list << w.entry; }
        // A part stores its parent as a pool slot, while the table names a list entry, so the
        // entry is turned into a slot through the same list. Entry 5 of list A, for example, must
        // hold the slot found in entry 3.
        const int parent = w.parentEntry < 0 ? -1 : (w.listB ? f.boss->partListB[w.parentEntry] : f.boss->partListA[w.parentEntry]);
        EXPECT_EQ(p.parent, parent) << list << w.entry;
    }
    EXPECT_EQ(slots.size(), std::size(parts)) << "one part to an entry";
}

TEST(Stage504BossTest, BeatenBeforeItStaysAway) {
    Fight f;
    StartFight(f);
    // Set between StartFight and the first Step, because the boss looks at the flag on its first
    // frame. It then frees itself before it has made parts or hands or touched the gauge.
    SetAreaEventFlag(0);
    const RoutineFrame& first = Step(f);
    EXPECT_EQ(first.enemy.state, StateFree);
    EXPECT_TRUE(first.parts.empty());
    EXPECT_EQ(BossGaugeMax, 0);
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_TRUE(Hands().empty());
}

TEST(Stage504BossTest, ClimbsInSixStepsOf96WithAStepSoundEachAndFadesIntoView) {
    Fight f;
    StartFight(f);
    std::vector<double> stops;
    int walkSounds = 0;
    const int grabbed = RunUntil(f, 800, [&](const RoutineFrame& fr) {
        if (Sounded(fr, SoundWalk)) ++walkSounds;
        // Each step ends at rest on its target height.
        if (fr.enemy.phase == -3 && fr.enemy.speed == 0.0 && fr.enemy.y != 3136.0) stops.push_back(fr.enemy.y);
        if (fr.enemy.phase == -3) {
            // Brightness rises with height from 0 at y 2880 to 255 at y 2560: at 2720 it is 160 /
            // 320 * 255, cut to 127. Below 2880 the value is negative and is clamped to 0. The
            // tolerance of 8 allows for about 10 px of movement in the frame.
            const int b = static_cast<short>(static_cast<int>((2880.0 - fr.enemy.y) / 320.0 * 255.0));
            const int want = std::clamp(b, 0, 255);
            // The brightness of a frame is taken from the height before the frame's move.
            EXPECT_NEAR(fr.enemy.brightness, want, 8) << "frame " << fr.frame;
        }
        return fr.enemy.phase == -2;
    });
    ASSERT_GT(grabbed, 0);
    EXPECT_EQ(walkSounds, 6) << "one step sound at the start of each climbing step";
    EXPECT_EQ(f.boss->y, 2560.0);
    EXPECT_EQ(f.boss->brightness, 255);
    EXPECT_EQ(f.boss->timer, -9999);
    // Only five stops are listed, because the sixth step ends with the change to phase -2 and so
    // fails the phase check above. The exact comparison also requires each stop to show speed 0
    // for a single frame, since a longer rest would enter the same height twice.
    EXPECT_EQ(stops, (std::vector<double>{3040.0, 2944.0, 2848.0, 2752.0, 2656.0}))
        << "the steps end at 3040, 2944, 2848, 2752, 2656 and (grabbing) 2560";
}

TEST(Stage504BossTest, GripsTheBridgeWithACatchSoundAndShakeLiftsItAndWalksTowardThePlayer) {
    Fight f;
    StartFight(f, 1, 300.0);
    ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == -2; }), 0);
    // Taken before the grip, so that the lift can be measured from it once the walk begins.
    const double bridgeY = f.bridge->y;
    // During the grip the timer works as a marker: -9999 when the climb ends, as the climbing test
    // checks, and -9997 on the frame the hand takes hold.
    const int gripped = RunUntil(f, 200, [](const RoutineFrame& fr) { return fr.enemy.timer == -9997; });
    ASSERT_GT(gripped, 0);
    // RunUntil gives back only a number, so the frame itself is fetched from the end of the trace.
    const RoutineFrame& grip = f.h.Trace().back();
    EXPECT_TRUE(Sounded(grip, SoundCatch));
    EXPECT_EQ(ShakeDuration, 16);
    EXPECT_EQ(PartA(f.boss, 1)->angle, 384.0) << "the left upper arm comes down on the bridge";
    // The hands fade in by 16 a frame once the arm comes down, and are solid only at full.
    for (const Enemy* hand : Hands()) EXPECT_GT(hand->blendAmount, 0);
    ASSERT_GT(RunUntil(f, 200, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    // Accepts a lift of 42 to 54 px, which is still short of the upper rest at 56 px that the sway
    // test checks.
    EXPECT_NEAR(bridgeY - f.bridge->y, 48.0, 6.0) << "the bridge is lifted a little over 48 px";
    for (const Enemy* hand : Hands()) {
        EXPECT_EQ(hand->blendAmount, 255);
        EXPECT_EQ(hand->hitMode, HitContactAndShots);
    }
    // Seven steps of 64 toward the player (left), inside 448-704, then to the centre.
    std::vector<double> stepsAt;
    // A step counts as finished when the phase returns to 0 from another value. Starting from 0
    // keeps the rest before the first step out of the list. From x 576 the first two steps lead to
    // 512 and 448. A third would reach 384, below the limit, so it turns back to 512.
    int lastPhase = 0;
    const int centred = RunUntil(f, 3000, [&](const RoutineFrame& fr) {
        if (lastPhase != 0 && fr.enemy.phase == 0) stepsAt.push_back(fr.enemy.x);
        lastPhase = fr.enemy.phase;
        return fr.enemy.phase == 3;
    });
    ASSERT_GT(centred, 0);
    // Stops the test when steps are missing, because the list is indexed just below.
    ASSERT_GE(stepsAt.size(), 7u);
    EXPECT_EQ(stepsAt[0], 512.0);
    EXPECT_EQ(stepsAt[1], 448.0);
    EXPECT_EQ(stepsAt[2], 512.0) << "no step below 448: it steps the other way";
    EXPECT_EQ(stepsAt[3], 448.0);
    for (double x : stepsAt) {
        EXPECT_GE(x, 448.0);
        EXPECT_LE(x, 704.0);
    }
    EXPECT_EQ(f.boss->x, 640.0);
    EXPECT_EQ(StageWork[4], 1) << "one walk cycle done";
    // Centred for at least 65 frames, then a 33-frame wind-up, then the throw.
    const int windUp = RunUntil(f, 400, [](const RoutineFrame& fr) { return fr.enemy.phase == 4; });
    // The wait in the centre is checked only from below, while the wind-up after it must last
    // exactly 33 frames.
    EXPECT_GE(windUp - centred, 65);
    const int thrown = RunUntil(f, 100, [](const RoutineFrame& fr) { return fr.enemy.phase == 5; });
    EXPECT_EQ(thrown - windUp, 33);
    int throwSounds = 0;
    const int top = RunUntil(f, 400, [&](const RoutineFrame& fr) {
        throwSounds += Sounded(fr, SoundThrow) ? 1 : 0;
        return fr.enemy.phase == 6;
    });
    ASSERT_GT(top, 0);
    EXPECT_GE(throwSounds, 1);
    EXPECT_LE(f.bridge->y, 960.0);
    // Together with the line before, this puts the bridge between 952 and 960, so the phase must
    // change on the frame the bridge passes 960. A change some frames late would find it higher.
    EXPECT_GT(f.bridge->y, 960.0 - 8.0) << "the flight begins the frame the bridge is thrown up to y 960";
    for (const Enemy* hand : Hands()) EXPECT_LT(hand->blendAmount, 255) << "the hands fade out in the throw";
    int catchSounds = 0;
    const int caught = RunUntil(f, 600, [&](const RoutineFrame& fr) {
        catchSounds += Sounded(fr, SoundCatch) ? 1 : 0;
        return fr.enemy.phase == 7;
    });
    ASSERT_GT(caught, 0);
    EXPECT_GT(f.bridge->y, 2450.0);
    ASSERT_GT(RunUntil(f, 200, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    EXPECT_EQ(f.bridge->velocityY, 0.0) << "the catch ends once the bridge has stopped";
    // The count covers the flight up to phase 7, and the closing frame, on which the phase returns
    // to 0, is added to it. The sound has to fall exactly once among those frames.
    EXPECT_EQ(catchSounds + (Sounded(f.h.Trace().back(), SoundCatch) ? 1 : 0), 1);
}

// Hit points of -1 mark a part that cannot be hurt. The core, the side guns and the upper guns
// start that way and get their real values only when the boss has reached full brightness.
TEST(Stage504PartsTest, CoreAndGunsCanBeShotOnlyOnceTheBossHasClimbedIntoView) {
    Fight f;
    StartFight(f);
    Step(f);
    EnemyPart* core = PartB(f.boss, 15);
    struct Gun {
        int entry;
        int hitPoints;
    } const guns[] = {{15, 32000}, {8, 4000}, {13, 4000}, {6, 12000}, {7, 12000}};
    for (const Gun& g : guns) {
        EXPECT_EQ(PartB(f.boss, g.entry)->hitPoints, -1) << "entry " << g.entry;
        EXPECT_EQ(PartB(f.boss, g.entry)->hitMode, HitNone);
    }
    // Ends up with the gauge of the last frame before full brightness. It starts at 0 so that the
    // expected -1 can come only from a frame that was really seen.
    int gaugeBefore = 0;
    ASSERT_GT(RunUntil(f, 800,
                       [&](const RoutineFrame& fr) {
                           if (fr.enemy.brightness < 255) gaugeBefore = BossGaugeHp;
                           return fr.enemy.brightness == 255;
                       }),
              0);
    EXPECT_EQ(gaugeBefore, -1) << "the gauge shows the core's -1 while it cannot be hurt";
    // One frame more, so that the parts have had a full frame with the boss at brightness 255.
    Step(f);
    for (const Gun& g : guns) {
        EXPECT_EQ(PartB(f.boss, g.entry)->hitPoints, g.hitPoints) << "entry " << g.entry;
        EXPECT_EQ(PartB(f.boss, g.entry)->hitMode, HitShotsOnly);
    }
    EXPECT_EQ(BossGaugeHp, 32000);
    EXPECT_EQ(core->circleRadius[0], 54);
}

// The score weighs the guns: 3 for each of the two upper guns (entries 6 and 7) and 1 for each of
// the six side guns (8 to 13), 12 in all. Wrecking entry 6 leaves 9, then entry 8 leaves 8, then
// entry 7 leaves 5, and the remaining side guns take it down to 0.
TEST(Stage504PartsTest, TheGunScoreFallsAsGunsAreWreckedAndTheWrecksStayOnTheBoss) {
    Fight f;
    StartFight(f);
    ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    EXPECT_EQ(StageWork[3], 12);
    struct Kill {
        int entry;
        int scoreAfter;
        int wreckFrame;
    } const kills[] = {{6, 9, 10}, {8, 8, 4}, {7, 5, 10}, {9, 4, 4}, {10, 3, 4}, {11, 2, 4}, {12, 1, 4}, {13, 0, 4}};
    for (const Kill& k : kills) {
        EnemyPart* gun = PartB(f.boss, k.entry);
        // Sets the dying state directly instead of shooting the gun down. The two frames that
        // follow give it time to become a wreck and the score time to be counted again.
        gun->state = StateDying;
        Step(f);
        Step(f);
        EXPECT_EQ(StageWork[3], k.scoreAfter) << "entry " << k.entry;
        EXPECT_EQ(gun->state, 4) << "a wreck";
        EXPECT_EQ(gun->frame, k.wreckFrame);
    }
    // With every gun gone the core's interval base is 192.
    EXPECT_EQ(BalanceFrames(384 + (StageWork[3] - 12) * 384 / 24, 2), BalanceFrames(192, 2));
}

// The ring grows with the walk cycles done, from four shots at 0 cycles to eight at 9. The spacing
// is 1024 divided by the number of shots, rounded: five shots stand 205 apart, so 768 is followed
// by 973 and then by 1178 - 1024 = 154.
TEST(Stage504PartsTest, CoreFiresRingsByTheWalkCyclesDoneAlternatingTheOrbsCurve) {
    struct Case {
        short cycles;
        std::vector<int> angles;
    } const cases[] = {
        {0, {128, 384, 640, 896}},
        {3, {768, 973, 154, 359, 564}},
        {4, {256, 427, 598, 769, 940, 87}},
        {7, {768, 914, 36, 182, 328, 474, 620}},
        {9, {64, 192, 320, 448, 576, 704, 832, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycles " << c.cycles);
        Fight f;
        StartFight(f);
        ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
        EnemyPart* core = PartB(f.boss, 15);
        std::vector<int> params;
        std::vector<int> angles;
        for (int i = 0; i < 1500 && params.size() < 2; ++i) {
            // Written again before each frame so that the ring always sees the cycle count of the
            // case, whatever the boss does to it.
            StageWork[4] = c.cycles;
            f.boss->timer2 = 0;   // kept in the first steps of its cycle, where it may attack
            const RoutineFrame& fr = Step(f);
            std::vector<int> ring;
            int param = -1;
            for (const EnemyBullet& b : fr.bullets) {
                // Age 1 picks out shots fired in this frame. Without it a ring still in flight
                // would be taken for a new one on each following frame.
                if (b.kind != 20 || b.age != 1) continue;
                ring.push_back(b.spawnAngle);
                param = b.param;
            }
            if (ring.empty()) continue;
            params.push_back(param);
            // Overwritten by each ring, so the angles compared at the end are those of the second
            // one, while params keeps one value for each ring.
            angles = ring;
            EXPECT_EQ(core->work1, 48);
        }
        ASSERT_EQ(params.size(), 2u);
        EXPECT_EQ(params[0], 1) << "the first ring curves with parameter 1";
        EXPECT_EQ(params[1], 0) << "the next the other way";
        std::vector<int> want = c.angles;
        // Both sides are sorted, because the order of the shots in the pool does not matter and
        // the table runs past 1024 back to small angles.
        std::sort(want.begin(), want.end());
        std::sort(angles.begin(), angles.end());
        EXPECT_EQ(angles, want);
    }
}

// While the giant walks, the bridge in its hand sways between its two rest
// heights, 56 and 16 px above where it lay, and rests 96 frames at each.
TEST(Stage504BossTest, WhileTheGiantWalksTheBridgeSwaysBetweenItsRestHeightsPausingAtEach) {
    Fight f;
    StartFight(f);
    ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    // Smaller y is higher, so the upper rest is 2664 and the lower one 2704.
    const double upper = BridgeY - 56.0, lower = BridgeY - 16.0;
    std::vector<int> restsHigh, restsLow;   // the lengths of the rests
    int run = 0;
    double last = -1.0;
    for (int i = 0; i < 900; ++i) {
        // Holding timer2 at 0 keeps the boss from centring and throwing, which would carry the
        // bridge out of these bounds.
        f.boss->timer2 = 0;   // it walks on
        Step(f);
        const double y = f.bridge->y;
        EXPECT_GE(y, upper - 1e-9) << i;
        EXPECT_LE(y, lower + 1e-9) << i;
        // Exact comparison is meant: the bridge has to land on the rest height itself. Merely
        // passing through it does not count, since y must also equal the height of the frame
        // before.
        if (y == last && (y == upper || y == lower)) {
            ++run;
        } else {
            // The run counts frames equal to their predecessor, so it misses the frame of arrival:
            // 98 frames at one height give a run of 97, and 1 is added. At this point last still
            // holds the height just left, which tells which rest it was. A rest cut off by the end
            // of the loop is not recorded.
            if (run > 0) (last == upper ? restsHigh : restsLow).push_back(run + 1);
            run = 0;
        }
        last = y;
    }
    // At the exact height for 98 frames: the frame it arrives, the 96 of the
    // rest and the frame it sets off from a standstill.
    ASSERT_FALSE(restsHigh.empty());
    ASSERT_FALSE(restsLow.empty());
    for (int r : restsHigh) EXPECT_EQ(r, 98) << "at the upper rest";
    for (int r : restsLow) EXPECT_EQ(r, 98) << "at the lower rest";
}

TEST(Stage504BossTest, DestroyedCoreSinksTheBossBackIntoTheAbyssWithTheBossReward) {
    Fight f;
    StartFight(f);
    ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    // The predicate is true at once, so this runs exactly one more frame.
    ASSERT_GT(RunUntil(f, 60, [](const RoutineFrame&) { return true; }), 0);
    const double startY = BridgeY;
    EnemyPart* core = PartB(f.boss, 15);
    // Kills the core directly. The effect spreads over two frames: in the first the core frees
    // itself, in the second the boss is seen in its dying state 4.
    core->state = StateDying;
    const RoutineFrame& hit = Step(f);
    const int killed = hit.frame;
    EXPECT_EQ(core->state, StateFree);
    const RoutineFrame& first = Step(f);
    (void)hit;
    EXPECT_EQ(first.enemy.state, 4);
    EXPECT_EQ(first.enemy.frame, 1) << "the dead picture";
    // The signal of the boss's death on the shared board. It turns to -10000 once the bridge has
    // settled, which is checked at the end.
    EXPECT_EQ(StageWork[2], -9999);
    EXPECT_FALSE(Sounded(first, 23)) << "no dying sound of its own";
    ASSERT_GT(RunUntil(f, 5, [](const RoutineFrame&) { return Hands().empty(); }), 0) << "the hands vanish";
    int freedAt = -1;
    bool shakes8 = false;
    std::vector<int> bursts;   // the frames of the small shakes
    const int end = RunUntil(f, 1500, [&](const RoutineFrame& fr) {
        // Sinking, it bobs below its sinking line, never above it.
        if (fr.enemy.state == 4 && fr.enemy.timer3 == 1) { EXPECT_GE(fr.enemy.y, fr.enemy.work0) << fr.frame; }
        // The shake is cleared after each sighting, so that a value of 8 always means a new burst.
        // The final shake of 64 does not match and is left for the check after the loop.
        if (ShakeDuration == 8) {
            shakes8 = true;
            bursts.push_back(fr.frame);
            ShakeDuration = 0;   // so that the next one shows
        }
        if (fr.enemy.state == StateFree) freedAt = fr.frame;
        return fr.enemy.state == StateFree;
    });
    ASSERT_GT(end, 0);
    const RoutineFrame& last = f.h.Trace().back();
    EXPECT_TRUE(Sounded(last, SoundBossDeath));
    EXPECT_GT(last.enemy.y, 3040.0);
    // Counted from the frame in which the core was freed, one frame before the boss is seen dying.
    EXPECT_EQ(freedAt - killed, 300) << "from y 2560 down past 3040, bobbing deeper as it goes";
    EXPECT_EQ(BossFightActive, 0);
    EXPECT_EQ(ShakeDuration, 64);
    EXPECT_EQ(BossCounter, 1) << "counted out: the gate opens";
    EXPECT_TRUE(shakes8) << "bursts with small shakes while it sinks";
    // A burst every 8 frames leaves room for about 37 in the 300 frames of sinking, so 30 is a
    // loose lower bound. The exact rhythm is checked on the next line.
    ASSERT_GE(bursts.size(), 30u);
    for (size_t i = 1; i < bursts.size(); ++i) EXPECT_EQ(bursts[i] - bursts[i - 1], 8) << "burst " << i;
    EXPECT_GT(last.items, 0) << "the boss reward";
    EXPECT_EQ(StageWork[2], -10000) << "the bridge has settled";
    EXPECT_EQ(f.bridge->y, startY) << "back at its start height";
}

}  // namespace

namespace {

// The wait from charge to beam is 130 frames on difficulties 0 and 1 and 100 on 2 and 3. Sound 32
// marks the charge and sound 35 the beam.
TEST(Stage504PartsTest, HeadChargesAndFiresItsBeamLaterOnHardAndInsane) {
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        Fight f;
        StartFight(f, difficulty);
        ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
        EnemyPart* head = PartB(f.boss, 14);
        int charged = -1, beamed = -1;
        for (int i = 0; i < 1500 && beamed < 0; ++i) {
            f.boss->timer2 = 0;
            const RoutineFrame& fr = Step(f);
            if (charged < 0 && Sounded(fr, 32)) {
                charged = fr.frame;
                EXPECT_EQ(head->phase, 189);
                EXPECT_EQ(CountBullets(fr, 9), 1) << "the charge";
            }
            // A beam sound counts only after a charge has been seen, so the difference below is
            // always the length of one charge.
            if (charged > 0 && Sounded(fr, 35)) {
                beamed = fr.frame;
                EXPECT_EQ(head->recoil > 0.0, true);
            }
        }
        ASSERT_GT(charged, 0);
        ASSERT_GT(beamed, 0);
        EXPECT_EQ(beamed - charged, difficulty >= 2 ? 100 : 130);
    }
}

// With every gun alive the head's first charge comes 384 frames into the walk
// on INSANE, 358 on HARD, 299 on NORMAL and 206 on EASY: the scaled interval,
// cut shorter on the lower difficulties.
TEST(Stage504PartsTest, TheHeadsFirstChargeComesSoonerOnTheLowerDifficulties) {
    // Indexed by difficulty, from EASY to INSANE. The frames are counted from the first one in
    // phase 0, when the walk begins.
    const int want[] = {206, 299, 358, 384};
    for (short difficulty = 0; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        Fight f;
        StartFight(f, difficulty);
        const int walking = RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; });
        ASSERT_GT(walking, 0);
        int charged = -1;
        for (int i = 0; i < 1500 && charged < 0; ++i) {
            f.boss->timer2 = 0;
            const RoutineFrame& fr = Step(f);
            if (Sounded(fr, 32)) charged = fr.frame;
        }
        EXPECT_EQ(charged - walking, want[difficulty]);
    }
}

TEST(Stage504PartsTest, OnlyTheOuterTopLaunchersFireAndOnlyWhileTheBridgeIsThrownHigh) {
    Fight f;
    StartFight(f);
    ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    int rockets = 0;
    // Adds up the missiles present in each frame, so a sum of 0 means that none was seen in any of
    // the 200 frames.
    for (int i = 0; i < 200; ++i) rockets += static_cast<int>(Step(f).missiles.size());
    EXPECT_EQ(rockets, 0) << "shut while the bridge is low";
    // The bridge thrown up: the launchers open one frame every 4th frame to 15.
    std::vector<double> xs;
    for (int i = 0; i < 80; ++i) {
        // The shared height and the bridge's own y are both forced before each frame, since the
        // bridge would otherwise go back to its low sway and the launchers would not stay open.
        StageWorkReal[4] = 2000.0;
        f.bridge->y = 2000.0;
        const RoutineFrame& fr = Step(f);
        for (const Missile& m : fr.missiles) {
            // Takes only new rockets and measures them from the boss, which may be walking. The
            // results can then be compared with the launchers' places on the body, -97 for entry 0
            // and 47 for entry 5.
            if (m.kind == 9 && m.age <= 1) xs.push_back(m.x - fr.enemy.x);
        }
    }
    ASSERT_EQ(xs.size(), 2u) << "one rocket from each of list entries 0 and 5";
    EXPECT_NEAR(xs[0], -97.0, 4.0) << "entry 0 first, at count 16";
    EXPECT_NEAR(xs[1], 47.0, 4.0) << "entry 5 at count 24";
}

// The right arm reaches out 320 px right of the body (never past x 928) at the
// rest height the bridge gives, and lifts its hand as the player comes within
// 192 px of that point: half of what is left of the 192.
TEST(Stage504PartsTest, TheRightHandReachesOut320PastTheBodyAndRisesAsThePlayerComesNear) {
    // The hand's x is the boss's plus 320, at most 928: 704 gives 1024 and is cut to 928. The lift
    // is (192 - distance) / 2: a player at 800 is 96 from 896 and gives 48, one at 705 is 191 away
    // and gives 0.5, and one at 704 is exactly 192 away and gives 0.
    struct Case {
        double bossX, playerX;
        double handX, lift;
    } const cases[] = {
        {576.0, 300.0, 896.0, 0.0},   {512.0, 300.0, 832.0, 0.0},  {704.0, 300.0, 928.0, 0.0},
        {640.0, 928.0, 928.0, 96.0},  {576.0, 800.0, 896.0, 48.0}, {576.0, 704.0, 896.0, 0.0},
        {576.0, 705.0, 896.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss at x " << c.bossX << ", player at x " << c.playerX);
        Fight f;
        StartFight(f, 1, c.playerX);
        ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
        // Held in place between its steps.
        double restY = 0.0;   // as the bridge gave it before the frame
        for (int i = 0; i < 300; ++i) {
            f.boss->x = c.bossX;
            f.boss->timer = 0;
            f.boss->timer2 = 0;
            // Read before the frame, because the arm works from the value the bridge left on the
            // board earlier. Reading it afterwards could give a height the arm has not yet used,
            // and the exact comparison below would fail.
            restY = StageWorkReal[2];
            Step(f);
        }
        const EnemyPart* end = PartA(f.boss, 6);
        EXPECT_EQ(end->x, c.handX);
        EXPECT_EQ(end->y, restY - c.lift);
    }
}

TEST(Stage504PartsTest, TheRightHandsGunFiresFiveVolleysOfFiveShots) {
    Fight f;
    StartFight(f);
    ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    std::vector<int> volleys;
    int opened = -1;               // the frame the gun's attack starts
    std::vector<int> pictures;     // its picture each frame from then to the first volley
    // Waits for a sixth volley, so that the pause after the fifth can be measured. If it does not
    // come in time, five are still enough for the other checks.
    for (int i = 0; i < 1500 && volleys.size() < 6; ++i) {
        f.boss->timer2 = 0;
        const RoutineFrame& fr = Step(f);
        for (const Enemy* hand : Hands()) {
            if (hand->timer != 3) continue;
            const EnemyPart& gun = EnemyPartPool[hand->partListA[0]];
            if (opened < 0 && gun.phase == 1) opened = fr.frame;
            if (opened > 0 && volleys.empty()) pictures.push_back(gun.frame);
        }
        std::vector<const EnemyBullet*> shots;
        for (const EnemyBullet& b : fr.bullets) {
            if (b.kind == 21 && b.age == 1) shots.push_back(&b);
        }
        if (shots.empty()) continue;
        EXPECT_EQ(shots.size(), 5u) << "one shot from each of the five muzzles";
        volleys.push_back(fr.frame);
        // The muzzles, turned with the gun: each shot leaves from one of them.
        const Enemy* right = nullptr;
        for (const Enemy* hand : Hands()) right = hand->timer == 3 ? hand : right;
        ASSERT_NE(right, nullptr);
        const EnemyPart& gun = EnemyPartPool[right->partListA[0]];
        const double a = gun.angle * 2.0 * 3.14159265358979323846 / 1024.0;
        // Offsets from the gun's centre at angle 0, turned below by the gun's angle. At 0 the
        // first muzzle lies at (11, -34). After a quarter turn, angle 256, it lies at (34, 11).
        const double muzzles[5][2] = {{11, -34}, {19, -22}, {20, -10}, {20, 4}, {20, 38}};
        for (const auto& m : muzzles) {
            const double mx = gun.x + m[0] * std::cos(a) - m[1] * std::sin(a);
            const double my = gun.y + m[0] * std::sin(a) + m[1] * std::cos(a);
            int from = 0;
            // Counts the shots that start within 0.01 px of this muzzle. With five shots and
            // exactly one at each of the five muzzles, no two shots can share a muzzle.
            for (const EnemyBullet* b : shots) from += std::hypot(b->originX - mx, b->originY - my) < 0.01 ? 1 : 0;
            EXPECT_EQ(from, 1) << "the muzzle at (" << m[0] << ", " << m[1] << "), volley " << volleys.size();
        }
    }
    ASSERT_GE(volleys.size(), 5u);
    // It opens a picture every third frame up to its open picture 3, and its
    // first volley comes 29 frames after its attack starts.
    ASSERT_GT(opened, 0);
    // Gives the index of the first frame that shows a picture, counted from the start of the
    // attack. A picture that never shows gives the length of the list.
    const auto firstOf = [&](int picture) {
        return static_cast<int>(std::find(pictures.begin(), pictures.end(), picture) - pictures.begin());
    };
    EXPECT_EQ(firstOf(2) - firstOf(1), 3);
    EXPECT_EQ(firstOf(3) - firstOf(2), 3);
    EXPECT_EQ(volleys[0] - opened, 29);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(volleys[k] - volleys[k - 1], 6) << "volley " << k;
    if (volleys.size() > 5) {
        EXPECT_GT(volleys[5] - volleys[4], 6) << "five volleys to an attack";
    }
}

// A side gun fires one shot 7 px out along its aim, an upper gun its three
// big shots 14 px out.
TEST(Stage504PartsTest, EachGunFiresFromItsMuzzleAlongItsAim) {
    struct Case {
        int entry, kind, shots;
        double muzzle;
    } const cases[] = {{12, 1, 1, 7.0}, {13, 1, 1, 7.0}, {6, 10, 3, 14.0}, {7, 10, 3, 14.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list B entry " << c.entry);
        Fight f;
        StartFight(f, 3);
        ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
        // Puts the gun's timer far past its interval, so the test need not wait for the gun to
        // fall due by itself.
        PartB(f.boss, c.entry)->timer = 10000;   // falls due now
        // Holds copies of the bullets, so they can be checked after the loop without relying on
        // the frame they came from. The loop ends on the frame of the shot, so the gun's position
        // and aim still belong to it.
        std::vector<EnemyBullet> shots;
        for (int i = 0; i < 200 && shots.empty(); ++i) {
            f.boss->timer2 = 0;
            const RoutineFrame& fr = Step(f);
            for (const EnemyBullet& b : fr.bullets) {
                if (b.kind == c.kind && b.age == 1) shots.push_back(b);
            }
        }
        ASSERT_EQ(static_cast<int>(shots.size()), c.shots);
        const EnemyPart* gun = PartB(f.boss, c.entry);
        for (const EnemyBullet& b : shots) {
            // Turns the aim from 1024 units to a turn into radians. A side gun aiming at 0 fires
            // from 7 px to its right, one aiming at 256 from 7 px below. The three shots of an
            // upper gun must share one starting point.
            const double a = WrapAngle(gun->aimAngle) * 2.0 * 3.14159265358979323846 / 1024.0;
            EXPECT_NEAR(b.originX, gun->x + c.muzzle * std::cos(a), 0.01);
            EXPECT_NEAR(b.originY, gun->y + c.muzzle * std::sin(a), 0.01);
        }
    }
}

// The lowest pair, entries 12 and 13, opens first, then 10 and 11 after 24 frames, and 8 and 9
// after 24 more. All timers are set alike, so the delays can come only from the turn each pair
// waits for.
TEST(Stage504PartsTest, SideGunPairsOpenOneAfterAnother) {
    Fight f;
    StartFight(f, 3);
    ASSERT_GT(RunUntil(f, 800, [](const RoutineFrame& fr) { return fr.enemy.phase == 0; }), 0);
    // Every side gun falls due together.
    for (int n = 8; n <= 13; ++n) PartB(f.boss, n)->timer = 10000;
    // Indexed by list entry, so places 0 to 7 stay unused. Each gun keeps the first frame in which
    // its picture is above 0, which is when it starts to open.
    std::vector<int> opened(14, -1);
    for (int i = 0; i < 200; ++i) {
        f.boss->timer2 = 0;
        const RoutineFrame& fr = Step(f);
        for (int n = 8; n <= 13; ++n) {
            if (opened[n] < 0 && PartB(f.boss, n)->frame > 0) opened[n] = fr.frame;
        }
    }
    for (int n = 8; n <= 13; ++n) ASSERT_GT(opened[n], 0) << "entry " << n;
    EXPECT_EQ(opened[8], opened[9]);
    EXPECT_EQ(opened[10], opened[11]);
    EXPECT_EQ(opened[12], opened[13]);
    EXPECT_EQ(opened[10] - opened[12], 24);
    EXPECT_EQ(opened[8] - opened[10], 24);
}

}  // namespace
