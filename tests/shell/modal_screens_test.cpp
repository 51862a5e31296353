// The area title card and the ending screen: their frame loops, the early
// ends, the ending's decision and results, and the best-result update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "screens/area_title.h"
#include "screens/ending_screen.h"
#include "state/area_sprites.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/work_dir.h"
#include "system/files.h"

namespace {

// Glyph i gets handle 1000 + i, which lets a traced handle be turned back into its character.
constexpr int FontBase = 1000;

// What the frame hook does and saw.
struct Script {
    // Counts calls of the hook, one for each presented frame; the frame numbers below count from
    // 0.
    int frames = 0;
    int pressReturnAt = -1;     // RETURN down in this frame's hook, up two frames later
    // The window is closed in this frame's hook, so the loop under test still counts that frame:
    // closing at 9 gives 10 frames.
    int closeAt = -1;
    int traceFrame = -1;        // the drawing of the frame after this one is kept
    int injectEscapeAt = -1;
    std::map<double, std::string> textRows;   // glyph rows of the traced frame, by glyph centre y
};
// Global because the hook takes no arguments. A test that runs several screens has to reset it
// before each one, or the frame count would carry on.
Script Screen;

// Rebuilds the texts that the traced frame drew with the 20-pixel font, by row.
void CollectTextRows() {
    Screen.textRows.clear();
    for (int i = 0; i < DrawTraceCount(); ++i) {
        const DrawTraceEntry& e = DrawTraceEntries()[i];
        // Pictures and other rotated images are left out by their handles; only the font's own
        // range maps to characters.
        if (e.op != DrawOp::ImageRotated || e.handle < FontBase || e.handle >= FontBase + GlyphCount) continue;
        std::string& row = Screen.textRows[e.y];
        // A glyph's x is its centre: text starting at x 45 has centres at 53, 69, 85 and so on,
        // which gives positions 0, 1, 2.
        const int position = static_cast<int>(e.x - 8 - 45) / 16;
        if (position < 0) continue;
        // The row grows with blanks up to the glyph's position, so gaps stay visible and the order
        // of drawing does not matter.
        if (static_cast<int>(row.size()) <= position) row.resize(position + 1, ' ');
        row[position] = static_cast<char>(e.handle - FontBase);
    }
}

// Runs after a frame is presented, so a key injected here is first seen by the next frame's poll.
// ShowEnding waits for OK without a short limit, so each script for it needs a RETURN, Esc or
// close that ends the loop.
void OnFrame() {
    const int frame = Screen.frames++;
    if (frame == Screen.pressReturnAt) InjectKey(KeyReturn, true);
    if (frame == Screen.pressReturnAt + 2) InjectKey(KeyReturn, false);
    if (frame == Screen.injectEscapeAt) InjectKey(KeyEscape, true);
    if (frame == Screen.closeAt) SimulateWindowClose();
    if (frame == Screen.traceFrame) StartDrawTrace();
    // The trace runs from one hook call to the next and so holds exactly the drawing of frame
    // traceFrame + 1.
    if (frame == Screen.traceFrame + 1) {
        StopDrawTrace();
        CollectTextRows();
    }
}

class ModalScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The best results are written to Option/results1.dat, so the folder has to be there in
        // the scratch directory.
        dir_.MakeFolder("Option");
        UseTestClock(0);
        ResetInputState();
        // A fatal failure here keeps the test body from running without a platform; TearDown still
        // runs.
        ASSERT_EQ(InitPlatform(), 0);
        EnableInputInjection(true);
        ResetPresentationState();
        ResetSoundState();
        ResetSpriteTables();
        ResetProgressState();
        ResetResultFiles();
        ResetInputMappingState();
        ResetStageFlowState();
        ViewTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
        FramePeriodMs = 0;
        for (int i = 0; i < GlyphCount; ++i) FontGlyphs[i] = FontBase + i;
        // The script is cleared before the hook is installed, so no frame can run on the values of
        // an earlier test.
        Screen = Script{};
        PresentFrameHookFunction = OnFrame;
        Difficulty = 1;
        CurrentArea = 6;
        CurrentStageId = 529;
        // A slot other than -1, so the ending can be seen to let go of it.
        CurrentSaveSlot = 12;
    }
    void TearDown() override {
        StopDrawTrace();
        // Removed before the platform shuts down, so the script cannot act on anything presented
        // during the cleanup.
        PresentFrameHookFunction = nullptr;
        ResetSpriteTables();
        ResetProgressState();
        ResetResultFiles();
        ResetStageFlowState();
        ResetInputMappingState();
        ResetPresentationState();
        ShutdownPlatform();
        ResetInputState();
        UseRealClock();
        Difficulty = 1;
        CurrentArea = 0;
        CurrentSaveSlot = -1;
    }
    // No area maps here: the map counts 0 %.
    ScopedWorkDir dir_;
};

