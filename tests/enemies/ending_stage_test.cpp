// The ending stage 526: the staff roll controller, the scene props with their
// flashes and smoke, the fly-by craft with its beam and the static noise,
// through whole game frames. The HUD scrolls the roll in the real loop; here
// a test ends the roll by clearing its line count, as the HUD does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "state/area_sprites.h"
#include "state/hud_state.h"
#include "state/input.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "support/routine_harness.h"
#include "support/work_dir.h"
#include "world/camera.h"
#include "world/object_creation.h"
#include "world/object_pools.h"

namespace {

constexpr int ControllerCode = 30;
constexpr int PropCode = 31;
constexpr int FlyByCode = 34;

// Puts the object alone into stage 526 of area 6. A bare kind number places it in band 0; adding
// 64 * 3 places it in band 3.
RoutineSetup Ending(int code, short param = 0) {
    RoutineSetup s;
    s.kindCode = code;
    s.param = param;
    s.x = 100;
    s.y = 100;
    s.area = 6;
    s.stageId = 526;
    s.playerX = 200;
    s.playerY = 300;
    return s;
}

// Numbers the lines from 0 and ends each with CR LF. The line at emptyAt has no text but keeps its
// line end, and the default -1 matches no line. StaffFile(5, 2) gives two names, a blank and two
// more names, of which the roll takes only the first two.
std::string StaffFile(int lines, int emptyAt = -1) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += i == emptyAt ? std::string() : "LINE " + std::to_string(i);
        text += "\r\n";
    }
    return text;
}

int CountLive(int kind, int band) {
    int n = 0;
    // Bands are 192 slots wide, except that band 3 runs from slot 576 to the end of the pool. New
    // objects count as live too.
    for (int i = band * 192; i < (band == 3 ? EnemyPoolSize : band * 192 + 192); ++i) {
        n += EnemyPool[i].state != StateFree && EnemyPool[i].kind == kind ? 1 : 0;
    }
    return n;
}

void SetRescueFlag() {
    // SetAreaEventFlag takes no area and works on the current one, so area 6 is made current just
    // for the call and the old area is put back.
    const short area = CurrentArea;
    CurrentArea = 6;
    SetAreaEventFlag(6);
    CurrentArea = area;
}

TEST(StaffRollTest, SetUpReadsTheStaffLinesUntilAnEmptyLineTheEndOrSixtyFour) {
    struct Case {
        int lines;
        int emptyAt;
        bool file;
        short count;
    } const cases[] = {{3, -1, true, 3}, {64, -1, true, 64}, {65, -1, true, 64}, {5, 2, true, 2}, {0, -1, false, 0}};
    for (const Case& c : cases) {
        // Each case gets its own directory, so the case without a file cannot find the staff file
        // of the case before.
        ScopedWorkDir dir;
        if (c.file) dir.WriteFile("data/txt/staff.txt", StaffFile(c.lines, c.emptyAt));
        RoutineHarness h;
        Enemy* e = h.Start(Ending(ControllerCode));
        h.RunFrame();
        SCOPED_TRACE(testing::Message() << c.lines << " lines, empty at " << c.emptyAt);
        EXPECT_EQ(StaffRollCount, c.count);
        // With fewer than two lines the second entry is not filled, so it is compared only when
        // the count covers it.
        if (c.count > 1) {
            EXPECT_STREQ(StaffRollLines[1], "LINE 1");
        }
        EXPECT_EQ(e->state, StateActive);
        EXPECT_EQ(ScriptedInputMode, 2) << "the player has no control";
        EXPECT_EQ(StaffRollScroll, -10);
        EXPECT_EQ(e->scalePercent, 4000.0);
        EXPECT_EQ(e->x, 448.0);
        EXPECT_EQ(e->y, 252.0);
        EXPECT_EQ(e->blendMode, BlendAlpha);
        EXPECT_EQ(e->blendAmount, 0);
        EXPECT_EQ(e->hitMode, HitNone);
    }
}

