// The logo, the title screen and the configuration menus, driven through the
// real program loop on the demo data with the keyboard (and a pad where the
// menu assigns pad buttons).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "screens/option_menus.h"
#include "screens/title_screen.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"

namespace {

constexpr int KeyEsc = 1;
constexpr int Enter = 28;
constexpr int CancelKey = 80;    // the default jump/cancel key (NUMPAD2)
constexpr int UpKey = 200;
constexpr int DownKey = 208;
constexpr int LeftKey = 203;
constexpr int RightKey = 205;
constexpr int KeyQ = 16;
constexpr int KeyW = 17;
constexpr int KeyD = 32;
constexpr int KeyZ = 44;
constexpr int KeyM = 50;   // the default quit (RESET) key
// Script entries below 0 press pad slot -entry instead of a key.
constexpr int PadButton3 = -6;

// What the title screen looked like once the script was played.
struct TitleSnapshot {
    bool taken = false;
    short state = -1;
    short cursor = -1;
    bool gameStarted = false;
    short stageId = 0;
    short difficulty = -1;
    int titleEntries = 0;     // RunTitleMenu calls seen
    int logoFrames = 0;       // frames before the first title screen
    int frame = -1;           // the frame the snapshot was taken in
};

struct Driver {
    std::vector<int> steps;
    std::size_t next = 0;
    int held = 0;              // the key (or negative pad slot) pressed in the last frame
    int sinceLastPress = 0;
    bool wasInTitle = false;
    short lastIntroOffset = 0;
    TitleSnapshot snapshot;
    std::function<void()> onDone;   // extra checks when the script has run
    bool keepRunning = false;       // a started game does not close the window
};
Driver Active;

// The demo data set is written once per build of this binary beside it and
// copied into each test's folder: writing it takes far longer than a run.
std::string SharedDemoData() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = exe.parent_path() / "title-demo-data";
    const std::string stamp = std::to_string(fs::last_write_time(exe, error).time_since_epoch().count());
    const int lock = open((exe.parent_path() / "title-demo-data.lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        return {};
    }
    std::string written;
    std::getline(std::ifstream(folder / ".stamp"), written);
    if (written != stamp) {
        fs::remove_all(folder, error);
        if (WriteDemoData(folder.string()) == 0) {
            std::ofstream(folder / ".stamp") << stamp;
            written = stamp;
        }
    }
    flock(lock, LOCK_UN);
    close(lock);
    return written == stamp ? folder.string() : std::string();
}

void CopyDemoData(const std::string& to) {
    namespace fs = std::filesystem;
    const std::string from = SharedDemoData();
    ASSERT_FALSE(from.empty());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(fs::path(to) / ".stamp");
}

// Option files written by the previous run of a test are removed, so that each
// case starts from the demo set's settings.
void RestoreOptionFiles(const std::string& workDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(workDir) / "Option", error)) {
        if (entry.is_regular_file()) {
            fs::remove(entry.path(), error);
        }
    }
    const fs::path demo = fs::path(SharedDemoData()) / "Option";
    for (const auto& entry : fs::directory_iterator(demo, error)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), fs::path(workDir) / "Option" / entry.path().filename(),
                          fs::copy_options::overwrite_existing, error);
        }
    }
}

bool InTitle() {
    return TitleScreen.result == 1 && TitleScreen.finished == 0;
}

void Press(int entry) {
    if (entry < 0) {
        InjectPadButtons(1 << -entry);
    } else {
        InjectKey(entry, true);
    }
    Active.held = entry;
    Active.sinceLastPress = 0;
}

void Release() {
    if (Active.held < 0) {
        InjectPadButtons(0);
    } else if (Active.held > 0) {
        InjectKey(Active.held, false);
    }
    Active.held = 0;
}