TEST_F(ModalScreenTest, AreaTitleShowsTwoLinesOfTheAreaFor96Frames) {
    std::strcpy(AreaNames[1][0], "  AREA 2");
    std::strcpy(AreaNames[1][1], "SUNKEN WORKS");
    // Area 2's names are at index 1. The text at index 2 would show up in the glyph counts if the
    // number were used as the index unchanged.
    std::strcpy(AreaNames[2][0], "WRONG");
    CurrentStageId = 101;
    Screen.traceFrame = 40;
    Screen.injectEscapeAt = 10;   // pressed while the card shows: the card polls nothing
    ShowAreaTitle(2);
    EXPECT_EQ(Screen.frames, 96);
    EXPECT_EQ(CurrentStageId, 101);
    EXPECT_EQ(StageEndFlag, 0);
    // Drawn from x 0: the rows rebuilt from x 45 lose their first three positions.
    std::map<double, int> glyphsPerRow;
    for (int i = 0; i < DrawTraceCount(); ++i) {
        const DrawTraceEntry& e = DrawTraceEntries()[i];
        if (e.op == DrawOp::ImageRotated) ++glyphsPerRow[e.y];
    }
    // Blanks are drawn as glyphs too: two in front, then the six characters of "AREA 2".
    EXPECT_EQ(glyphsPerRow[262], 8) << "'  AREA 2' with its blanks";
    EXPECT_EQ(glyphsPerRow[292], 12);
    EXPECT_EQ(glyphsPerRow.size(), 2u);
}

TEST_F(ModalScreenTest, AreaTitleEndsAtOnceWhenTheQuitKeyOrEscWasHeldAtTheLastPoll) {
    for (const int key : {KeyEscape, static_cast<int>(KeyCodeOfAction[KeyActionReset])}) {
        Screen = Script{};
        CurrentStageId = 101;
        StageEndFlag = 0;
        // The card does not poll, so it can only go by the counters left from the poll before it.
        // They are set by hand here and cleared again so that the second key is tested alone.
        KeyHoldCounters[key] = 3;
        ShowAreaTitle(2);
        KeyHoldCounters[key] = 0;
        EXPECT_EQ(Screen.frames, 0) << key;
        EXPECT_EQ(CurrentStageId, 0) << "back to the title";
        EXPECT_EQ(StageEndFlag, 1) << "the entered stage does not run on";
        EXPECT_EQ(ContinueFlag, 1);
    }
}

TEST_F(ModalScreenTest, AreaTitleEndsTheProgramWhenTheWindowCloses) {
    CurrentStageId = 101;
    Screen.closeAt = 9;
    ShowAreaTitle(2);
    EXPECT_EQ(Screen.frames, 10);
    EXPECT_EQ(CurrentStageId, 0);
    EXPECT_EQ(StageEndFlag, 1);
    // This is what sets a closed window apart from the quit key: both leave stage 0, but the key
    // keeps ContinueFlag at 1 and the program goes on to the title.
    EXPECT_EQ(ContinueFlag, 0);
}

