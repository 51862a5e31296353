// The message window: reading stage messages and item texts, the reveal a
// character at a time, the hold, the close, and what the window draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "screens/message_window.h"
#include "state/input.h"
#include "state/options.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/work_dir.h"
#include "world/player.h"

namespace {

// The Shift-JIS bytes of one full-width blank. A line holding only this counts as empty in an item
// text but as ordinary text in a stage message.
const char* const IdeographicSpace = "\x81\x40";

// Drives the window through its global state: ShowMessageText loads the files a test wrote, Frame
// feeds button counters and runs one update, and the checks read the Message variables directly.
class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMessageWindow();
        ResetInputMappingState();
        JapaneseText = 0;
        CurrentStageId = 1;
        Paused = 0;
        // Starts at 1 so a test can tell the two ways of closing apart: OK clears it to 0, CANCEL
        // leaves it at 1.
        ShootReleasedFlag = 1;
    }
    void TearDown() override {
        ResetMessageWindow();
        ResetInputMappingState();
        CurrentStageId = 0;
        ResetSpriteTables();
    }

    // Ends each line with CR LF, so an empty string in the list becomes an empty line in the file.
    static std::string Text(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
    void WriteStageMessage(int stage, int n, const std::vector<std::string>& lines, bool japanese = false) {
        char path[64];
        // Stage 1, message 7 in English gives data/txt/en/stage001/msg07.txt. The zero padding has
        // to match the name the window builds, or the message would come up as a missing file.
        std::snprintf(path, sizeof path, "data/txt/%s/stage%03d/msg%02d.txt", japanese ? "jp" : "en", stage, n);
        dir_.WriteFile(path, Text(lines));
    }

    // One frozen frame with OK and CANCEL held or not; the counters count as the input poll does.
    void Frame(bool ok, bool cancel = false) {
        // A counter of 1 means just pressed and larger values mean held, so two calls of
        // Frame(true) are one long press. A fresh press needs a Frame(false) in between.
        ok_ = ok ? ok_ + 1 : 0;
        cancel_ = cancel ? cancel_ + 1 : 0;
        ButtonHoldCounters[PadSlotOfAction[PadActionShoot]] = ok_;
        ButtonHoldCounters[PadSlotOfAction[PadActionJump]] = cancel_;
        UpdateMessageWindow();
    }
    // Frames without buttons until the window can close; the number of frames run.
    int RunUntilClosable(int limit = 1000) {
        // The limit turns a window that never becomes closable into a failed count instead of an
        // endless loop. A window that is already closable gives 0.
        int frames = 0;
        while (MessageShownChars < MessageTotalChars + MessageHoldChars && frames < limit) {
            Frame(false);
            ++frames;
        }
        return frames;
    }

    ScopedWorkDir dir_;
    // The hold counts outlive a single ShowMessageText call, so a button still held when another
    // message opens goes on counting as held.
    int ok_ = 0;
    int cancel_ = 0;
};

TEST_F(MessageWindowTest, StageMessageIsReadUpToTheFirstEmptyLine) {
    WriteStageMessage(1, 7, {"FIRST", "SECOND", "", "NOT SHOWN"});
    Paused = 1;
    ShowMessageText(7);
    EXPECT_EQ(MessageWindowOpen, 1);
    EXPECT_EQ(Paused, 0) << "opening clears the pause";
    EXPECT_EQ(MessageStyle, 0);
    // Every line takes 86 positions whatever its length, so line n starts at n * 86 and two lines
    // make 172. The reveal and the scrolling both rest on this layout.
    EXPECT_EQ(MessageTotalChars, 2 * 86);
    EXPECT_EQ(MessageShownChars, 0);
    EXPECT_STREQ(MessageLines[0], "FIRST");
    EXPECT_STREQ(MessageLines[1], "SECOND");
    // The same number in another stage or language is another file.
    CurrentStageId = 102;
    // No empty line follows "C": the end of the file ends a message as well.
    WriteStageMessage(102, 7, {"A", "B", "C"}, true);
    JapaneseText = 1;
    ShowMessageText(7);
    EXPECT_EQ(MessageTotalChars, 3 * 86);
}