void DriveTitle(int frame) {
    if (frame == 0) {
        InjectPadConnected(true);
    }
    const bool inTitle = InTitle();
    // A new title screen starts its intro from the top.
    if (inTitle && (!Active.wasInTitle || TitleScreen.introOffset > Active.lastIntroOffset)) {
        ++Active.snapshot.titleEntries;
        if (Active.snapshot.titleEntries == 1) {
            Active.snapshot.logoFrames = frame;
        }
    }
    Active.wasInTitle = inTitle;
    Active.lastIntroOffset = inTitle ? TitleScreen.introOffset : 0;
    ++Active.sinceLastPress;
    if (StageAssetsLoaded == 1 && !Active.snapshot.taken) {
        Active.snapshot.taken = true;
        Active.snapshot.gameStarted = true;
        Active.snapshot.stageId = CurrentStageId;
        Active.snapshot.difficulty = Difficulty;
        if (!Active.keepRunning) {
            SimulateWindowClose();
        }
        return;
    }
    if (Active.held != 0) {
        Release();
        return;
    }
    if (!inTitle) {
        // The logo: RETURN skips to its fade-out.
        if (TitleScreen.finished == 0 && Active.sinceLastPress >= 4) {
            Press(Enter);
        }
        return;
    }
    if (TitleScreen.introOffset > 0) {
        // OK skips the scroll; in a menu that opens at once (after a restart) it
        // would also choose the row, so the scroll runs out there.
        if (TitleScreen.state == TitleMainMenu && Active.sinceLastPress >= 4) {
            Press(Enter);
        }
        return;
    }
    const bool ready = TitleScreen.flashLevel <= 244 && TitleScreen.framesInState >= 3 && Active.sinceLastPress >= 4;
    if (!ready) {
        return;
    }
    if (Active.next < Active.steps.size()) {
        Press(Active.steps[Active.next++]);
        return;
    }
    if (!Active.snapshot.taken) {
        Active.snapshot.taken = true;
        Active.snapshot.state = TitleScreen.state;
        Active.snapshot.cursor = TitleScreen.cursor;
        Active.snapshot.frame = frame;
        if (Active.onDone) {
            Active.onDone();
        }
        SimulateWindowClose();
    }
}

class TitleMenusTest : public ::testing::Test {
public:
    void SetUp() override {
        CopyDemoData(dir_.Path());
    }
    void TearDown() override {
        Active = Driver{};
    }
    // Runs the program from its start with the script; the window closes once
    // the script has run and the screen settled, or a game started.
    TitleSnapshot Run(std::vector<int> steps, std::function<void()> onDone = nullptr, int frames = 1500) {
        if (fresh_) {
            RestoreOptionFiles(dir_.Path());
        }
        fresh_ = true;
        Active = Driver{};
        Active.steps = std::move(steps);
        Active.onDone = std::move(onDone);
        HeadlessRun run;
        run.startStageId = 0;
        run.frames = frames;
        run.onFrame = DriveTitle;
        result_ = RunHeadless(run);
        return Active.snapshot;
    }
    ScopedWorkDir dir_;
    HeadlessResult result_;
    bool fresh_ = false;   // the first run keeps the option files the test wrote
};

struct StateCase {
    const char* name;
    std::vector<int> steps;
    short state;
    short cursor;
};