TEST(EndingRulesTest, ItemsPercentCountsOf60OrOf63OnHardAndInsane) {
    // The percentage is cut, not rounded up: 60 of 63 is 95.2 and gives 95. Counts outside the
    // range are held to it, so 70 of 60 gives 100 and -6 gives 0.
    const struct {
        short items, difficulty, percent;
    } cases[] = {{60, 1, 100}, {60, 0, 100}, {60, 2, 95}, {60, 3, 95}, {63, 3, 100}, {30, 1, 50},
                 {70, 1, 100}, {-6, 1, 0},   {0, 2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ItemsPercentOf(c.items, c.difficulty), c.percent) << c.items << " on " << c.difficulty;
    }
}

TEST(EndingRulesTest, PerfectNeedsEverythingGoodNeedsTheLastAreasFlag) {
    ResetProgressState();
    const short area = CurrentArea;
    CurrentArea = 6;
    EXPECT_EQ(DecideEnding(100, 100), PerfectEnd);
    EXPECT_EQ(DecideEnding(100, 99), NormalEnd);
    EXPECT_EQ(DecideEnding(99, 100), NormalEnd);
    CurrentArea = 5;
    // The flag is set in the current area, so the same number 6 is stored here for area 5 and
    // below for area 6.
    SetAreaEventFlag(6);
    EXPECT_EQ(DecideEnding(50, 50), NormalEnd) << "area 5's flag 6 is not the one";
    CurrentArea = 6;
    SetAreaEventFlag(6);
    CurrentArea = 2;
    EXPECT_EQ(DecideEnding(50, 50), GoodEnd) << "read from area 6 whatever the current area";
    EXPECT_EQ(CurrentArea, 2);
    // The flag is still set here, so full totals are shown to win over GOOD END.
    EXPECT_EQ(DecideEnding(100, 100), PerfectEnd);
    CurrentArea = area;
    ResetProgressState();
}

TEST_F(ModalScreenTest, EndingHoldsTheTotalsUntilOkThenShowsTheNameFor8MoreFrames) {
    // Play time counts 60ths of a second: 216000 to the hour and 3600 to the minute. The 59 left
    // over are less than a second and are dropped from the shown time.
    PlayTime = 3 * 216000 + 25 * 3600 + 7 * 60 + 59;   // 3:25:07
    ItemsCollected = 30;
    Screen.pressReturnAt = 1500;
    Screen.traceFrame = 700;
    EXPECT_EQ(ShowEnding(), 1);
    // RETURN is seen by the poll of frame 1501; then 8 frames with the name alone.
    EXPECT_EQ(Screen.frames, 1501 + 1 + 8);
    EXPECT_EQ(CurrentStageId, 0);
    EXPECT_EQ(CurrentSaveSlot, -1) << "the finished game is no longer tied to a slot";
    EXPECT_EQ(Screen.textRows[146], "NORMAL END");
    EXPECT_EQ(Screen.textRows[200], "TOTAL TIME: 3:25:07");
    // With no record before it, this game's time is already the best one: the record is updated
    // before the totals are drawn.
    EXPECT_EQ(Screen.textRows[216], "BEST TIME: 3:25:07");
    EXPECT_EQ(Screen.textRows[232], "ITEMS: 50%");
    EXPECT_EQ(Screen.textRows[248], "MAP: 0%");
}

TEST_F(ModalScreenTest, EndingsFirstFrameIsBlankAndTheNameComesAloneBeforeTheTotals) {
    Screen.pressReturnAt = 30;
    Screen.traceFrame = 5;
    StartDrawTrace();
    ShowEnding();
    EXPECT_EQ(Screen.textRows[146], "NORMAL END");
    // Counted instead of read with [], which would add an empty row for the missing key.
    EXPECT_EQ(Screen.textRows.count(200), 0u) << "no totals in frame 6";
}

