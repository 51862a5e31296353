/*
 * Steps enemy hatches and boss gates one call at a time, without a whole game frame, and checks on
 * which call they change phase. A hatch waits out its interval, opens its door, lets one enemy out
 * toward the player and closes again; a gate closes while the player's input is scripted and opens
 * once the boss is gone. Both keep their progress in their enemy record, but the pools, respawn
 * timers, sound requests and event flags are global, so tests that loop over cases clear what the
 * previous case left.
 */
#include <gtest/gtest.h>

#include "saves/result_files.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "world/boss_gates.h"
#include "world/camera.h"
#include "world/hatches.h"
#include "world/map_layers.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world_fixture.h"

namespace {

constexpr short HatchPartKind = 7;
// Inside is the picture shown behind the door until the enemy is out, and LetOut is the kind of
// enemy created.
constexpr short Inside = 12;
constexpr short LetOut = 1;

class HatchesAndGatesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 40;
        MapHeight = 20;
        CameraX = 0;
        CameraY = 0;
        CurrentArea = 1;
        PlayerX = 600;
        PlayerY = 300;
        PlayerCircleDx[2] = 0;
        PlayerDeathTimer = 0;
        SoundVolume = 100;
        // A closing gate requests sound 42 and an opening one sound 41. Both get a handle and no
        // cooldown, so that the request flags can show them.
        for (int i : {41, 42}) {
            SoundEffectHandles[i] = 1;
            SoundCooldowns[i] = 0;
        }
    }
    // Places the record as new and makes the first call, which only sets the hatch up. Column 5
    // and row 6 tie it to RespawnTimerMap[6][5], indexed row first. The record may come back
    // already freed when the set-up fails.
    static Enemy* Hatch(double x, double y, short style = 1) {
        Enemy* h = PlaceEnemy(10, 2, x, y);
        h->state = StateNew;
        h->mapColumn = 5;
        h->mapRow = 6;
        RunEnemyHatch(HatchPartKind, h, style, Inside, LetOut);
        return h;
    }
    // One frame as the enemy update runs it: the age advances, then the routine.
    static void Frame(Enemy* h) {
        // The age must advance before the call, since the hatch compares it with its interval: the
        // hatch then opens on exactly the frame whose number is the interval. The style is fixed
        // at 1, which fits the hatches stepped here, as they are all made with the default.
        ++h->age;
        RunEnemyHatch(HatchPartKind, h, 1, Inside, LetOut);
    }
    // Enemies let out go into band 2, so only its slots are searched. The state is tested too,
    // because a kind number alone does not show that a slot is in use.
    static int LetOutCount() {
        int n = 0;
        for (int s = EnemyBandStart[2]; s < EnemyBandEnd[2]; ++s)
            if (EnemyPool[s].state != StateFree && EnemyPool[s].kind == LetOut) ++n;
        return n;
    }
};

TEST_F(HatchesAndGatesTest, HatchSetsUpItsStyleAndThreeParts) {
    struct Case { short style; double radius, insideY, y; };
    // The hatch is placed at y 200 and the set-up moves it up by 8, 32 or 48 pixels according to
    // the style.
    const Case cases[] = {{0, 32, 8, 192}, {1, 64, 16, 168}, {2, 64, 16, 152}};
    for (const Case& c : cases) {
        ResetObjectPoolsState();
        Enemy* h = Hatch(200, 200, c.style);
        EXPECT_EQ(h->state, StateActive);
        EXPECT_DOUBLE_EQ(h->radius, c.radius);
        EXPECT_DOUBLE_EQ(h->y, c.y);
        ASSERT_EQ(h->partCountA, 3);
        const EnemyPart& frame = EnemyPartPool[h->partListA[0]];
        const EnemyPart& inside = EnemyPartPool[h->partListA[1]];
        const EnemyPart& door = EnemyPartPool[h->partListA[2]];
        EXPECT_EQ(frame.frame, 4);
        EXPECT_EQ(inside.frame, Inside);
        EXPECT_DOUBLE_EQ(inside.offsetY, c.insideY);
        EXPECT_EQ(door.frame, 0);
        EXPECT_EQ(door.brightness, 192);
        EXPECT_EQ(h->timer3, BalanceFrames(160, 2));
        EXPECT_GE(h->timer3, 4);
        EXPECT_DOUBLE_EQ(h->activationMarginX, -1);
    }
}

TEST_F(HatchesAndGatesTest, HatchWithAFailedPartIsFreed) {
    for (int i = 1; i < EnemyPartPoolSize; ++i) EnemyPartPool[i].state = StateActive;   // room for one part
    // The first part takes slot 0 and the second finds none. The hatch then frees itself, as its
    // later phases reach the inside and the door through the part list.
    Enemy* h = Hatch(200, 200);
    EXPECT_EQ(h->state, StateFree);
}

