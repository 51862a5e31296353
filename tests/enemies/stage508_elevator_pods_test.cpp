// The elevator shafts of stages 508 and 516 through whole game frames: the
// elevator's ride with the player on it, the height it publishes, and the
// wall pods that wake, open, attack, close and can be wrecked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// An enemy's kind code is 64 plus the kind its parts carry: the elevator's parts show kind 30, and
// StartPod adds 64 to the pod kinds in the same way.
constexpr int ElevatorCode = 64 + 30;
constexpr int SoundCharge = 32;
constexpr int SoundBeam = 35;

// Fills in what the elevator and pod tests share. The player starts at 100, 100, away from the
// elevator, and a test that needs him elsewhere moves him or changes the setup before Start.
RoutineSetup InShaft(short stage, int code, double x, double y, int mapHeight) {
    RoutineSetup s;
    s.kindCode = code;
    s.x = x;
    s.y = y;
    s.area = 6;
    s.stageId = stage;
    s.playerX = 100.0;
    s.playerY = 100.0;
    s.mapWidth = 40;
    s.mapHeight = static_cast<short>(mapHeight);
    return s;
}

// The tests below run their frames through here, directly or by way of PodStep. The timer is set
// again before each frame so that it can't run out in a long test and let a hit disturb the
// player.
const RoutineFrame& Step(RoutineHarness& h) {
    PlayerInvulnerableTimer = 100;
    return h.RunFrame();
}

// Puts the bottom of the player's box 2 px above the block's top edge and stops his vertical
// movement, so that he settles onto it in the next frames. For an elevator at 1772 with a boxTop
// of 32, his feet start at 1738 over an edge at 1740.
void PutPlayerOn(const Enemy* block, double x) {
    PlayerX = x;
    PlayerY = block->y - block->boxTop - PlayerBoxBottom - 2;
    PlayerVelocityY = 0;
}

// ---- The elevator -----------------------------------------------------------------

TEST(Stage508ElevatorTest, SetsUpWaitingAtItsPlaceOrAtTheTopAfterARestartOrAKeptRide) {
    // Map y 2000 becomes 2016 because the elevator is placed 16 px lower. Stage 508 starts at the
    // top after checkpoint 1 and ignores the kept ride; stage 516 does the reverse, starting at
    // 576 with the kept ride and ignoring the checkpoint.
    struct Case {
        short stage;
        short checkpoint;
        bool rideKept;
        double y;
        short phase;
        int coverAlpha;
        double bottomLimit;   // -1: the view's bottom is left alone at setup
    } const cases[] = {
        {508, 0, false, 2016.0, 0, 255, -1},  {508, 1, false, 1472.0, 2, 0, 1472.0},
        {508, 0, true, 2016.0, 0, 255, -1},   {516, 0, false, 2016.0, 0, 255, -1},
        {516, 0, true, 576.0, 3, 0, -1},      {516, 2, false, 2016.0, 0, 255, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << " checkpoint " << c.checkpoint << " kept " << c.rideKept);
        RoutineHarness h;
        Enemy* lift = h.Start(InShaft(c.stage, ElevatorCode, 384, 2000, 80));
        ASSERT_NE(lift, nullptr);
        // The checkpoint and the flag have to be in place before the first frame, in which the
        // elevator picks its height and phase from them.
        CheckpointNumber = c.checkpoint;
        if (c.rideKept) SetAreaEventFlag(9);
        const double bottomBefore = CameraLimitBottom;
        const RoutineFrame& f = Step(h);
        ASSERT_EQ(f.enemy.state, StateActive);
        EXPECT_EQ(f.enemy.solidType, SolidBlock);
        EXPECT_EQ(f.enemy.radius, 128.0);
        EXPECT_EQ(f.enemy.hitMode, HitNone);
        EXPECT_EQ(f.enemy.hitPoints, -1);
        EXPECT_EQ(f.enemy.boxHalfWidth, 320);
        EXPECT_EQ(f.enemy.boxTop, 32);
        EXPECT_EQ(f.enemy.boxBottom, 12);
        EXPECT_EQ(f.enemy.x, 400.0);
        EXPECT_EQ(f.enemy.y, c.y);
        EXPECT_EQ(f.enemy.phase, c.phase);
        EXPECT_EQ(f.enemy.work2, c.stage == 508 ? 1472.0 : 576.0) << "the top";
        // The published height is the elevator's top edge, not its centre: 2016 - 32 = 1984 while
        // it waits at the bottom.
        EXPECT_EQ(StageWorkReal[0], c.y - 32.0) << "the height the pods read";
        if (c.bottomLimit >= 0) {
            EXPECT_EQ(CameraLimitBottom, c.bottomLimit) << "a restart puts the view's bottom there at once";
        } else {
            EXPECT_NE(CameraLimitBottom, c.y) << "the view's bottom eases toward the elevator";
        }
        if (c.phase <= 2) {
            EXPECT_EQ(CameraLimitTargetBottom, c.y) << "the view's bottom follows it";
        } else {
            EXPECT_EQ(CameraLimitTargetBottom, bottomBefore) << "a parked elevator leaves the view alone";
        }
        ASSERT_EQ(f.parts.size(), 2u);
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(f.parts[n].kind, 30);
            EXPECT_EQ(f.parts[n].frame, n);
            EXPECT_EQ(f.parts[n].radius, 128.0);
            EXPECT_EQ(f.parts[n].x, 400.0);
        }
        EXPECT_EQ(f.parts[1].blendMode, BlendAlpha);
        // The second part is the cover. It is opaque at 255 while the elevator waits below and has
        // faded to 0 when the elevator starts at the top.
        EXPECT_EQ(f.parts[1].blendAmount, c.coverAlpha);
        EXPECT_EQ(f.parts[1].brightnessOverride, c.coverAlpha);
        EXPECT_EQ(f.parts[0].brightnessOverride, -1);
        // The player is still far away at 100, 100, so forty frames must pass without the elevator
        // moving.
        for (int i = 0; i < 40; ++i) Step(h);
        EXPECT_EQ(lift->y, c.y) << "it waits for the player";
    }
}