// The steps that open the CONFIG menu from the main menu, then more.
std::vector<int> InConfig(std::vector<int> more) {
    std::vector<int> steps = {DownKey, DownKey, Enter};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

void ExpectStates(TitleMenusTest* test, const std::vector<StateCase>& cases);

TEST_F(TitleMenusTest, MainAndDifficultyMenuStatesFollowTheButtons) {
    ExpectStates(this, {
        {"nothing pressed", {}, TitleMainMenu, 0},
        {"main menu wraps", {UpKey}, TitleMainMenu, 3},
        {"new game opens the difficulties on NORMAL", {Enter}, TitleDifficulty, 1},
        {"cancel returns to NEW GAME", {Enter, DownKey, CancelKey}, TitleMainMenu, 0},
        {"RETURN row returns to NEW GAME", {Enter, UpKey, UpKey, Enter}, TitleMainMenu, 0},
        {"config", InConfig({}), TitleConfigMenu, 0},
        {"config cancel returns to CONFIG", InConfig({CancelKey}), TitleMainMenu, 2},
        {"config RETURN row", InConfig({UpKey, Enter}), TitleMainMenu, 2},
    });
}

TEST_F(TitleMenusTest, ConfigSubmenuStatesFollowTheButtons) {
    ExpectStates(this, {
        {"key config", InConfig({Enter}), TitleKeyConfig, 0},
        {"key config back", InConfig({Enter, CancelKey}), TitleConfigMenu, 0},
        {"key config RETURN row", InConfig({Enter, UpKey, Enter}), TitleConfigMenu, 0},
        {"pad config", InConfig({DownKey, Enter}), TitlePadConfig, 0},
        {"pad config back", InConfig({DownKey, Enter, CancelKey}), TitleConfigMenu, 1},
        {"sound", InConfig({DownKey, DownKey, Enter}), TitleSound, 0},
        {"sound back", InConfig({DownKey, DownKey, Enter, UpKey, Enter}), TitleConfigMenu, 2},
        {"display", InConfig({UpKey, UpKey, UpKey, UpKey, Enter}), TitleDisplay, 0},
        {"display back", InConfig({UpKey, UpKey, UpKey, UpKey, Enter, CancelKey}), TitleConfigMenu, 3},
    });
}

TEST_F(TitleMenusTest, ConfigPromptStatesFollowTheButtons) {
    ExpectStates(this, {
        {"config reset asks", InConfig({DownKey, DownKey, DownKey, DownKey, Enter}), TitleConfigResetPrompt, 0},
        {"config reset NO", InConfig({DownKey, DownKey, DownKey, DownKey, Enter, Enter}), TitleConfigMenu, 4},
        {"erase asks", InConfig({UpKey, UpKey, Enter}), TitleEraseAllPrompt, 0},
        {"erase cancelled", InConfig({UpKey, UpKey, Enter, CancelKey}), TitleConfigMenu, 5},
    });
}

void ExpectStates(TitleMenusTest* test, const std::vector<StateCase>& cases) {
    for (const StateCase& c : cases) {
        const TitleSnapshot shot = test->Run(c.steps);
        ASSERT_TRUE(shot.taken) << c.name;
        EXPECT_FALSE(shot.gameStarted) << c.name;
        EXPECT_EQ(shot.state, c.state) << c.name;
        EXPECT_EQ(shot.cursor, c.cursor) << c.name;
    }
}

TEST_F(TitleMenusTest, ADifficultyStartsANewGameAtStageOne) {
    struct Case {
        std::vector<int> steps;
        short difficulty;
    };
    const Case cases[] = {
        {{Enter, Enter}, 1},
        {{Enter, UpKey, Enter}, 0},
        {{Enter, DownKey, DownKey, Enter}, 3},
    };
    for (const Case& c : cases) {
        const TitleSnapshot shot = Run(c.steps);
        ASSERT_TRUE(shot.gameStarted) << "difficulty " << c.difficulty;
        EXPECT_EQ(shot.stageId, 1);
        EXPECT_EQ(shot.difficulty, c.difficulty);
        EXPECT_EQ(shot.titleEntries, 1);
    }
}

TEST_F(TitleMenusTest, EscapeOrQuitEndTheProgram) {
    // ESC held as the title opens ends it at once.
    Active = Driver{};
    HeadlessRun run;
    run.startStageId = 0;
    run.frames = 1000;
    run.events = {{1, KeyEsc, true}};
    const HeadlessResult esc = RunHeadless(run);
    EXPECT_EQ(esc.exitCode, 0);
    EXPECT_LT(esc.framesRun, 200) << "the logo ends on ESC and the title with it";

    const TitleSnapshot quit = Run({UpKey, Enter}, nullptr, 1000);
    EXPECT_FALSE(quit.taken) << "QUIT ends the program before the script settles";
    EXPECT_LT(result_.framesRun, 1000);
    EXPECT_EQ(CurrentStageId, 0);
}

// A window closed while the logo shows (its fade-in, its still frames) ends the
// logo in that frame and the program with it: no further logo frame, no title.
TEST_F(TitleMenusTest, AWindowClosedDuringTheLogoEndsTheProgramInThatFrame) {
    for (int frames : {10, 60}) {
        Active = Driver{};
        HeadlessRun run;
        run.startStageId = 0;
        run.frames = frames;
        run.onFrame = [](int) { Active.snapshot.titleEntries += InTitle() ? 1 : 0; };   // nothing pressed
        const HeadlessResult result = RunHeadless(run);
        EXPECT_EQ(result.exitCode, 0) << frames;
        EXPECT_EQ(result.framesRun, frames) << frames;
        EXPECT_EQ(Active.snapshot.titleEntries, 0) << "frames of the title screen, window closed in " << frames;
    }
}

TEST_F(TitleMenusTest, AWindowClosedInTheLoadScreenEndsTheProgram) {
    bool inLoadScreen = false;
    // The window closes while the load screen (opened by LOAD) shows its list.
    const TitleSnapshot shot = Run({DownKey, Enter}, [&] { inLoadScreen = TitleScreen.cursor == 1; }, 1000);
    ASSERT_TRUE(shot.taken);
    EXPECT_TRUE(inLoadScreen);
    EXPECT_FALSE(shot.gameStarted);
    EXPECT_EQ(result_.framesRun, shot.frame + 1) << "the title screen ends with the load screen, without another frame";
    EXPECT_EQ(result_.exitCode, 0);
    EXPECT_EQ(CurrentStageId, 0);
}

TEST_F(TitleMenusTest, KeyConfigAssignsAndSwapsKeys) {
    const std::vector<int> keyConfig = {DownKey, DownKey, Enter, Enter};
    struct Case {
        const char* name;
        std::vector<int> more;
        std::uint32_t left, right, up, previousWeapon;
        short cursor;
    };
    const Case cases[] = {
        // Row 0 edits LEFT: the key of RIGHT (D) swaps with LEFT's A.
        {"right's key to left", {KeyD}, KeyD, 30, KeyW, KeyQ, 0},
        // Q belonged to CHANGE WEAPON LEFT, which takes A.
        {"a used key swaps", {KeyQ}, KeyQ, KeyD, KeyW, 30, 0},
        {"a free key", {KeyZ}, KeyZ, KeyD, KeyW, KeyQ, 0},
        // RETURN on an action row is a key like any other.
        {"return is assigned", {DownKey, DownKey, Enter}, 30, KeyD, Enter, KeyQ, 2},
        // The letter of UP does not move the cursor here (only arrows and pad).
        {"letters do not move the cursor", {UpKey, KeyW}, 30, KeyD, KeyW, KeyQ, 14},
        {"default", {KeyZ, UpKey, UpKey, Enter}, 30, KeyD, KeyW, KeyQ, 13},
    };
    for (const Case& c : cases) {
        std::vector<int> steps = keyConfig;
        steps.insert(steps.end(), c.more.begin(), c.more.end());
        std::uint32_t keys[KeyActionCount] = {};
        const TitleSnapshot shot = Run(steps, [&] { std::memcpy(keys, KeyCodeOfAction, sizeof keys); });
        ASSERT_TRUE(shot.taken) << c.name;
        EXPECT_EQ(shot.state, TitleKeyConfig) << c.name;
        EXPECT_EQ(shot.cursor, c.cursor) << c.name;
        EXPECT_EQ(keys[KeyActionLeft], c.left) << c.name;
        EXPECT_EQ(keys[KeyActionRight], c.right) << c.name;
        EXPECT_EQ(keys[KeyActionUp], c.up) << c.name;
        EXPECT_EQ(keys[KeyActionPreviousWeapon], c.previousWeapon) << c.name;
    }
}

// The key configuration names each key by its scan code: one name a code,
// and the letters, digits, function keys and the keys around them by theirs.
TEST(KeyNamesTest, EachScanCodeHasOneNameAndTheKeysAreNamedRight) {
    for (int i = 0; i < KeyNameCount; ++i) {
        for (int j = i + 1; j < KeyNameCount; ++j) {
            EXPECT_NE(KeyNameTable[i].code, KeyNameTable[j].code)
                << "entries " << i << " and " << j << " (" << KeyNameTable[i].name << ", " << KeyNameTable[j].name << ")";
        }
    }
    const struct {
        unsigned int code;
        const char* name;
    } cases[] = {
        {1, "ESCAPE"}, {2, "1"},  {11, "0"},  {16, "Q"},      {28, "RETURN"}, {30, "A"},     {32, "D"},
        {33, "F"},     {34, "G"}, {44, "Z"},  {57, "SPACE"},  {59, "F1"},     {68, "F10"},   {87, "F11"},
        {88, "F12"},   {156, "NUMPADENTER"},  {200, "UP"},    {203, "LEFT"},  {205, "RIGHT"}, {208, "DOWN"},
        {211, "DELETE"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(KeyNameOf(c.code), nullptr) << c.code;
        EXPECT_STREQ(KeyNameOf(c.code), c.name) << c.code;
    }
    // Codes with no key have no name, and nothing is drawn for them.
    for (unsigned int code : {0u, 13u, 69u, 212u, 255u}) EXPECT_EQ(KeyNameOf(code), nullptr) << code;
}

// The key screen names, at x 416 of each action row, the key of the action that
// row edits (RIGHT and UP edit the second and third entries the other way
// round), the four direction rows add their arrow; DEFAULT and RETURN show no key.
TEST(KeyNamesTest, TheKeyScreenShowsTheKeyOfEachActionRowAndNoneBesideDefaultAndReturn) {
    constexpr int FontBase = 1000;
    constexpr int Font2Base = 2000;
    for (int i = 0; i < GlyphCount; ++i) {
        FontGlyphs[i] = FontBase + i;
        Font2Glyphs[i] = Font2Base + i;
    }
    // Each entry its own letter: entry 0 A, entry 1 B, ... entry 12 M.
    const std::uint32_t letters[KeyActionCount] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50};
    std::memcpy(KeyCodeOfAction, letters, sizeof letters);
    TitleScreen.state = TitleKeyConfig;
    TitleScreen.cursor = 14;
    FrameCounter = 0;   // the cursor row's value is not blinked out
    StartDrawTrace();
    UpdateKeyConfig();
    StopDrawTrace();
    std::string shown[15];
    for (int i = 0; i < DrawTraceCount(); ++i) {
        const DrawTraceEntry& e = DrawTraceEntries()[i];
        const int row = (static_cast<int>(e.y) - 10 - 68) / 16;
        if (e.x < 416 || e.y < 68 || row < 0 || row >= 15 || (static_cast<int>(e.y) - 10 - 68) % 16 != 0) {
            continue;
        }
        const int cell = e.handle >= Font2Base ? e.handle - Font2Base : e.handle - FontBase;
        shown[row] += static_cast<char>(cell);
    }
    const char* const expected[15] = {
        "A            AND LEFT", "C            AND RIGHT", "B            AND UP", "D            AND DOWN",
        "E", "F", "G", "H", "I", "J", "K", "L", "M", "", "",
    };
    for (int row = 0; row < 15; ++row) {
        EXPECT_EQ(shown[row], expected[row]) << "row " << row;
    }
    ResetSpriteTables();
}

// A pad button pressed on an action row of the pad screen goes to that row's
// action (rows 0-7: pad actions 4-11, SHOT AND OK to PAUSE); the action that
// had the button takes the row's old one; nothing else changes.
TEST(PadScreenTest, EachActionRowTakesThePressedButtonAndSwapsWithItsHolder) {
    for (int row = 0; row < 8; ++row) {
        ResetPadConfig();
        std::uint32_t before[PadActionCount];
        std::memcpy(before, PadSlotOfAction, sizeof before);
        const int holder = 4 + (row + 3) % 8;   // the action whose button is pressed
        const std::uint32_t button = before[holder];
        std::memset(ButtonHoldCounters, 0, sizeof ButtonHoldCounters);
        std::memset(KeyHoldCounters, 0, sizeof KeyHoldCounters);
        ButtonHoldCounters[button] = 1;
        TitleScreen.state = TitlePadConfig;
        TitleScreen.cursor = static_cast<short>(row);
        TitleScreen.padButton = button;
        UpdatePadConfig();
        for (int action = 0; action < PadActionCount; ++action) {
            const std::uint32_t expected = action == 4 + row ? button : action == holder ? before[4 + row] : before[action];
            EXPECT_EQ(PadSlotOfAction[action], expected) << "row " << row << ", action " << action;
        }
        EXPECT_EQ(TitleScreen.state, TitlePadConfig) << row;
    }
}

// Each action row of the pad screen shows its button's number (slot - 3, 1-8)
// in one place at x 416, the digit in the second place (x 432); DEFAULT and
// RETURN show none.
TEST(PadScreenTest, EachActionRowShowsItsButtonNumber) {
    constexpr int FontBase = 1000;
    constexpr int Font2Base = 2000;
    for (int i = 0; i < GlyphCount; ++i) {
        FontGlyphs[i] = FontBase + i;
        Font2Glyphs[i] = Font2Base + i;
    }
    for (int row = 0; row < 8; ++row) PadSlotOfAction[4 + row] = static_cast<std::uint32_t>(11 - row);   // 8 down to 1
    std::memset(ButtonHoldCounters, 0, sizeof ButtonHoldCounters);
    std::memset(KeyHoldCounters, 0, sizeof KeyHoldCounters);
    TitleScreen.state = TitlePadConfig;
    TitleScreen.cursor = 9;
    TitleScreen.padButton = 0;
    FrameCounter = 0;   // the cursor row's value is not blinked out
    StartDrawTrace();
    UpdatePadConfig();
    StopDrawTrace();
    std::vector<std::pair<int, char>> shown[10];   // glyph centre x and character, per row
    for (int i = 0; i < DrawTraceCount(); ++i) {
        const DrawTraceEntry& e = DrawTraceEntries()[i];
        const int fromTop = static_cast<int>(e.y) - 10 - 190;
        if (e.x < 416 || fromTop < 0 || fromTop % 28 != 0 || fromTop / 28 >= 10) {
            continue;
        }
        const int cell = e.handle >= Font2Base ? e.handle - Font2Base : e.handle - FontBase;
        shown[fromTop / 28].push_back({static_cast<int>(e.x), static_cast<char>(cell)});
    }
    for (int row = 0; row < 10; ++row) {
        const std::vector<std::pair<int, char>> expected =
            row < 8 ? std::vector<std::pair<int, char>>{{432 + 8, static_cast<char>('8' - row)}}
                    : std::vector<std::pair<int, char>>{};
        EXPECT_EQ(shown[row], expected) << "row " << row;
    }
    ResetSpriteTables();
}

// The keys a setting can take, in the order the key screen looks for one held:
// each listed once and named; the arrows, ESC, the function keys, ALT and
// CAPSLOCK are never taken.
TEST_F(TitleMenusTest, EveryKeyASettingCanTakeIsListedOnceWithItsName) {
    bool listed[256] = {};
    for (int k = 0; k < ScanKeyCount; ++k) {
        const int code = ScanKeyList[k];
        ASSERT_GE(code, 0);
        ASSERT_LT(code, 256);
        EXPECT_FALSE(listed[code]) << "scan code " << code << " is listed twice";
        listed[code] = true;
        EXPECT_NE(KeyNameOf(static_cast<unsigned int>(code)), nullptr) << code;
    }
    for (int code : {1, 56, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 200, 203, 205, 208}) {
        EXPECT_FALSE(listed[code]) << "scan code " << code << " is never taken";
    }
    for (int code : {29, 157, 42, 54, 28, 57}) EXPECT_TRUE(listed[code]) << "scan code " << code;
}

TEST_F(TitleMenusTest, OutOfRangeKeysAndPadButtonsCanBeSetRight) {
    dir_.WriteFile("Option/confKey0.dat", "9999\r\n");   // LEFT
    dir_.WriteFile("Option/confPad0.dat", "77\r\n");     // SHOT AND OK
    dir_.WriteFile("Option/confPad1.dat", "-3\r\n");     // JUMP AND CANCEL
    std::uint32_t left = 0;
    std::uint32_t shoot = 0;
    std::uint32_t jump = 0;
    // KEY CONFIG: Z onto LEFT, back by the RETURN row (the cancel button is out
    // of range too), PAD CONFIG: pad button 3 onto SHOT AND OK.
    const TitleSnapshot shot = Run({DownKey, DownKey, Enter, Enter, KeyZ, UpKey, Enter, DownKey, Enter, PadButton3},
                                   [&] {
                                       left = KeyCodeOfAction[KeyActionLeft];
                                       shoot = PadSlotOfAction[PadActionShoot];
                                       jump = PadSlotOfAction[PadActionJump];
                                   });
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.state, TitlePadConfig);
    EXPECT_EQ(left, static_cast<std::uint32_t>(KeyZ));
    EXPECT_EQ(shoot, 6u);
    EXPECT_EQ(jump, static_cast<std::uint32_t>(-3)) << "nobody held slot 6, so nothing swapped";
}