TEST(StaffRollTest, TheMessageOpensAtAge700AndTheRollWaitsForIt) {
    for (bool rescued : {false, true}) {
        ScopedWorkDir dir;
        dir.WriteFile("data/txt/staff.txt", StaffFile(3));
        dir.WriteFile("data/txt/en/stage526/msg00.txt", "RESCUED\r\n");
        dir.WriteFile("data/txt/en/stage526/msg01.txt", "ALONE\r\n");
        RoutineHarness h;
        Enemy* e = h.Start(Ending(ControllerCode));
        // The flag has to be set before the message opens, since it decides between msg00 and
        // msg01.
        if (rescued) SetRescueFlag();
        int opened = -1;
        // The limit of 720 lies a little past the expected age, so a message that does not open
        // fails the check below instead of looping on.
        for (int f = 1; f <= 720 && opened < 0; ++f) {
            h.RunFrame();
            EXPECT_EQ(StaffRollScroll, -10) << "the roll waits, frame " << f;
            if (e->phase == 1) opened = e->age - 1;   // the age it had in the routine
        }
        EXPECT_EQ(opened, 700);
        EXPECT_EQ(MessageWindowOpen, 1);
        EXPECT_STREQ(MessageLines[0], rescued ? "RESCUED" : "ALONE");
        // While the message is open the roll stays at its start.
        StaffRollScroll = 40;
        h.RunFrame();
        EXPECT_EQ(StaffRollScroll, -10);
        EXPECT_EQ(e->phase, 1);
        // Clearing the flag stands for the player closing the window; the controller notices it in
        // its next frame.
        MessageWindowOpen = 0;
        h.RunFrame();
        EXPECT_EQ(e->phase, 2) << "rolling once the window is shut";
    }
}

// Runs the controller (and a rising fly-by craft) into the rolling phase.
Enemy* StartRolling(RoutineHarness& h, Enemy** craft) {
    Enemy* e = h.Start(Ending(ControllerCode));
    *craft = CreateEnemy(FlyByCode, 0, 0, 0, 0, -1, -1, 0, 0);
    StaffRollCount = 3;   // as if read from the staff file
    // After 700 frames the controller has run ages 0 to 699. The first pass of the loop below
    // opens the message at age 700, and the second, with the window cleared, enters phase 2. The
    // other passes are only a margin.
    h.RunFrames(700);
    for (int f = 0; f < 5 && e->phase != 2; ++f) {
        MessageWindowOpen = 0;   // the player closes the message
        h.RunFrame();
    }
    return e;
}

TEST(StaffRollTest, RolledWithTheRescueFlagTheGameEndsInTheNextFrame) {
    RoutineHarness h;
    Enemy* craft = nullptr;
    // StartRolling runs its 700 frames in one go and leaves no moment for setting the rescue flag,
    // so the same steps are spelled out here.
    h.Start(Ending(ControllerCode));
    SetRescueFlag();
    Enemy* e = h.Record();
    craft = CreateEnemy(FlyByCode, 0, 0, 0, 0, -1, -1, 0, 0);
    StaffRollCount = 3;
    // Frame 701 is age 700, the one that opens the message, so the window can be closed right
    // after it.
    h.RunFrames(701);
    MessageWindowOpen = 0;
    h.RunFrames(400);
    EXPECT_EQ(craft->state, StateFree) << "no fly-by with the rescue flag";
    EXPECT_EQ(e->phase, 2);
    // 400 frames at one step every fourth frame make 100.
    EXPECT_EQ(e->blendAmount, 100) << "one step every fourth frame of the roll";
    EXPECT_EQ(StageExitFlag, 0);
    // With the rescue flag an empty roll ends the stage at once, without the fading and fly-by
    // phases that the next test walks through.
    StaffRollCount = 0;
    h.RunFrame();
    EXPECT_EQ(StageExitFlag, 1);
    EXPECT_EQ(StageTransitionCounter, 160);
    EXPECT_EQ(NextStageId, 530);
}