TEST_F(HatchesAndGatesTest, HatchOpensAtItsIntervalAndLetsOneEnemyOutTowardThePlayer) {
    Enemy* h = Hatch(200, 200);
    EnemyPart& inside = EnemyPartPool[h->partListA[1]];
    EnemyPart& door = EnemyPartPool[h->partListA[2]];
    h->timer3 = 160;   // the interval of the normal balance
    const int interval = h->timer3;
    // Runs one frame short of the interval, 159 of 160, to show that the hatch does not open
    // early.
    for (int i = 1; i < interval; ++i) Frame(h);
    EXPECT_EQ(h->phase, 0);
    Frame(h);
    ASSERT_EQ(h->phase, 1) << "opens on the interval tick";
    EXPECT_EQ(h->age, 0);
    EXPECT_EQ(inside.facing, 3) << "the player is on the right";
    int frames = 0;
    // The door goes from picture 0 to 3, three steps of 3 frames each, which makes the 9 frames.
    while (h->phase == 1) { Frame(h); ++frames; }
    EXPECT_EQ(frames, 9) << "the door opens a step every 3 frames";
    EXPECT_EQ(door.frame, 3);
    for (int i = 0; i < 15; ++i) Frame(h);
    EXPECT_EQ(LetOutCount(), 0);
    Frame(h);
    ASSERT_EQ(LetOutCount(), 1) << "out on the 16th frame";
    EXPECT_EQ(inside.frame, -1);
    for (int s = EnemyBandStart[2]; s < EnemyBandEnd[2]; ++s) {
        if (EnemyPool[s].kind != LetOut) continue;
        EXPECT_EQ(EnemyPool[s].directionX, 1);
        EXPECT_EQ(EnemyPool[s].fromMap, 1);
        EXPECT_DOUBLE_EQ(EnemyPool[s].x, 200);
    }
    // Together with the 16 frames above, the phase of letting out lasts 20 frames before the door
    // starts to close.
    for (int i = 0; i < 4; ++i) Frame(h);
    EXPECT_EQ(h->phase, 3);
    frames = 0;
    // The limit of 50 turns a door that never closes into a failed check instead of an endless
    // loop.
    while (h->phase == 3 && frames < 50) { Frame(h); ++frames; }
    EXPECT_EQ(h->phase, 0);
    EXPECT_EQ(door.frame, 0);
}

