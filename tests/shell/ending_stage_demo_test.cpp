// The escape 524 and the ending stage 526 of the demo data through the real
// game loop. The escape: the player run left to the door. The ending: the
// closing message, the staff roll over the scene, the fly-by craft and the
// static noise, then the completed game's ending screen with its best result
// written, on NORMAL and INSANE.
#include <gtest/gtest.h>

#include <string>

#include "demo_data/demo_files.h"
#include "saves/result_files.h"
#include "state/hud_state.h"
#include "state/input.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

struct Milestones {
    int messageOpened = -1;     // frame the closing message opened
    int rollStarted = -1;       // first frame the roll scrolled past its start
    int rollPassed = -1;        // first frame the roll's lines were all gone after it started
    int noise = -1;             // first frame of the static noise (controller phase 5)
    int gameComplete = -1;      // frame the stage flow took the completion
    short highestScroll = -10;
    short lines = 0;
};
Milestones Seen;

void Watch(int frame) {
    if (Seen.messageOpened < 0 && MessageWindowOpen == 1 && CurrentStageId == 526) Seen.messageOpened = frame;
    if (StaffRollCount > Seen.lines) Seen.lines = StaffRollCount;
    if (StaffRollScroll > Seen.highestScroll) Seen.highestScroll = StaffRollScroll;
    if (Seen.rollStarted < 0 && StaffRollScroll > 0) Seen.rollStarted = frame;
    if (Seen.rollStarted >= 0 && Seen.rollPassed < 0 && StaffRollCount == 0) Seen.rollPassed = frame;
    if (Seen.noise < 0 && CurrentStageId == 526 && StageWork[0] == 5) Seen.noise = frame;
    if (Seen.gameComplete < 0 && CurrentStageId == 0 && StageExitReason == ExitReasonGameComplete) {
        Seen.gameComplete = frame;
    }
}

TEST(EndingStageDemoTest, TheStaffRollPlaysAndTheGameCompletesIntoTheEndingWithItsResult) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    for (short difficulty : {1, 3}) {
        EXPECT_FALSE(dir.Exists("Option/results" + std::to_string(difficulty) + ".dat"));
        Seen = Milestones{};
        HeadlessRun run;
        run.startStageId = 526;
        run.difficulty = difficulty;
        run.frames = 1900;
        run.drawPixels = false;
        run.onFrame = Watch;
        AddOkPresses(&run, 700, 1900);   // closes the message, then the ending's totals
        const HeadlessResult result = RunHeadless(run);
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " message " << Seen.messageOpened << " roll " << Seen.rollStarted << "-" << Seen.rollPassed << " noise " << Seen.noise << " complete " << Seen.gameComplete);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(Seen.lines, 6) << "the staff lines of the demo file";
        EXPECT_EQ(Seen.messageOpened, 702) << "age 700 of the controller, after the start-up frames";
        ASSERT_GT(Seen.rollStarted, Seen.messageOpened) << "the roll waits for the message";
        ASSERT_GT(Seen.rollPassed, Seen.rollStarted);
        // Six lines 30 px apart scroll 1 px a frame from 504 until the last one is at -10.
        EXPECT_EQ(Seen.rollPassed - Seen.rollStarted, 504 + 150 + 10);
        ASSERT_GT(Seen.noise, Seen.rollPassed) << "the craft flies out before the noise";
        ASSERT_GT(Seen.gameComplete, Seen.noise);
        // The stage is left 33 frames into the noise, then the stage change
        // counts from 160 (black) to its end.
        EXPECT_EQ(Seen.gameComplete - Seen.noise, 33 + 81);
        const std::string name = "Option/results" + std::to_string(difficulty) + ".dat";
        EXPECT_TRUE(dir.Exists(name)) << "the best result of the difficulty is written";
        EXPECT_FALSE(dir.ReadFile(name).empty());
    }
}

struct EscapeMilestones {
    int runStarted = -1;     // first frame the player's left action is held by the escape
    int tookOff = -1;        // first frame of the scripted jet pack
    int endingEntered = -1;  // first frame on stage 526
    double startX = 0;
    double takeOffX = 0;
};
EscapeMilestones Escape;