TEST_F(ModalScreenTest, OkBeforeTheTotalsShowIsIgnored) {
    // The key goes up again at frame 5, before the totals, so it cannot count as a press later on.
    Screen.pressReturnAt = 3;
    Screen.closeAt = 200;
    EXPECT_EQ(ShowEnding(), 0) << "still waiting for OK when the window closed";
    EXPECT_EQ(Screen.frames, 201);
    EXPECT_EQ(CurrentStageId, 0);
}

TEST_F(ModalScreenTest, EndingEndsAtOnceOnTheQuitKeyOrEsc) {
    Screen.injectEscapeAt = 50;
    // Esc returns 1 like a finished ending; only the closed window gives 0.
    EXPECT_EQ(ShowEnding(), 1);
    EXPECT_EQ(Screen.frames, 52) << "seen by the poll of frame 51";
    EXPECT_EQ(CurrentStageId, 0);
}

TEST_F(ModalScreenTest, AFasterGameReplacesTheBestResultOfItsEndingAndASlowerOneKeepsIt) {
    struct Case {
        const char* name;
        int recordedTime;
        unsigned int playTime;
        int bestAfter[3];
        const char* bestShown;
    };
    // Times are in 60ths of a second, so 7200 is two minutes. A recorded time of 0 means no
    // record, and an equal time does not replace one.
    const Case cases[] = {
        {"no record yet", 0, 7200, {7200, 50, 0}, "BEST TIME: 0:02:00"},
        {"faster", 9000, 7200, {7200, 50, 0}, "BEST TIME: 0:02:00"},
        {"slower", 3600, 7200, {3600, 77, 66}, "BEST TIME: 0:01:00"},
        {"as fast", 7200, 7200, {7200, 77, 66}, "BEST TIME: 0:02:00"},
    };
    for (const Case& c : cases) {
        Screen = Script{};
        Screen.pressReturnAt = 40;
        Screen.traceFrame = 30;
        ResetResultFiles();
        // The first index is the difficulty, 1 here. Time, items and map of NORMAL END are at 0 to
        // 2, and GOOD END's entries start at 3.
        BestResults[1][0] = c.recordedTime;
        // 77 and 66 differ from this game's 50 and 0, so a record that is only partly replaced
        // would show.
        BestResults[1][1] = c.recordedTime != 0 ? 77 : 0;
        BestResults[1][2] = c.recordedTime != 0 ? 66 : 0;
        BestResults[1][3] = 111;   // GOOD END's record stays
        PlayTime = c.playTime;
        ItemsCollected = 30;
        // Removes the file of the case before, so that its presence below tells whether this case
        // wrote one.
        std::remove("Option/results1.dat");
        ShowEnding();
        EXPECT_EQ(BestResults[1][0], c.bestAfter[0]) << c.name;
        EXPECT_EQ(BestResults[1][1], c.bestAfter[1]) << c.name;
        EXPECT_EQ(BestResults[1][2], c.bestAfter[2]) << c.name;
        EXPECT_EQ(BestResults[1][3], 111) << c.name;
        // The screen shows the record after the update: the slower game took 0:02:00 but sees the
        // kept 0:01:00.
        EXPECT_EQ(Screen.textRows[216], c.bestShown) << c.name;
        const bool written = c.recordedTime == 0 || c.recordedTime > static_cast<int>(c.playTime);
        EXPECT_EQ(dir_.Exists("Option/results1.dat"), written) << c.name;
        if (written) {
            EXPECT_EQ(dir_.ReadFile("Option/results1.dat").substr(0, 13), "7200 50 0 111") << c.name;
        }
    }
}

TEST_F(ModalScreenTest, EndingsNameFollowsTheDecision) {
    CurrentArea = 6;
    SetAreaEventFlag(6);
    Screen.pressReturnAt = 20;
    // Keeps frame 19, where the name is already up; RETURN goes down one frame later.
    Screen.traceFrame = 18;
    ShowEnding();
    EXPECT_EQ(Screen.textRows[146], "GOOD END");
}

}  // namespace