TEST(Stage508ElevatorTest, SteppedOnItRisesToTheTopDraggingTheViewAndItsCoverFadesThere) {
    RoutineHarness h;
    // The elevator is placed 16 px lower than given, so it starts at 1772, exactly 300 px below
    // its top at 1472.
    Enemy* lift = h.Start(InShaft(508, ElevatorCode, 384, 1472 + 300 - 16, 80));
    ASSERT_NE(lift, nullptr);
    Step(h);
    PutPlayerOn(lift, 400);
    int started = 0, arrived = 0;
    double speed = 0.0, lastY = lift->y;
    std::vector<int> cover;
    // The loop runs on after the arrival until the cover has faded. cover.back() is read only once
    // arrived is set, and the arrival frame has already added a value by then, so the list isn't
    // empty.
    for (int n = 1; n <= 800 && (arrived == 0 || cover.back() > 0); ++n) {
        const RoutineFrame& f = Step(h);
        if (started == 0 && f.enemy.phase == 1) started = n;
        if (started != 0 && arrived == 0) {
            // It moves by the speed of the frame before, then takes its new speed.
            if (f.enemy.phase != 2) {
                ASSERT_NEAR(lastY - f.enemy.y, n == started ? 0.0 : speed, 1e-9) << n;
            }
            const double left = f.enemy.y - 1472.0;
            // In the frame it starts it does not speed up yet.
            if (n == started) speed = 0.0;
            else speed = left < 16.0 ? std::max(0.0375, left * 0.6 / 16.0) : std::min(0.6, speed + 0.0375);
            if (f.enemy.phase == 2) {
                arrived = n;
                EXPECT_EQ(f.enemy.y, 1472.0);
                EXPECT_EQ(f.enemy.speed, 0.0);
            } else {
                ASSERT_NEAR(f.enemy.speed, speed, 1e-9) << n;
            }
            EXPECT_EQ(PlayerPlatformSlot, lift->slot) << "the player rides it " << n;
        }
        ASSERT_EQ(StageWorkReal[0], f.enemy.y - 32.0) << n;
        ASSERT_EQ(CameraLimitTargetBottom, f.enemy.y) << n;
        if (arrived != 0) cover.push_back(f.parts[1].blendAmount);
        lastY = f.enemy.y;
    }
    ASSERT_GT(started, 0);
    ASSERT_GT(arrived, started);
    // Almost 300 px at 0.6 px a frame at most.
    EXPECT_GT(arrived - started, 300 / 0.6);
    EXPECT_LT(arrived - started, 300 / 0.6 + 120) << "it brakes over the last 16 px";
    EXPECT_NEAR(PlayerY + PlayerBoxBottom, 1472.0 - 32.0, 1.0) << "the player stands on it at the top";
    ASSERT_GE(cover.size(), 2u);
    // The fade has already begun in the arrival frame: 255 - 2 = 253. It goes down by 2 to 1,
    // which is 127 values, and a last step clamped at 0 makes 128.
    EXPECT_EQ(cover[0], 253);
    for (size_t i = 1; i < cover.size(); ++i) EXPECT_EQ(cover[i], std::max(0, cover[i - 1] - 2));
    EXPECT_EQ(cover.size(), 128u);
    EXPECT_EQ(cover.back(), 0);
}

TEST(Stage508ElevatorTest, LowInTheShaftThePlayerIsKeptOffTheWallAndStage516KeepsTheRideOnceHighEnough) {
    struct Case {
        short stage;
        double startY;     // map y of the elevator (it is placed 16 lower)
        double x;
        double playerX;    // where the player is put every frame
        double boundary;   // the height above which the player is let go
        double keptX;      // where he is put back while the elevator is below it
    } const cases[] = {
        {508, 4896 - 16 + 6, 400, 200.0, 4896.0, 272.0},
        {516, 3488 - 16 + 6, 700, 900.0, 3488.0, 880.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        RoutineHarness h;
        Enemy* lift = h.Start(InShaft(c.stage, ElevatorCode, c.x, c.startY, 170));
        ASSERT_NE(lift, nullptr);
        Step(h);
        PutPlayerOn(lift, c.playerX);
        int flagged = 0;
        bool sawLow = false, sawHigh = false;
        for (int n = 1; n <= 120; ++n) {
            const double yBefore = lift->y;
            // The phase is read before the frame, so the frame in which the elevator starts isn't
            // judged.
            const bool rising = lift->phase == 1;
            // The player is put back at the forbidden place before every frame. A changed x
            // afterwards therefore comes from this frame's rule and not from an earlier
            // correction.
            PlayerX = c.playerX;
            const RoutineFrame& f = Step(h);
            // The rule reads the height after this frame's move.
            const double y = f.enemy.y;
            // The comparison is strict: at exactly the boundary height the player is already let
            // go.
            if (rising && y > c.boundary) {
                sawLow = true;
                EXPECT_EQ(PlayerX, c.keptX) << n;
            } else if (rising) {
                sawHigh = true;
                EXPECT_EQ(PlayerX, c.playerX) << "let go above " << c.boundary << " at " << n;
            }
            // Area event flag 9 is the one the setup test uses for a kept ride, which makes a
            // stage 516 elevator start parked at 576.
            if (flagged == 0 && TestAreaEventFlag(9)) {
                flagged = n;
                EXPECT_LE(y, 3488.0);
                EXPECT_GT(yBefore, 3488.0) << "in the first frame at or above 3488";
            }
        }
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawHigh);
        if (c.stage == 516) { EXPECT_GT(flagged, 0); }
        else EXPECT_EQ(flagged, 0) << "stage 508 keeps no flag";
    }
}