TEST_F(TitleMenusTest, PadConfigSwapsButtons) {
    std::uint32_t shoot = 0;
    std::uint32_t jump = 0;
    const TitleSnapshot shot = Run({DownKey, DownKey, Enter, DownKey, Enter, PadButton3}, [&] {
        shoot = PadSlotOfAction[PadActionShoot];
        jump = PadSlotOfAction[PadActionJump];
    });
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.state, TitlePadConfig);
    EXPECT_EQ(shoot, 6u) << "button 3 to SHOT AND OK";
    EXPECT_EQ(jump, 4u) << "JUMP AND CANCEL had it and takes button 1";
}

TEST_F(TitleMenusTest, SoundVolumesStepAndStayInRange) {
    dir_.WriteFile("Option/volumese.dat", "99\r\n");
    dir_.WriteFile("Option/volumemusic.dat", "0\r\n");
    short se = -1;
    short music = -1;
    const TitleSnapshot shot = Run({DownKey, DownKey, Enter, DownKey, DownKey, Enter, RightKey, RightKey, RightKey,
                                    DownKey, LeftKey, RightKey, RightKey},
                                   [&] {
                                       se = SoundVolume;
                                       music = MusicVolume;
                                   });
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.state, TitleSound);
    EXPECT_EQ(se, 100);
    EXPECT_EQ(music, 2);
}