TEST_F(MessageWindowTest, ItemEntriesAreFourLinesAfterTheFirstAndEndEarly) {
    dir_.WriteFile("data/txt/en/item.txt", Text({"header", "FUEL", "More fuel.", "", "",            // entry 0
                                                 "SPEED", IdeographicSpace, "x", "y",                 // entry 1
                                                 "a", "b", "c", "d",                                  // entry 2
                                                 "next"}));
    // 101 stops at the full-width blank, so "x" and "y" stay hidden. 102 has no blank and stops
    // after its four lines, without running into "next". 150 lies past the end of the file and
    // gives no lines.
    const struct {
        short n;
        int lines;
        const char* firstLine;
    } cases[] = {{100, 2, "FUEL"}, {101, 1, "SPEED"}, {102, 4, "a"}, {103, 1, "next"}, {150, 0, nullptr}};
    for (const auto& c : cases) {
        ShowMessageText(c.n);
        EXPECT_EQ(MessageStyle, 1) << c.n;
        EXPECT_EQ(MessageTotalChars, c.lines * 86) << c.n;
        if (c.firstLine != nullptr) {
            EXPECT_STREQ(MessageLines[0], c.firstLine) << c.n;
        }
    }
    // The ideographic space ends only item texts.
    WriteStageMessage(1, 0, {"A", IdeographicSpace, "C"});
    ShowMessageText(0);
    EXPECT_EQ(MessageTotalChars, 3 * 86);
}

TEST_F(MessageWindowTest, MessagesAreReadInTheChosenLanguage) {
    dir_.WriteFile("data/txt/en/item.txt", Text({"h", "ENGLISH"}));
    dir_.WriteFile("data/txt/jp/item.txt", Text({"h", "\x93\xfa\x96\x7b"}));   // 日本
    ShowMessageText(100);
    EXPECT_STREQ(MessageLines[0], "ENGLISH");
    JapaneseText = 1;
    EXPECT_STREQ(ItemTextFile(), "data/txt/jp/item.txt");
    ShowMessageText(100);
    EXPECT_STREQ(MessageLines[0], "\x93\xfa\x96\x7b");
}

TEST_F(MessageWindowTest, RevealTakesTwoFramesABytePausesAtALineEndAndSkipsTheRestOfTheLine) {
    WriteStageMessage(1, 0, {"AB", "C", ""});
    ShowMessageText(0);
    ASSERT_EQ(MessageTotalChars, 172);
    // One value per frame. "A" and "B" take two frames each, the line end steps once more to 3,
    // and the next frame jumps to 86, where the second line starts. "C" goes the same way from 86
    // over 87 and 88 to 172. The last two frames already belong to the hold.
    const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 86, 86, 87, 87, 88, 172, 172, 173};
    std::vector<int> shown;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Frame(false);
        shown.push_back(MessageShownChars);
    }
    EXPECT_EQ(shown, expected);
    // After the text the window holds 128 frames in all before it can close.
    EXPECT_EQ(RunUntilClosable(), 128 - 2);
    EXPECT_EQ(MessageWindowOpen, 1) << "not without a press";
    // Being closable is not enough: a frame without buttons leaves the window open, and only the
    // press in the next frame closes it.
    Frame(false);
    EXPECT_EQ(MessageWindowOpen, 1);
    Frame(true);
    EXPECT_EQ(MessageWindowOpen, 0);
    EXPECT_EQ(MessageShownChars, 0);
    EXPECT_EQ(ShootReleasedFlag, 0) << "the press that closed must not fire";
}