// ---- The pods -----------------------------------------------------------------

constexpr double PodX = 640.0, PodY = 160.0;

// What differs between the four pods. The offset is added to both map coordinates at setup, and
// reward is how many times DropRate a wreck adds to the drop accumulator.
struct PodKind {
    int kind;
    short radius;
    double offset;
    int weaponHitPoints;
    int reward;
};
constexpr PodKind PodKinds[] = {
    {31, 16, 0.0, 200, 0},
    {32, 32, 16.0, 400, 0},
    {33, 48, 0.0, 600, 1},
    {34, 64, 16.0, 800, 2},
};

// Keeps the harness together with the pod it runs, so the pointer stays usable for as long as the
// test holds this object. below can be changed between frames to move the elevator.
struct Pod {
    RoutineHarness h;
    Enemy* pod = nullptr;
    double below = 1000.0;   // how far the elevator is below the pod
};

// variant goes in as the record's parameter and selects one of the pod's two weapons. The player
// stands at y 352, below the pod, unless a test moves him later.
void StartPod(Pod& p, int kind, short variant, short difficulty, double below, double playerX = 300.0) {
    RoutineSetup s = InShaft(508, 64 + kind, PodX, PodY, 20);
    s.param = variant;
    s.difficulty = difficulty;
    s.playerX = playerX;
    s.playerY = 352.0;
    s.floorRow = 12;
    p.below = below;
    p.pod = p.h.Start(s);
    TurnSoundsOn();
}

const RoutineFrame& PodStep(Pod& p) {
    // Plays the elevator's part by publishing a height at a set distance below the pod. It is
    // worked out anew each frame from the pod's current y, because kinds 32 and 34 shift by 16 px
    // when they set up.
    StageWorkReal[0] = p.pod->y + p.below;
    TurnSoundsOn();
    return Step(p.h);
}

// Entry 0 of the pod's part list is the weapon and entry 1 its cover. Both helpers read the live
// pool, not a frame's copy, so they show the state after the latest frame. They need the setup
// frame to have run, since that is when the list gets its two parts.
EnemyPart* Weapon(const Enemy* pod) { return &EnemyPartPool[pod->partListB[0]]; }
EnemyPart* Cover(const Enemy* pod) { return &EnemyPartPool[pod->partListB[1]]; }

TEST(Stage508PodTest, EachPodSetsUpDormantWithItsCoverAndAClosedWeaponOfItsVariant) {
    for (const PodKind& k : PodKinds) {
        // 7 and -3 lie outside the two variants and must fall back to the first one.
        for (short param : {0, 1, 7, -3}) {
            SCOPED_TRACE(testing::Message() << "kind " << k.kind << " param " << param);
            Pod p;
            StartPod(p, k.kind, param, 1, 1000.0);
            ASSERT_NE(p.pod, nullptr);
            const RoutineFrame& f = PodStep(p);
            ASSERT_EQ(f.enemy.state, StateActive);
            EXPECT_EQ(f.enemy.radius, k.radius);
            EXPECT_EQ(f.enemy.x, PodX + k.offset);
            EXPECT_EQ(f.enemy.y, PodY + k.offset);
            EXPECT_EQ(f.enemy.hitMode, HitContactAndShots);
            EXPECT_EQ(f.enemy.hitPoints, -1) << "the body cannot be destroyed";
            EXPECT_EQ(f.enemy.frame, 0);
            EXPECT_EQ(f.enemy.phase, -2);
            ASSERT_EQ(f.enemy.partCountB, 2);
            const EnemyPart* weapon = Weapon(p.pod);
            const EnemyPart* cover = Cover(p.pod);
            EXPECT_EQ(cover->kind, k.kind);
            EXPECT_EQ(cover->frame, 0);
            EXPECT_EQ(cover->radius, k.radius);
            EXPECT_EQ(weapon->kind, k.kind);
            // Parameters other than 0 and 1 take the first variant.
            const int variant = param == 1 ? 1 : 0;
            EXPECT_EQ(weapon->frame, 4 + variant);
            EXPECT_EQ(weapon->radius, k.radius);
            EXPECT_EQ(weapon->circleRadius[0], k.radius);
            EXPECT_EQ(weapon->circleRadius[1], -1);
            EXPECT_EQ(weapon->hitPoints, -1);
            EXPECT_EQ(weapon->hitMode, HitNone) << "closed weapons cannot be shot";
            EXPECT_EQ(weapon->shotGuard, 1);
            // While the weapon is closed its hit points are -1 and the real number waits in
            // auxInt. The next test finds that number in hitPoints once the pod is open.
            EXPECT_EQ(weapon->auxInt, k.weaponHitPoints);
            // 768 is up and 256 is down. Kind 33 with its first weapon, the grenade gun, is the
            // one that looks up.
            const double aim = (k.kind == 33 && variant == 0) ? 768.0 : 256.0;
            EXPECT_EQ(weapon->aimAngle, aim);
            EXPECT_EQ(weapon->angle, aim);
        }
    }
}

