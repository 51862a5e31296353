/*
 * Runs the game headless and checks how stages start, freeze, change, restart and end, and what
 * the program writes and returns when it closes. Scenario hooks run once a frame: they record the
 * state, then poke globals or press keys when Step and FrameCounter reach a chosen point. Since
 * the record comes before the hook's own changes, these show up in the following record at the
 * earliest, and tests read the records relative to MarkedFrame. Hooks are plain function pointers
 * without captures, so this shared state lives in globals that must be reset before each scenario.
 * The later tests compare whole replays by their checksums.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/message_window.h"
#include "shell/main_loop.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/test_maps.h"
#include "support/work_dir.h"
#include "system/files.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/random.h"
#include "world/weapons.h"

namespace {

// Esc aside, these are the codes a config reset writes to the confKey files: D is 32 in confKey1,
// Space 57 in confKey9, P 25 in confKey10, M 50 in confKey11 and left Ctrl 29 in confKey12. If a
// default changes there, the scenarios would press a key without an action.
constexpr int KeyEsc = 1;
constexpr int KeyM = 50;
constexpr int KeyP = 25;
constexpr int KeySpace = 57;
constexpr int KeyLeftControl = 29;
constexpr int KeyD = 32;

// What a frame hook saw, frame by frame.
struct FrameRecord {
    // Record fills this struct by position, so a new or moved field needs the same change in its
    // initializer list.
    short stage;
    short previousStage;
    short nextStage;
    int frameCounter;
    unsigned int playTime;
    short blinkPhase;
    int transition;
    int exitReason;
    unsigned char paused;
    short menuState;
    unsigned char keepCheckpoint;
    unsigned char keepAssets;
    unsigned char assetsLoaded;
    int clock;
};

// Indexed by the runner's frame number, not by FrameCounter, which stands still while frozen and
// starts again with each stage.
std::vector<FrameRecord> Records;
// Test-hook state: the step a scenario has reached and the frames it marked.
int Step = 0;
// Stays -1 when a scenario never reaches its trigger. The tests assert on it first, since indexing
// Records with an offset from -1 would read the wrong frame or run out of the vector.
int MarkedFrame = -1;

// Call this first in a hook, so that the record holds the state before the hook changes it. Frames
// skipped by a hook stay zeroed, and a frame recorded again is overwritten.
void Record(int frame) {
    if (static_cast<int>(Records.size()) <= frame) {
        Records.resize(frame + 1);
    }
    Records[frame] = {CurrentStageId, PreviousStageId, NextStageId, FrameCounter, PlayTime,
                      AutomapBlinkPhase, StageTransitionCounter, StageExitReason, Paused, MenuState,
                      KeepCheckpointFlag, KeepStageAssets, StageAssetsLoaded, GetMilliseconds()};
}

// The first recorded frame from `from` on whose record satisfies the test, or -1.
template <typename Test>
int FindFrame(int from, Test test) {
    // A negative start is raised to 0, so an offset from an unset MarkedFrame cannot index before
    // the first record.
    for (int frame = std::max(from, 0); frame < static_cast<int>(Records.size()); ++frame) {
        if (test(Records[frame])) {
            return frame;
        }
    }
    return -1;
}

// The stages the scenarios enter; the loader needs a map for each.
const short MappedStages[] = {1, 2, 12, 104, 201};

// Gives each test its own work directory with blank maps in it. The ids that hooks only write to
// CurrentStageId, such as 7, 526 and 529, need no map because these scenarios leave them before
// any load.
class StageFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a test, so a Step left at its final value would keep the next hook
        // from doing anything.
        Records.clear();
        Step = 0;
        MarkedFrame = -1;
        WriteBlankStageMaps(MappedStages, static_cast<int>(std::size(MappedStages)));
    }
    // Plays one scenario from program start to a forced end. It expects exit code 0 and the full
    // number of frames, so a run that stops early is reported here, before the test's own checks
    // on the records. The hook must be a function or a lambda without captures.
    HeadlessResult Run(int frames, void (*hook)(int), std::vector<ScriptedKeyEvent> events = {}) {
        HeadlessRun run;
        run.frames = frames;
        run.events = std::move(events);
        run.onFrame = hook;
        HeadlessResult result = RunHeadless(run);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.framesRun, frames);
        return result;
    }
    ScopedWorkDir dir;
};

// Frames of the running stage are counted by FrameCounter; a hook acts on
// them so that loading frames in between do not matter.
TEST_F(StageFlowTest, ResetKeyQuitsARunningStageToTheTitle) {
    // The key goes down in one frame and up in the next. Stage 7 and next stage 42 are marker
    // values: seeing them vanish proves that a new title cycle reset the state, rather than the
    // stage merely running on.
    Run(20, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 3) {
            CurrentStageId = 7;
            NextStageId = 42;
            InjectKey(KeyM, true);
            MarkedFrame = frame;
            Step = 1;
        } else if (Step == 1) {
            InjectKey(KeyM, false);
            Step = 2;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    // The frame that saw M still ran in stage 7; then a new title cycle started a new game.
    EXPECT_EQ(Records[MarkedFrame + 1].stage, 7);
    // The search starts two frames after the press, because the record right after it still
    // belongs to the old stage. A frame counter of 1 marks the first frame of a newly started
    // stage.
    const int restart = FindFrame(MarkedFrame + 2, [](const FrameRecord& r) { return r.frameCounter == 1; });
    ASSERT_GT(restart, 0);
    EXPECT_EQ(Records[restart].stage, 1);
    EXPECT_EQ(Records[restart].nextStage, 0);
    EXPECT_EQ(FindFrame(MarkedFrame + 2, [](const FrameRecord& r) { return r.stage == 7; }), -1);
}

TEST_F(StageFlowTest, ResetKeyQuitsFromAFrozenFrame) {
    // Esc freezes the stage first and is released before M goes down, so the quit is read while
    // Paused is 1. The next stage number 42 shows whether the state was reset afterwards.
    Run(50, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 30) {   // the menus stay shut during the fade-in
            NextStageId = 42;
            InjectKey(KeyEsc, true);
            Step = 1;
        } else if (Step == 1) {
            InjectKey(KeyEsc, false);
            Step = 2;
        } else if (Step == 2 && Paused == 1) {
            InjectKey(KeyM, true);
            MarkedFrame = frame;
            Step = 3;
        } else if (Step == 3) {
            InjectKey(KeyM, false);
            Step = 4;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    // One record after the press, the game is still frozen and the marker is intact; only the new
    // cycle clears both.
    EXPECT_EQ(Records[MarkedFrame + 1].paused, 1);
    EXPECT_EQ(Records[MarkedFrame + 1].nextStage, 42);
    const int restart = FindFrame(MarkedFrame + 2, [](const FrameRecord& r) { return r.frameCounter == 1; });
    ASSERT_GT(restart, 0);
    EXPECT_EQ(Records[restart].paused, 0);
    EXPECT_EQ(Records[restart].nextStage, 0);
}

TEST_F(StageFlowTest, FrozenFramesStopTheStageClocksButNotTheBlink) {
    // Freezes the stage for seven frames with an exit flagged meanwhile, then presses Esc again.
    // The flag is dropped before that second press, since the resumed frame would otherwise start
    // counting the exit.
    Run(50, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 30) {   // the menus stay shut during the fade-in
            InjectKey(KeyEsc, true);
            MarkedFrame = frame;
            Step = 1;
        } else if (Step == 1) {
            InjectKey(KeyEsc, false);
            StageExitFlag = 1;   // an exit under way does not advance while frozen
            Step = 2;
        } else if (Step == 2 && frame == MarkedFrame + 7) {
            StageExitFlag = 0;
            InjectKey(KeyEsc, true);
            Step = 3;
        } else if (Step == 3) {
            InjectKey(KeyEsc, false);
            Step = 4;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    // This record was taken before Esc was pressed, so it holds the last values from before the
    // freeze, which the seven frozen records must repeat.
    const FrameRecord& before = Records[MarkedFrame];
    for (int frame = MarkedFrame + 1; frame <= MarkedFrame + 7; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Records[frame].paused, 1);
        EXPECT_EQ(Records[frame].frameCounter, before.frameCounter);
        EXPECT_EQ(Records[frame].playTime, before.playTime);
        EXPECT_EQ(Records[frame].transition, 0);
        // The blink is compared with the record before it, not with the start: it goes on by 32 a
        // frame and wraps at 1024, so 992 is followed by 0.
        EXPECT_EQ(Records[frame].blinkPhase, (Records[frame - 1].blinkPhase + 32) % 1024);
    }
    // The next press closes the menus and the stage runs on.
    const int running = MarkedFrame + 8;
    // The second Esc goes down in the hook of the seventh frozen frame, so the eighth record is
    // the first running one, with both clocks exactly one ahead.
    EXPECT_EQ(Records[running].paused, 0);
    EXPECT_EQ(Records[running].frameCounter, before.frameCounter + 1);
    EXPECT_EQ(Records[running].playTime, before.playTime + 1);
}

// The flag is set after the record, so the marked frame still shows a transition count of 0 and
// record m + k shows k.
void StartExitAtFrame1(int frame) {
    Record(frame);
    if (Step == 0 && FrameCounter == 1) {
        StageExitFlag = 1;
        MarkedFrame = frame;
        Step = 1;
    }
}

TEST_F(StageFlowTest, StageExitBlacksOutAndChangesStageAtTenThousand) {
    // 260 frames cover the 241 from the flag to the stage change, plus the load and the first
    // frame of the new stage.
    Run(260, StartExitAtFrame1);
    ASSERT_GE(MarkedFrame, 0);
    const int m = MarkedFrame;
    for (int k = 0; k <= 160; ++k) {
        ASSERT_EQ(Records[m + k].transition, k) << k;
    }
    // Past 160 the view goes black and the count is lifted to 9920: 80 black frames.
    EXPECT_EQ(Records[m + 161].transition, 9920);
    // From 9920 at m + 161 the count again goes up by one a frame, which gives 9920 + 79 = 9999 at
    // m + 240. The next step reaches 10000 and changes the stage, so that value is never seen in a
    // record.
    EXPECT_EQ(Records[m + 162].transition, 9921);
    EXPECT_EQ(Records[m + 240].transition, 9999);
    EXPECT_EQ(Records[m + 240].stage, 1);
    // NextStageId 0 goes on to the next stage number.
    EXPECT_EQ(Records[m + 241].stage, 2);
    EXPECT_EQ(Records[m + 241].previousStage, 1);
    // Loading takes frames of its own after the stage number changes, so the first stage frame is
    // searched for instead of being computed.
    const int started = FindFrame(m + 241, [](const FrameRecord& r) { return r.frameCounter == 1; });
    ASSERT_GT(started, 0);
    EXPECT_EQ(Records[started].stage, 2);
    EXPECT_EQ(Records[started].transition, 0);
}

TEST_F(StageFlowTest, StageExitGoesToNextStageIdWhenSet) {
    // The hook only renames the running stage to 104, which is enough to tell the two rules apart:
    // counting on would give 105, while the set NextStageId gives 201.
    Run(260, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 1) {
            CurrentStageId = 104;
            NextStageId = 201;
            StageExitFlag = 1;
            MarkedFrame = frame;
            Step = 1;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    EXPECT_EQ(Records[MarkedFrame + 240].stage, 104);
    EXPECT_EQ(Records[MarkedFrame + 241].stage, 201);
    EXPECT_EQ(Records[MarkedFrame + 241].previousStage, 104);
}

TEST_F(StageFlowTest, ExitTo530CompletesTheGameAndShowsTheEnding) {
    // With NextStageId left at 0, the exit from 529 counts on to 530, which is the ending and not
    // a map to load. Return goes down 59 frames after the ending appears and is held for two
    // frames.
    Run(400, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 1) {
            CurrentStageId = 529;
            StageExitFlag = 1;
            MarkedFrame = frame;
            Step = 1;
        } else if (Step == 1 && frame == MarkedFrame + 300) {
            InjectKey(KeyReturn, true);
            Step = 2;
        } else if (Step == 2 && frame == MarkedFrame + 302) {
            InjectKey(KeyReturn, false);
            Step = 3;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    EXPECT_EQ(Records[MarkedFrame + 240].stage, 529);
    // The ending holds its totals until OK; then it returns 1 and the title cycle starts a new game.
    const FrameRecord& ending = Records[MarkedFrame + 241];
    EXPECT_EQ(ending.exitReason, 2);
    EXPECT_EQ(ending.stage, 0);
    const int newGame = FindFrame(MarkedFrame + 241, [](const FrameRecord& r) { return r.stage == 1; });
    // The lower bound shows that the ending waits for the key, and the upper one that it leaves
    // within 30 frames of the press. Without the first, an ending that closed by itself would
    // pass.
    ASSERT_GT(newGame, MarkedFrame + 300);
    EXPECT_LT(newGame, MarkedFrame + 330);
    EXPECT_EQ(Records[newGame].previousStage, 0);
}

struct RestartCase {
    int reason;
    short stageAfter;   // the checkpoint's stage (death) or the loaded slot's stage, 0 the same
};
// Points to the case being run, because the hook cannot capture the loop variable. It is only
// valid while the cases array of the test is alive.
const RestartCase* CurrentRestart = nullptr;

TEST_F(StageFlowTest, DeathOrALoadedSlotRestartsAtTheCheckpoint) {
    // Reason 1 is a death and reason 3 a loaded slot; each is tried with the same stage and with
    // stage 12, because the two kinds of restart take their stage from different variables.
    const RestartCase cases[] = {{1, 0}, {1, 12}, {3, 0}, {3, 12}};
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "reason " << c.reason << " stage " << c.stageAfter);
        // One test makes four runs, so the state that SetUp cleared must be cleared again for
        // each; otherwise Step would still be 2 and the hook would do nothing.
        Records.clear();
        Step = 0;
        MarkedFrame = -1;
        CurrentRestart = &c;
        Run(12, [](int frame) {
            Record(frame);
            if (Step == 0 && FrameCounter == 1) {
                NextStageId = 42;
                // A made-up value that the restart has to clear: the load frame below expects 0 in
                // its place.
                PreviousStageId = 11;
                Step = 1;
            } else if (Step == 1 && FrameCounter == 3) {
                // As the game frame does at death, or the pause menu after loading a slot.
                StageEndFlag = 1;
                StageExitReason = CurrentRestart->reason;
                const short after = CurrentRestart->stageAfter;
                if (CurrentRestart->reason == 1) {
                    // On death only the checkpoint's stage is set and CurrentStageId is left
                    // alone, so the later check for stage 12 proves that the restart takes it from
                    // there. A loaded slot has already put its stage into CurrentStageId.
                    CheckpointStageId = after != 0 ? after : CurrentStageId;
                } else if (after != 0) {
                    CurrentStageId = after;
                }
                MarkedFrame = frame;
                Step = 2;
            }
        });
        ASSERT_GE(MarkedFrame, 0);
        // The next frame is the stage load's own frame: the stage end is visible there.
        const bool sameStage = c.stageAfter == 0;
        const FrameRecord& load = Records[MarkedFrame + 1];
        EXPECT_EQ(load.stage, sameStage ? 1 : c.stageAfter);
        // A title cycle would have set the next stage to 0, so the surviving 42 tells a restart
        // from a new game.
        EXPECT_EQ(load.nextStage, 42) << "no title cycle in between";
        EXPECT_EQ(load.previousStage, 0);
        EXPECT_EQ(load.exitReason, 0);
        EXPECT_EQ(load.keepCheckpoint, 1);
        // The stage's assets are kept only when the same stage is entered again.
        EXPECT_EQ(load.keepAssets, sameStage ? 1 : 0);
        EXPECT_EQ(load.assetsLoaded, sameStage ? 1 : 0);
        const int started = FindFrame(MarkedFrame + 1, [](const FrameRecord& r) { return r.frameCounter == 1; });
        ASSERT_GT(started, 0);
        EXPECT_EQ(Records[started].nextStage, 42);
    }
}

TEST_F(StageFlowTest, ADyingPlayerHoldsTheStageExitCount) {
    // The exit is flagged at stage frame 1, so by stage frame 4 the count is 3. With the death
    // timer set there, the next record shows 0 instead of 4: the count goes back to the start
    // rather than stopping where it was.
    Run(12, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 1) {
            StageExitFlag = 1;
            Step = 1;
        } else if (Step == 1 && FrameCounter == 4) {
            PlayerDeathTimer = 5;
            MarkedFrame = frame;
            Step = 2;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    EXPECT_EQ(Records[MarkedFrame].transition, 3);
    EXPECT_EQ(Records[MarkedFrame + 1].transition, 0);
}

TEST_F(StageFlowTest, ANegativeTransitionCountIsHeld) {
    Run(10, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 1) {
            // No exit is flagged here. The count must still be -5 three frames later, neither
            // rising towards 0 nor being reset to it.
            StageTransitionCounter = -5;
            MarkedFrame = frame;
            Step = 1;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    EXPECT_EQ(Records[MarkedFrame + 3].transition, -5);
}

TEST_F(StageFlowTest, QuitInTheFrameOfTheStageChangeGoesToTheTitle) {
    // Makes the quit and the stage change fall into the same frame. Stage 2 is set as the target
    // so that the winner can be told: the stage change would leave 2 behind, the quit leaves 1
    // with both neighbours at 0.
    Run(260, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 1) {
            NextStageId = 2;
            StageExitFlag = 1;
            MarkedFrame = frame;
            Step = 1;
        } else if (Step == 1 && frame == MarkedFrame + 239) {
            // A quit takes effect one record later than the press, as the first test shows, so
            // pressing at 239 lands on the change expected at 241.
            InjectKey(KeyM, true);   // seen by the frame in which the count reaches 10000
            Step = 2;
        } else if (Step == 2) {
            InjectKey(KeyM, false);
            Step = 3;
        }
    });
    ASSERT_GE(MarkedFrame, 0);
    EXPECT_EQ(Records[MarkedFrame + 240].transition, 9999);
    const FrameRecord& after = Records[MarkedFrame + 241];
    EXPECT_EQ(after.stage, 1) << "the quit must not be overridden by the stage change";
    EXPECT_EQ(after.previousStage, 0);
    EXPECT_EQ(after.nextStage, 0);
}

// One row of the menu rules: the state to set up, the key to press, and what the very next record
// must show.
struct ToggleCase {
    const char* name;
    int key;
    bool pausedBefore;
    // A value of -1 leaves the exit off and the counter untouched.
    int counterBefore;       // set with a running exit, so the frame's count adds 1
    short fade;
    short stage;
    unsigned char message;
    short scripted;
    unsigned char expectPaused;
    // 0 is the pause menu, 1 the status screen and -1 no menu, which is also the value the hook
    // sets before the press.
    short expectMenuState;
};

// The rows come in pairs around each limit. An exit count of 158 becomes 159 in the frame and Esc
// still opens the menu, while 159 becomes 160 and it does not; a fade of 127 lets it open and 128
// does not. The last row shows that stage 526 blocks closing as well as opening.
const ToggleCase ToggleCases[] = {
    {"esc opens the pause menu", KeyEsc, false, -1, 0, 1, 0, 0, 1, 0},
    {"pause key opens the pause menu", KeyLeftControl, false, -1, 0, 1, 0, 0, 1, 0},
    {"status key opens the status screen", KeySpace, false, -1, 0, 1, 0, 0, 1, 1},
    {"status key ignored under scripted input", KeySpace, false, -1, 0, 1, 0, 2, 0, -1},
    {"esc still works under scripted input", KeyEsc, false, -1, 0, 1, 0, 2, 1, 0},
    {"esc closes the menus", KeyEsc, true, -1, 0, 1, 0, 0, 0, -1},
    {"no menus from counter 160", KeyEsc, false, 159, 0, 1, 0, 0, 0, -1},
    {"menus open at counter 159", KeyEsc, false, 158, 0, 1, 0, 0, 1, 0},
    {"no menus in a deep fade", KeyEsc, false, -1, 128, 1, 0, 0, 0, -1},
    {"menus open in a light fade", KeyEsc, false, -1, 127, 1, 0, 0, 1, 0},
    {"no menus in the ending stage", KeyEsc, false, -1, 0, 526, 0, 0, 0, -1},
    {"no menus while a message is open", KeyEsc, false, -1, 0, 1, 1, 0, 0, -1},
    {"no toggle in the ending stage either way", KeyEsc, true, -1, 0, 526, 0, 0, 1, -1},
};

const ToggleCase* CurrentToggle = nullptr;

TEST_F(StageFlowTest, MenuToggleRules) {
    for (const ToggleCase& c : ToggleCases) {
        SCOPED_TRACE(c.name);
        Records.clear();
        Step = 0;
        MarkedFrame = -1;
        CurrentToggle = &c;
        Run(6, [](int frame) {
            Record(frame);
            const ToggleCase& t = *CurrentToggle;
            if (Step == 0 && FrameCounter == 1) {
                // A recognizable weapon number: opening a menu must copy it to MenuSubCursor,
                // which is checked after the run.
                SelectedWeapon = 5;
                FadeAlpha = t.fade;
                CurrentStageId = t.stage;
                MessageWindowOpen = t.message;
                ScriptedInputMode = t.scripted;
                MenuState = -1;
                if (t.pausedBefore) {
                    Paused = 1;
                }
                if (t.counterBefore >= 0) {
                    // The counter only moves while an exit is flagged, so both are set together to
                    // bring the frame to the wanted count.
                    StageExitFlag = 1;
                    StageTransitionCounter = t.counterBefore;
                }
                InjectKey(t.key, true);
                MarkedFrame = frame;
                Step = 1;
            } else if (Step == 1) {
                InjectKey(t.key, false);
                Step = 2;
            }
        });
        ASSERT_GE(MarkedFrame, 0);
        EXPECT_EQ(Records[MarkedFrame + 1].paused, c.expectPaused);
        EXPECT_EQ(Records[MarkedFrame + 1].menuState, c.expectMenuState);
        // Only rows that open a menu from running play are checked, since a row that starts paused
        // never goes through the opening.
        if (c.expectPaused == 1 && !c.pausedBefore) {
            EXPECT_EQ(MenuSubCursor, 5);
        }
        // Cleared by hand so that an open message or a fade from this row cannot block the menus
        // in the next.
        MessageWindowOpen = 0;
        FadeAlpha = 0;
    }
}

TEST_F(StageFlowTest, PresentFramePacesEveryFrameAt17Milliseconds) {
    Run(12, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 3) {
            // The clock moves after this frame's time was recorded, so the slow step appears
            // between records m and m + 1. It measures 30 and not 47, because a frame that already
            // took longer than 17 waits no more, and the next is again 17: lost time is not caught
            // up.
            AdvanceTestClock(30);   // a slow frame
            MarkedFrame = frame;
            Step = 1;
        }
    });
    ASSERT_GE(MarkedFrame, 2);
    const int m = MarkedFrame;
    EXPECT_EQ(Records[m].clock - Records[m - 1].clock, 17);
    EXPECT_EQ(Records[m - 1].clock - Records[m - 2].clock, 17);
    EXPECT_EQ(Records[m + 1].clock - Records[m].clock, 30);
    EXPECT_EQ(Records[m + 2].clock - Records[m + 1].clock, 17);
}

int StretchedViewDraws = 0;
int ViewClears = 0;

TEST_F(StageFlowTest, PresentFrameStretchesTheViewOntoTheScreen) {
    StretchedViewDraws = 0;
    ViewClears = 0;
    Run(8, [](int frame) {
        if (Step == 0 && FrameCounter == 2) {
            // Tracing starts in one hook and stops in the next, so it holds the draws of exactly
            // one frame, and each expected draw can be counted as 1.
            StartDrawTrace();
            Step = 1;
        } else if (Step == 1) {
            StopDrawTrace();
            for (int i = 0; i < DrawTraceCount(); ++i) {
                const DrawTraceEntry& e = DrawTraceEntries()[i];
                // The view has to land in the band from y 60 to y 420 over the full width of 640,
                // which is 640 by 360. Handle and target are both compared, so another stretched
                // image cannot be counted by mistake.
                if (e.op == DrawOp::ImageStretched && e.handle == ViewTarget && e.target == BackBufferTarget &&
                    e.x == 0 && e.y == 60 && e.x2 == 640 && e.y2 == 420) {
                    ++StretchedViewDraws;
                }
                // The fade is a black rectangle over the whole view too, but blended.
                if (e.op == DrawOp::Rect && e.target == ViewTarget && e.x == 0 && e.y == 0 && e.blendMode == 0) {
                    ++ViewClears;
                }
            }
            Step = 2;
        }
    });
    EXPECT_EQ(StretchedViewDraws, 1);
    EXPECT_EQ(ViewClears, 1);
}

TEST_F(StageFlowTest, ClosingTheWindowEndsTheProgramWithTheOptionsWritten) {
    // The game does not create this folder, so without it no option file could be read back below.
    dir.MakeFolder("Option");
    Run(5, [](int frame) {
        if (frame == 2) {
            // Changed while the game runs, so the 80 in the file proves that the settings are
            // written at the end from their current values.
            SoundVolume = 80;
        }
    });
    EXPECT_EQ(ContinueFlag, 0);
    EXPECT_EQ(CurrentStageId, 0);
    EXPECT_EQ(dir.ReadFile("Option/volumese.dat"), "80\r\n");
    EXPECT_EQ(dir.ReadFile("Option/screen.dat"), "0\r\n");
    EXPECT_EQ(dir.ReadFile("Option/confKey11.dat"), "50\r\n");
    EXPECT_EQ(dir.ReadFile("Option/confPad7.dat"), "7\r\n");
}

TEST_F(StageFlowTest, AMissingStageMapEndsTheProgramWithTheOptionsWrittenAndAFailure) {
    struct Case {
        const char* what;
        const char* removed;
        const char* named;   // the file the message names
    };
    const Case cases[] = {
        {"no maps at all", "data_noenc", "data_noenc/map/area01/mapbg"},
        {"no stage map", "data_noenc/map/easy/area01/map01.fmf", "data_noenc/map/easy/area01/map01.fmf"},
    };
    // Each pass removes files, so the maps are written again first; the second case would
    // otherwise fail for the reason of the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBlankStageMaps(MappedStages, static_cast<int>(std::size(MappedStages)));
        dir.MakeFolder("Option");
        std::filesystem::remove_all(dir.Path() + "/" + c.removed);
        HeadlessRun run;
        run.frames = 50;
        ::testing::internal::CaptureStderr();
        // Run cannot be used here, because it expects exit code 0 and a full set of frames, while
        // this start must fail before its first frame.
        const HeadlessResult result = RunHeadless(run);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.framesRun, 0);
        EXPECT_EQ(ContinueFlag, 0);
        // A failed load still goes through the normal ending that writes the options.
        EXPECT_EQ(dir.ReadFile("Option/volumese.dat"), "0\r\n");
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        EXPECT_NE(said.find(dir.Path()), std::string::npos) << "the working directory is named: " << said;
    }
}

// A start without usable data fails at once, saying why: no data at all, an
// archive that cannot be read, or a data folder that lacks the files every
// start loads (named, the first few of them).
TEST(ProgramStartTest, MissingOrDamagedDataIsSaidAndFails) {
    struct Case {
        const char* what;
        void (*make)(const ScopedWorkDir& dir);
        const char* said;
        int lines;   // 0: any number
    };
    // Each row prepares the work directory through its function, and gives a part of the message
    // and the number of lines it may have. The last row may name several files, so its lines are
    // not counted.
    const Case cases[] = {
        {"nothing", [](const ScopedWorkDir&) {}, "no game data", 1},
        {"a damaged archive", [](const ScopedWorkDir& dir) { dir.WriteFile("data.dxa", "not an archive"); },
         "the game data archive data.dxa in", 1},
        {"an empty data folder", [](const ScopedWorkDir& dir) { dir.MakeFolder("data"); },
         "the game data lacks data/", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkDir dir;
        dir.MakeFolder("Option");
        dir.MakeFolder("data_noenc");
        c.make(dir);
        ResetGameState();
        SimulateWindowClose();   // a game that starts after all ends at its first frame
        ::testing::internal::CaptureStderr();
        // Calls the program's entry point directly, without the headless runner, to see the exit
        // code and message of a plain start.
        const int result = WinMain();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 1);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the program's name.
        EXPECT_EQ(said.rfind("quelvaris: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Checked in both directions: the archive that cannot be read must be called damaged, and
        // missing data must not be.
        EXPECT_EQ(said.find("damaged") != std::string::npos, std::string(c.what) == "a damaged archive") << said;
        if (c.lines > 0) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.lines) << said;
        }
        EXPECT_NE(said.find(dir.Path()), std::string::npos) << said;
    }
}

TEST_F(StageFlowTest, ConfigResetRestartsThePassWithTheResetSettings) {
    dir.MakeFolder("Option");
    // Two settings that differ from the defaults are put in place first, 44 for a key and 12 for a
    // pad button. The files must end up with 79 and 4, which shows that the reset replaced what
    // was loaded.
    dir.WriteFile("Option/confKey4.dat", "44\r\n");
    dir.WriteFile("Option/confPad0.dat", "12\r\n");
    // Static, because the hook has no captures and can reach only variables with static storage.
    static short restartSeen;
    static unsigned char windowedSeen;
    static short modeSeen;
    static short volumeSeen;
    static int windowSize[3];
    windowedSeen = 0;
    modeSeen = 0;
    volumeSeen = 0;
    Run(12, [](int frame) {
        Record(frame);
        if (Step == 0 && FrameCounter == 2) {
            // Called at stage frame 2, and the second step waits for stage frame 2 again. The
            // counter only returns to that value when a stage starts anew, so Step reaches 2 only
            // if the pass really restarted.
            ResetConfig();
            Step = 1;
        } else if (Step == 1 && FrameCounter == 2) {
            // A stage frame of the new pass, after the options were written and read back.
            restartSeen = RestartFlag;
            windowedSeen = WindowedFlag;
            modeSeen = ScreenMode;
            volumeSeen = SoundVolume;
            GetWindowInfo(&windowSize[0], &windowSize[1], &windowSize[2]);
            Step = 2;
        }
    });
    EXPECT_EQ(Step, 2);
    EXPECT_EQ(restartSeen, 0);
    EXPECT_EQ(windowedSeen, 1);
    EXPECT_EQ(modeSeen, 3);
    EXPECT_EQ(volumeSeen, 50);
    EXPECT_EQ(dir.ReadFile("Option/volumese.dat"), "50\r\n");
    EXPECT_EQ(dir.ReadFile("Option/volumemusic.dat"), "50\r\n");
    EXPECT_EQ(dir.ReadFile("Option/screen.dat"), "31\r\n");
    EXPECT_EQ(dir.ReadFile("Option/jap.dat"), "1\r\n");
    // One entry for each key action, in the order of the confKey numbers. A new action needs its
    // default here, as a missing entry would be a null pointer, from which no string can be built.
    const char* keyFiles[KeyActionCount] = {"30", "32", "17", "31", "79", "80", "81", "16", "18", "57", "25", "50", "29"};
    for (int i = 0; i < KeyActionCount; ++i) {
        EXPECT_EQ(dir.ReadFile("Option/confKey" + std::to_string(i) + ".dat"), std::string(keyFiles[i]) + "\r\n") << i;
    }
    const char* padFiles[8] = {"4", "6", "9", "10", "11", "8", "5", "7"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(dir.ReadFile("Option/confPad" + std::to_string(i) + ".dat"), std::string(padFiles[i]) + "\r\n") << i;
    }
    EXPECT_EQ(windowSize[0], 1280);
    EXPECT_EQ(windowSize[1], 720);
    EXPECT_EQ(windowSize[2], 0) << "windowed";
}

int ScreenshotStart = 0;

// Presses P for `held` stage frames, twice, starting at stage frames 2 and 20.
void ScreenshotHook(int frame) {
    if (Step == 0 && FrameCounter == 1) {
        // Set once the stage runs, so that it replaces whatever number the program start left
        // behind.
        ScreenshotNumber = ScreenshotStart;
        Step = 1;
    }
    // The first press is held for ten stage frames and the second for one. Two pictures in total
    // therefore mean that a picture belongs to a press and not to each frame the key is down.
    if (FrameCounter == 2 || FrameCounter == 20) {
        InjectKey(KeyP, true);
    }
    if (FrameCounter == 12 || FrameCounter == 21) {
        InjectKey(KeyP, false);
    }
}

// Relies on Step being 0, so a test can use it once after SetUp. The 30 frames leave room for
// loading before stage frame 21, where the second press ends.
void RunScreenshots(int start) {
    ScreenshotStart = start;
    HeadlessRun run;
    run.frames = 30;
    run.onFrame = ScreenshotHook;
    RunHeadless(run);
}

TEST_F(StageFlowTest, ScreenshotsOneFilePerPress) {
    dir.MakeFolder("ScreenShots");
    RunScreenshots(7);
    EXPECT_TRUE(dir.Exists("ScreenShots/SS0007.bmp"));
    EXPECT_TRUE(dir.Exists("ScreenShots/SS0008.bmp"));
    EXPECT_FALSE(dir.Exists("ScreenShots/SS0009.bmp"));
    EXPECT_EQ(ScreenshotNumber, 9);
    // Bitmap files begin with the letters BM, so this shows that a real picture was written and
    // not just an empty file.
    EXPECT_EQ(dir.ReadFile("ScreenShots/SS0007.bmp").substr(0, 2), "BM");
}

// Settings that cannot be written at the end (a full disk, a read-only folder)
// are named and the program ends with a failing code; without the Option
// folder the writes are lost without a word, for the game makes no folders.
TEST_F(StageFlowTest, SettingsThatCannotBeWrittenAreNamedAndFailTheExit) {
    struct Case {
        bool folder, diskFull;
        int exitCode;
    };
    // The order matters, because all cases share one directory. The case without the folder comes
    // first, as the folder stays once made, and the full disk comes before the normal run, whose
    // files would otherwise already exist.
    for (const Case c : {Case{false, true, 0}, Case{true, true, 1}, Case{true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "folder " << c.folder << ", disk full " << c.diskFull);
        if (c.folder) dir.MakeFolder("Option");
        HeadlessRun run;
        run.frames = 3;
        testing::internal::CaptureStderr();
        if (c.diskFull) FailPlainWritesAfter(0);
        const HeadlessResult result = RunHeadless(run);
        // Turns the simulated failure off again before anything else writes; it is a global switch
        // that would outlast this case.
        FailPlainWritesAfter(-1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.exitCode, c.exitCode);
        const bool named = c.exitCode != 0;
        for (const char* file : {"Option/volumese.dat", "Option/confPad7.dat", "Option/savess.dat"}) {
            EXPECT_EQ(said.find(std::string("quelvaris: cannot write ") + file) != std::string::npos, named)
                << file << " in: " << said;
            EXPECT_EQ(dir.Exists(file), c.folder && !c.diskFull) << file;
        }
    }
}

// A counter that restarted (its file lost or unreadable) never costs a picture:
// numbers whose files are there, in whatever case, are passed over.
TEST_F(StageFlowTest, ScreenshotsPassOverNumbersWhoseFilesExist) {
    dir.MakeFolder("ScreenShots");
    dir.WriteFile("ScreenShots/SS0007.bmp", "older picture");
    dir.WriteFile("ScreenShots/ss0009.BMP", "older picture");
    // The first press finds 7 taken and writes 8, which leaves the counter at 9. The second finds
    // 9 taken under its differently cased name and writes 10, so the counter ends at 11.
    RunScreenshots(7);
    EXPECT_TRUE(dir.ReadFile("ScreenShots/SS0007.bmp") == "older picture") << "SS0007.bmp was replaced";
    EXPECT_TRUE(dir.ReadFile("ScreenShots/ss0009.BMP") == "older picture") << "ss0009.BMP was replaced";
    EXPECT_EQ(dir.ReadFile("ScreenShots/SS0008.bmp").substr(0, 2), "BM");
    EXPECT_EQ(dir.ReadFile("ScreenShots/SS0010.bmp").substr(0, 2), "BM");
    EXPECT_FALSE(dir.Exists("ScreenShots/SS0009.bmp"));
    EXPECT_EQ(ScreenshotNumber, 11);
}

TEST_F(StageFlowTest, ScreenshotsNegativeNumberDisables) {
    dir.MakeFolder("ScreenShots");
    RunScreenshots(-1);
    // A negative counter is neither used nor advanced, so the two presses leave both the number
    // and the folder as they were.
    EXPECT_EQ(ScreenshotNumber, -1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() + "/ScreenShots"));
}

TEST_F(StageFlowTest, ScreenshotsWithoutTheirFolderStillAdvance) {
    RunScreenshots(7);
    // Both presses count from 7 to 9 although nothing could be written, and the folder is not
    // created on the way.
    EXPECT_EQ(ScreenshotNumber, 9);
    EXPECT_FALSE(dir.Exists("ScreenShots"));
}

TEST_F(StageFlowTest, ReplaysGiveTheSameChecksumsAndReportTheFirstDifference) {
    HeadlessRun run;
    run.frames = 40;
    run.checksumInterval = 1;
    // D is held from frame 5 until it is released at frame 15. The same script is run twice and
    // must give the same checksum in each of the 40 frames.
    run.events = {{5, KeyD, true}, {15, KeyD, false}};
    const HeadlessResult first = RunHeadless(run);
    const HeadlessResult again = RunHeadless(run);
    ASSERT_EQ(first.checksums.size(), 40u);
    EXPECT_EQ(FirstMismatchFrame(first.checksums, again, 1), -1);

    // Both scripts agree up to frame 11. In frame 12 only this one lets go of the key, so that is
    // the first frame to differ.
    run.events = {{5, KeyD, true}, {12, KeyD, false}};
    const HeadlessResult changed = RunHeadless(run);
    EXPECT_EQ(FirstMismatchFrame(first.checksums, changed, 1), 12);

    // With an interval of 5, only every fifth frame has a checksum. The releases at 12 and 18
    // differ from frame 12 on, but the first checksum to show it is that of frame 15: a sparse
    // replay reports the difference late, by less than one interval.
    run.checksumInterval = 5;
    const HeadlessResult sparse = RunHeadless(run);
    run.events = {{5, KeyD, true}, {18, KeyD, false}};
    const HeadlessResult sparseReference = RunHeadless(run);
    EXPECT_EQ(FirstMismatchFrame(sparseReference.checksums, sparse, 5), 15);
}

// The checksum sees every field of every record and the random state: one
// changed value is reported at the frame it was changed in.
TEST_F(StageFlowTest, AChangeOfOneRecordFieldIsReportedAtItsFrame) {
    struct Case {
        const char* what;
        void (*change)();
    };
    static const Case cases[] = {
        {"enemy hit points", [] { EnemyPool[300].hitPoints += 1; }},
        {"enemy timer", [] { EnemyPool[0].timer4 += 1; }},
        {"part work array", [] { EnemyPartPool[2047].workArrayB[PartWorkArrayLength - 1] += 1; }},
        {"part owner link", [] { EnemyPartPool[5].owner = 7; }},
        {"bullet owner link", [] { EnemyBulletPool[40].ownerPart = 7; }},
        {"missile work", [] { MissilePool[3].work3 += 0.5; }},
        {"effect work", [] { EffectPool[10].work += 1.0; }},
        {"item position", [] { ItemPool[0].y += 1.0; }},
        {"player shot parameter", [] { PlayerShots[150].param2 += 1; }},
        {"random state", [] { RandomState ^= 1u; }},
    };
    static const Case* current = nullptr;
    constexpr int ChangeFrame = 12;
    HeadlessRun run;
    run.frames = ChangeFrame + 4;
    run.checksumInterval = 1;
    // The reference is made before the hook is set, so each later run differs from it by a single
    // change.
    const HeadlessResult reference = RunHeadless(run);
    ASSERT_EQ(reference.checksums.size(), static_cast<size_t>(run.frames));
    run.onFrame = [](int frame) {
        // The mismatch is expected in this very frame, which holds only if a frame's checksum is
        // taken after its hook has run. Taken earlier, it would show up one frame later.
        if (frame == ChangeFrame) current->change();
    };
    for (const Case& c : cases) {
        current = &c;
        const HeadlessResult changed = RunHeadless(run);
        EXPECT_EQ(FirstMismatchFrame(reference.checksums, changed, 1), ChangeFrame) << c.what;
    }
}

TEST_F(StageFlowTest, ReplaysStartAtTheirStageAndDifficulty) {
    static short difficultySeen;
    difficultySeen = -1;
    HeadlessRun run;
    run.frames = 30;
    run.checksumInterval = 1;
    run.startStageId = 201;
    run.difficulty = 0;
    run.onFrame = [](int frame) {
        Record(frame);
        if (FrameCounter == 1) {
            // Read at the first stage frame rather than after the run, so it is the difficulty the
            // stage was really played with.
            difficultySeen = Difficulty;
        }
    };
    const HeadlessResult fromStage = RunHeadless(run);
    EXPECT_EQ(fromStage.exitCode, 0);
    const int started = FindFrame(0, [](const FrameRecord& r) { return r.frameCounter == 1; });
    ASSERT_GE(started, 0);
    EXPECT_EQ(Records[started].stage, 201);
    EXPECT_EQ(difficultySeen, 0);

    // The start point is part of the replay: another start does not match it.
    run.startStageId = 1;
    run.onFrame = nullptr;
    const HeadlessResult fromStageOne = RunHeadless(run);
    // Two different starts must already disagree in frame 0, so a replay compared with the wrong
    // start is noticed at once.
    EXPECT_EQ(FirstMismatchFrame(fromStage.checksums, fromStageOne, 1), 0);
    // The run must not leave its replacement for the title menu installed, or later tests would
    // start from it too.
    EXPECT_EQ(TitleMenuReplacement, nullptr);
}

TEST_F(StageFlowTest, TimedemoReportsFramesAndTimes) {
    HeadlessRun run;
    run.frames = 120;
    // Uses the real clock with no frame period, so the times depend on the machine. Only their
    // signs can be checked, while the number of frames stays exact.
    run.useTestClock = false;
    run.framePeriodMs = 0;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.framesRun, 120);
    EXPECT_GT(result.seconds, 0.0);
    EXPECT_GT(result.framesPerSecond, 0.0);
    EXPECT_GE(result.worstFrameMs, 0.0);
}

TEST(ProgramStartTest, AFailedPlatformStartEndsWithMinusOne) {
    ScopedWorkDir dir;
    dir.MakeFolder("Option");
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    ResetGameState();
    const int result = WinMain();
    // Restored before the checks, and removed if it was not set before, since the environment
    // belongs to the whole process and later tests need a working video driver.
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(result, -1);
    // The program ends before it has any settings to save, so the folder made above stays without
    // option files.
    EXPECT_FALSE(dir.Exists("Option/volumese.dat"));
}

}  // namespace