TEST_F(TitleMenusTest, DisplayChangeRestartsIntoTheDisplayMenu) {
    dir_.WriteFile("Option/screen.dat", "1\r\n");   // 640 x 480, windowed
    short mode = -1;
    const TitleSnapshot shot =
        Run({DownKey, DownKey, Enter, UpKey, UpKey, UpKey, UpKey, Enter, DownKey, LeftKey}, [&] { mode = ScreenMode; });
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.titleEntries, 2) << "the pass restarted";
    EXPECT_EQ(shot.state, TitleDisplay);
    EXPECT_EQ(shot.cursor, 1) << "back on RESOLUTION";
    EXPECT_EQ(mode, 3) << "left from 640*480 wraps to 1280*720";
    EXPECT_EQ(dir_.ReadFile("Option/screen.dat"), "31\r\n") << "written before the restart";
}

TEST_F(TitleMenusTest, ConfigResetRestartsOnTheConfigMenuWithDefaults) {
    dir_.WriteFile("Option/volumese.dat", "7\r\n");
    dir_.WriteFile("Option/screen.dat", "10\r\n");
    dir_.WriteFile("Option/confKey0.dat", "44\r\n");
    short se = -1;
    short mode = -1;
    unsigned char windowed = 9;
    std::uint32_t left = 0;
    const TitleSnapshot shot = Run({DownKey, DownKey, Enter, DownKey, DownKey, DownKey, DownKey, Enter, UpKey, Enter},
                                   [&] {
                                       se = SoundVolume;
                                       mode = ScreenMode;
                                       windowed = WindowedFlag;
                                       left = KeyCodeOfAction[KeyActionLeft];
                                   });
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.titleEntries, 2);
    EXPECT_EQ(shot.state, TitleConfigMenu);
    EXPECT_EQ(se, 50);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(windowed, 1);
    EXPECT_EQ(left, 30u);
}

