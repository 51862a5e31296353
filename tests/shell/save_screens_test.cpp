/*
 * Drives the save and load screens frame by frame on a headless platform and checks the list, the
 * overwrite question, the notices, the slot files and the running game afterwards. Each test
 * queues key events in Script and then calls the screen, which blocks until it is left. Meanwhile
 * the present hook runs the test's FrameAction, counts ScreenFrame up and injects the keys for the
 * next frame. What a frame showed is read back from the draw trace. All of this sits in globals,
 * so the fixture resets it for every test, and tests that open a screen repeatedly reset Script
 * and ScreenFrame themselves where needed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "saves/save_slots.h"
#include "screens/choice_prompt.h"
#include "screens/menu_buttons.h"
#include "screens/pause_menus.h"
#include "screens/save_screens.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "system/files.h"
#include "world/checkpoints.h"
#include "world/player.h"

namespace {

constexpr int KeyEsc = 1;
constexpr int KeyReturn = 28;
constexpr int KeyUp = 17;       // W
constexpr int KeyDown = 31;     // S
constexpr int KeyCancel = 80;   // numpad 2, the jump/cancel action
constexpr int KeyQuit = 50;     // M, the reset action

// Events for frame 0 are not applied by the hook, which counts up before it looks for matches. A
// key that must be down as the screen opens has to be injected before the call.
struct KeyEvent {
    int frame;   // the screen frame whose input poll first sees it
    int key;
    bool pressed;
};

// A key held for exactly one frame.
std::vector<KeyEvent> Tap(int frame, int key) {
    // The release is injected by the same hook call that ends the frame of the press. A screen
    // that leaves on the tap therefore returns with the key already up, and a second run in the
    // same test starts clean.
    return {{frame, key, true}, {frame + 1, key, false}};
}

std::vector<KeyEvent> Script;
// Number of the frame being presented, and after the screen has returned the count of frames it
// presented. An OK taken in frame 3 followed by 64 more frames gives 4 + 64, since frames 0 to 3
// come first.
int ScreenFrame = 0;
// A screen that never ends sees its window closed here, so a test cannot hang.
constexpr int FrameLimit = 400;
int CloseAtFrame = FrameLimit;
// A plain function pointer, so the lambdas stored here cannot capture. Whatever they collect lives
// in static locals, which keep their contents between runs and must be cleared before each one.
void (*FrameAction)(int frame) = nullptr;

// Runs once per presented frame: applies the keys of the next frame.
void OnScreenFrame() {
    // Runs before the count goes up and before new keys are injected, so the action sees the state
    // and the drawing of exactly the frame whose number it gets.
    if (FrameAction != nullptr) {
        FrameAction(ScreenFrame);
    }
    if (ScreenFrame == CloseAtFrame) {
        SimulateWindowClose();
    }
    ++ScreenFrame;
    for (const KeyEvent& event : Script) {
        if (event.frame == ScreenFrame) {
            InjectKey(event.key, event.pressed);
        }
    }
}

// Rows of the list whose cursor picture or life gauge a frame drew.
struct ListFrame {
    // Row within the visible ten, not the slot number; -1 when the frame drew no cursor picture.
    int cursorRow = -1;
    std::vector<int> gaugeRows;
};

ListFrame ReadList() {
    ListFrame list;
    for (int i = 0; i < DrawTraceCount(); ++i) {
        const DrawTraceEntry& e = DrawTraceEntries()[i];
        // The cursor picture is recognised only by its position and blending, so a change to how
        // the screen draws it shows up here as row -1.
        if (e.op == DrawOp::Image && e.x == 14 && e.blendMode == 1 && e.blendLevel == 192) {
            // Rows are 38 pixels apart from y 112, and the cursor picture starts 8 pixels above
            // its row. A picture at y 446 gives (446 + 8 - 112) / 38 = 9, the last row.
            list.cursorRow = (static_cast<int>(e.y) + 8 - 112) / 38;
        }
        if (e.op == DrawOp::Rect && e.x == 565 && e.transparent == 1) {
            list.gaugeRows.push_back((static_cast<int>(e.y) - 112) / 38);
        }
    }
    return list;
}

// The glyphs of the fonts are numbered by their character code from these.
constexpr int FontBase = 1000;
// The two ranges must not overlap, because TextDrawnAt tells the fonts apart by the handle alone;
// the gap of 1000 is enough while GlyphCount stays at or below it.
constexpr int SmallFontBase = 2000;

// Replaces the font pictures' handles with made-up numbers, so that a traced handle minus its base
// is the character code. Without this call TextDrawnAt cannot read any text.
void NumberFontGlyphs() {
    for (int i = 0; i < GlyphCount; ++i) {
        FontGlyphs[i] = FontBase + i;
        SmallFontGlyphs[i] = SmallFontBase + i;
    }
}

// The text that the traced drawing wrote from (x, y) in a font: the 20-pixel
// one (16 pixels a character) or the small one (11); the fonts draw lower-case
// letters with the upper-case glyphs.
std::string TextDrawnAt(int x, int y, bool small) {
    const int base = small ? SmallFontBase : FontBase;
    const int advance = small ? 11 : 16;
    // Glyphs are traced by their centre, so the corner is moved by half a glyph. Large text at
    // (274, 187) has its first centre at (282, 197), and a glyph centred at x 298 is character 1.
    const double centreY = y + (small ? 8 : 10);
    const double firstCentreX = x + (small ? 5 : 8);
    std::string text;
    for (int i = 0; i < DrawTraceCount(); ++i) {
        const DrawTraceEntry& e = DrawTraceEntries()[i];
        if (e.op != DrawOp::ImageRotated || e.y != centreY || e.handle < base || e.handle >= base + GlyphCount) {
            continue;
        }
        const double offset = (e.x - firstCentreX) / advance;
        const int position = static_cast<int>(offset);
        // Glyphs left of the start, or not a whole number of characters away from it, belong to
        // other text on the same line and are skipped.
        if (offset < 0 || position != offset) {
            continue;
        }
        // The string grows to the furthest glyph found, and places where none was drawn stay
        // blank. A percent whose first digit sits at position 2 therefore reads with two leading
        // spaces.
        if (static_cast<int>(text.size()) <= position) {
            text.resize(position + 1, ' ');
        }
        text[position] = static_cast<char>(e.handle - base);
    }
    return text;
}

std::vector<ListFrame> Lists;
// Adds one entry per frame, so an index into Lists is a frame number. Restarting the trace keeps
// the drawing of one frame out of the next one's entry.
void RecordList(int) {
    Lists.push_back(ReadList());
    StartDrawTrace();
}

class SaveScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        ResetSaveScreens();
        work_.MakeFolder("Option/sav");
        UseTestClock(0);
        ASSERT_EQ(InitPlatform(), 0);
        EnableInputInjection(true);
        InjectAllKeysUp();
        ViewTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
        // The names are filled in by hand because the slot descriptions are built from them; the
        // two leading blanks are part of the expected text.
        std::strcpy(DifficultyNames[0], "  EASY");
        std::strcpy(DifficultyNames[2], "  HARD");
        std::strcpy(AreaNames[0][2], "FIRST AREA");
        std::strcpy(AreaNames[3][2], "FOURTH AREA");
        Script.clear();
        Lists.clear();
        ScreenFrame = 0;
        CloseAtFrame = FrameLimit;
        FrameAction = nullptr;
        PresentFrameHookFunction = OnScreenFrame;
        InitNewGame();
        CurrentStageId = 1;
        CurrentArea = -1;
    }
    void TearDown() override {
        StopDrawTrace();
        PresentFrameHookFunction = nullptr;
        FrameAction = nullptr;
        // Write failures and the present hook are global switches, so they are turned off here
        // even when a test stopped early at a failed assertion.
        FailPlainWritesAfter(-1);
        ShutdownPlatform();
        EnableInputInjection(false);
        UseRealClock();
        ResetSaveScreens();
        ResetGameState();
    }

    // Writes a slot of a game at the given stage and difficulty; the running game is kept.
    static void WriteSlot(short slot, short stage, short difficulty, short hp, unsigned int playTime) {
        // Writing a slot takes its values from the running game, so the game is changed for the
        // write and put back. PlayerHp has no copy of its own: it comes back with LiveProgress,
        // which is why a later save in the overwrite test holds 300 and not the 150 written here.
        const ProgressState live = LiveProgress;
        const short stageBefore = CurrentStageId;
        const short difficultyBefore = Difficulty;
        const unsigned int playBefore = PlayTime;
        const short slotBefore = CurrentSaveSlot;
        CurrentStageId = stage;
        Difficulty = difficulty;
        PlayerHp = hp;
        PlayTime = playTime;
        ASSERT_TRUE(WriteSaveSlot(slot));
        LiveProgress = live;
        CurrentStageId = stageBefore;
        Difficulty = difficultyBefore;
        PlayTime = playBefore;
        // Put back so that the slot just written does not count as the one the running game
        // belongs to.
        CurrentSaveSlot = slotBefore;
    }

    static void Add(const std::vector<KeyEvent>& events) {
        Script.insert(Script.end(), events.begin(), events.end());
    }

    // OK on slot 1 opens the overwrite question on NO, OK on NO goes back to
    // the list; again, then up to YES and OK in frame 16.
    static void AddNoThenYesOnTheFirstSlot() {
        Add(Tap(2, KeyReturn));
        Add(Tap(6, KeyReturn));
        Add(Tap(10, KeyReturn));
        Add(Tap(14, KeyUp));
        Add(Tap(16, KeyReturn));
    }

    // Reading a slot loads it over the running game, so the time is picked up from PlayTime and
    // the game is restored afterwards. An unreadable slot gives 0, so the tests compare against
    // times other than 0.
    static unsigned int SlotPlayTime(short slot) {
        ProgressState live = LiveProgress;
        const unsigned int before = PlayTime;
        const short stage = CurrentStageId;
        const short current = CurrentSaveSlot;
        const short difficulty = Difficulty;
        const bool read = ReadSaveSlot(slot, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr);
        const unsigned int time = read ? PlayTime : 0;
        LiveProgress = live;
        PlayTime = before;
        CurrentStageId = stage;
        CurrentSaveSlot = current;
        Difficulty = difficulty;
        return time;
    }

    // Must be the current directory while a test runs, since some tests open the slot files by
    // relative path. As a member it outlives TearDown, so the platform is shut down before the
    // folder goes.
    ScopedWorkDir work_;
};

TEST_F(SaveScreensTest, TheDirectoryShowsEveryReadableSlot) {
    WriteSlot(0, 301, 2, 150, 10);
    WriteSlot(59, 5, 0, 1, 20);
    // The file ends after seven numbers, while a complete slot holds more than 7500.
    work_.WriteFile("Option/sav/save07.dat", "2026 1 2 3 4 1 1\r\n");   // damaged: no summary
    RefreshSaveDirectory();
    EXPECT_EQ(SaveDirectory[7].damaged, 1);
    // The first and last slots and their neighbours, two of them used and two empty.
    for (const int other : {0, 1, 58, 59}) {
        EXPECT_EQ(SaveDirectory[other].damaged, 0) << other;
    }
    const SaveDirectoryEntry& hard = SaveDirectory[0];
    EXPECT_EQ(hard.occupied, 1);
    EXPECT_EQ(hard.difficulty, 2);
    EXPECT_EQ(hard.hp, 150);
    EXPECT_EQ(hard.maxHp, 300);
    // Stage 301 takes its name from AreaNames[3] and stage 5 further down from AreaNames[0].
    EXPECT_STREQ(hard.descriptionText, "  HARD FOURTH AREA");
    LocalDateTime now {};
    GetLocalDateTime(&now);
    char year[8];
    std::snprintf(year, sizeof year, "%04d/", now.year);
    EXPECT_EQ(std::string(hard.dateText).substr(0, 5), year);
    EXPECT_EQ(std::strlen(hard.dateText), 16u);
    EXPECT_STREQ(SaveDirectory[59].descriptionText, "  EASY FIRST AREA");
    // Slot 7 is the damaged one: apart from its damaged mark it has the same fields as an empty
    // slot, so code that looks at occupied alone cannot tell the two apart.
    for (const int empty : {1, 7, 58}) {
        const SaveDirectoryEntry& entry = SaveDirectory[empty];
        EXPECT_EQ(entry.occupied, 0) << empty;
        EXPECT_EQ(entry.difficulty, 4);
        EXPECT_EQ(entry.maxHp, 0);
        EXPECT_STREQ(entry.dateText, "");
        EXPECT_STREQ(entry.descriptionText, "");
    }
}

TEST_F(SaveScreensTest, SavingIntoAnEmptySlotShowsTheListFor64Frames) {
    Add(Tap(1, KeyReturn));   // too early: the list takes OK from its third frame
    Add(Tap(3, KeyReturn));
    Add(Tap(10, KeyEsc));     // ignored once saved
    PlayTime = 4321;
    unsigned char saved = 0;
    EXPECT_EQ(RunSaveScreen(&saved), 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ScreenFrame, 4 + 64);
    EXPECT_EQ(CurrentSaveSlot, 0);
    EXPECT_EQ(SlotPlayTime(0), 4321u);
    EXPECT_FALSE(work_.Exists("Option/sav/save01.dat"));
}

TEST_F(SaveScreensTest, LeavingTheSaveScreenWritesNothing) {
    for (const int key : {KeyEsc, KeyCancel}) {
        SCOPED_TRACE(key);
        Script.clear();
        ScreenFrame = 0;
        Add(Tap(4, key));
        // Starts at the opposite of the expected result, so the screen has to write the flag
        // itself. The return value is separate: it is 1 here although nothing was saved, and 0
        // when the window was closed.
        unsigned char saved = 1;
        EXPECT_EQ(RunSaveScreen(&saved), 1);
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(ScreenFrame, 5);
        EXPECT_FALSE(work_.Exists("Option/sav/save00.dat"));
    }
}

TEST_F(SaveScreensTest, OpeningEitherScreenRemovesWhatAKilledWriteLeftBesideTheSlots) {
    // Slot 3 has a complete file next to its leftover and must stay occupied; slot 40 has only the
    // leftover and must come out empty, not damaged.
    WriteSlot(3, 1, 1, 300, 10);
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        Script.clear();
        ScreenFrame = 0;
        work_.WriteFile("Option/sav/save03.dat.part", "2026 1 2 3");
        work_.WriteFile("Option/sav/save40.dat.part", "2026 1");
        Add(Tap(3, KeyEsc));
        unsigned char flag = 0;
        EXPECT_EQ(save ? RunSaveScreen(&flag) : RunLoadScreen(&flag), 1);
        EXPECT_FALSE(work_.Exists("Option/sav/save03.dat.part"));
        EXPECT_FALSE(work_.Exists("Option/sav/save40.dat.part"));
        EXPECT_EQ(SaveDirectory[3].occupied, 1);
        EXPECT_EQ(SaveDirectory[40].occupied, 0);
        EXPECT_EQ(SaveDirectory[40].damaged, 0) << "no slot file: empty";
    }
}

TEST_F(SaveScreensTest, AnOccupiedSlotAsksBeforeItIsOverwritten) {
    WriteSlot(0, 301, 2, 150, 10);
    AddNoThenYesOnTheFirstSlot();
    FrameAction = [](int frame) {
        // Until YES is taken the old slot stays as it was.
        if (frame < 16) {
            // Holds from frame 0 on, so the screen must have read the directory before it first
            // presents.
            EXPECT_EQ(SaveDirectory[0].difficulty, 2) << frame;
        }
        // Frame 8 lies between the NO taken in frame 6 and the OK in frame 10 that asks again; 1
        // is the NO row.
        if (frame == 8) {
            EXPECT_EQ(DialogCursor, 1);
        }
    };
    // Set after the old slot was written with difficulty 2, so the two games can be told apart.
    Difficulty = 0;
    unsigned char saved = 0;
    EXPECT_EQ(RunSaveScreen(&saved), 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ScreenFrame, 17 + 64);
    // SaveDirectory is a list held in memory; reading it again makes the checks below speak for
    // the file.
    RefreshSaveDirectory();
    EXPECT_EQ(SaveDirectory[0].difficulty, 0);
    EXPECT_EQ(SaveDirectory[0].hp, 300);
}

TEST_F(SaveScreensTest, ADamagedSlotIsListedAsSuchAndAskedAboutBeforeItIsWrittenOver) {
    static const std::string damaged = "2026 1 2 3 4 1 1\r\n";
    work_.WriteFile("Option/sav/save00.dat", damaged);
    NumberFontGlyphs();
    AddNoThenYesOnTheFirstSlot();
    static std::vector<int> questionFrames;
    static std::string firstRow, firstRowItems, secondRowItems;
    static bool keptUntilYes;
    questionFrames.clear();
    keptUntilYes = true;
    FrameAction = [](int frame) {
        if (TextDrawnAt(274, 187, false) == "OVERWRITE?") {
            questionFrames.push_back(frame);
        }
        if (frame == 1) {
            firstRow = TextDrawnAt(82, 112, true);
            firstRowItems = TextDrawnAt(730, 112, true);
            secondRowItems = TextDrawnAt(730, 150, true);
        }
        // Frame 16 takes the YES and writes, so the bytes are compared up to frame 15. One
        // difference in any of these frames keeps the flag false to the end.
        if (frame < 16) {
            std::ifstream file("Option/sav/save00.dat", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            keptUntilYes = keptUntilYes && bytes == damaged;
        }
        StartDrawTrace();
    };
    // Started before the screen opens so that frame 0 is traced too; the action restarts it after
    // each frame.
    StartDrawTrace();
    unsigned char saved = 0;
    EXPECT_EQ(RunSaveScreen(&saved), 1);
    EXPECT_EQ(firstRow, "DAMAGED");
    EXPECT_EQ(firstRowItems, "") << "no percents for a damaged slot";
    EXPECT_EQ(secondRowItems, "  0%") << "an empty slot still shows them";
    ASSERT_FALSE(questionFrames.empty()) << "the question was asked";
    EXPECT_EQ(questionFrames.front(), 3) << "from the frame after the OK";
    EXPECT_TRUE(keptUntilYes);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ScreenFrame, 17 + 64);
    RefreshSaveDirectory();
    EXPECT_EQ(SaveDirectory[0].occupied, 1);
    EXPECT_EQ(SaveDirectory[0].damaged, 0);
}

TEST_F(SaveScreensTest, TheLoadScreenRefusesADamagedSlotAndSaysSo) {
    work_.WriteFile("Option/sav/save00.dat", "2026 1 2 3 4 1 1\r\n");
    NumberFontGlyphs();
    Add(Tap(2, KeyReturn));
    Add(Tap(10, KeyEsc));   // ignored while the notice shows
    static std::vector<int> noticeFrames;
    noticeFrames.clear();
    FrameAction = [](int frame) {
        if (TextDrawnAt(274, 187, false) == "COULD NOT LOAD") {
            noticeFrames.push_back(frame);
        }
        StartDrawTrace();
    };
    StartDrawTrace();
    PlayerHp = 123;
    unsigned char cancelled = 0;
    EXPECT_EQ(RunLoadScreen(&cancelled), 1);
    EXPECT_EQ(cancelled, 1);
    // OK is taken in frame 2, the third frame, and the notice then fills frames 3 to 66.
    EXPECT_EQ(ScreenFrame, 3 + 64);
    ASSERT_EQ(noticeFrames.size(), 64u);
    EXPECT_EQ(noticeFrames.front(), 3);
    // The refused slot must leave the running game alone: health, stage and current slot are as
    // before the screen opened.
    EXPECT_EQ(PlayerHp, 123);
    EXPECT_EQ(CurrentStageId, 1);
    EXPECT_EQ(CurrentSaveSlot, -1);
}

TEST_F(SaveScreensTest, SavingIntoAnotherSlotBringsThePreviousSlotsPlayTimeUpToDate) {
    WriteSlot(3, 1, 1, 300, 100);
    // Makes slot 4 of the list the one this game was last kept in. Its time must rise from 100 to
    // 900 although the save goes to slot 1.
    CurrentSaveSlot = 3;
    PlayTime = 900;
    Add(Tap(2, KeyReturn));   // slot 1, empty
    unsigned char saved = 0;
    EXPECT_EQ(RunSaveScreen(&saved), 1);
    EXPECT_EQ(SlotPlayTime(3), 900u);
    EXPECT_EQ(SlotPlayTime(0), 900u);
    EXPECT_EQ(CurrentSaveSlot, 0);
}

TEST_F(SaveScreensTest, AFailedSaveIsNotReported) {
    // With the folder gone the slot file cannot be created, and the last check makes sure that
    // saving does not create the folder either.
    std::filesystem::remove_all("Option/sav");
    Add(Tap(2, KeyReturn));
    unsigned char saved = 1;
    EXPECT_EQ(RunSaveScreen(&saved), 1);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(CurrentSaveSlot, -1);
    EXPECT_FALSE(work_.Exists("Option/sav"));
}

TEST_F(SaveScreensTest, AFailedSaveSaysSoAndLeavesTheOldSlotAsItWas) {
    struct Case {
        const char* name;
        bool diskFull;
    };
    // Both cases run the same keys and differ only in whether the write succeeds, so the notice
    // and the cancel sound can be tied to the failure.
    for (const Case c : {Case{"saved", false}, Case{"disk full", true}}) {
        SCOPED_TRACE(c.name);
        Script.clear();
        ScreenFrame = 0;
        // The successful first case leaves 0 here, which would spoil the check for -1 in the
        // second.
        CurrentSaveSlot = -1;
        WriteSlot(0, 301, 2, 150, 10);
        const std::string before = work_.ReadFile("Option/sav/save00.dat");
        NumberFontGlyphs();
        SoundVolume = 100;
        SoundEffectHandles[SoundMenuOk] = 901;
        SoundEffectHandles[SoundMenuCancel] = 902;
        if (c.diskFull) {
            // Only after the old slot has been written and read, as that write has to succeed.
            FailPlainWritesAfter(0);
        }
        // Slot 1 is used: OK asks, up to YES, OK writes. ESC is ignored afterwards.
        Add(Tap(2, KeyReturn));
        Add(Tap(6, KeyUp));
        Add(Tap(8, KeyReturn));
        Add(Tap(12, KeyEsc));
        static std::vector<int> noticeFrames;
        static short cancelCooldownAtWrite;
        noticeFrames.clear();
        FrameAction = [](int frame) {
            if (TextDrawnAt(274, 187, false) == "COULD NOT SAVE") {
                noticeFrames.push_back(frame);
            }
            if (frame == 8) {
                cancelCooldownAtWrite = SoundCooldowns[SoundMenuCancel];
            }
            StartDrawTrace();
        };
        StartDrawTrace();
        Difficulty = 0;
        // Neither result, so both the 0 and the 1 expected below must come from the screen.
        unsigned char saved = 2;
        EXPECT_EQ(RunSaveScreen(&saved), 1);
        FailPlainWritesAfter(-1);
        EXPECT_EQ(ScreenFrame, 9 + 64);
        EXPECT_FALSE(work_.Exists("Option/sav/save00.dat.part"));
        if (c.diskFull) {
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(CurrentSaveSlot, -1);
            EXPECT_EQ(work_.ReadFile("Option/sav/save00.dat"), before);
            ASSERT_EQ(noticeFrames.size(), 64u) << "the notice shows in every frame after the write";
            EXPECT_EQ(noticeFrames.front(), 9);
            EXPECT_EQ(noticeFrames.back(), 72);
            // The cooldown has counted down once by the time the frame is presented, so one less
            // than the full value means the sound was requested in this very frame.
            EXPECT_EQ(cancelCooldownAtWrite, SoundRequestCooldown - 1) << "the cancel sound";
        } else {
            EXPECT_EQ(saved, 1);
            EXPECT_EQ(CurrentSaveSlot, 0);
            EXPECT_NE(work_.ReadFile("Option/sav/save00.dat"), before);
            EXPECT_TRUE(noticeFrames.empty());
            EXPECT_EQ(cancelCooldownAtWrite, 0);
        }
    }
}

TEST_F(SaveScreensTest, AHeldDirectionWaitsForItsReleaseAndTheListWraps) {
    WriteSlot(1, 1, 1, 300, 10);
    WriteSlot(59, 301, 2, 77, 10);
    InjectKey(KeyUp, true);   // held as the screen opens
    // Polls once before the screen opens, so the key already counts as held and not as newly
    // pressed in frame 0.
    PollInput(1);
    Add({{20, KeyUp, false}});
    Add(Tap(22, KeyUp));      // from slot 1 up to slot 60
    Add(Tap(25, KeyDown));    // back to slot 1
    Add(Tap(27, KeyDown));    // slot 2
    Add(Tap(29, KeyReturn));
    FrameAction = RecordList;
    StartDrawTrace();
    unsigned char cancelled = 1;
    EXPECT_EQ(RunLoadScreen(&cancelled), 1);
    EXPECT_EQ(cancelled, 0);
    ASSERT_GE(Lists.size(), 30u);
    EXPECT_EQ(Lists[0].cursorRow, -1);   // nothing drawn in the first two frames
    EXPECT_EQ(Lists[2].cursorRow, 0);
    EXPECT_EQ(Lists[21].cursorRow, 0);   // 20 frames held: no move, no repeat
    EXPECT_EQ(Lists[22].cursorRow, 9);   // slot 60 in the last row: slots 51-60 shown
    // Gauges appear only for used slots. Slot index 59 is row 9 of the last ten; after the wrap
    // back to the top, index 1 is row 1.
    EXPECT_EQ(Lists[22].gaugeRows, std::vector<int>{9});
    EXPECT_EQ(Lists[25].cursorRow, 0);
    EXPECT_EQ(Lists[25].gaugeRows, std::vector<int>{1});
    EXPECT_EQ(CurrentSaveSlot, 1);
    EXPECT_EQ(PlayTime, 10u);
}

TEST_F(SaveScreensTest, TheLoadScreenLeavesOnEveryWayOut) {
    WriteSlot(1, 1, 1, 300, 10);
    for (const int key : {KeyEsc, KeyCancel, KeyQuit}) {
        SCOPED_TRACE(key);
        Script.clear();
        ScreenFrame = 0;
        Add(Tap(2, KeyReturn));   // slot 1 is empty: nothing happens
        Add(Tap(5, key));
        unsigned char cancelled = 0;
        EXPECT_EQ(RunLoadScreen(&cancelled), 1);
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(ScreenFrame, 6);
        EXPECT_EQ(CurrentSaveSlot, -1);
        EXPECT_EQ(CurrentStageId, 1);
    }
}

TEST_F(SaveScreensTest, ThePauseMenusLoadEntryOpensTheLoadScreenWithoutASoundOfItsOwn) {
    SoundVolume = 100;
    SoundEffectHandles[SoundMenuOk] = 901;
    SoundEffectHandles[SoundMenuCancel] = 902;
    Paused = 1;
    MenuState = 0;
    MenuCursor = 0;
    // Tells the menu that the keys were let go since it opened; it takes no OK before that.
    KeysReleasedLatch = 1;
    Add(Tap(4, KeyEsc));
    // A request is flushed at the end of its frame and leaves its cooldown counting down from 7.
    static short okCooldownAtFirstFrame;
    static short cancelCooldownAtLeaving;
    // -1 is neither of the expected values, so the test fails if one of the two frames is never
    // reached.
    okCooldownAtFirstFrame = -1;
    cancelCooldownAtLeaving = -1;
    FrameAction = [](int frame) {
        if (frame == 0) {
            okCooldownAtFirstFrame = SoundCooldowns[SoundMenuOk];
        }
        if (frame == 4) {
            cancelCooldownAtLeaving = SoundCooldowns[SoundMenuCancel];
        }
    };
    // A hold count of 1 means pressed in this frame. It is set directly because no input poll runs
    // before the menu update.
    ButtonHoldCounters[PadSlotOfAction[PadActionShoot]] = 1;
    // Returns only after the load screen opened from within it has been left, here by the ESC in
    // frame 4.
    UpdatePauseMenu();
    EXPECT_EQ(ScreenFrame, 5) << "the load screen ran and was left";
    EXPECT_EQ(Paused, 1);
    EXPECT_EQ(okCooldownAtFirstFrame, 0) << "no OK sound on opening";
    EXPECT_EQ(cancelCooldownAtLeaving, SoundRequestCooldown - 1) << "the load screen's own cancel sound";
}

TEST_F(SaveScreensTest, ASlotDamagedAfterTheListWasReadIsNotLoaded) {
    WriteSlot(0, 301, 2, 150, 10);
    Add(Tap(3, KeyReturn));
    FrameAction = [](int frame) {
        // Frame 1 comes after the directory was read and before the OK in frame 3, so the list
        // still offers the slot and only the load itself can notice. The seven numbers up to stage
        // 301 are readable, yet none may reach the running game.
        if (frame == 1) {
            std::FILE* file = std::fopen("Option/sav/save00.dat", "wb");
            std::fputs("2026 1 1 1 1 2 301 x", file);
            std::fclose(file);
        }
    };
    PlayerHp = 123;
    unsigned char cancelled = 0;
    EXPECT_EQ(RunLoadScreen(&cancelled), 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(PlayerHp, 123);
    EXPECT_EQ(CurrentStageId, 1);
    EXPECT_EQ(CurrentSaveSlot, -1);
}

TEST_F(SaveScreensTest, AClosedWindowEndsEitherScreenAndTheStage) {
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        ScreenFrame = 0;
        CloseAtFrame = 3;
        CurrentStageId = 5;
        StageEndFlag = 0;
        unsigned char flag = 7;
        EXPECT_EQ(save ? RunSaveScreen(&flag) : RunLoadScreen(&flag), 0);
        EXPECT_EQ(ScreenFrame, 4);
        EXPECT_EQ(StageEndFlag, 1);
        EXPECT_EQ(CurrentStageId, 0);
        // The simulated close ends the platform's window for good, so the second screen needs a
        // fresh platform, with input injection and the view target set up again as in SetUp.
        ShutdownPlatform();
        ASSERT_EQ(InitPlatform(), 0);
        EnableInputInjection(true);
        ViewTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
    }
}

TEST_F(SaveScreensTest, TheArrowsAreLoadedForTheScreenAndReleasedAfterIt) {
    DemoFiles pictures;
    AddSaveScreenPictures(&pictures);
    for (const DemoFile& file : pictures) {
        work_.WriteFile(file.path, std::string(file.bytes.begin(), file.bytes.end()));
    }
    // Counted after the picture files are written but before the screen opens, so an equal count
    // at the end means that every handle it took was given back.
    const int handlesBefore = CountLiveHandles();
    Add(Tap(4, KeyEsc));
    static std::vector<int> arrowHandles;
    arrowHandles.clear();
    FrameAction = [](int frame) {
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            // The arrows share x 432, one above the list at y 54 and one below at y 471.
            // Collecting them in a single frame makes exactly two entries the expected result.
            if (e.op == DrawOp::Image && e.x == 432 && (e.y == 54 || e.y == 471) && frame == 3) {
                arrowHandles.push_back(e.handle);
            }
        }
        StartDrawTrace();
    };
    StartDrawTrace();
    unsigned char cancelled = 0;
    EXPECT_EQ(RunLoadScreen(&cancelled), 1);
    ASSERT_EQ(arrowHandles.size(), 2u);
    EXPECT_NE(arrowHandles[0], 0);
    EXPECT_NE(arrowHandles[1], 0);
    EXPECT_NE(arrowHandles[0], arrowHandles[1]);
    EXPECT_EQ(CountLiveHandles(), handlesBefore);
}

}  // namespace
