// A tour of every screen on the demo data: the logo, the title and
// configuration menus, the opening's message window, the HUD, an item text, a
// long sign, the save list with slots in use and its overwrite prompt, the
// pause menu and the load list, the status screen on each of its rows, the
// upgrade screen, the area map after a walk, an area title card and the
// ending. The view of each is saved as a PNG to look at. Runs only when
// QUELVARIS_SCREENSHOT_DIR names the folder for the pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "demo_data/demo_pictures.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "screens/title_screen.h"
#include "state/hud_state.h"
#include "state/message_text.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

constexpr int Enter = 28;
constexpr int Down = 208;
constexpr int Up = 200;
constexpr int Right = 205;
constexpr int Cancel = 80;
constexpr int Esc = 1;
constexpr int StatusKey = 57;   // SPACE
constexpr int ShootKey = 79;    // NUMPAD1

struct TourStep {
    std::function<bool()> ready;
    int key = 0;                 // pressed for holdFrames frames
    int holdFrames = 1;
    int waitFrames = 6;          // frames after the previous step before this one is tried
    int readyFrames = 1;         // frames in a row that ready() must hold
    const char* shot = nullptr;  // the view saved under this name
    std::function<void()> before;
};

struct Tour {
    std::vector<TourStep> steps;
    std::size_t next = 0;
    int held = 0;
    int holdLeft = 0;
    int wait = 0;
    int readyStreak = 0;
    std::string folder;
    std::vector<std::string> saved;
};
Tour Active;

bool TitleReady() {
    return TitleScreen.result == 1 && TitleScreen.finished == 0 && TitleScreen.introOffset == 0 &&
           TitleScreen.flashLevel == 0 && TitleScreen.framesInState >= 3;
}

bool Playing() {
    return StageAssetsLoaded == 1 && FrameCounter > 90 && Paused == 0 && MessageWindowOpen == 0;
}

bool InMenus() {
    return Paused == 1;
}

bool MessageShown() {
    return MessageWindowOpen == 1 && MessageShownChars >= MessageTotalChars;
}

bool MessageClosable() {
    return MessageWindowOpen == 1 && MessageShownChars >= MessageTotalChars + 64;
}

// The view as a PNG: the frame that was just drawn.
void SaveView(const char* name) {
    const std::string path = Active.folder + "/" + name + ".png";
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(ViewWidth) * ViewHeight);
    ASSERT_EQ(ReadTargetPixels(ViewTarget, 0, 0, ViewWidth, ViewHeight, pixels.data()), 0);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t p : pixels) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    const demo_pictures::Bytes png = demo_pictures::EncodePngRgb(ViewWidth, ViewHeight, rgb);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ASSERT_TRUE(static_cast<bool>(out)) << path;
    Active.saved.push_back(path);
}

void OnTourFrame(int) {
    if (Active.held != 0 && --Active.holdLeft <= 0) {
        InjectKey(Active.held, false);
        Active.held = 0;
    }
    if (Active.next >= Active.steps.size()) {
        SimulateWindowClose();
        return;
    }
    TourStep& step = Active.steps[Active.next];
    if (++Active.wait < step.waitFrames || Active.held != 0) {
        return;
    }
    if (step.ready && !step.ready()) {
        Active.readyStreak = 0;
        return;
    }
    if (++Active.readyStreak < step.readyFrames) {
        return;
    }
    Active.readyStreak = 0;
    if (step.before) {
        step.before();
    }
    if (step.shot != nullptr) {
        SaveView(step.shot);
    }
    if (step.key != 0) {
        InjectKey(step.key, true);
        Active.held = step.key;
        Active.holdLeft = step.holdFrames;
    }
    Active.wait = 0;
    ++Active.next;
}

TourStep Shot(const char* name, std::function<bool()> ready, int waitFrames = 6) {
    TourStep step;
    step.shot = name;
    step.ready = std::move(ready);
    step.waitFrames = waitFrames;
    return step;
}

TourStep Key(int key, std::function<bool()> ready = nullptr, int holdFrames = 1) {
    TourStep step;
    step.key = key;
    step.ready = std::move(ready);
    step.holdFrames = holdFrames;
    return step;
}

TourStep Do(std::function<void()> before, std::function<bool()> ready = nullptr) {
    TourStep step;
    step.before = std::move(before);
    step.ready = std::move(ready);
    return step;
}

// While the player's marker on the area map and the minimap is lit.
bool MarkerLit() {
    return AutomapBlinkPhase < 192 || AutomapBlinkPhase > 832;
}

bool InStage(short stageId) {
    return CurrentStageId == stageId && Playing();
}

