// The sounds of the configuration menus and of the pause, status, upgrade and
// automap screens: one frame of one menu per case, and the menu sounds it
// requested. A cursor move sounds, OK and CANCEL sound where the menu's own
// answer is a press of them; assigning keys and buttons, stepping a volume or
// a display setting, and the OK of the screens over the frozen stage are silent.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "screens/menu_buttons.h"
#include "screens/option_menus.h"
#include "screens/pause_menus.h"
#include "screens/title_screen.h"
#include "shell/game_state.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/checkpoints.h"
#include "world/weapons.h"

namespace {

constexpr int KeyZ = 44;
constexpr int PadSlotButton3 = 6;

enum Menu { KeyConfig, PadConfig, SoundMenu, DisplayMenu, PauseMenu, StatusScreen, UpgradeScreen, Automap };

struct Case {
    const char* name;
    Menu menu;
    short cursor;
    std::vector<std::pair<int, int>> pad;   // pad action and its hold counter
    int key = 0;                            // a key just pressed (and found by the title screen's scan)
    unsigned int padButton = 0;             // the pad slot the title screen found held
    std::vector<int> sounds;                // the menu sounds requested, in index order
    bool (*done)() = nullptr;
};

void RunMenuFrame(const Case& c) {
    std::memset(ButtonHoldCounters, 0, sizeof ButtonHoldCounters);
    std::memset(KeyHoldCounters, 0, sizeof KeyHoldCounters);
    for (const auto& [action, count] : c.pad) {
        ButtonHoldCounters[PadSlotOfAction[action]] = count;
    }
    if (c.padButton != 0) {
        ButtonHoldCounters[c.padButton] = 1;
    }
    if (c.key != 0) {
        KeyHoldCounters[c.key] = 1;
    }
    TitleScreen.cursor = c.cursor;
    TitleScreen.scannedKey = c.key;
    TitleScreen.padButton = c.padButton;
    MenuCursor = c.cursor;
    MenuSubCursor = 0;
    KeysReleasedLatch = 1;
    switch (c.menu) {
    case KeyConfig:
        UpdateKeyConfig();
        break;
    case PadConfig:
        UpdatePadConfig();
        break;
    case SoundMenu:
        UpdateSoundMenu();
        break;
    case DisplayMenu:
        TitleScreen.entryWindowed = WindowedFlag;
        TitleScreen.entryScreenMode = ScreenMode;
        UpdateDisplayMenu();
        break;
    case PauseMenu:
        MenuState = 0;
        UpdateMenuScreen();
        break;
    case StatusScreen:
        MenuState = 1;
        UpdateMenuScreen();
        break;
    case UpgradeScreen:
        MenuState = 2;
        UpdateMenuScreen();
        break;
    case Automap:
        MenuState = 3;
        UpdateMenuScreen();
        break;
    }
}

class MenuSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        BuildSinCosTables();
        InitNewGame();
        CurrentStageId = 101;
        Paused = 1;
        SoundVolume = 50;
        MusicVolume = 50;
        for (int i = SoundMenuCursor; i <= SoundMenuCancel; ++i) {
            SoundEffectHandles[i] = 900 + i;   // loaded, as far as the request rule can tell
        }
        // The machine gun with energy beside the drill and the sub weapon, and points to spend.
        WeaponLevel[WeaponMachineGun] = 0;
        WeaponEnergy[WeaponMachineGun] = 100;
        UpgradePoints = 10;
        SelectedWeapon = WeaponSub;
        WindowedFlag = 1;
        ScreenMode = 3;
    }
    void TearDown() override { ResetGameState(); }
};

std::vector<int> RequestedMenuSounds() {
    std::vector<int> sounds;
    for (int i = SoundMenuCursor; i <= SoundMenuCancel; ++i) {
        if (SoundRequestFlags[i] == 1) {
            sounds.push_back(i);
        }
    }
    return sounds;
}

