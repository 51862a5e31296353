// The screens on the demo data: the message texts of the set in both
// languages, and screenshots of the HUD, message windows, the area title card
// and the ending taken through the headless runner (to be looked at).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "demo_maps.h"
#include "platform/platform.h"
#include "screens/message_window.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

void WriteFiles(const DemoFiles& files) {
    for (const DemoFile& file : files) {
        std::filesystem::create_directories(std::filesystem::path(file.path).parent_path());
        std::ofstream(file.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    }
}

TEST(DemoMessageTextsTest, SignsItemTextsAndTheLongLogReadInBothLanguages) {
    ScopedWorkDir dir;
    DemoFiles files;
    AddMessageTexts(&files);
    WriteFiles(files);
    const unsigned char language = JapaneseText;
    for (unsigned char japanese : {0, 1}) {
        JapaneseText = japanese;
        for (short stage : {1, 2, 13, 101, 201, 331, 401, 502}) {
            CurrentStageId = stage;
            ShowMessageText(0);
            EXPECT_EQ(MessageTotalChars, 3 * 86) << "sign of stage " << stage;
        }
        CurrentStageId = DemoHubStageId;
        ShowMessageText(1);
        EXPECT_EQ(MessageTotalChars, 20 * 86) << "the long log";
        // Item entries: the fuel tank has two lines, the drill three; the unused entry 15 none.
        ShowMessageText(100);
        EXPECT_EQ(MessageTotalChars, 2 * 86);
        EXPECT_EQ(MessageStyle, 1);
        ShowMessageText(104);
        EXPECT_EQ(MessageTotalChars, 3 * 86);
        ShowMessageText(115);
        EXPECT_EQ(MessageTotalChars, 0);
        ShowMessageText(121);
        EXPECT_EQ(MessageTotalChars, 2 * 86) << "the last entry, three keys";
        for (int line = 0; line < 2; ++line) {
            EXPECT_LE(std::strlen(MessageLines[line]), 86u);
            for (const char* c = MessageLines[line]; *c != '\0'; ++c) {
                if (japanese == 0) {
                    EXPECT_LT(static_cast<unsigned char>(*c), 128) << "English texts are ASCII";
                }
            }
        }
    }
    ShowMessageText(100);
    EXPECT_EQ(static_cast<unsigned char>(MessageLines[0][0]), 0x94) << "Shift-JIS: 燃 is 0x94 0x52";
    JapaneseText = language;
    CurrentStageId = 0;
    ResetMessageWindow();
}

// The screenshots taken, by the hook's steps.
struct Tour {
    int step = 0;
    int mark = 0;
    int cardFrames = 0;
    int endingFrames = 0;
    std::vector<std::string> saved;
};
Tour Shots;

void Save(const char* name) {
    const int previous = GetRenderTarget();
    SetRenderTarget(ViewTarget);
    const std::string path = std::string(QUELVARIS_SHELL_OUTPUT_DIR) + "/" + name;
    if (SaveTargetImage(0, 0, ViewWidth, ViewHeight, path.c_str(), 80, 2, -1) == 0) Shots.saved.push_back(name);
    SetRenderTarget(previous);
}

void ShowWhole() {
    MessageShownChars = MessageTotalChars + MessageHoldChars;
}

void CloseMessage() {
    MessageWindowOpen = 0;
    MessageShownChars = 0;
}

void OnFrame(int frame) {
    // Area 2's first stage takes the player in beside its troopers: kept from
    // harm, he lives to see the card and the ending.
    if (Shots.step >= 4) PlayerInvulnerableTimer = 2;
    switch (Shots.step) {
    case 0:   // the HUD with a few weapons, then an English sign
        if (CurrentStageId == DemoHubStageId && FrameCounter == 50) {
            WeaponLevel[2] = 1;
            WeaponEnergy[2] = 200;
            WeaponLevel[4] = 0;
            WeaponEnergy[4] = -40;   // out, recharging
            WeaponLevel[7] = 0;
            WeaponEnergy[7] = 100;
            SelectedWeapon = 2;
            PlayerHp = 50;
        }
        if (CurrentStageId == DemoHubStageId && FrameCounter == 60) {
            Save("screen_hud.bmp");
            JapaneseText = 0;
            ShowMessageText(0);
            Shots.mark = frame;
            Shots.step = 1;
        }
        break;
    case 1:
        if (frame == Shots.mark + 2) ShowWhole();
        if (frame == Shots.mark + 3) {
            Save("screen_message_en.bmp");
            CloseMessage();
            JapaneseText = 1;
            ShowMessageText(1);   // the long log, part way into its 18th line
            MessageShownChars = 17 * 86 + 12;
            Shots.mark = frame;
            Shots.step = 2;
        }
        break;
    case 2:
        if (frame == Shots.mark + 1) {
            Save("screen_message_jp.bmp");
            CloseMessage();
            JapaneseText = 0;
            ShowMessageText(104);   // the drill's item text
            Shots.mark = frame;
            Shots.step = 3;
        }
        break;
    case 3:
        if (frame == Shots.mark + 2) ShowWhole();
        if (frame == Shots.mark + 3) {
            Save("screen_item_en.bmp");
            CloseMessage();
            NextStageId = 101;   // on into area 2: the title card
            StageExitFlag = 1;
            Shots.step = 4;
        }
        break;
    case 4:
        // The card's frames: the new stage is loaded, its frames not yet run.
        if (CurrentStageId == 101 && FrameCounter == 0 && StageTransitionCounter == 0) {
            if (++Shots.cardFrames == 20) Save("screen_area_title.bmp");
        } else if (CurrentStageId == 101 && FrameCounter == 30) {
            CurrentStageId = 529;   // its exit completes the game
            NextStageId = 0;
            StageExitFlag = 1;
            Shots.step = 5;
        }
        break;
    case 5:
        if (CurrentStageId == 0 && StageExitReason == ExitReasonGameComplete) {
            if (++Shots.endingFrames == 40) Save("screen_ending.bmp");
        }
        break;
    default:
        break;
    }
}

TEST(ScreensDemoTest, HudMessagesAreaTitleAndEndingOnTheDemoData) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Shots = Tour{};
    HeadlessRun run;
    run.startStageId = DemoHubStageId;
    run.frames = 800;
    run.onFrame = OnFrame;
    const HeadlessResult result = RunHeadless(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Shots.cardFrames, 96) << "the card ran its 96 frames";
    EXPECT_GE(Shots.endingFrames, 40);
    EXPECT_EQ(Shots.saved, (std::vector<std::string>{"screen_hud.bmp", "screen_message_en.bmp", "screen_message_jp.bmp",
                                                      "screen_item_en.bmp", "screen_area_title.bmp",
                                                      "screen_ending.bmp"}));
    JapaneseText = 0;
}

}  // namespace