// Runs the pod until the predicate holds after a frame: that frame's number, or -1.
template <typename Pred>
int RunPodUntil(Pod& p, int limit, Pred done) {
    for (int i = 0; i < limit; ++i) {
        const RoutineFrame& f = PodStep(p);
        // The result is the frame's own number, not the count of steps taken here, so callers can
        // subtract it from the frame numbers of later events. They check it against 0 first,
        // because -1 means the limit ran out.
        if (done(f)) return f.frame;
    }
    return -1;
}

// The pod's phase runs -2 asleep, -1 opening, 0 attacking, 1 waiting for the weapon to finish, 2
// closing and 3 closed. The distance to the elevator drives it, with both limits inclusive: 417
// sleeps, 416 wakes, 161 still attacks and 160 leaves.
TEST(Stage508PodTest, WakesWithinFourSixteenOpensInFourStepsAndClosesForGoodOnceTheElevatorHasPassed) {
    for (const PodKind& k : PodKinds) {
        SCOPED_TRACE(k.kind);
        Pod p;
        StartPod(p, k.kind, 0, 1, 417.0);
        ASSERT_NE(p.pod, nullptr);
        for (int i = 0; i < 30; ++i) ASSERT_EQ(PodStep(p).enemy.phase, -2) << "asleep 417 px above the elevator";
        p.below = 416.0;
        const RoutineFrame& woke = PodStep(p);
        EXPECT_EQ(woke.enemy.phase, -1) << "awake at 416";
        // The cover opens one frame every third age: 1, 2, 3, then the pod attacks.
        std::vector<int> rises;
        // The cover may take its first step in the very frame the pod wakes, so that frame is
        // looked at before the loop compares later ones.
        if (Cover(p.pod)->frame == 1) rises.push_back(woke.frame);
        int last = Cover(p.pod)->frame, opened = -1;
        for (int n = 1; n <= 20 && opened < 0; ++n) {
            const RoutineFrame& f = PodStep(p);
            if (Cover(p.pod)->frame != last) rises.push_back(f.frame);
            last = Cover(p.pod)->frame;
            if (f.enemy.phase == 0) opened = f.frame;
            if (f.enemy.phase == -1) {
                EXPECT_EQ(Weapon(p.pod)->hitMode, HitNone);
            }
        }
        ASSERT_EQ(rises.size(), 3u);
        EXPECT_EQ(rises[1] - rises[0], 3);
        EXPECT_EQ(rises[2] - rises[1], 3);
        EXPECT_EQ(opened, rises[2]) << "open with the third step";
        EXPECT_EQ(Cover(p.pod)->frame, 3);
        // The weapon may need one more frame to react to the pod's new phase, so its hit mode and
        // hit points are read after an extra step.
        PodStep(p);
        EXPECT_EQ(Weapon(p.pod)->hitMode, HitShotsOnly) << "open weapons can be shot";
        EXPECT_EQ(Weapon(p.pod)->hitPoints, k.weaponHitPoints);
        p.below = 161.0;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(PodStep(p).enemy.phase, 0);
        // At 160 it leaves; the weapon finishes its attack first, then the cover closes.
        p.below = 160.0;
        int closing = -1;
        for (int n = 0; n < 400 && closing < 0; ++n) {
            // The weapon can end its attack in the same frame in which the pod starts closing. Its
            // phase is taken before and after the frame, and one of the two must be 0.
            const int weaponPhase = Weapon(p.pod)->phase;
            const RoutineFrame& f = PodStep(p);
            ASSERT_TRUE(f.enemy.phase == 1 || f.enemy.phase == 2) << n;
            if (f.enemy.phase == 2) {
                closing = f.frame;
                EXPECT_TRUE(weaponPhase == 0 || Weapon(p.pod)->phase == 0) << "not in the middle of an attack";
            }
        }
        ASSERT_GT(closing, 0);
        EXPECT_EQ(Weapon(p.pod)->phase, 0);
        EXPECT_EQ(Weapon(p.pod)->hitMode, HitNone);
        EXPECT_EQ(Weapon(p.pod)->hitPoints, -1);
        std::vector<int> drops;
        // As with the opening, the first step down from 3 to 2 can fall in the frame the closing
        // starts, before the loop has a frame to compare.
        if (Cover(p.pod)->frame == 2) drops.push_back(closing);
        int closed = -1;
        for (int n = 0; n < 20 && closed < 0; ++n) {
            const int before = Cover(p.pod)->frame;
            const RoutineFrame& f = PodStep(p);
            if (Cover(p.pod)->frame != before) drops.push_back(f.frame);
            if (f.enemy.phase == 3) closed = f.frame;
        }
        ASSERT_EQ(drops.size(), 3u) << "three steps down";
        EXPECT_EQ(drops[1] - drops[0], 3);
        EXPECT_EQ(drops[2] - drops[1], 3);
        EXPECT_EQ(closed, drops[2]) << "closed with the last step";
        EXPECT_EQ(Cover(p.pod)->frame, 0);
        // The elevator is far below once more, as it was before the pod woke. Phase 3 has to hold
        // against that, with no bullet or missile for 300 frames.
        p.below = 600.0;
        for (int i = 0; i < 300; ++i) {
            const RoutineFrame& f = PodStep(p);
            ASSERT_EQ(f.enemy.phase, 3) << "closed for good";
            ASSERT_TRUE(f.bullets.empty() && f.missiles.empty()) << i;
        }
    }
}