TEST(StaffRollTest, WithoutTheFlagTheBlackFadesTheCraftFliesOutAndNoiseEndsTheStage) {
    RoutineHarness h;
    Enemy* craft = nullptr;
    Enemy* e = StartRolling(h, &craft);
    ASSERT_EQ(e->phase, 2);
    h.RunFrames(240);
    const short black = e->blendAmount;
    // 240 frames at one step every fourth frame make 60, which the fade below takes away in 30
    // frames.
    EXPECT_EQ(black, 60);
    StaffRollCount = 0;
    h.RunFrame();
    EXPECT_EQ(e->phase, 3);
    EXPECT_EQ(StageExitFlag, 0);
    int frames = 0;
    while (e->phase == 3 && frames < 300) {
        h.RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, black / 2) << "the black fades by 2 per frame";
    EXPECT_EQ(e->phase, 4);
    // The craft waits until the controller has spent 33 frames in phase 4, then rises.
    ASSERT_EQ(craft->state, StateActive);
    const double startY = craft->y;
    EXPECT_EQ(startY, 484.0);
    EXPECT_EQ(craft->x, 848.0);
    int rising = -1;
    for (int f = 1; f <= 60 && rising < 0; ++f) {
        h.RunFrame();
        // The controller's timer2 is read in the very frame the craft first moves, which ties the
        // craft's start to the controller's count and not to the number of frames run here.
        if (craft->y != startY) rising = e->timer2;
    }
    EXPECT_EQ(rising, 33) << "it rises once the controller has spent 33 frames in phase 4";
    int noise = -1;
    for (int f = 1; f <= 600 && noise < 0; ++f) {
        h.RunFrame();
        // Phase 5 begins only when the craft has left the view, so the wait is bounded generously
        // and its exact length is not checked.
        if (e->phase == 5) noise = f;
    }
    ASSERT_GT(noise, 0) << "the flying craft left the view";
    EXPECT_EQ(StageWork[2], 1);
    EXPECT_EQ(CountLive(35, 3), 32);
    bool corner = false, farCorner = false;
    // 576 is 3 * 192, the first slot of band 3. The tiles are looked up by position, since their
    // order in the pool does not matter; two opposite corners show how far the field reaches.
    for (int i = 576; i < EnemyPoolSize; ++i) {
        const Enemy& t = EnemyPool[i];
        if (t.state == StateFree || t.kind != 35) continue;
        corner = corner || (t.x == 288 && t.y == 172);
        farCorner = farCorner || (t.x == 2528 && t.y == 652);
    }
    EXPECT_TRUE(corner);
    EXPECT_TRUE(farCorner);
    int ended = -1;
    for (int f = 1; f <= 40 && ended < 0; ++f) {
        h.RunFrame();
        if (StageExitFlag == 1) ended = f;
    }
    EXPECT_EQ(ended, 33);
    EXPECT_EQ(e->phase, 6);
    EXPECT_EQ(NextStageId, 530);
    EXPECT_EQ(StageTransitionCounter, 160);
}

TEST(ScenePropTest, PropsSitAtTheirPlacesAndOnlyTheClosingPictureLeavesWithTheRoll) {
    struct Case {
        short param;
        double x, y;
        bool removed;
    } const cases[] = {{0, 704, 508, false}, {3, 896, 508, false}, {5, 448, 592, true}, {6, 704, 508, false}};
    for (const Case& c : cases) {
        RoutineHarness h;
        Enemy* e = h.Start(Ending(PropCode, c.param));
        // The long run shows that these props do not go away by themselves, unlike the shrine of
        // param 1, which is gone after about 630 frames.
        h.RunFrames(700);
        EXPECT_EQ(e->state, StateActive) << "param " << c.param;
        EXPECT_EQ(e->x, c.x);
        EXPECT_EQ(e->y, c.y);
        // No controller runs in this test, so the stage value that the props watch is written by
        // hand. At 3 only the prop with param 5 goes.
        StageWork[0] = 3;
        h.RunFrame();
        EXPECT_EQ(e->state == StateFree, c.removed) << "param " << c.param;
    }
}

TEST(ScenePropTest, TheShrineBurstsSinksAndGoes) {
    RoutineHarness h;
    Enemy* e = h.Start(Ending(PropCode, 1));
    TurnSoundsOn();
    std::vector<int> blasts;
    int flashesBefore128 = 0;
    for (int f = 1; f <= 700 && e->state != StateFree; ++f) {
        // The blasts come as close as two frames apart, so a running cooldown would swallow some
        // of them.
        for (short& cooldown : SoundCooldowns) cooldown = 0;
        const RoutineFrame& fr = h.RunFrame();
        const int age = fr.enemy.age - 1;   // the age it had in the routine
        for (int s : {22, 23, 24}) {
            if (Sounded(fr, s)) blasts.push_back(s);
        }
        const bool blast = Sounded(fr, 22) || Sounded(fr, 23) || Sounded(fr, 24);
        // Age 0 is the setup frame and has no flash although 0 divides by 5, and the frame that
        // frees the shrine is left out as well.
        if (fr.enemy.state == StateActive && age >= 1) {
            // The flashes come on every fifth age up to 125, which makes 25 of them, and on every
            // second age from 128 on.
            const bool due = age < 128 ? age % 5 == 0 : age % 2 == 0;
            EXPECT_EQ(blast, due) << "a flash and its blast, age " << age;
            if (age < 128 && due) ++flashesBefore128;
        }
        if (age == 128) {
            EXPECT_EQ(e->frame, 2) << "the second shrine picture";
        }
        if (age == 300) {
            EXPECT_GT(e->work1, 432.0 + 100) << "it has sunk";
            EXPECT_EQ(e->speed, 0.8);
        }
        if (age >= 128 && age % 8 == 0 && e->state != StateFree) {
            EXPECT_EQ(ShakeActive, 1) << "age " << age;
            EXPECT_EQ(ShakeDuration, 4);
        }
    }
    EXPECT_EQ(e->state, StateFree);
    EXPECT_EQ(h.Trace().back().enemy.age - 1, 631) << "freed past age 630";
    // The four entries read below must exist, so a shorter list stops the test here.
    ASSERT_GE(blasts.size(), 4u);
    // The explosion sounds cycle: middle, small, middle, big.
    EXPECT_EQ(blasts[0], 23);
    EXPECT_EQ(blasts[1], 22);
    EXPECT_EQ(blasts[2], 23);
    EXPECT_EQ(blasts[3], 24);
    EXPECT_EQ(flashesBefore128, 25) << "a flash every fifth frame before age 128";
}

