// A tour of the logo, the title and configuration menus and the pause,
// status, upgrade and automap screens on the demo data, saving the view of
// each as a BMP to look at. Runs only when QUELVARIS_SCREENSHOT_DIR names the
// folder for the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "screens/title_screen.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/weapons.h"

namespace {

constexpr int Enter = 28;
constexpr int Down = 208;
constexpr int Up = 200;
constexpr int Cancel = 80;
constexpr int Esc = 1;
constexpr int StatusKey = 57;   // SPACE
constexpr int ShootKey = 79;    // NUMPAD1

struct TourStep {
    std::function<bool()> ready;
    int key = 0;                 // pressed for one frame
    const char* shot = nullptr;  // the view saved under this name
    std::function<void()> before;
};

struct Tour {
    std::vector<TourStep> steps;
    std::size_t next = 0;
    int held = 0;
    int wait = 0;
    std::string folder;
    std::vector<std::string> saved;
};
Tour Active;

bool TitleReady() {
    return TitleScreen.result == 1 && TitleScreen.finished == 0 && TitleScreen.introOffset == 0 &&
           TitleScreen.flashLevel == 0 && TitleScreen.framesInState >= 3;
}

bool Playing() {
    return StageAssetsLoaded == 1 && FrameCounter > 90;
}

bool InMenus() {
    return Paused == 1;
}

void SaveView(const char* name) {
    const std::string path = Active.folder + "/" + name + ".bmp";
    const int target = GetRenderTarget();
    SetRenderTarget(ViewTarget);
    SaveTargetImage(0, 0, ViewWidth, ViewHeight, path.c_str(), 80, 2, -1);
    SetRenderTarget(target);
    Active.saved.push_back(path);
}

void OnTourFrame(int frame) {
    if (Active.held != 0) {
        InjectKey(Active.held, false);
        Active.held = 0;
    }
    if (Active.next >= Active.steps.size()) {
        SimulateWindowClose();
        return;
    }
    if (++Active.wait < 6) {
        return;
    }
    TourStep& step = Active.steps[Active.next];
    if (step.ready && !step.ready()) {
        return;
    }
    (void)frame;
    if (step.before) {
        step.before();
    }
    if (step.shot != nullptr) {
        SaveView(step.shot);
    }
    if (step.key != 0) {
        InjectKey(step.key, true);
        Active.held = step.key;
    }
    Active.wait = 0;
    ++Active.next;
}

TourStep Shot(const char* name, std::function<bool()> ready) {
    TourStep step;
    step.shot = name;
    step.ready = std::move(ready);
    return step;
}

TourStep Key(int key, std::function<bool()> ready = nullptr) {
    TourStep step;
    step.key = key;
    step.ready = std::move(ready);
    return step;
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
    auto& s = Active.steps;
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
    s.push_back(Key(Esc, Playing));
    s.push_back(Shot("pause", InMenus));
    s.push_back(Key(Down, InMenus));
    s.push_back(Key(Enter, InMenus));
    s.push_back(Shot("pause_quit_prompt", InMenus));
    s.push_back(Key(Cancel, InMenus));
    s.push_back(Key(Esc, InMenus));
    TourStep status = Key(StatusKey, Playing);
    status.before = [] {
        for (int w = 2; w < WeaponCount; ++w) {
            WeaponLevel[w] = static_cast<short>(w % 3);
            WeaponEnergy[w] = static_cast<short>(w == 4 ? -20 : WeaponMaxEnergyTable[w] / 2);
        }
        UpgradePoints = 9;
        KeyCount = 2;
        HasGlasses = 1;
        HasRolling = 1;
        PlayerMaxFuel = 90;
        PlayerSpeedLevel = 2;
        PlayerMaxHp = 420;
    };
    s.push_back(status);
    s.push_back(Shot("status", InMenus));
    s.push_back(Key(Down, InMenus));
    s.push_back(Key(Down, InMenus));
    s.push_back(Key(Enter, InMenus));
    s.push_back(Shot("upgrade", InMenus));
    s.push_back(Key(Enter, InMenus));   // BACK
    s.push_back(Key(Up, InMenus));
    s.push_back(Key(Enter, InMenus));   // the map row
    s.push_back(Shot("automap", InMenus));
    s.push_back(Key(ShootKey, InMenus));   // the automap takes the pad's OK only
    s.push_back(Key(Esc, InMenus));

    HeadlessRun run;
    run.startStageId = 0;
    run.frames = 5000;
    run.onFrame = OnTourFrame;
    RunHeadless(run);
    EXPECT_EQ(Active.next, Active.steps.size()) << "the tour stopped at step " << Active.next;
    for (const std::string& path : Active.saved) {
        std::printf("saved %s\n", path.c_str());
    }
}

}  // namespace
