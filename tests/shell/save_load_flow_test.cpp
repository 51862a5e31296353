// Games saved and loaded through the game's own loops on the demo data set:
// saved at the demo hub's save point and loaded from the title after a quit,
// and loaded from the pause menu in the middle of play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/test_seams.h"
#include "saves/save_slots.h"
#include "screens/message_window.h"
#include "screens/save_screens.h"
#include "screens/title_screen.h"
#include "shell/main_loop.h"
#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/checkpoints.h"
#include "world/map_layers.h"
#include "world/player.h"

namespace {

constexpr int KeyEsc = 1;
constexpr int KeyReturn = 28;
constexpr int KeyUp = 17;       // W, the up action
constexpr int KeyDown = 31;     // S
constexpr int KeyRight = 32;    // D
constexpr int KeyQuit = 50;     // M, the reset action
constexpr short SavePoint = 8;  // the demo hub's save point

// The game's values a slot holds, in file order, without the date.
std::vector<int> ProgressValues() {
    static int values[SaveSlotValueCount];
    CollectSaveSlotValues(values);
    return std::vector<int>(values + 5, values + SaveSlotValueCount);
}

std::vector<int> SlotValues(short slot) {
    static int values[SaveSlotValueCount];
    char path[32];
    if (!FormatSaveSlotPath(slot, path, sizeof path) || !ReadSaveSlotValues(path, values)) {
        return {};
    }
    return std::vector<int>(values + 5, values + SaveSlotValueCount);
}

// Keys pressed by the frame hook for one frame: the next poll sees them.
int TappedKey = 0;
void TapKey(int key) {
    InjectKey(key, true);
    TappedKey = key;
}
// Releases the key tapped in the previous frame; true when there was one.
bool ReleaseTappedKey() {
    if (TappedKey == 0) {
        return false;
    }
    InjectKey(TappedKey, false);
    TappedKey = 0;
    return true;
}

// What a stage start after a load looked like.
struct Arrival {
    short stage = 0;
    short checkpoint = -1;
    double x = 0.0;
    double y = 0.0;
    double checkpointX = -1.0;
    double checkpointY = -1.0;
    unsigned int playTime = 0;
    std::vector<int> values;
};

void RecordArrival(Arrival* arrival) {
    arrival->stage = CurrentStageId;
    arrival->checkpoint = CheckpointNumber;
    arrival->x = PlayerX;
    arrival->y = PlayerY;
    arrival->checkpointX = CheckpointX[SavePoint];
    arrival->checkpointY = CheckpointY[SavePoint];
    arrival->playTime = PlayTime;
    arrival->values = ProgressValues();
}

// ---- Saved at the save point, loaded from the title ----------------------------

struct TitleFlow {
    // 0 playing, 1 saved, 2 in the title after the quit, 3 slot chosen, 4 arrived
    int phase = 0;
    int activatedFrame = -1;
    bool messageShown = false;   // the save point's message, on its first use in the hub
    bool inSaveScreen = false;
    unsigned char saved = 0;
    std::vector<int> savedValues;   // the slot file after the save
    unsigned int playTimeAtQuit = 0;
    bool titleStarted = false;
    int loadScreenFrames = 0;
    Arrival arrival;
};
TitleFlow Title;

void OnTitleFlowFrame(int frame) {
    if (Title.inSaveScreen || ReleaseTappedKey()) {
        return;
    }
    switch (Title.phase) {
    case 0:
        if (MessageWindowOpen == 1) Title.messageShown = true;
        if (CurrentStageId == DemoHubStageId && FrameCounter == 60) {
            // What the save point object does in the first frame the player
            // stands at it, and in every later one: up just pressed opens the save screen.
            ActivateSavePoint(SavePoint, 0);
            Title.activatedFrame = frame;
        } else if (Title.activatedFrame >= 0 && GetActionCounter(2) == 1) {
            Title.inSaveScreen = true;
            ActivateSavePoint(SavePoint, 1);
            Title.inSaveScreen = false;
            Title.saved = SaveMarks[SavePoint];
            Title.savedValues = SlotValues(0);
            // The next title cycle runs the logo and the title screen.
            TitleMenuReplacement = nullptr;
            Title.phase = 1;
        }
        break;
    case 1:
        if (CurrentStageId > 0) {
            Title.playTimeAtQuit = PlayTime;   // the last running frame's is the one at the quit
        } else {
            Title.phase = 2;
        }
        break;
    case 2:
        // The logo runs out by itself; the title's menu takes OK once its flash has begun.
        if (TitleScreen.introOffset > 0) {
            Title.titleStarted = true;
        }
        if (!Title.titleStarted || TitleScreen.introOffset > 0 || TitleScreen.flashLevel > 244 ||
            TitleScreen.state != TitleMainMenu) {
            break;
        }
        if (TitleScreen.cursor == 0) {
            TapKey(KeyDown);
        } else if (TitleScreen.cursor == 1) {
            TapKey(KeyReturn);   // LOAD
            Title.phase = 3;
        }
        break;
    case 3:
        // The load screen: slot 1 is under the cursor; it takes OK from its third frame.
        if (CurrentStageId == 0 && ++Title.loadScreenFrames == 4) {
            TapKey(KeyReturn);
        } else if (CurrentStageId > 0 && FrameCounter == 1) {
            RecordArrival(&Title.arrival);
            Title.phase = 4;
        }
        break;
    default:
        break;
    }
}

TEST(SaveLoadFlowTest, AGameSavedAtTheSavePointIsLoadedFromTheTitleAtItsCheckpoint) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Title = TitleFlow{};
    TappedKey = 0;
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 1500;
    run.events = {
        {1, KeyRight, true},   {40, KeyRight, false},   // walk a little: time passes, a cell is visited
        {230, KeyUp, true},    {231, KeyUp, false},     // up at the save point
        {234, KeyReturn, true}, {235, KeyReturn, false},  // the save screen's fourth frame: slot 1
        {330, KeyQuit, true},  {331, KeyQuit, false},   // back to the title
    };
    // The hub's save point shows its message the first time: OK reveals and closes it.
    AddOkPresses(&run, 70, 200);
    run.onFrame = OnTitleFlowFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);

    ASSERT_EQ(Title.phase, 4) << "stopped after " << result.framesRun << " frames";
    EXPECT_TRUE(Title.messageShown);
    EXPECT_EQ(Title.saved, 1);
    ASSERT_EQ(Title.savedValues.size(), static_cast<std::size_t>(SaveSlotValueCount - 5));
    const std::vector<int>& loaded = Title.arrival.values;
    ASSERT_EQ(loaded.size(), Title.savedValues.size());
    // The play time went on to the quit, when the slot was brought up to date.
    EXPECT_GT(Title.playTimeAtQuit, static_cast<unsigned int>(Title.savedValues[2]));
    EXPECT_EQ(Title.arrival.playTime, Title.playTimeAtQuit + 1);
    // Everything else as saved; the items and map percent are the slot's header only.
    std::vector<int> expected = Title.savedValues;
    for (const int header : {2, 3, 4}) {
        expected[header] = loaded[header];
    }
    EXPECT_TRUE(expected == loaded);
    EXPECT_EQ(loaded[5], SavePoint);
    int visited = 0;
    for (std::size_t i = 7; i < 7 + 6 * 1252; ++i) {
        visited += loaded[i] == 1 ? 1 : 0;
    }
    EXPECT_GE(visited, 1);

    EXPECT_EQ(Title.arrival.stage, DemoHubStageId);
    EXPECT_EQ(Title.arrival.checkpoint, SavePoint);
    ASSERT_GE(Title.arrival.checkpointX, 0.0);
    EXPECT_NEAR(Title.arrival.x, Title.arrival.checkpointX, 16.0);
    EXPECT_NEAR(Title.arrival.y, Title.arrival.checkpointY, 32.0);
}