TEST(Stage508PodTest, APodTheElevatorHasAlreadyPassedClosesAtOnceAndNeverAttacks) {
    for (const PodKind& k : PodKinds) {
        for (short variant : {0, 1}) {
            SCOPED_TRACE(testing::Message() << k.kind << " " << variant);
            Pod p;
            StartPod(p, k.kind, variant, 3, 160.0);
            // The first frame only sets the pod up. By the second one it must have seen the
            // elevator at 160 and gone to closing or closed without passing through an attack.
            PodStep(p);
            const RoutineFrame& f = PodStep(p);
            EXPECT_TRUE(f.enemy.phase == 2 || f.enemy.phase == 3);
            for (int i = 0; i < 400; ++i) {
                const RoutineFrame& g = PodStep(p);
                ASSERT_TRUE(g.bullets.empty() && g.missiles.empty()) << i;
                ASSERT_EQ(Weapon(p.pod)->hitMode, HitNone);
            }
            EXPECT_EQ(p.pod->phase, 3);
        }
    }
}

TEST(Stage508PodTest, DestroyingTheWeaponWrecksThePodWithItsExplosionAndReward) {
    for (const PodKind& k : PodKinds) {
        SCOPED_TRACE(k.kind);
        Pod p;
        StartPod(p, k.kind, 0, 1, 300.0);
        ASSERT_GT(RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; }), 0);
        PodStep(p);
        EnemyPart* weapon = Weapon(p.pod);
        ASSERT_EQ(weapon->hitMode, HitShotsOnly);
        // Starting from an accumulator of 0 and a rate of 30, the reward can be read off directly:
        // 0 for kinds 31 and 32, 30 for kind 33 and 60 for kind 34.
        DropAccumulator = 0;
        DropRate = 30;
        // Damage equal to the hit points left puts the weapon in its dying state. The next frame
        // frees it, and by the frame after that the pod has become a wreck.
        DamagePart(weapon, weapon->hitPoints, 1);
        ASSERT_EQ(weapon->state, StateDying);
        PodStep(p);
        EXPECT_EQ(weapon->state, StateFree) << "the weapon is gone";
        const RoutineFrame& wreck = PodStep(p);
        EXPECT_EQ(wreck.enemy.state, 4) << "the wreck stays";
        EXPECT_EQ(wreck.enemy.frame, 1);
        EXPECT_GT(wreck.effects, 0) << "its explosion";
        EXPECT_EQ(DropAccumulator, 30 * k.reward) << "its reward";
        // The wreck is kept running for another 100 frames so that a reward paid repeatedly would
        // show up in the accumulator.
        for (int i = 0; i < 100; ++i) ASSERT_EQ(PodStep(p).enemy.state, 4);
        EXPECT_EQ(DropAccumulator, 30 * k.reward) << "paid once";
    }
}

// ---- The weapons' attacks -----------------------------------------------------------

struct Volley {
    int frame;
    int count;
    double aim;   // the weapon's aim after that frame
    std::vector<const EnemyBullet*> bullets;
};

// The frames in which the weapon's bullets (or missiles) appeared, counted
// from the frame the pod opened.
struct Attacks {
    std::vector<Volley> volleys;
    std::vector<RoutineFrame> frames;
};

// Counts the bullets of one kind that appeared between two frames and, if asked, collects them.
// The collected pointers lead into after, so they must not be used once that frame is gone.
int NewBullets(const RoutineFrame& before, const RoutineFrame& after, int kind, std::vector<const EnemyBullet*>* out) {
    int n = 0;
    for (const EnemyBullet& b : after.bullets) {
        // Older bullets are skipped by age, which also keeps them out when before is an empty
        // frame.
        if (b.kind != kind || b.age > 1) continue;
        bool old = false;
        // A bullet counts as already known when its slot held the same kind in the frame before.
        // This is needed because a bullet can still have an age of 1 in its second frame.
        for (const EnemyBullet& o : before.bullets) old = old || (o.slot == b.slot && o.kind == kind);
        if (!old) {
            ++n;
            if (out != nullptr) out->push_back(&b);
        }
    }
    return n;
}

struct WeaponCase {
    int kind;
    short variant;
    int bulletKind;      // -1: a homing missile
    int perVolley;
    double speed;
    int intervalBase;
    short intervalColumn;
    int volleyLength;    // frames from the attack's start to its end
    int firstShotAfter;  // frames from the attack's start to its first volley
};