TEST_F(HatchesAndGatesTest, HatchLetsTicksPassWhileItMayNotOpen) {
    struct Case { const char* what; double x; short respawn; short deathTimer; };
    // Each case breaks one condition and leaves the others met, so the closed door can be put down
    // to that condition.
    const Case cases[] = {
        {"off the view", 3000, 0, 0},
        {"its last enemy still lives", 200, 999, 0},
        {"the player is dying", 200, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjectPoolsState();
        RespawnTimerMap[6][5] = c.respawn;
        PlayerDeathTimer = c.deathTimer;
        Enemy* h = Hatch(c.x, 200);
        for (int i = 0; i < h->timer3; ++i) Frame(h);
        EXPECT_EQ(h->phase, 0);
        // A missed opening is not made up for as soon as the obstacle goes: the hatch waits a
        // whole new interval.
        EXPECT_EQ(h->age, 0) << "the tick resets the age all the same";
    }
}

TEST_F(HatchesAndGatesTest, HatchLetsTheEnemyOutTowardAPlayerOnTheLeftAtTheIntervalOfEachDifficulty) {
    // The built-in factors of column 2 stretch the interval of 160 frames.
    SetDefaultBalance();
    PlayerX = 100;
    struct Case { short difficulty; int interval; };
    // The factors are 1.6, 1.4, 1.2 and 1.0 from the easiest setting up, as in 160 * 1.6 = 256.
    const Case cases[] = {{0, 256}, {1, 224}, {2, 192}, {3, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ResetObjectPoolsState();
        RespawnTimerMap[6][5] = 0;   // the last case's enemy is gone
        // Has to come before the hatch is made, because the interval is worked out once, in the
        // set-up call.
        Difficulty = c.difficulty;
        Enemy* h = Hatch(400, 200);
        EXPECT_EQ(h->timer3, c.interval);
        const EnemyPart& inside = EnemyPartPool[h->partListA[1]];
        int opened = -1, letOut = -1;
        // The 40 extra frames leave room for the 25 from opening to letting out, and the loop
        // stops as soon as the enemy appears.
        for (int f = 1; f <= c.interval + 40 && letOut < 0; ++f) {
            Frame(h);
            if (opened < 0 && h->phase == 1) opened = f;
            if (LetOutCount() > 0) letOut = f;
        }
        EXPECT_EQ(opened, c.interval);
        EXPECT_EQ(inside.facing, 0) << "the inside looks at the player";
        // Nine frames of opening, then out on the 16th frame of letting out.
        EXPECT_EQ(letOut, c.interval + 9 + 16);
        for (int s = EnemyBandStart[2]; s < EnemyBandEnd[2]; ++s) {
            if (EnemyPool[s].state != StateFree && EnemyPool[s].kind == LetOut) {
                EXPECT_EQ(EnemyPool[s].directionX, -1);
            }
        }
    }
}

TEST_F(HatchesAndGatesTest, GateClosesWithScriptedInputAndOpensWhenTheBossIsGone) {
    struct Case { short flag; };
    // Flag 2 is an event to record when the boss is beaten; -1 is a gate with no event, which must
    // work the same but record nothing.
    for (const Case c : {Case{2}, Case{-1}}) {
        SCOPED_TRACE(c.flag);
        ResetObjectPoolsState();
        // Clears the event flag set by the first case; otherwise the check of flag 2 would fail in
        // the second. The area is set again afterwards.
        ResetProgressState();
        CurrentArea = 1;
        ScriptedInputMode = 0;
        for (int i : {41, 42}) {
            SoundRequestFlags[i] = 0;
            SoundCooldowns[i] = 0;
        }
        BossCounter = 5;
        Enemy* g = PlaceEnemy(20, 3, 400, 200);
        g->state = StateNew;
        UpdateBossGate(g, c.flag);
        EXPECT_EQ(g->state, StateActive);
        EXPECT_EQ(SoundRequestFlags[42], 1);
        EXPECT_EQ(SolidEnemyList[g->solidListIndex], 20);
        // The gate starts 128 pixels above its closed place: 200 + 16 = 216 is closed and 88 is
        // open.
        EXPECT_DOUBLE_EQ(g->y, 200 + 16 - 128);
        int frames = 1;
        while (g->phase == -1 && frames < 100) {
            // The player is held from the set-up call until the gate is shut, and gets control
            // back on the call that ends the phase.
            EXPECT_EQ(ScriptedInputMode, 1);
            UpdateBossGate(g, c.flag);
            ++frames;
        }
        // The set-up frame, one frame to take up the speed, then 128 pixels at 3.2 a frame.
        EXPECT_NEAR(frames, 42, 1);
        EXPECT_EQ(ScriptedInputMode, 0);
        EXPECT_DOUBLE_EQ(g->y, 216);
        for (int i = 0; i < 10; ++i) UpdateBossGate(g, c.flag);
        EXPECT_EQ(g->phase, 0) << "holds while the boss lives";
        // The gate held at a count of 5 and opens at 1, so it does not wait for zero.
        BossCounter = 1;
        UpdateBossGate(g, c.flag);
        EXPECT_EQ(g->phase, 1);
        EXPECT_EQ(SoundRequestFlags[41], 1);
        EXPECT_EQ(TestAreaEventFlag(2), c.flag == 2 ? 1 : 0);
        frames = 0;
        while (g->phase == 1 && frames < 200) {
            UpdateBossGate(g, c.flag);
            EXPECT_EQ(ScriptedInputMode, 0);
            ++frames;
        }
        EXPECT_NEAR(frames, 81, 1) << "128 pixels at 1.6";
        EXPECT_EQ(g->phase, 2);
        // The gate may stop up to one step of 1.6 pixels from its starting height.
        EXPECT_NEAR(g->y, 88, 1.6);
    }
}

TEST_F(HatchesAndGatesTest, GateOfABeatenBossIsFreedSilently) {
    // Set before the gate's first call, which is where a gate looks whether its boss is already
    // beaten. It then goes without closing, so neither the sound nor the scripted input may start.
    SetAreaEventFlag(7);
    SoundRequestFlags[42] = 0;
    Enemy* g = PlaceEnemy(20, 3, 400, 200);
    g->state = StateNew;
    UpdateBossGate(g, 7);
    EXPECT_EQ(g->state, StateFree);
    EXPECT_EQ(SoundRequestFlags[42], 0);
    EXPECT_EQ(ScriptedInputMode, 0);
}

TEST_F(HatchesAndGatesTest, GateThatFindsNoRoomInTheSolidListLeavesTheInputAlone) {
    // Marks all entries as taken. The flag of -1 below rules out a beaten boss as the reason for
    // freeing the gate. Scripted input must not have begun, since a freed gate is no longer there
    // to end it and the player would stay locked.
    for (short& entry : SolidEnemyList) entry = 1;
    ScriptedInputMode = 0;
    Enemy* g = PlaceEnemy(20, 3, 400, 200);
    g->state = StateNew;
    UpdateBossGate(g, -1);
    EXPECT_EQ(g->state, StateFree);
    EXPECT_EQ(ScriptedInputMode, 0);
}

}  // namespace