// ---- Loaded from the pause menu ------------------------------------------------

struct PauseFlow {
    int phase = 0;   // 0 playing, 1 paused, 2 in the load screen, 3 loaded, 4 arrived
    int waited = 0;
    std::vector<int> loadedValues;   // the game right after the load screen's OK
    Arrival arrival;
};
PauseFlow Pause;

void OnPauseFlowFrame(int) {
    const bool released = ReleaseTappedKey();
    switch (Pause.phase) {
    case 0:
        if (CurrentStageId == DemoHubStageId && FrameCounter == 30) {
            TapKey(KeyEsc);
            Pause.phase = 1;
        }
        break;
    case 1:
        // " LOAD CHECKPOINT" is the first row; the menu takes OK once the keys were let go.
        if (!released && Paused == 1 && ++Pause.waited == 3) {
            TapKey(KeyReturn);
            Pause.phase = 2;
            Pause.waited = 0;
        }
        break;
    case 2:
        if (released && Pause.waited == 4) {
            // The frame in which the load screen took the OK and read the slot.
            Pause.loadedValues = ProgressValues();
            Pause.phase = 3;
        } else if (!released && ++Pause.waited == 4) {
            TapKey(KeyReturn);   // slot 1, from the load screen's third frame on
        }
        break;
    case 3:
        if (Paused == 0 && FrameCounter == 1) {
            RecordArrival(&Pause.arrival);
            Pause.phase = 4;
        }
        break;
    default:
        break;
    }
}

TEST(SaveLoadFlowTest, ASlotLoadedFromThePauseMenuRestartsTheGameAtItsCheckpoint) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    // A slot of a game further on: hurt, with keys, a flag and a checkpoint of its own.
    ResetGameState();
    InitNewGame();
    CurrentStageId = DemoHubStageId;
    CheckpointNumber = SavePoint;
    PlayerFacing = 1;
    PlayerHp = 123;
    KeyCount = 2;
    PlayTime = 5000;
    LiveProgress.areaEventFlags[0][0] = 1 << 5;
    ASSERT_TRUE(WriteSaveSlot(0));
    const std::vector<int> slot = SlotValues(0);

    Pause = PauseFlow{};
    TappedKey = 0;
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 400;
    run.onFrame = OnPauseFlowFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);

    ASSERT_EQ(Pause.phase, 4) << "stopped after " << result.framesRun << " frames";
    // The whole progress is the slot's (the items and map percent are its header only).
    ASSERT_EQ(Pause.loadedValues.size(), slot.size());
    std::vector<int> expected = slot;
    for (const int header : {3, 4}) {
        expected[header] = Pause.loadedValues[header];
    }
    EXPECT_TRUE(expected == Pause.loadedValues);
    // The stage starts again at the slot's checkpoint, its time going on from the slot's.
    EXPECT_EQ(Pause.arrival.stage, DemoHubStageId);
    EXPECT_EQ(Pause.arrival.checkpoint, SavePoint);
    ASSERT_GE(Pause.arrival.checkpointX, 0.0);
    EXPECT_NEAR(Pause.arrival.x, Pause.arrival.checkpointX, 16.0);
    EXPECT_EQ(Pause.arrival.playTime, 5001u);
}

}  // namespace