// A game well under way: weapons of several levels (the rockets out of
// energy and refilled by a pickup, the homing missiles boosted), keys,
// glasses, rolling, points to spend and a boss on the gauge.
void GiveProgress() {
    for (int w = 2; w < WeaponCount; ++w) {
        WeaponLevel[w] = static_cast<short>(w % 3);
        WeaponEnergy[w] = static_cast<short>(w == 4 ? -20 : WeaponMaxEnergyTable[w] / 2);
    }
    HudFlashTimers[6 - 2] = 192;
    WeaponBoostTimer[5] = 200;
    UpgradePoints = 9;
    KeyCount = 2;
    HasGlasses = 1;
    HasRolling = 1;
    PlayerMaxFuel = 90;
    PlayerSpeedLevel = 2;
    PlayerMaxHp = 420;
    PlayerHp = 300;
}

// Three slots in use (files 1, 2 and 4), with different lives, before the
// save list opens.
void WriteSlots() {
    const short hp = PlayerHp;
    const short slots[] = {0, 1, 3};   // files 1, 2 and 4 of the list
    for (int i = 0; i < 3; ++i) {
        PlayerHp = static_cast<short>(120 + 100 * i);
        ASSERT_TRUE(WriteSaveSlot(slots[i]));
    }
    PlayerHp = hp;
}

void TitleAndMenus(std::vector<TourStep>& s) {
    s.push_back(Shot("logo", [] { return FrameCounter >= 60; }));
    s.push_back(Shot("title", TitleReady));
    s.push_back(Key(Enter, TitleReady));
    TourStep results = Shot("difficulty", TitleReady);
    results.before = [] {
        BestResults[1][3] = 216000 + 3600 * 12 + 60 * 34;
        BestResults[1][4] = 87;
        BestResults[1][5] = 64;
    };
    s.push_back(results);
    s.push_back(Key(Cancel, TitleReady));
    s.push_back(Key(Down, TitleReady));
    s.push_back(Key(Down, TitleReady));
    s.push_back(Key(Enter, TitleReady));
    s.push_back(Shot("config", TitleReady));
    const char* menus[] = {"key_config", "pad_config", "sound", "display"};
    for (int i = 0; i < 4; ++i) {
        s.push_back(Key(Enter, TitleReady));
        s.push_back(Shot(menus[i], TitleReady));
        s.push_back(Key(i == 0 ? Up : Cancel, TitleReady));   // KEY CONFIG leaves by its RETURN row
        if (i == 0) {
            s.push_back(Key(Enter, TitleReady));
        }
        s.push_back(Key(Down, TitleReady));
    }
    s.push_back(Key(Enter, TitleReady));
    s.push_back(Shot("config_reset_prompt", TitleReady));
    s.push_back(Key(Cancel, TitleReady));
    s.push_back(Key(Down, TitleReady));
    s.push_back(Key(Enter, TitleReady));
    s.push_back(Shot("erase_all_prompt", TitleReady));
    s.push_back(Key(Cancel, TitleReady));
    s.push_back(Key(Down, TitleReady));
    s.push_back(Key(Enter, TitleReady));   // RETURN: back to the main menu
    s.push_back(Key(Up, TitleReady));
    s.push_back(Key(Up, TitleReady));
    s.push_back(Key(Enter, TitleReady));   // NEW GAME
    s.push_back(Key(Enter, TitleReady));   // NORMAL
}

// The opening's briefing, then on to the hub.
void OpeningAndHub(std::vector<TourStep>& s) {
    s.push_back(Shot("message_window", MessageShown));
    s.push_back(Key(ShootKey, MessageClosable));
    s.push_back(Do(
        [] {
            NextStageId = 2;
            StageExitFlag = 1;
        },
        [] { return MessageWindowOpen == 0 && StageAssetsLoaded == 1; }));
    s.push_back(Do(GiveProgress, [] { return InStage(2); }));
    s.push_back(Shot("hud", [] { return InStage(2) && MarkerLit(); }, 20));
    // The item text over a frozen scene, which also shows the boss gauge (the
    // running game clears it each frame unless a boss sets it).
    s.push_back(Do(
        [] {
            ShowMessageText(100 + 5);
            BossGaugeMax = 500;
            BossGaugeHp = 320;
        },
        [] { return InStage(2); }));
    s.push_back(Shot("item_message", MessageShown));
    s.push_back(Key(ShootKey, MessageClosable));
    s.push_back(Do([] { ShowMessageText(1); }, [] { return InStage(2); }));
    s.push_back(Shot("long_message", MessageShown));
    s.push_back(Key(ShootKey, MessageClosable));
}