TEST(Stage508WeaponTest, EachWeaponAttacksAtItsIntervalOnEveryDifficultyWithItsBullets) {
    const WeaponCase cases[] = {
        {31, 0, 12, 1, 2.9, 36, 1, 31, 15},
        {31, 1, 5, 2, 2.5, 80, 1, 31, 15},
        {32, 1, 0, 3, 2.5, 72, 1, 31, 15},
        {34, 0, -1, 1, 0.0, 50, 1, 0, 0},
    };
    for (const WeaponCase& c : cases) {
        for (short d = 0; d <= 3; ++d) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " variant " << c.variant << " difficulty " << d);
            Pod p;
            StartPod(p, c.kind, c.variant, d, 300.0);
            const int opened = RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; });
            ASSERT_GT(opened, 0);
            std::vector<int> volleys;
            // A copy and not a reference, because it has to keep the earlier frame's bullets while
            // PodStep runs the next frame.
            RoutineFrame before = p.h.Trace().back();
            while (volleys.size() < 3 && p.h.Trace().size() < 700) {
                const RoutineFrame& f = PodStep(p);
                std::vector<const EnemyBullet*> fresh;
                int n;
                if (c.bulletKind < 0) {
                    // Missiles are counted by how much their number grew. The sizes are unsigned,
                    // so the smaller one is subtracted: going from 3 to 2 gives 0 instead of a
                    // huge number.
                    n = static_cast<int>(f.missiles.size() - std::min(f.missiles.size(), before.missiles.size()));
                } else {
                    n = NewBullets(before, f, c.bulletKind, &fresh);
                }
                if (n > 0) {
                    volleys.push_back(f.frame);
                    EXPECT_EQ(n, c.perVolley) << f.frame;
                    // The accelerating shot has sped up by the time it is seen.
                    for (const EnemyBullet* b : fresh) {
                        if (c.bulletKind != 0) {
                            EXPECT_NEAR(b->speed, BalanceBulletSpeed(c.speed, 0), 1e-9);
                        }
                    }
                }
                before = f;
            }
            ASSERT_EQ(volleys.size(), 3u);
            const int interval = BalanceFrames(c.intervalBase, c.intervalColumn);
            // The timer starts counting in the frame after the pod opened.
            EXPECT_EQ(volleys[0] - opened, interval + 1 + c.firstShotAfter);
            // Between volleys the whole attack counts and not just the part up to its shot,
            // because the timer starts again at the attack's end. For the first gun that is 36 +
            // 31 = 67 frames.
            EXPECT_EQ(volleys[1] - volleys[0], interval + c.volleyLength);
            EXPECT_EQ(volleys[2] - volleys[1], volleys[1] - volleys[0]);
        }
    }
}

TEST(Stage508WeaponTest, TheGunsAimAtThePlayerAndTheSplitGunFansItsPairAcrossTheAim) {
    for (short variant : {0, 1}) {
        SCOPED_TRACE(variant);
        Pod p;
        StartPod(p, 31, variant, 1, 300.0, 200.0);
        // The empty frame means there is nothing to compare with at first, so any young bullet in
        // the first step counts as new.
        RoutineFrame before;
        bool seen = false;
        for (int n = 0; n < 300 && !seen; ++n) {
            const RoutineFrame& f = PodStep(p);
            std::vector<const EnemyBullet*> fresh;
            NewBullets(before, f, variant == 0 ? 12 : 5, &fresh);
            if (!fresh.empty()) {
                const EnemyPart& gun = f.parts[0];
                // The gun aims at the centre of the player's third collision circle, not at his
                // position, so the test measures the direction to the same point.
                const double toward = AngleBetween(gun.x, gun.y, PlayerX + PlayerCircleDx[2], GetPlayerCircleY(2));
                EXPECT_NEAR(AngleDiff(gun.aimAngle, toward), 0.0, 1.0) << "on the player by now";
                std::vector<double> offsets;
                for (const EnemyBullet* b : fresh) offsets.push_back(AngleDiff(b->moveAngle, gun.aimAngle));
                // Sorted so that it doesn't matter which of the pair was fired first. The split
                // gun's two bullets then read -48 and 48, which puts them 96 units apart.
                std::sort(offsets.begin(), offsets.end());
                if (variant == 0) {
                    ASSERT_EQ(offsets.size(), 1u);
                    EXPECT_NEAR(offsets[0], 0.0, 1.0);
                } else {
                    ASSERT_EQ(offsets.size(), 2u);
                    EXPECT_NEAR(offsets[0], -48.0, 1.0);
                    EXPECT_NEAR(offsets[1], 48.0, 1.0);
                }
                seen = true;
            }
            before = f;
        }
        EXPECT_TRUE(seen) << "no volley";
    }
}

TEST(Stage508WeaponTest, TheCannonBurstIsEightShotsFourFramesApartThenItsInterval) {
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(d);
        Pod p;
        StartPod(p, 32, 0, d, 300.0);
        const int opened = RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; });
        ASSERT_GT(opened, 0);
        std::vector<int> shots;
        RoutineFrame before = p.h.Trace().back();
        while (shots.size() < 16 && p.h.Trace().size() < 800) {
            const RoutineFrame& f = PodStep(p);
            std::vector<const EnemyBullet*> fresh;
            const int n = NewBullets(before, f, 1, &fresh);
            // Adds one entry per bullet, not per frame. Two bullets in the same frame would give a
            // gap of 0 and fail the check for 4.
            for (int i = 0; i < n; ++i) shots.push_back(f.frame);
            for (const EnemyBullet* b : fresh) EXPECT_NEAR(b->speed, BalanceBulletSpeed(2.9, 0), 1e-9);
            before = f;
        }
        ASSERT_EQ(shots.size(), 16u);
        const int interval = BalanceFrames(60, 1);
        // With an interval of 60 the first shot comes 64 frames after the opening. The burst's
        // eight shots span 28 frames, and the next burst begins 63 frames after the last of them.
        EXPECT_EQ(shots[0] - opened, interval + 1 + 3);
        for (int i = 1; i < 8; ++i) EXPECT_EQ(shots[i] - shots[i - 1], 4) << i;
        EXPECT_EQ(shots[8] - shots[7], interval + 3) << "the next burst";
        for (int i = 9; i < 16; ++i) EXPECT_EQ(shots[i] - shots[i - 1], 4) << i;
    }
}