void WatchEscape(int frame) {
    if (CurrentStageId == 524 && Escape.runStarted < 0 && ScriptedButtons[0] == 999) {
        Escape.runStarted = frame;
        Escape.startX = PlayerX;
    }
    if (CurrentStageId == 524 && Escape.tookOff < 0 && ScriptedButtons[6] > 0) {
        Escape.tookOff = frame;
        Escape.takeOffX = PlayerX + PlayerCircleDx[2];
    }
    if (Escape.endingEntered < 0 && CurrentStageId == 526) Escape.endingEntered = frame;
}

TEST(EscapeDemoTest, TheEscapeRunsThePlayerLeftIntoTheEndingStage) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    for (short difficulty : {1, 2}) {
        Escape = EscapeMilestones{};
        HeadlessRun run;
        run.startStageId = 524;
        run.difficulty = difficulty;
        run.frames = 900;
        run.drawPixels = false;
        run.onFrame = WatchEscape;
        const HeadlessResult result = RunHeadless(run);
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " run " << Escape.runStarted << " take-off "
                                        << Escape.tookOff << " ending " << Escape.endingEntered);
        EXPECT_EQ(result.exitCode, 0);
        // No rescued cargo in a new game: no VTOL to wait for, the run starts at once.
        EXPECT_GE(Escape.runStarted, 0);
        EXPECT_LE(Escape.runStarted, 4);
        EXPECT_GT(Escape.startX, 1800.0);
        ASSERT_GT(Escape.tookOff, Escape.runStarted);
        EXPECT_LT(Escape.takeOffX, 288.0) << "a new game's single tank takes off left of 288";
        EXPECT_GT(Escape.takeOffX, 240.0);
        ASSERT_GT(Escape.endingEntered, Escape.tookOff) << "through the door on the left";
    }
}

constexpr int JumpKey = 80;   // the jump action's key of the default mapping

struct SwitchMilestones {
    int pressed = -1;        // frame area flag 11 was set
    int gateOpen = -1;       // frame the gate reached its open place
    int nextEntered = -1;    // first frame on stage 508
};
SwitchMilestones Switch;

void WatchSwitch(int frame) {
    if (CurrentStageId == 506) {
        if (Switch.pressed < 0 && TestAreaEventFlag(11)) Switch.pressed = frame;
        for (const Enemy& e : EnemyPool) {
            if (Switch.gateOpen < 0 && e.state == StateActive && e.kind == 32 && e.phase == 2) Switch.gateOpen = frame;
        }
    }
    if (Switch.nextEntered < 0 && CurrentStageId == 508) Switch.nextEntered = frame;
}

TEST(SwitchGateDemoTest, WalkingOverTheSwitchOpensTheGateAndTheWayOn) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Switch = SwitchMilestones{};
    HeadlessRun run;
    run.startStageId = 506;
    run.frames = 1000;
    run.drawPixels = false;
    run.onFrame = WatchSwitch;
    // Right to the switch, which stands 16 px proud of the floor: a jump, right
    // let go to come down on it, then right on to the gate and the door.
    run.events = {{1, KeyRightArrow, true},   {110, JumpKey, true},        {118, KeyRightArrow, false},
                  {125, JumpKey, false},      {170, KeyRightArrow, true}};
    const HeadlessResult result = RunHeadless(run);
    SCOPED_TRACE(testing::Message() << "pressed " << Switch.pressed << " open " << Switch.gateOpen << " next "
                                    << Switch.nextEntered);
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_GT(Switch.pressed, 0) << "the player walks over the switch";
    ASSERT_GT(Switch.gateOpen, Switch.pressed);
    // The gate sees the flag in the next frame and rises 128 px at 1.6 a frame.
    EXPECT_EQ(Switch.gateOpen - Switch.pressed, 81);
    EXPECT_GT(Switch.nextEntered, Switch.gateOpen) << "through the gate to the door";
}

}  // namespace
