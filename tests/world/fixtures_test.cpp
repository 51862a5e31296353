// Map furniture through the real dispatch: key gates, the save point with its
// glow and hint indicator, terminals, item pedestals, breakable blocks, moving
// platforms and message signs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "screens/message_window.h"
#include "state/area_sprites.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/map_spawning.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/weapons.h"
#include "world_fixture.h"

namespace {

constexpr int KeyUp = 17;      // W
constexpr int KeyShoot = 79;   // numeric pad 1
// The kind codes add 64 to the bare kind for the band. The tests look the records up by the bare
// kind, so FindEnemy(12), FindEnemy(13) and FindEnemy(15) find fixtures, blocks and signs.
constexpr int FixtureBand1 = 12 + 64;
constexpr int BlockBand1 = 13 + 64;
constexpr int PlatformBand1 = 14 + 64;
constexpr int SignBand1 = 15 + 64;
constexpr int FloorRow = 10;          // floor top at y 320
// Row 10 starts at 10 * 32 = 320 and the player's box reaches 32 px below his centre, which gives
// 288.
constexpr double StandingY = 288;     // the player's centre standing on it
constexpr int SoundHint = 20;
constexpr int SoundBlockBreak = 40;
constexpr int SoundGateOpen = 41;
constexpr int SoundGateClose = 42;

// Shared base of these tests. Start makes one record, but the record's own setup runs only in the
// first Frame. A test therefore writes the map cells, keys, flags and player position that the
// setup reads between Start and that first Frame.
class FixturesTest : public WorldTest {
protected:
    // The record, with the map cell it came from (its setup reads the cell).
    Enemy* Start(int kindCode, short param, double x, double y, int angle = 256, int column = -1, int row = -1) {
        RoutineSetup s;
        s.kindCode = kindCode;
        s.param = param;
        s.x = x;
        s.y = y;
        s.angle = angle;
        s.playerX = 100;
        s.playerY = StandingY;
        s.floorRow = FloorRow;
        Enemy* e = harness.Start(s);
        // A column and row of -1 stand for a record that came from no map cell, as with one made
        // by code.
        if (e != nullptr) {
            e->mapColumn = column;
            e->mapRow = row;
        }
        // The player keeps inside the camera's limits: the whole map.
        CameraLimitLeft = CameraLimitTargetLeft = 0;
        CameraLimitTop = CameraLimitTargetTop = 0;
        // The map size is in cells of 32 px. Each limit gets the same value as its target, so the
        // limits are already where they are heading.
        CameraLimitRight = CameraLimitTargetRight = s.mapWidth * 32.0;
        CameraLimitBottom = CameraLimitTargetBottom = s.mapHeight * 32.0;
        SoundVolume = 100;
        for (int i : {SoundHint, SoundBlockBreak, SoundGateOpen, SoundGateClose}) SoundEffectHandles[i] = 1;
        return e;
    }
    // One game frame; the shell's end-of-frame countdown of the sound cooldowns
    // is not part of the harness, so the cooldowns are let go here.
    const RoutineFrame& Frame() {
        const RoutineFrame& f = harness.RunFrame();
        for (short& c : SoundCooldowns) c = 0;
        return f;
    }
    // Looks only at the last frame run, so it has to be asked straight after the Frame in
    // question, and at least one frame must have run.
    bool Heard(int sound) const {
        const std::vector<int>& s = harness.Trace().back().sounds;
        for (int i : s) {
            if (i == sound) return true;
        }
        return false;
    }
    // The state is tested as well as the kind, so that a freed slot is not counted by the kind it
    // last held.
    static int CountEnemies(int kind) {
        int n = 0;
        for (const Enemy& e : EnemyPool) n += e.state != StateFree && e.kind == kind ? 1 : 0;
        return n;
    }
    // Returns the first live record of the kind in pool order, or null. The besides argument
    // leaves out one record, for when the maker and what it makes share a kind, as the save
    // point's stand and its point do.
    static Enemy* FindEnemy(int kind, const Enemy* besides = nullptr) {
        for (Enemy& e : EnemyPool) {
            if (e.state != StateFree && e.kind == kind && &e != besides) return &e;
        }
        return nullptr;
    }
    // The owner's list holds indexes into the shared part pool, so n must be below partCountB.
    static EnemyPart& PartB(const Enemy* e, int n) { return EnemyPartPool[e->partListB[n]]; }
    RoutineHarness harness;
};

// ---- Key gates ----------------------------------------------------------------------

TEST_F(FixturesTest, GateStandsOnItsCellAndShiftsByItsSpawnAngle) {
    struct Case { int angle; double x; };
    // Angle 0 moves the gate 32 px right, 512 moves it 32 px left and 256 leaves it on x 400. In y
    // it goes from 240 to 256, and half its height of 128 px then ends at 320, the floor top.
    for (const Case c : {Case{0, 432}, Case{512, 368}, Case{256, 400}}) {
        SCOPED_TRACE(c.angle);
        Enemy* g = Start(FixtureBand1, 49, 400, 240, c.angle);
        Frame();
        EXPECT_EQ(g->state, StateActive);
        EXPECT_DOUBLE_EQ(g->x, c.x);
        EXPECT_DOUBLE_EQ(g->y, 256) << "16 px down: its 128 px reach the floor";
        EXPECT_EQ(g->frame, 1) << "the picture of a two-key gate";
        EXPECT_EQ(g->solidType, SolidBlock);
        EXPECT_EQ(g->hitMode, HitNone);
    }
}

TEST_F(FixturesTest, GateOpensForEnoughKeysClosesBehindThePlayerAndReopens) {
    Enemy* g = Start(FixtureBand1, 48, 400, 240);
    KeyCount = 1;
    // The gate is set up while the player is still far off at x 100. With him beside it and
    // holding the key it would start open, and there would be no opening to watch.
    Frame();
    PlayerX = 360;   // head within 64 px of the gate
    Frame();
    // The phases seen here are 0 closed, 1 opening, 2 open and 3 closing.
    EXPECT_EQ(g->phase, 1);
    EXPECT_TRUE(Heard(SoundGateOpen));
    // Starts at 1 because the frame that began the opening has already run. The limit of 200 only
    // ends the loop if the gate never arrives; the expected count is 2 + 80 = 82.
    int frames = 1;
    while (g->phase == 1 && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(g->phase, 2);
    EXPECT_DOUBLE_EQ(g->y, 256 - 128);
    // A frame to start, one to take up the speed, then 128 px at 1.6 a frame.
    EXPECT_NEAR(frames, 2 + 128 / 1.6, 1);
    PlayerX = 320;   // 80 px away
    Frame();
    EXPECT_EQ(g->phase, 3);
    EXPECT_TRUE(Heard(SoundGateClose));
    // Twenty frames are too few for the 128 px way down, so the gate is caught between open at 128
    // and closed at 256.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(g->y, 128);
    const double halfway = g->y;
    PlayerX = 360;   // back while it closes
    Frame();
    EXPECT_EQ(g->phase, 1);
    EXPECT_TRUE(Heard(SoundGateOpen));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_LT(g->y, halfway) << "on its way up again";
    PlayerX = 200;
    // The gate is on its way up when the player leaves, so the limit allows for the rest of that
    // way and a full way down of about 82 frames.
    for (int i = 0; i < 300 && g->phase != 0; ++i) Frame();
    EXPECT_EQ(g->phase, 0);
    EXPECT_DOUBLE_EQ(g->y, 256);
}

TEST_F(FixturesTest, GateWithTooFewKeysNeverMovesOrSounds) {
    Enemy* g = Start(FixtureBand1, 50, 400, 240);
    KeyCount = 2;
    Frame();
    PlayerX = 360;
    // Position and sound are checked in every frame, because Heard knows just the last one and a
    // short movement could be over by the end. The 200 frames are more than twice a full opening.
    for (int i = 0; i < 200; ++i) {
        Frame();
        ASSERT_DOUBLE_EQ(g->y, 256) << "frame " << i;
        ASSERT_FALSE(Heard(SoundGateOpen) || Heard(SoundGateClose)) << "frame " << i;
    }
}

TEST_F(FixturesTest, GateStartsOpenForAPlayerBesideItWithTheKeys) {
    struct Case { short keys; bool open; double y; };
    for (const Case c : {Case{1, true, 128}, Case{0, false, 256}}) {
        Enemy* g = Start(FixtureBand1, 48, 400, 240);
        KeyCount = c.keys;
        // He is put beside the gate before the first frame, so the setup itself decides. With one
        // key it begins in phase 2 at 256 - 128 = 128, and with none it stays at 256.
        PlayerX = 360;
        Frame();
        EXPECT_EQ(g->phase == 2, c.open) << c.keys;
        EXPECT_DOUBLE_EQ(g->y, c.y) << c.keys;
    }
}

// ---- The save point -----------------------------------------------------------------

class SavePointTest : public FixturesTest {
protected:
    // The stand of save point 3 in cell (12, 9), standing on the floor; the point it makes.
    Enemy* StartSavePoint() {
        Enemy* stand = Start(FixtureBand1, 60, 12 * 32 + 16, 9 * 32 + 16, 0, 12, 9);
        // The stand reads the event cell in its setup, so the number has to be there before the
        // first Frame. The maps are indexed by row, then column.
        EventMap[9][12] = EventSavePointBase + 3;
        Frame();
        // The point has the same kind as its stand, so the stand is left out of the search. The
        // result may be null, which the tests check before using it.
        point = FindEnemy(12, stand);
        return stand;
    }
    static void StepOnto(const Enemy* p) { PlayerX = p->x; }
    // 40 px is well outside the standing range of 16 px. Only x is changed, so he stays on the
    // floor.
    static void StepOff(const Enemy* p) { PlayerX = p->x - 40; }
    Enemy* point = nullptr;
};

TEST_F(SavePointTest, StandMakesTheSavePointWithGlowAndHint) {
    Enemy* stand = StartSavePoint();
    EXPECT_EQ(stand->state, StateActive);
    EXPECT_EQ(stand->frame, 8);
    // The cell's centre is (400, 304), and the setup moves the stand 16 px right and 32 px up to
    // (416, 272).
    EXPECT_DOUBLE_EQ(stand->x, 12 * 32 + 32);
    EXPECT_DOUBLE_EQ(stand->y, 9 * 32 - 16);
    ASSERT_NE(point, nullptr);
    EXPECT_GE(point->slot, EnemyBandStart[3]) << "in the last band";
    EXPECT_EQ(point->frame, 9);
    EXPECT_DOUBLE_EQ(point->x, stand->x);
    // The point was made by its stand and not by a map cell.
    EXPECT_EQ(point->fromMap, 0);
    ASSERT_EQ(point->partCountA, 1);
    ASSERT_EQ(point->partCountB, 1);
    const EnemyPart& glow = EnemyPartPool[point->partListA[0]];
    EXPECT_EQ(glow.work1, 3) << "the save point number of its cell";
    EXPECT_EQ(glow.indexInOwner, 0) << "the glow is entry 0 of the point's list A";
    EXPECT_EQ(glow.blendAmount, 0);
    EXPECT_EQ(glow.brightness, 192);
    EXPECT_DOUBLE_EQ(PartB(point, 0).offsetY, -84);
}

TEST_F(SavePointTest, StandingOnItRecordsTheCheckpointOncePerVisit) {
    StartSavePoint();
    ASSERT_NE(point, nullptr);
    CurrentStageId = 4;
    StepOnto(point);
    Frame();
    EXPECT_EQ(CheckpointNumber, 3);
    EXPECT_EQ(CheckpointStageId, 4);
    EXPECT_EQ(point->phase, 1);
    // The keys change after the first record, so a second record made while he stands still would
    // show up as a keyCount of 2.
    KeyCount = 2;   // collected after the checkpoint
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(CheckpointProgress.keyCount, 0) << "standing still records nothing more";
    StepOff(point);
    Frame();
    EXPECT_EQ(point->phase, 0);
    StepOnto(point);
    Frame();
    EXPECT_EQ(CheckpointProgress.keyCount, 2) << "stepping on again records again";
}

TEST_F(SavePointTest, StandingRangeIs16PxAcrossAndTheBoxWithin48PxAboveAndBelow) {
    // The player stands on the floor; the save point is built at heights around him.
    struct Case { double dx, dy; bool stands; };
    // dy: the player's centre below the glow (his box reaches 24 above and 32 below).
    const Case cases[] = {{0, 16, true}, {16, 16, true}, {-16, 0, true}, {17, 16, false},
                          {-17, 0, false}, {0, -24, true}, {0, -25, false}, {0, 17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // The setup lifts the stand 32 px, so 32 is added to bring the glow to StandingY - dy.
        // With dy 16 it ends at 272, and the player's box, down to 320, reaches exactly 48 px
        // below it; dy 17 makes that 49 and fails. Upwards, dy -24 puts the box top 48 px above
        // the glow and -25 puts it 49 above.
        Start(FixtureBand1, 60, 12 * 32 + 16, StandingY - c.dy + 32, 0, 12, 9);
        EventMap[9][12] = EventSavePointBase + 3;
        PlayerX = 12 * 32 + 32 + c.dx;
        // The first frame lets the stand make its point, and the second lets the point see the
        // player.
        Frame();
        Frame();
        // The distances hold only while the player stays at his height, so a fall or a push would
        // make the case worthless.
        ASSERT_DOUBLE_EQ(PlayerY, StandingY);
        // Cases that expect no checkpoint follow cases that set one, so this relies on Start
        // leaving no number 3 behind.
        EXPECT_EQ(CheckpointNumber == 3, c.stands);
    }
}

TEST_F(SavePointTest, GlowIsFullAfterASaveAndFadesOver32Frames) {
    StartSavePoint();
    ASSERT_NE(point, nullptr);
    const EnemyPart& glow = EnemyPartPool[point->partListA[0]];
    SaveMarks[3] = 1;   // as the save screen leaves it after a save
    Frame();
    EXPECT_EQ(glow.blendAmount, 255);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(glow.blendAmount, 255) << "the mark stays while nobody stands there";
    StepOnto(point);
    Frame();
    EXPECT_EQ(SaveMarks[3], 0);
    // The step onto the point already took the first 8 off. After 31 frames 255 - 248 = 7 is left,
    // and the 32nd frame brings it to 0.
    int frames = 1;
    while (glow.blendAmount > 0 && frames < 100) {
        // Four pictures of two frames each: ages 1 and 2 show picture 0, ages 3 and 4 show picture
        // 1, and age 9 is back at 0.
        EXPECT_EQ(glow.frame, (glow.age - 1) / 2 % 4);
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 32) << "255 down by 8 a frame";
}

TEST_F(SavePointTest, HintPopsWhenThePlayerArrivesBobsAndGreysOutUnderScriptedInput) {
    StartSavePoint();
    ASSERT_NE(point, nullptr);
    const EnemyPart& hint = PartB(point, 0);
    double lowest = 0, highest = 0;
    for (int i = 0; i < 64; ++i) {
        Frame();
        EXPECT_EQ(hint.frame, 5);
        // The bob is measured from the resting offset of -84. Since y grows downward, the lowest
        // point is the largest value.
        lowest = std::max(lowest, hint.offsetY + 84);
        highest = std::min(highest, hint.offsetY + 84);
    }
    EXPECT_NEAR(lowest, 8, 0.01);
    EXPECT_NEAR(highest, -8, 0.01);
    StepOnto(point);
    Frame();
    EXPECT_EQ(hint.frame, 4);
    EXPECT_TRUE(Heard(SoundHint));
    EXPECT_DOUBLE_EQ(hint.scalePercent, 950) << "1000, and 50 toward 100 in the same frame";
    EXPECT_EQ(hint.blendAmount, 32);
    // From 950 the scale needs (950 - 100) / 50 = 17 more frames, so 20 are enough for it to
    // settle at 100.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_DOUBLE_EQ(hint.scalePercent, 100);
    EXPECT_EQ(hint.blendAmount, 255);
    EXPECT_FALSE(Heard(SoundHint));
    // The player still stands on the point, so the picture changes from 4 to 6 because of the
    // scripted input alone.
    ScriptedInputMode = 1;
    Frame();
    EXPECT_EQ(hint.frame, 6);
}

// ---- Terminals and pedestals --------------------------------------------------------

TEST_F(FixturesTest, KeyTerminalGivesItsKeyOnceAndStaysUsed) {
    // Cell (12, 9); its door marker 20 names the area flag that keeps it used.
    Enemy* t = Start(FixtureBand1, 12, 12 * 32 + 16, 9 * 32 + 16, 0, 12, 9);
    DoorMarkerMap[9][12] = 20;
    SpawnModeMap[9][12] = 1000;   // 16 px to the right
    Frame();
    EXPECT_DOUBLE_EQ(t->x, 12 * 32 + 32);
    EXPECT_DOUBLE_EQ(t->y, 9 * 32 - 16);
    EXPECT_EQ(t->frame, 10);
    ASSERT_EQ(t->partCountB, 1);
    PlayerX = t->x + 20;
    harness.HoldKeys({KeyUp});
    Frame();
    EXPECT_EQ(t->phase, 2);
    EXPECT_EQ(t->frame, 11);
    int keys = 0;
    for (const Item& it : ItemPool) keys += it.state != 0 && it.kind == ItemKey ? 1 : 0;
    EXPECT_EQ(keys, 1);
    Frame();
    EXPECT_EQ(PartB(t, 0).state, 4) << "the hint stays, greyed";
    EXPECT_EQ(PartB(t, 0).frame, 6);
    for (int i = 0; i < 40; ++i) Frame();   // the key is collected
    EXPECT_EQ(KeyCount, 1);
    EXPECT_EQ(TestAreaEventFlag(20), 0) << "used once the player walks away";
    // The key is let go and the player moves out of range. The area flag is set in this frame and
    // not when the key was given.
    harness.HoldKeys({});
    PlayerX = t->x + 40;
    Frame();
    EXPECT_EQ(TestAreaEventFlag(20), 1);
    EXPECT_EQ(t->timer2, 1);
    // The same press that worked before must now do nothing: the phase stays 0 and no item
    // appears.
    PlayerX = t->x;
    harness.HoldKeys({KeyUp});
    Frame();
    EXPECT_EQ(t->phase, 0);
    int items = 0;
    for (const Item& it : ItemPool) items += it.state != 0 ? 1 : 0;
    EXPECT_EQ(items, 0);

    // A later visit finds it used.
    const int flags = AreaEventFlags[0][0];
    t = Start(FixtureBand1, 12, 12 * 32 + 16, 9 * 32 + 16, 0, 12, 9);
    CurrentArea = 1;
    // Of the first visit just this flag word is put back, after Start and before the Frame whose
    // setup reads it. The new record can therefore know of its use from the flag alone.
    AreaEventFlags[0][0] = flags;
    DoorMarkerMap[9][12] = 20;
    Frame();
    EXPECT_EQ(t->frame, 11);
    EXPECT_EQ(t->partCountB, 0);
    EXPECT_EQ(t->timer2, 1);
}

TEST_F(FixturesTest, PedestalHoldsItsItemThenGainsItsMessageTerminal) {
    // Cell (12, 9) with flag and picture marker 7; the cell above holds message 2.
    struct Case { const char* what; bool flagSet; short param; bool item; bool terminal; };
    const Case cases[] = {
        {"first visit", false, ItemWeaponDrill, true, false},
        {"item taken before", true, ItemWeaponDrill, false, true},
        {"kind 20 or more", false, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy* p = Start(FixtureBand1, c.param, 12 * 32 + 16, 9 * 32 + 16, 0, 12, 9);
        DoorMarkerMap[9][12] = 7;
        // The first index is the row, so this is the cell above. A pedestal that held an item
        // takes its terminal's message number from there, while its own cell's 7 serves as flag
        // and as picture: 7 % 4 + 3 = 6.
        DoorMarkerMap[8][12] = 2;
        PlayerX = 100;
        if (c.flagSet) SetAreaEventFlag(7);
        // The pedestal is set up in one frame and builds its terminal in a later one, so a single
        // frame would be too early to look for the sign.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_DOUBLE_EQ(p->y, 9 * 32);
        EXPECT_EQ(p->frame, 7 % 4 + 3);
        int items = 0;
        for (const Item& it : ItemPool) items += it.state != 0 ? 1 : 0;
        EXPECT_EQ(items, c.item ? 1 : 0);
        Enemy* sign = FindEnemy(15);
        EXPECT_EQ(sign != nullptr, c.terminal);
        if (sign != nullptr) {
            EXPECT_EQ(sign->timer, 2) << "the message of the cell above";
            EXPECT_DOUBLE_EQ(sign->x, p->x);
        }
    }
}

TEST_F(FixturesTest, PedestalItemTakenSetsItsFlagAndBuildsTheTerminal) {
    Enemy* p = Start(FixtureBand1, ItemWeaponDrill, 12 * 32 + 16, 9 * 32 + 16, 0, 12, 9);
    DoorMarkerMap[9][12] = 7;
    DoorMarkerMap[8][12] = 2;
    Frame();
    PlayerX = p->x;   // walks onto the item
    // Phase 0 lasts while the item is still on the pedestal.
    for (int i = 0; i < 120 && p->phase == 0; ++i) Frame();
    EXPECT_EQ(WeaponLevel[WeaponDrill], 0) << "the drill is the player's";
    // The steps come a frame apart: the item goes, the next frame sets the flag, and the one after
    // that has the terminal built and the pedestal in phase 3.
    EXPECT_EQ(TestAreaEventFlag(7), 0);
    Frame();
    EXPECT_EQ(TestAreaEventFlag(7), 1);
    Frame();
    EXPECT_EQ(p->phase, 3);
    EXPECT_NE(FindEnemy(15), nullptr);
}

TEST_F(FixturesTest, PedestalPictureFromTheCellToItsRightMayBeAPart) {
    // Parameter 25 holds no item, which leaves just the picture to test. A marker of 9 is used
    // directly as the pedestal's frame; 112 hides that frame with -1 and shows picture 12 on a
    // part instead.
    struct Case { short right; short frame; int parts; };
    for (const Case c : {Case{9, 9, 0}, Case{112, -1, 1}}) {
        Enemy* p = Start(FixtureBand1, 25, 12 * 32 + 16, 9 * 32 + 16, 0, 12, 9);
        DoorMarkerMap[9][13] = c.right;
        Frame();
        EXPECT_EQ(p->frame, c.frame) << c.right;
        ASSERT_EQ(p->partCountB, c.parts) << c.right;
        if (c.parts > 0) {
            EXPECT_EQ(PartB(p, 0).frame, 12) << "a plain picture of the part sheet";
        }
    }
}

// ---- Breakable blocks ---------------------------------------------------------------

TEST_F(FixturesTest, BlockVariantsByParameter) {
    struct Case { short param; short state; short solid; TerrainCode terrain; int flag; };
    // A flag of -1 means that neither edge column flag is set. Parameters 14 and 15 each set one
    // flag and free themselves, and 16 frees itself without setting one. Only the solid variants
    // write 1001 into the terrain cell.
    const Case cases[] = {
        {0, StateActive, SolidLateUpdate, 1001, -1},
        {13, StateActive, SolidLateUpdate, 1001, -1},
        {11, StateActive, SolidNone, 0, -1},
        {14, StateFree, SolidNone, 0, 0},
        {15, StateFree, SolidNone, 0, 1},
        {16, StateFree, SolidNone, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        Enemy* b = Start(BlockBand1, c.param, 12 * 32 + 16, 6 * 32 + 16, 0, 12, 6);
        const Enemy& seen = Frame().enemy;
        EXPECT_EQ(seen.state, c.state);
        EXPECT_EQ(seen.solidType, c.solid);
        EXPECT_EQ(TerrainMap[6][12], c.terrain);
        // Both flags are compared, so setting the wrong one or both of them fails as well.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(EdgeColumnDrawFlags[i], i == c.flag ? 1 : 0);
        if (c.param == 11) {
            EXPECT_DOUBLE_EQ(b->x, 12 * 32 + 32);
            EXPECT_EQ(b->frame, 11);
            EXPECT_EQ(b->hitMode, HitNone);
        }
    }
}

// A block two cells right of the player, at his height, and the weapon he holds.
class BlockTest : public FixturesTest {
protected:
    // Returns with the shoot key held down, and it stays held through the frames the tests then
    // run. The one frame before that sets the block up, so that no shot is fired at a block that
    // is not ready.
    Enemy* StartBlock(short weapon) {
        Enemy* b = Start(BlockBand1, 3, 6 * 32 + 16, 8 * 32 + 16, 0, 6, 8);
        PlayerX = 5 * 32;   // the drill's tip clear of the block as it starts
        PlayerFacing = 3;
        // Level 0 means the weapon is owned, as the pedestal test shows for the drill.
        WeaponLevel[weapon] = 0;
        WeaponEnergy[weapon] = static_cast<short>(WeaponMaxEnergyTable[weapon]);
        CurrentWeapon = SelectedWeapon = weapon;
        ShootReleasedFlag = 1;
        Frame();
        harness.HoldKeys({KeyShoot});
        return b;
    }
    static bool ShotsFly() {
        for (int i = 0; i < PlayerShotSlotCount; ++i) {
            if (PlayerShots[i].state != 0) return true;
        }
        return false;
    }
};

TEST_F(BlockTest, ShotsOtherThanTheDrillPassItsBlock) {
    Enemy* b = StartBlock(WeaponMachineGun);
    int flying = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        flying += ShotsFly() ? 1 : 0;
    }
    // Without this the block would also stay whole if no shot had ever been fired.
    EXPECT_GT(flying, 40);
    EXPECT_EQ(b->state, StateActive);
    EXPECT_EQ(b->hitPoints, 128);
}

TEST_F(BlockTest, DrillWearsItDownAndLeavesAnEmptyCell) {
    Enemy* b = StartBlock(WeaponDrill);
    int frames = 0;
    bool worn = false;
    while (b->state != StateFree && frames < 600) {
        Frame();

        // Remembers that the block was seen damaged but not yet broken, which a block that falls
        // to a single hit would never show.
        worn = worn || (b->hitPoints < 128 && b->hitPoints > 0);
        ++frames;
    }
    EXPECT_TRUE(worn);
    EXPECT_EQ(b->state, StateFree);
    // The loop ends on the very frame that frees the block, so the sound, the effect and the open
    // cell all have to belong to that frame.
    EXPECT_TRUE(Heard(SoundBlockBreak));
    EXPECT_EQ(TerrainMap[8][6], 0) << "the player can walk through at once";
    EXPECT_GE(harness.Trace().back().effects, 1);
    EXPECT_EQ(harness.Trace().back().items, 0) << "no kill reward";
}

TEST_F(FixturesTest, BlockThatComesWithTheViewStaysWithItsWallAndBreaks) {
    // Spawn modes 1 and 2 make a map enemy a few cells outside the view, past
    // the block's own margins of 32 px.
    for (short mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Start(BlockBand1, 16, 0, 0);   // the harness's own record frees itself
        constexpr short Column = 30, Row = 8;   // two cells right of the view
        SpawnKindMap[Row][Column] = BlockBand1;
        // The cell holds the parameter times ten plus the mode: 31 is parameter 3 in mode 1, and
        // 32 is parameter 3 in mode 2.
        SpawnModeMap[Row][Column] = static_cast<short>(30 + mode);   // parameter 3
        SpawnMapEnemy(Column, Row, mode);
        // The block waits outside the view during these frames. If it freed itself there, its 1001
        // would remain in the terrain as a wall that nothing could break.
        for (int i = 0; i < 8; ++i) Frame();
        EXPECT_EQ(TerrainMap[Row][Column], 1001);
        // The view comes over the cell, which no longer spawns: its timer holds.
        CameraX = -480;
        for (int i = 0; i < 8; ++i) Frame();
        Enemy* block = FindEnemy(13);
        ASSERT_NE(block, nullptr) << "the wall has a block to break";
        EXPECT_EQ(block->mapColumn, Column);
        EXPECT_EQ(block->mapRow, Row);
        // 1000 is far above the block's 128 hit points, so one blow breaks it.
        DamageEnemy(block, 1000, -1);
        Frame();
        EXPECT_EQ(TerrainMap[Row][Column], 0) << "broken, the cell is open";
    }
}

// ---- Moving platforms ---------------------------------------------------------------

TEST_F(FixturesTest, PlatformSpeedAndDirectionFromItsSetup) {
    struct Case { int angle; short param; short state; double vx, vy; };
    // With 1024 to a full turn, the directions are 0 right, 256 down, 512 left and 768 up. Angles
    // 64 off an axis still move straight along it: 320 goes down, 576 left, 704 up and 960 right.
    // The platforms with angles 128 and 10 free themselves. The top speed is 1.6 + 0.4 *
    // parameter, so parameter 5 gives 3.6.
    const Case cases[] = {
        {0, 5, StateActive, 3.6, 0},      {64, 0, StateActive, 1.6, 0},   {960, 0, StateActive, 1.6, 0},
        {320, 0, StateActive, 0, 1.6},    {576, 0, StateActive, -1.6, 0}, {704, 0, StateActive, 0, -1.6},
        {128, 0, StateFree, 0, 0},        {10, 0, StateFree, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Enemy* p = Start(PlatformBand1, c.param, 400, 160, c.angle);
        Frame();
        EXPECT_EQ(p->state, c.state);
        if (c.state != StateActive) continue;
        EXPECT_NEAR(p->velocityX, c.vx, 1e-9);
        EXPECT_NEAR(p->velocityY, c.vy, 1e-9);
        // work1 is a sixteenth of the top speed, the step by which the platform gains speed.
        EXPECT_NEAR(p->work1, (1.6 + 0.4 * c.param) / 16, 1e-12);
        EXPECT_EQ(p->solidType, SolidBlock);
    }
}

TEST_F(FixturesTest, PlatformSlowsIntoATurnCellStopsOnItsCentreRestsAndSpeedsUp) {
    Enemy* p = Start(PlatformBand1, 5, 5 * 32 + 16, 5 * 32 + 16, 0);
    SpawnDirectionMap[5][20] = 4;   // down
    const double centre = 20 * 32 + 16;
    Frame();
    double lastX = p->x;
    double slowest = 99;
    for (int i = 0; i < 400 && p->phase == 0 && p->x < 1000; ++i) {
        Frame();
        // Only frames that end still moving are measured. The last step onto the centre may be
        // shorter than the creeping speed and would spoil the minimum.
        if (p->phase == 0) slowest = std::min(slowest, p->x - lastX);
        lastX = p->x;
    }
    EXPECT_DOUBLE_EQ(p->x, centre) << "stopped on the centre";
    EXPECT_NEAR(slowest, 3.6 / 16, 1e-9) << "creeps at a sixteenth of its top speed";
    EXPECT_DOUBLE_EQ(p->moveAngle, 256);
    const double y = p->y;
    int rest = 0;
    // The frame in which y first changes is counted too, hence 17 for a rest of 16.
    while (p->y == y && rest < 50) {
        Frame();
        ++rest;
    }
    EXPECT_EQ(rest, 17) << "16 frames of rest, then the first step";
    EXPECT_DOUBLE_EQ(p->x, centre);
    // Starts at 1 for the first step, which the loop above has already run. Adding 3.6 / 16 a
    // frame then reaches 3.6 in the 16th.
    int accelerating = 1;
    // Adding up sixteenths of 3.6 need not give exactly 3.6, so a tiny shortfall counts as full
    // speed.
    while (p->velocityY < 3.6 - 1e-9 && accelerating < 50) {
        Frame();
        ++accelerating;
    }
    EXPECT_EQ(accelerating, 16);
}

TEST_F(FixturesTest, PlatformCarriesThePlayerStandingOnIt) {
    // Top at y 224, above the floor; the player drops onto it.
    Enemy* p = Start(PlatformBand1, 0, 200, 240, 0);
    PlayerX = 200;
    // His feet are at 190 + 32 = 222, 2 px above the platform's top, so he lands on it within the
    // ten frames below.
    PlayerY = 190;
    Frame();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(PlayerPlatformSlot, p->slot);
    const double startPlayer = PlayerX;
    const double startPlatform = p->x;
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(PlayerX - startPlayer, p->x - startPlatform, 2);
    // Makes sure the platform really moved, since two things standing still would also pass the
    // comparison above. At 1.6 a frame it covers about 96 px.
    EXPECT_GT(p->x - startPlatform, 60);
    EXPECT_DOUBLE_EQ(PlayerY, 224 - 32);
}

// ---- Message signs ------------------------------------------------------------------

TEST_F(FixturesTest, SignMadeByCodeShowsItsMessageAtOnceAndGoes) {
    Enemy* s = Start(SignBand1, ItemTextBase + 12, 0, 0);
    Frame();
    EXPECT_EQ(MessageWindowOpen, 1);
    EXPECT_EQ(MessageStyle, 1) << "an item text";
    EXPECT_EQ(s->frame, -1);
    // The window is closed by hand. The sign then frees itself in the next frame, and one more
    // frame shows that it does not open the window again.
    MessageWindowOpen = 0;
    Frame();
    EXPECT_EQ(s->state, StateFree);
    Frame();
    EXPECT_EQ(MessageWindowOpen, 0);
}

TEST_F(FixturesTest, MessageTerminalOpensOncePerPressInRange) {
    Enemy* s = Start(SignBand1, 1, 12 * 32 + 16, 8 * 32 + 16 + 16, 0, 12, 8);
    DoorMarkerMap[8][12] = 4;
    PlayerX = s->x + 10;
    Frame();
    EXPECT_EQ(s->timer, 4);
    ASSERT_EQ(s->partCountB, 1);
    struct Step { double dx; bool up; bool opens; };
    // One press opens the message. Holding the key does not open it again, and neither does
    // letting go and pressing once more on the spot. Only after he has been 40 px away and come
    // back does a new press work.
    const Step steps[] = {
        {10, true, true},   {10, true, false},  {10, false, false}, {10, true, false},
        {40, false, false}, {10, false, false}, {10, true, true},
    };
    int i = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(i++);
        PlayerX = s->x + st.dx;
        harness.HoldKeys(st.up ? std::vector<int>{KeyUp} : std::vector<int>{});
        // Cleared before each step, so that a 1 afterwards means the window was opened in that
        // very step.
        MessageWindowOpen = 0;
        Frame();
        EXPECT_EQ(MessageWindowOpen, st.opens ? 1 : 0);
    }
}

TEST_F(FixturesTest, MapSignVariants) {
    struct Case { short param; short marker; short state; };
    // Without a message marker the sign frees itself. The sign with parameter 2 is still in its
    // new state after three frames.
    for (const Case c : {Case{1, -1, StateFree}, Case{2, 4, StateNew}}) {
        Enemy* s = Start(SignBand1, c.param, 12 * 32 + 16, 8 * 32 + 16, 0, 12, 8);
        DoorMarkerMap[8][12] = c.marker;
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(s->state, c.state) << c.param;
    }
}

TEST_F(FixturesTest, MapSignWithParameterZeroBecomesAPedestalThatBuildsItsTerminal) {
    // Its slot may go to the pedestal, so the sign's record is not kept.
    ASSERT_NE(Start(SignBand1, 0, 12 * 32 + 16, 8 * 32 + 16, 0, 12, 8), nullptr);
    DoorMarkerMap[8][12] = 6;
    Frame();
    // The first frame already swaps the sign for a pedestal. The terminal found later is therefore
    // a new record and not the old sign.
    EXPECT_EQ(CountEnemies(15), 0);
    Enemy* pedestal = FindEnemy(12);
    ASSERT_NE(pedestal, nullptr);
    Frame();
    EXPECT_EQ(pedestal->phase, 2) << "set up as a pedestal without an item";
    EXPECT_EQ(pedestal->frame, 6 % 4 + 3);
    Frame();
    EXPECT_EQ(pedestal->phase, 3);
    Enemy* terminal = FindEnemy(15);
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->mapRow, 8) << "in the same cell";
    // The number comes from the marker of the same cell, unlike the terminal of an item pedestal,
    // which takes it from the cell above.
    EXPECT_EQ(terminal->timer, 6);
    EXPECT_EQ(CountEnemies(12), 1);
}

}  // namespace