TEST(Stage508WeaponTest, TheGrenadeGunThrowsSevenGrenadesInNarrowingPairsOverItsUpwardAim) {
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(d);
        Pod p;
        StartPod(p, 33, 0, d, 300.0);
        const int opened = RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; });
        ASSERT_GT(opened, 0);
        std::vector<int> frames;
        std::vector<double> offsets;
        RoutineFrame before = p.h.Trace().back();
        while (frames.size() < 4 && p.h.Trace().size() < 400) {
            const RoutineFrame& f = PodStep(p);
            std::vector<const EnemyBullet*> fresh;
            if (NewBullets(before, f, 4, &fresh) > 0) {
                frames.push_back(f.frame);
                // The aim stays at 768 while the grenades spread around it, so the spread comes
                // from the grenades' own angles and their offsets are taken from 768.
                EXPECT_EQ(f.parts[0].aimAngle, 768.0) << "it keeps looking up";
                for (const EnemyBullet* b : fresh) {
                    offsets.push_back(AngleDiff(b->moveAngle, 768.0));
                    // The grenades are the exception among these weapons: their speed isn't passed
                    // through BalanceBulletSpeed, so 2.8 must hold on all four difficulties.
                    EXPECT_NEAR(b->speed, 2.8, 1e-9) << "raw speed on every difficulty";
                }
            }
            before = f;
        }
        ASSERT_EQ(frames.size(), 4u);
        const int step = BalanceFrames(8, 2);
        // With unscaled values of 48 and 8 the first grenades come 48 + 1 + 8 - 1 = 56 frames
        // after the opening, and the rest at 64, 72 and 80.
        EXPECT_EQ(frames[0] - opened, BalanceFrames(48, 1) + 1 + step - 1);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(frames[i] - frames[i - 1], step);
        // Four volleys give seven grenades, so three of them must be pairs and one a single.
        // Sorting compares the complete spread, 64 units from one grenade to the next, whatever
        // the order of throwing.
        std::sort(offsets.begin(), offsets.end());
        const std::vector<double> want = {-192, -128, -64, 0, 64, 128, 192};
        ASSERT_EQ(offsets.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(offsets[i], want[i], 1.0) << i;
    }
}

TEST(Stage508WeaponTest, TheBeamGunChargesWithAnAimLineThenFiresItsBeamLongerOnHardAndInsane) {
    for (short d = 0; d <= 3; ++d) {
        SCOPED_TRACE(d);
        Pod p;
        StartPod(p, 33, 1, d, 300.0, 200.0);
        const int opened = RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; });
        ASSERT_GT(opened, 0);
        int charge = -1, beam = -1, over = -1;
        double frozenAim = -1;
        RoutineFrame before = p.h.Trace().back();
        for (int n = 0; n < 600 && over < 0; ++n) {
            const RoutineFrame& f = PodStep(p);
            const EnemyPart& gun = f.parts[0];
            std::vector<const EnemyBullet*> fresh;
            NewBullets(before, f, 9, &fresh);
            // The two sounds mark the start of the charge and of the beam. The checks for -1 make
            // sure that neither is heard twice within one attack.
            if (Sounded(f, SoundCharge)) {
                EXPECT_EQ(charge, -1);
                charge = f.frame;
                frozenAim = gun.aimAngle;
                ASSERT_EQ(fresh.size(), 1u);
                EXPECT_EQ(fresh[0]->param, 0) << "the aim line";
                EXPECT_EQ(fresh[0]->beamHalfWidth, 8);
            }
            if (Sounded(f, SoundBeam)) {
                EXPECT_EQ(beam, -1);
                beam = f.frame;
                ASSERT_EQ(fresh.size(), 1u);
                EXPECT_EQ(fresh[0]->param, 1) << "a beam, not an aim line";
                EXPECT_EQ(fresh[0]->beamHalfWidth, 48) << "the beam's width";
                EXPECT_EQ(gun.work4, 1);
            }
            // From the charge on, the aim must equal the stored value exactly, through the aim
            // line and the beam alike. The attack is over when the weapon's phase returns to 0.
            if (charge > 0 && over < 0) {
                EXPECT_EQ(gun.aimAngle, frozenAim) << "the aim holds still while it fires";
                if (gun.phase == 0) over = f.frame;
            }
            before = f;
        }
        ASSERT_GT(charge, 0);
        EXPECT_EQ(charge - opened, BalanceFrames(64, 0) + 1);
        // The higher difficulties trade charge time for beam time: 92 + 70 and 122 + 40 both make
        // 162 frames from the charge to the end.
        EXPECT_EQ(beam - charge, d >= 2 ? 92 : 122);
        EXPECT_EQ(over - beam, d >= 2 ? 70 : 40) << "how long the beam lasts";
        EXPECT_EQ(p.h.Trace().back().parts[0].work4, 0);
        // Then it turns slowly for 40 frames, and at full speed again.
        PlayerX = 900.0;   // far to the side: the aim must turn a long way
        double aim = p.h.Trace().back().parts[0].aimAngle;
        // Forty frames at 0.6 turn the gun by 24 units, and the last four at 4.8 add 19.2. The
        // player has to be far enough to the side that the gun doesn't arrive early, which would
        // cut a step short.
        for (int n = 1; n <= 44; ++n) {
            PlayerX = 900.0;
            const RoutineFrame& f = PodStep(p);
            const double turned = std::fabs(AngleDiff(f.parts[0].aimAngle, aim));
            EXPECT_NEAR(turned, n <= 40 ? 0.6 : 4.8, 1e-6) << n;
            aim = f.parts[0].aimAngle;
        }
    }
}