TEST_F(MessageWindowTest, WideCharactersTakeFourFramesAndOkHeldSpeedsBoth) {
    // The literal is split because "A" is also a hex digit; joined, it would be read as part of
    // the escape before it.
    WriteStageMessage(1, 0, {"\x82\xa0\x82\xa2" "A"}, true);   // あいA
    JapaneseText = 1;
    ShowMessageText(0);
    std::vector<int> shown;
    for (int i = 0; i < 10; ++i) {
        Frame(false);
        shown.push_back(MessageShownChars);
    }
    // Each wide character appears whole, so the count moves by 2 after four frames and never stops
    // at an odd byte inside one. The "A" then takes the usual two frames, from 4 to 5.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 2, 2, 2, 2, 4, 4, 5}));
    // Showing the message again starts the reveal over from 0, and OK has not been held yet.
    ShowMessageText(0);
    shown.clear();
    for (int i = 0; i < 3; ++i) {
        Frame(true);
        shown.push_back(MessageShownChars);
    }
    // The 6 lies one past the end of the five-byte text. That overshoot counts as the line's end,
    // so the next frame goes to 86.
    EXPECT_EQ(shown, (std::vector<int>{4, 6, 86})) << "4 bytes a frame on a wide character, 2 on the A";
}

TEST_F(MessageWindowTest, OkHeldFromTheStartNeverClosesTheWindow) {
    WriteStageMessage(1, 0, {"AB", "C", ""});
    ShowMessageText(0);
    int frames = 0;
    while (MessageShownChars < MessageTotalChars + MessageHoldChars && frames < 1000) {
        Frame(true);
        ++frames;
    }
    // 5 frames of text, then the hold of 64 at 2 a frame.
    EXPECT_EQ(frames, 5 + 32);
    // The counter is far above 1 by now, so these frames are no new press although the window
    // could close.
    for (int i = 0; i < 50; ++i) Frame(true);
    EXPECT_EQ(MessageWindowOpen, 1) << "a held OK does not close";
    Frame(false);
    Frame(true);
    EXPECT_EQ(MessageWindowOpen, 0) << "a fresh press does";
}

TEST_F(MessageWindowTest, CancelShowsEverythingAndASecondCancelClosesKeepingTheShotState) {
    WriteStageMessage(1, 0, {"A LONG FIRST LINE", "AND MORE", ""});
    ShowMessageText(0);
    Frame(false);
    Frame(false);
    // The first press of CANCEL skips the rest of the text and the hold together: 172 + 64 = 236.
    Frame(false, true);
    EXPECT_EQ(MessageShownChars, MessageTotalChars + MessageHoldChars);
    EXPECT_EQ(MessageWindowOpen, 1);
    Frame(false, true);
    EXPECT_EQ(MessageWindowOpen, 1) << "still the same press";
    // The release sets the counter back to 0, so the next frame counts as the second press.
    Frame(false);
    Frame(false, true);
    EXPECT_EQ(MessageWindowOpen, 0);
    EXPECT_EQ(ShootReleasedFlag, 1);
}

TEST_F(MessageWindowTest, AMissingFileOpensAnEmptyWindowThatClosesNormally) {
    ShowMessageText(42);
    EXPECT_EQ(MessageWindowOpen, 1);
    EXPECT_EQ(MessageTotalChars, 0);
    // With no text only the hold is left: 64 positions at two frames each.
    EXPECT_EQ(RunUntilClosable(), 128);
    Frame(true);
    EXPECT_EQ(MessageWindowOpen, 0);
}