TEST_F(TitleMenusTest, EraseAllDeletesSavesScreenshotsAndResults) {
    dir_.WriteFile("Option/sav/sav01.dat", "1\r\n");
    dir_.WriteFile("ScreenShots/SS0004.bmp", "x");
    dir_.WriteFile("Option/savess.dat", "5\r\n");
    int best = -1;
    int number = -1;
    const TitleSnapshot shot = Run({DownKey, DownKey, Enter, UpKey, UpKey, Enter, UpKey, Enter}, [&] {
        best = BestResults[1][0];
        number = ScreenshotNumber;
    });
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.state, TitleConfigMenu);
    EXPECT_EQ(shot.cursor, 5);
    EXPECT_FALSE(dir_.Exists("Option/sav/sav01.dat"));
    EXPECT_FALSE(dir_.Exists("ScreenShots/SS0004.bmp"));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(best, 0);
}

TEST(TitleResultsTest, ResultsBoxLinesPerEnding) {
    ResetResultFiles();
    ResultLine lines[MaxResultLines];
    EXPECT_EQ(ComposeResultLines(2, lines), 0) << "no time recorded: no box";

    // Only a PERFECT END: two "?????" blocks of six lines, then the record two lines lower than in a full list.
    BestResults[2][6] = 216000;
    BestResults[2][7] = 87;
    BestResults[2][8] = 100;
    ASSERT_EQ(ComposeResultLines(2, lines), 15);
    EXPECT_STREQ(lines[0].text, "RESULTS");
    EXPECT_EQ(lines[0].y, 104);
    EXPECT_STREQ(lines[1].text, " ?????");
    EXPECT_EQ(lines[1].y, 132);
    EXPECT_STREQ(lines[2].text, "  -");
    EXPECT_EQ(lines[2].y, 148);
    EXPECT_STREQ(lines[6].text, " ?????");
    EXPECT_EQ(lines[6].y, 16 * 8 + 100);
    EXPECT_STREQ(lines[11].text, " PERFECT END");
    EXPECT_EQ(lines[11].y, 16 * 14 + 100);
    EXPECT_STREQ(lines[12].text, "  BEST TIME: 1:00:00");
    EXPECT_EQ(lines[12].y, 16 * 15 + 104);
    EXPECT_STREQ(lines[13].text, "  ITEMS: 87%");
    EXPECT_STREQ(lines[14].text, "  MAP: 100%");

    // Every ending recorded: blocks of five lines.
    BestResults[2][0] = 3600 * 61 + 60 * 5 + 59;
    BestResults[2][3] = 59;
    ASSERT_EQ(ComposeResultLines(2, lines), 13);
    EXPECT_STREQ(lines[1].text, " NORMAL END");
    EXPECT_STREQ(lines[2].text, "  BEST TIME: 1:01:05");
    EXPECT_STREQ(lines[5].text, " GOOD END");
    EXPECT_EQ(lines[5].y, 16 * 7 + 100);
    EXPECT_STREQ(lines[6].text, "  BEST TIME: 0:00:00");
    EXPECT_STREQ(lines[9].text, " PERFECT END");
    EXPECT_EQ(lines[9].y, 16 * 12 + 100);
    ResetResultFiles();
}