// The save terminal at the lower left of the hub: three slots are in use.
void SaveScreens(std::vector<TourStep>& s) {
    s.push_back(Do(WriteSlots, [] { return InStage(2); }));
    s.push_back(Do(
        [] {
            PlayerX = 6 * 32 + 16;
            PlayerY = 11 * 32 - 32;
        },
        [] { return InStage(2); }));
    // The first visit of the terminal opens its sign.
    s.push_back(Shot("save_terminal_sign", MessageShown));
    s.push_back(Key(ShootKey, MessageClosable));
    s.push_back(Shot("save_terminal", [] { return InStage(2); }, 12));
    s.push_back(Key(Up, [] { return InStage(2); }));
    s.push_back(Shot("save_list", nullptr, 12));
    s.push_back(Key(Enter));   // slot 1 is in use: the overwrite prompt
    s.push_back(Shot("save_overwrite_prompt", nullptr, 12));
    s.push_back(Key(Cancel));
    s.push_back(Key(Down, nullptr));
    s.push_back(Key(Down, nullptr));
    s.push_back(Key(Enter, nullptr));   // slot 3 is free: saved at once
    s.push_back(Shot("save_saved", nullptr, 12));
    // A walk to the right, off the terminal's floor and along the lower one,
    // which marks more of the area map.
    s.push_back(Key(Right, [] { return InStage(2); }, 120));
}

void PauseAndStatus(std::vector<TourStep>& s) {
    s.push_back(Key(Esc, [] { return InStage(2); }));
    s.push_back(Shot("pause", InMenus));
    s.push_back(Key(Enter, InMenus));   // LOAD CHECKPOINT
    s.push_back(Shot("load_list", nullptr, 12));
    s.push_back(Key(Cancel));
    s.push_back(Key(Down, InMenus));
    s.push_back(Key(Enter, InMenus));
    s.push_back(Shot("pause_quit_prompt", InMenus));
    s.push_back(Key(Cancel, InMenus));
    s.push_back(Key(Esc, InMenus));
    s.push_back(Key(StatusKey, [] { return InStage(2); }));
    s.push_back(Shot("status_weapons", InMenus));
    s.push_back(Key(Down, InMenus));
    s.push_back(Shot("status_map", InMenus));
    s.push_back(Key(Down, InMenus));
    s.push_back(Shot("status_upgrade", InMenus));
    s.push_back(Key(Down, InMenus));
    s.push_back(Key(Right, InMenus));
    s.push_back(Key(Right, InMenus));
    s.push_back(Key(Right, InMenus));
    s.push_back(Shot("status_items", InMenus));
    s.push_back(Key(Up, InMenus));
    s.push_back(Key(Enter, InMenus));
    s.push_back(Shot("upgrade", InMenus));
    s.push_back(Key(Enter, InMenus));   // BACK
    s.push_back(Key(Up, InMenus));
    s.push_back(Key(Enter, InMenus));   // the map row
    s.push_back(Shot("automap", [] { return InMenus() && MarkerLit(); }));
    s.push_back(Key(ShootKey, InMenus));   // the automap takes the pad's OK only
    s.push_back(Key(Esc, InMenus));
}

// Into area 2 (its title card), then the end of the game.
void AreaTitleAndEnding(std::vector<TourStep>& s) {
    s.push_back(Do(
        [] {
            NextStageId = 101;
            StageExitFlag = 1;
        },
        [] { return InStage(2); }));
    TourStep card = Shot("area_title", [] { return CurrentStageId == 101 && FrameCounter == 0; });
    card.readyFrames = 30;
    s.push_back(card);
    s.push_back(Do(
        [] {
            NextStageId = 530;
            StageExitFlag = 1;
        },
        [] { return InStage(101); }));
    // The stage's exit goes black first; the ending then shows its name and,
    // after 16 frames, the totals.
    TourStep ending = Shot("ending", [] { return CurrentStageId == 0 && StageExitReason == ExitReasonGameComplete; });
    ending.readyFrames = 140;
    s.push_back(ending);
    s.push_back(Key(Enter));
    s.push_back(Shot("title_after_the_ending", TitleReady));
}

TEST(ScreensTourTest, SavesAViewOfEveryScreen) {
    const char* folder = std::getenv("QUELVARIS_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') {
        GTEST_SKIP() << "set QUELVARIS_SCREENSHOT_DIR to save the views";
    }
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Active = Tour{};
    Active.folder = folder;
    TitleAndMenus(Active.steps);
    OpeningAndHub(Active.steps);
    SaveScreens(Active.steps);
    PauseAndStatus(Active.steps);
    AreaTitleAndEnding(Active.steps);

    HeadlessRun run;
    run.startStageId = 0;
    run.frames = 10000;
    run.onFrame = OnTourFrame;
    RunHeadless(run);
    EXPECT_EQ(Active.next, Active.steps.size()) << "the tour stopped at step " << Active.next << " of "
                                                << Active.steps.size() << " (stage " << CurrentStageId << ")";
    for (const std::string& path : Active.saved) {
        std::printf("saved %s\n", path.c_str());
    }
}

}  // namespace