TEST(ScenePropTest, FlashesShowTwelvePicturesOfFiveFramesAndPuffsRise) {
    for (int kind : {32, 33}) {
        RoutineHarness h;
        Enemy* e = h.Start(Ending(kind));
        int frames = 0;
        double y = e->y;
        while (e->state != StateFree && frames < 200) {
            const RoutineFrame& fr = h.RunFrame();
            ++frames;
            const int age = fr.enemy.age - 1;
            // The first frame only sets the object up, so picture and rise are compared from the
            // second on.
            if (fr.enemy.state == StateActive && frames > 1) {
                // Ages 0 to 59 give pictures 0 to 11, five frames each. Age 60 would give 12, and
                // there the object is freed.
                EXPECT_EQ(fr.enemy.frame, age / 5) << "kind " << kind << " age " << age;
                // Up is negative, so the old height minus the new one is positive for a rise. Kind
                // 33 climbs 0.8 px a frame, and kind 32 stays where it is.
                EXPECT_NEAR(y - fr.enemy.y, kind == 33 ? 0.8 : 0.0, 1e-9) << "kind " << kind;
            }
            y = fr.enemy.y;
        }
        EXPECT_EQ(h.Trace().back().enemy.age - 1, 60) << "freed at its twelfth picture, kind " << kind;
    }
}

TEST(FlyByTest, TheFlyingFormSpeedsUpGrowsAndFiresItsBeamAfterSixteenFrames) {
    RoutineHarness h;
    Enemy* e = h.Start(Ending(FlyByCode + 64 * 3, 1));
    // The place is set after Start and before the first frame, so the craft sets itself up there.
    e->x = 848;
    e->y = 304;
    TurnSoundsOn();
    h.RunFrame();
    ASSERT_EQ(e->state, StateActive);
    ASSERT_EQ(e->partCountB, 1);
    EXPECT_EQ(e->scalePercent, 5.0 + 0.0);
    int fired = -1;
    for (int f = 1; f <= 30; ++f) {
        const RoutineFrame& fr = h.RunFrame();
        if (CountBullets(fr, 22) > 0 && fired < 0) {
            // Takes the craft's own timer at the first beam; later beams leave it alone, because
            // fired is no longer negative.
            fired = e->timer;
            EXPECT_TRUE(Sounded(fr, 46)) << "the blade sound";
        }
    }
    EXPECT_EQ(fired, 16);
    EXPECT_LT(e->x, 848.0);
    // The bound is 5 + 3 = 8 percent, a minimum of growth rather than an exact size.
    EXPECT_GT(e->scalePercent, 5.0 + 0.15 * 20);
}

TEST(FlyByTest, NoiseTilesCycleTheirFourPictures) {
    RoutineHarness h;
    Enemy* e = h.Start(Ending(35 + 64 * 3));
    h.RunFrame();
    EXPECT_EQ(e->scalePercent, 200.0);
    short previous = e->frame;
    int steps = 0;
    for (int f = 0; f < 12; ++f) {
        // The twelve frames run ages 1 to 12, of which the six even ones change the picture, with
        // 3 followed by 0.
        const RoutineFrame& fr = h.RunFrame();
        if ((fr.enemy.age - 1) % 2 == 0) {
            EXPECT_EQ(fr.enemy.frame, (previous + 1) % 4) << "age " << fr.enemy.age;
            ++steps;
        } else {
            EXPECT_EQ(fr.enemy.frame, previous) << "age " << fr.enemy.age;
        }
        previous = fr.enemy.frame;
    }
    EXPECT_EQ(steps, 6);
}

}  // namespace