TEST_F(MessageWindowTest, TwentyLinesScrollSoTheWindowShowsSixteenEndingAtTheLineBeingRevealed) {
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) lines.push_back("LINE " + std::to_string(i));
    WriteStageMessage(1, 0, lines);
    ShowMessageText(0);
    ASSERT_EQ(MessageTotalChars, 20 * 86);
    const struct {
        int shown;
        int first, current, revealed;
    } cases[] = {{1, 0, 0, 1},       {3 * 86 + 4, 0, 3, 4},   {15 * 86 + 6, 0, 15, 6},
                 {16 * 86, 1, 16, 0}, {16 * 86 + 2, 1, 16, 2}, {19 * 86 + 5, 4, 19, 5},
                 {20 * 86, 4, 19, -1}, {20 * 86 + 64, 4, 19, -1}};
    for (const auto& c : cases) {
        // Set directly instead of running frames, since the lines shown follow from the position
        // alone.
        MessageShownChars = c.shown;
        // No case expects -9, so an output left unwritten fails the check.
        int first = -9, current = -9, revealed = -9;
        ASSERT_TRUE(GetShownMessageLines(&first, &current, &revealed)) << c.shown;
        EXPECT_EQ(first, c.first) << c.shown;
        EXPECT_EQ(current, c.current) << c.shown;
        EXPECT_EQ(revealed, c.revealed) << c.shown;
        StartDrawTrace();
        DrawMessageWindow();
        StopDrawTrace();
        std::vector<double> ys;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            if (DrawTraceEntries()[i].op == DrawOp::Text) ys.push_back(DrawTraceEntries()[i].y);
        }
        ASSERT_EQ(ys.size(), static_cast<std::size_t>(c.current - c.first + 1)) << c.shown;
        // Rows are placed by their place in the window, not by line number, so the first line
        // shown stays at y 60 after scrolling.
        for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(ys[i], 60 + 20.0 * i);
    }
}

TEST_F(MessageWindowTest, StylesPlaceTheWindowAndOnlyStageMessagesShowTheButtonHints) {
    MessageWindowPicture = 801;
    ItemMessageWindowPicture = 802;
    WriteStageMessage(1, 0, {"SIGN"});
    dir_.WriteFile("data/txt/en/item.txt", Text({"h", "ITEM"}));
    const struct {
        short n;
        int picture;
        // The text's distance from the window's top differs by style: 60 - 24 = 36 for a stage
        // message, 200 - 176 = 24 for an item.
        double x, y, textY;
        bool hints;
    } cases[] = {{0, 801, 176, 24, 60, true}, {100, 802, 176, 176, 200, false}};
    for (const auto& c : cases) {
        ShowMessageText(c.n);
        StartDrawTrace();
        DrawMessageWindow();
        StopDrawTrace();
        EXPECT_EQ(DrawTraceCount(), 0) << "nothing before the first frame";
        // Any position above 0 makes the window draw; no update has to run first.
        MessageShownChars = 3;
        StartDrawTrace();
        DrawMessageWindow();
        StopDrawTrace();
        int pictures = 0, texts = 0, glyphs = 0;
        for (int i = 0; i < DrawTraceCount(); ++i) {
            const DrawTraceEntry& e = DrawTraceEntries()[i];
            if (e.op == DrawOp::Image) {
                ++pictures;
                EXPECT_EQ(e.handle, c.picture);
                EXPECT_EQ(e.x, c.x);
                EXPECT_EQ(e.y, c.y);
                EXPECT_EQ(e.blendMode, 1);
                EXPECT_EQ(e.blendLevel, 204);
                EXPECT_EQ(e.transparent, 1);
            } else if (e.op == DrawOp::Text) {
                ++texts;
                EXPECT_EQ(e.x, 220);
                EXPECT_EQ(e.y, c.textY);
                EXPECT_EQ(e.color, PackColor(255, 255, 255));
            } else if (e.op == DrawOp::ImageRotated) {
                // The message itself is traced as Text, so rotated images here can only come from
                // the button hints.
                ++glyphs;
            }
        }
        EXPECT_EQ(pictures, 1);
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(glyphs > 0, c.hints) << c.n;
    }
}

TEST_F(MessageWindowTest, ClearingForgetsTheOpenMessage) {
    WriteStageMessage(1, 0, {"SIGN"});
    ShowMessageText(0);
    // Two frames reveal the first byte, so the clearing has a started reveal to undo.
    Frame(false);
    Frame(false);
    ClearMessageWindow();
    EXPECT_EQ(MessageWindowOpen, 0);
    EXPECT_EQ(MessageShownChars, 0);
    EXPECT_EQ(MessageTotalChars, 0);
    EXPECT_EQ(RevealTick, 0);
    EXPECT_EQ(MessageStyle, 0);
}

}  // namespace