TEST_F(MenuSoundsTest, EachMenuActionRequestsOnlyItsOwnSounds) {
    const int ok = SoundMenuOk;
    const int cursor = SoundMenuCursor;
    const int cancel = SoundMenuCancel;
    // done: the action that the frame stands for took place (from the state SetUp leaves).
    const Case cases[] = {
        // The configuration menus.
        {"key assigned", KeyConfig, 0, {}, KeyZ, 0, {},
         [] { return KeyCodeOfAction[KeyActionLeft] == static_cast<unsigned>(KeyZ); }},
        {"RETURN assigned to an action", KeyConfig, 4, {}, KeyReturn, 0, {},
         [] { return KeyCodeOfAction[KeyActionShoot] == static_cast<unsigned>(KeyReturn); }},
        {"key DEFAULT", KeyConfig, 13, {{PadActionShoot, 1}}, 0, 0, {ok}},
        {"key menu left", KeyConfig, 3, {{PadActionJump, 1}}, 0, 0, {cancel}},
        {"key cursor", KeyConfig, 3, {{PadActionDown, 1}}, 0, 0, {cursor}},
        {"pad button assigned", PadConfig, 0, {}, 0, PadSlotButton3, {},
         [] { return PadSlotOfAction[PadActionShoot] == static_cast<unsigned>(PadSlotButton3); }},
        {"pad DEFAULT", PadConfig, 8, {{PadActionShoot, 1}}, 0, 0, {ok}},
        {"sound volume up", SoundMenu, 0, {{PadActionRight, 1}}, 0, 0, {}, [] { return SoundVolume == 51; }},
        {"sound volume held", SoundMenu, 0, {{PadActionLeft, 17}}, 0, 0, {}, [] { return SoundVolume == 49; }},
        {"music volume down", SoundMenu, 1, {{PadActionLeft, 1}}, 0, 0, {}, [] { return MusicVolume == 49; }},
        {"sound cursor", SoundMenu, 0, {{PadActionDown, 1}}, 0, 0, {cursor}},
        {"window mode", DisplayMenu, 0, {{PadActionRight, 1}}, 0, 0, {}, [] { return WindowedFlag == 0; }},
        {"resolution", DisplayMenu, 1, {{PadActionLeft, 1}}, 0, 0, {}, [] { return ScreenMode == 2; }},
        {"display RETURN", DisplayMenu, 2, {{PadActionShoot, 1}}, 0, 0, {ok}},
        // The screens over the frozen stage.
        {"QUIT opens its question", PauseMenu, 1, {{PadActionShoot, 1}}, 0, 0, {}, [] { return QuitDialogOpen == 1; }},
        {"pause cursor", PauseMenu, 0, {{PadActionDown, 1}}, 0, 0, {cursor}},
        {"OK on the weapons closes", StatusScreen, 0, {{PadActionShoot, 1}}, 0, 0, {}, [] { return Paused == 0; }},
        {"OK on the map", StatusScreen, 1, {{PadActionShoot, 1}}, 0, 0, {}, [] { return MenuState == 3; }},
        {"OK on the upgrades", StatusScreen, 2, {{PadActionShoot, 1}}, 0, 0, {}, [] { return MenuState == 2; }},
        {"weapon chosen", StatusScreen, 0, {{PadActionRight, 1}}, 0, 0, {},
         [] { return SelectedWeapon == WeaponMachineGun; }},
        {"item cursor", StatusScreen, 3, {{PadActionRight, 1}}, 0, 0, {cursor}},
        {"status row cursor", StatusScreen, 1, {{PadActionDown, 1}}, 0, 0, {cursor}},
        {"upgrade bought", UpgradeScreen, 0, {{PadActionShoot, 1}}, 0, 0, {}, [] { return UpgradePoints == 9; }},
        {"upgrade BACK", UpgradeScreen, 8, {{PadActionShoot, 1}}, 0, 0, {}, [] { return MenuState == 1; }},
        {"upgrade cursor", UpgradeScreen, 8, {{PadActionUp, 1}}, 0, 0, {cursor}},
        {"automap OK", Automap, 0, {{PadActionShoot, 1}}, 0, 0, {}, [] { return MenuState == 1; }},
    };
    for (const Case& c : cases) {
        SetUp();
        RunMenuFrame(c);
        EXPECT_EQ(RequestedMenuSounds(), c.sounds) << c.name;
        if (c.done != nullptr) {
            EXPECT_TRUE(c.done()) << c.name;
        }
    }
}

}  // namespace