// Holding the quit key from a running stage: the game goes back to the title
// once; the logo and the title load their pictures once each, and nothing is
// read again while the key stays down (the title does not start a game).
struct QuitHold {
    int holdFrom = -1;            // the first frame with the key down
    int readsAtHold = 0;
    int readingFrames = 0;        // held frames in which picture files were read
    int lastReads = 0;
    int stageEntries = 0;         // stage loads while the key is held
    bool stageLoaded = false;
    bool titleSeen = false;
};
QuitHold Hold;

void HoldQuitFromTheStage(int frame) {
    if (Hold.holdFrom < 0) {
        DriveTitle(frame);
        if (Active.snapshot.gameStarted && Hold.holdFrom < 0) {
            Release();
            InjectKey(KeyM, true);
            Hold.holdFrom = frame;
            Hold.readsAtHold = PictureFileReadCount();
            Hold.lastReads = Hold.readsAtHold;
            Hold.stageLoaded = true;
        }
        return;
    }
    const int reads = PictureFileReadCount();
    if (reads != Hold.lastReads) {
        ++Hold.readingFrames;
        Hold.lastReads = reads;
    }
    const bool loaded = StageAssetsLoaded == 1;
    if (loaded && !Hold.stageLoaded) {
        ++Hold.stageEntries;
    }
    Hold.stageLoaded = loaded;
    Hold.titleSeen = Hold.titleSeen || InTitle();
    if (frame >= Hold.holdFrom + 600) {
        SimulateWindowClose();
    }
}

TEST_F(TitleMenusTest, HoldingTheQuitKeyReturnsToTheTitleOnceAndReadsItsPicturesOnce) {
    Hold = QuitHold{};
    Active = Driver{};
    Active.steps = {Enter, Enter};   // NEW GAME on NORMAL
    Active.keepRunning = true;
    HeadlessRun run;
    run.startStageId = 0;
    run.frames = 3000;
    run.onFrame = HoldQuitFromTheStage;
    RunHeadless(run);
    InjectKey(KeyM, false);
    ASSERT_GE(Hold.holdFrom, 0) << "the game never started";
    EXPECT_TRUE(Hold.titleSeen);
    EXPECT_EQ(Hold.stageEntries, 0);
    EXPECT_GT(Hold.lastReads, Hold.readsAtHold);   // the logo and the title were loaded
    EXPECT_LE(Hold.readingFrames, 2);
}

}  // namespace