TEST(Stage508WeaponTest, TheFanLauncherTurnsToEachNextAngleAndFiresARingOfEight) {
    for (short d : {1, 3}) {
        SCOPED_TRACE(d);
        Pod p;
        StartPod(p, 34, 1, d, 300.0);
        const int opened = RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; });
        ASSERT_GT(opened, 0);
        // The turning speed depends on the difficulty, so the expected times below are worked out
        // from it and not written as fixed numbers.
        const double turn = BalanceSpeed(1.6, 2);
        std::vector<int> rings;
        std::vector<double> aims;
        RoutineFrame before = p.h.Trace().back();
        double aim = before.parts[0].aimAngle;
        int reached = -1;
        while (rings.size() < 2 && p.h.Trace().size() < 400) {
            const RoutineFrame& f = PodStep(p);
            const EnemyPart& gun = f.parts[0];
            const double turned = std::fabs(AngleDiff(gun.aimAngle, aim));
            EXPECT_LE(turned, turn + 1e-9);
            // Notes the first frame in which the launcher stands exactly on 320, which is 64 units
            // on from its starting aim of 256. The wait before the ring is measured from there.
            if (reached < 0 && std::fabs(AngleDiff(gun.aimAngle, 320.0)) < 1e-9) reached = f.frame;
            std::vector<const EnemyBullet*> fresh;
            if (NewBullets(before, f, 10, &fresh) > 0) {
                rings.push_back(f.frame);
                aims.push_back(gun.aimAngle);
                ASSERT_EQ(fresh.size(), 8u);
                std::vector<double> offsets;
                for (const EnemyBullet* b : fresh) {
                    // The half unit keeps the bullet on the aim itself first in the sorted list.
                    // Without it a rounding error of -0.3 would wrap to nearly 1024 and go last;
                    // with it the value becomes 0.2, still within the tolerance of 1.
                    offsets.push_back(WrapAngle(b->moveAngle - gun.aimAngle + 0.5));
                    EXPECT_NEAR(b->speed, BalanceBulletSpeed(1.6, 0), 1e-9);
                }
                std::sort(offsets.begin(), offsets.end());
                for (int i = 0; i < 8; ++i) {
                    EXPECT_NEAR(offsets[i], 128.0 * i, 1.0) << i;
                }
            }
            aim = gun.aimAngle;
            before = f;
        }
        ASSERT_EQ(rings.size(), 2u);
        EXPECT_NEAR(aims[0], 320.0, 1e-9) << "its first angle";
        EXPECT_NEAR(aims[1], 384.0, 1e-9) << "the next is 64 on";
        // The frame that reaches the angle is the first of the eight, so the ring comes seven
        // frames later.
        EXPECT_EQ(rings[0] - reached, 7) << "eight frames on the angle";
        // 64 to turn at the balanced speed, then eight frames on it, after the 16-frame cycle.
        EXPECT_EQ(rings[1] - rings[0], 8 + static_cast<int>(std::ceil(64.0 / turn - 1e-9)) + 7);
    }
}

// A weapon more than 16 px off the view holds its attack; one within 16 px of
// it attacks as one on the view.
TEST(Stage508WeaponTest, AWeaponMoreThan16PxAboveTheViewHoldsItsAttack) {
    struct Case {
        double above;   // how far the weapon is above the view's top
        bool fires;
    } const cases[] = {{24.0, false}, {8.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << " px above the view");
        Pod p;
        StartPod(p, 31, 0, 1, 300.0);
        ASSERT_GT(RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; }), 0);
        int shots = 0;
        for (int n = 0; n < 200; ++n) {
            // Set again before every frame so that the weapon's place on the view stays at exactly
            // -24 or -8, one on either side of the 16 px limit.
            CameraY = -Weapon(p.pod)->y - c.above;   // its place on the view: y + CameraY
            shots += CountNewBullets(PodStep(p), 12);
        }
        // The camera position is global, so it is put back for the next case and for later tests.
        CameraY = 0.0;
        EXPECT_EQ(shots > 0, c.fires);
    }
}

TEST(Stage508WeaponTest, AWeaponOffTheViewOrWhileThePlayerDiesHoldsItsAttack) {
    for (bool offView : {true, false}) {
        SCOPED_TRACE(offView);
        Pod p;
        StartPod(p, 31, 0, 1, 300.0);
        const int opened = RunPodUntil(p, 30, [](const RoutineFrame& f) { return f.enemy.phase == 0; });
        ASSERT_GT(opened, 0);
        for (int n = 0; n < 200; ++n) {
            // The weapon would be far above the view at this camera height. In the other case the
            // death timer is set again each frame, so it can't count down to 0 and end the hold.
            if (offView) CameraY = -600.0;
            else PlayerDeathTimer = 5;
            const RoutineFrame& f = PodStep(p);
            ASSERT_EQ(CountBullets(f, 12), 0) << n;
        }
        CameraY = 0.0;
        PlayerDeathTimer = 0;
        // The last held frame takes the place that the opening frame has in the interval test.
        const int resumed = p.h.Trace().back().frame;
        const int fired = RunPodUntil(p, 200, [](const RoutineFrame& f) { return CountBullets(f, 12) > 0; });
        // For an interval of 36 this is 52 frames, the same as after the opening. If the timer had
        // gone on counting during the 200 held frames, the first shot would come sooner.
        EXPECT_EQ(fired - resumed, BalanceFrames(36, 1) + 1 + 15) << "the timer stayed where it was held, as at the opening";
    }
}

}  // namespace
