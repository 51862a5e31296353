// The end of the game on the demo data in one run through the real game loop,
// on NORMAL: a game started at the foot of the final base 523, the base boss
// beaten by the scripted player, the collapse into the escape 524, the escape
// run into the ending stage 526, its closing message and staff roll, the
// fly-by and the noise, the exit to 530 and the ending screen, whose best
// result is read back from its file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "saves/result_files.h"
#include "shell/stage_loading.h"
#include "state/hud_state.h"
#include "state/input.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "support/final_base_ending.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr short Normal = 1;
constexpr int EndingWatchFrames = 40;   // frames of the ending screen seen before the window closes
constexpr int TracedEndingFrame = 30;   // its drawing is read back: the name and the totals

struct RunWatch {
    int bossDyingAt = -1;       // run frames
    int escapeAt = -1;          // first frame of 524
    int escapeRunAt = -1;       // the escape holds the left action
    int endingStageAt = -1;     // first frame of 526
    int messageAt = -1;         // the closing message of 526 opens
    int rollStartAt = -1;       // the staff roll scrolls past its start
    int rollPassedAt = -1;      // every staff line has scrolled off
    int noiseAt = -1;           // the controller's static noise
    EndingScreenNote ending;
    int deaths = 0;
    short rollLines = 0;
    bool resultWrittenBeforeFirstFrame = false;
    std::map<double, std::string> endingTexts;   // rows of the traced ending frame, by glyph centre y
    int stagesSeen[8] = {};
    int stageCount = 0;
};
RunWatch Watch;
FinalBaseEnding Player;
const ScopedWorkDir* Dir = nullptr;

void NoteStage(short id) {
    if (Watch.stageCount > 0 && Watch.stagesSeen[Watch.stageCount - 1] == id) return;
    if (Watch.stageCount < 8) Watch.stagesSeen[Watch.stageCount++] = id;
}

// The texts that the traced frame drew with the large font, by row.
void CollectEndingTexts() {
    for (int i = 0; i < DrawTraceCount(); ++i) {
        const DrawTraceEntry& d = DrawTraceEntries()[i];
        if (d.op != DrawOp::ImageRotated) continue;
        int code = -1;
        for (int c = 17; c < GlyphCount && code < 0; ++c) code = FontGlyphs[c] == d.handle ? c : -1;
        if (code < 0) continue;
        const int position = static_cast<int>(d.x - 8 - 45) / 16;
        if (position < 0) continue;
        std::string& row = Watch.endingTexts[d.y];
        if (static_cast<int>(row.size()) <= position) row.resize(position + 1, ' ');
        row[position] = static_cast<char>(code);
    }
}

void OnFrame(int frame) {
    Player.Frame(frame);
    if (Watch.ending.Frame(frame)) {
        if (Watch.ending.frames == 1) Watch.resultWrittenBeforeFirstFrame = Dir->Exists("Option/results1.dat");
        if (Watch.ending.frames == TracedEndingFrame) StartDrawTrace();
        if (Watch.ending.frames == TracedEndingFrame + 1) {
            StopDrawTrace();
            CollectEndingTexts();
        }
        if (Watch.ending.frames >= EndingWatchFrames) SimulateWindowClose();
        return;
    }
    if (StageAssetsLoaded == 0) return;
    NoteStage(CurrentStageId);
    if (PlayerDeathTimer == 1) ++Watch.deaths;
    switch (CurrentStageId) {
    case 524:
        if (Watch.escapeAt < 0) Watch.escapeAt = frame;
        if (Watch.escapeRunAt < 0 && ScriptedButtons[0] == 999) Watch.escapeRunAt = frame;
        break;
    case 526:
        if (Watch.endingStageAt < 0) Watch.endingStageAt = frame;
        if (StaffRollCount > Watch.rollLines) Watch.rollLines = StaffRollCount;
        if (Watch.rollStartAt < 0 && StaffRollScroll > 0) Watch.rollStartAt = frame;
        if (Watch.rollStartAt >= 0 && Watch.rollPassedAt < 0 && StaffRollCount == 0) Watch.rollPassedAt = frame;
        if (Watch.noiseAt < 0 && StageWork[0] == 5) Watch.noiseAt = frame;
        break;
    default:
        break;
    }
}

TEST(FinalBaseEndingRunTest, TheBaseBossFallsTheEscapeRunsTheStaffRollPlaysAndTheEndingWritesTheBestResult) {
    ScopedWorkDir dir;
    ASSERT_EQ(WriteDemoData(dir.Path()), 0);
    Dir = &dir;
    Watch = RunWatch{};
    Player = FinalBaseEnding{};
    ASSERT_FALSE(dir.Exists("Option/results1.dat"));
    HeadlessRun run;
    run.frames = 9000;   // a safety limit: the ending screen closes the window earlier
    run.startStageId = 523;
    run.difficulty = Normal;
    run.drawPixels = false;
    run.onFrame = OnFrame;
    EXPECT_EQ(RunHeadless(run).exitCode, 0);
    Dir = nullptr;
    Watch.bossDyingAt = Player.fightOverAt;
    Watch.messageAt = Player.messageAt;
    std::printf("core broken in frame %d, escape from %d (run from %d), ending stage from %d, message %d, roll %d-%d, "
                "noise %d, ending screen %d; play time %u, items %d, map %d\n",
                Watch.bossDyingAt, Watch.escapeAt, Watch.escapeRunAt, Watch.endingStageAt, Watch.messageAt,
                Watch.rollStartAt, Watch.rollPassedAt, Watch.noiseAt, Watch.ending.at, Watch.ending.playTime,
                Watch.ending.items, Watch.ending.mapPercent);

    ASSERT_EQ(Watch.stageCount, 3);
    EXPECT_EQ(Watch.stagesSeen[0], 523);
    EXPECT_EQ(Watch.stagesSeen[1], 524) << "the collapse leads to the escape";
    EXPECT_EQ(Watch.stagesSeen[2], 526) << "the escape leads to the ending stage";
    EXPECT_EQ(Watch.deaths, 0);
    ASSERT_GT(Watch.bossDyingAt, 0) << "the core breaks";
    ASSERT_GT(Watch.escapeAt, Watch.bossDyingAt);
    // No rescued cargo in this game: no VTOL to wait for, the run starts at once.
    EXPECT_GE(Watch.escapeRunAt - Watch.escapeAt, 0);
    EXPECT_LE(Watch.escapeRunAt - Watch.escapeAt, 4);
    ASSERT_GT(Watch.endingStageAt, Watch.escapeRunAt);

    // The ending stage: its message at the controller's age 700, then six
    // staff lines 30 px apart rolling 1 px a frame from y 504 until the last
    // is at -10, then the fly-by and the noise, left 33 frames into it; the
    // stage change then counts 81 frames from black into the ending screen.
    // The controller is set up in the stage's first frame and is 700 frames old 701 frames later.
    EXPECT_EQ(Watch.messageAt - Watch.endingStageAt, 701);
    EXPECT_EQ(Watch.rollLines, 6);
    ASSERT_GT(Watch.rollStartAt, Watch.messageAt) << "the roll waits for the message";
    EXPECT_EQ(Watch.rollPassedAt - Watch.rollStartAt, 504 + 150 + 10);
    ASSERT_GT(Watch.noiseAt, Watch.rollPassedAt) << "the craft flies out before the noise";
    EXPECT_EQ(Watch.ending.at - Watch.noiseAt, 33 + 81);
    EXPECT_EQ(Watch.ending.stageBefore, 526);
    EXPECT_EQ(Watch.ending.frames, EndingWatchFrames) << "the ending screen runs until the window closes";
    // What it shows: the ending's name and this game's totals.
    char line[64];
    const unsigned int t = Watch.ending.playTime;
    EXPECT_EQ(Watch.endingTexts[146], "NORMAL END");
    std::snprintf(line, sizeof line, "TOTAL TIME: %u:%02u:%02u", t / 216000, t / 3600 % 60, t / 60 % 60);
    EXPECT_EQ(Watch.endingTexts[200], line);
    std::snprintf(line, sizeof line, "BEST TIME: %u:%02u:%02u", t / 216000, t / 3600 % 60, t / 60 % 60);
    EXPECT_EQ(Watch.endingTexts[216], line) << "this game is the best so far";
    std::snprintf(line, sizeof line, "ITEMS: %d%%", Watch.ending.items * 100 / 60);
    EXPECT_EQ(Watch.endingTexts[232], line);
    std::snprintf(line, sizeof line, "MAP: %d%%", Watch.ending.mapPercent);
    EXPECT_EQ(Watch.endingTexts[248], line);

    // The best result of NORMAL: the NORMAL END triple holds this game's play
    // time, its items (of 60 on NORMAL) and its map share; the other endings
    // have none.
    EXPECT_TRUE(Watch.resultWrittenBeforeFirstFrame) << "written as the ending screen opens";
    const std::vector<long long> row = ResultNumbers(dir.ReadFile("Option/results1.dat"));
    ASSERT_EQ(row.size(), 9u);
    EXPECT_GT(Watch.ending.playTime, 0u);
    EXPECT_EQ(row[0], static_cast<long long>(Watch.ending.playTime)) << "NORMAL END's time";
    EXPECT_EQ(row[1], Watch.ending.items * 100 / 60) << "NORMAL END's items percent";
    EXPECT_EQ(row[2], Watch.ending.mapPercent) << "NORMAL END's map percent";
    for (int i = 3; i < 9; ++i) EXPECT_EQ(row[i], 0) << "value " << i << ": no GOOD or PERFECT END";
    EXPECT_EQ(dir.ReadFile("Option/results0.dat"), "0 0 0 0 0 0 0 0 0\r\n") << "EASY's empty row, so the next start reads on to NORMAL";
    EXPECT_FALSE(dir.Exists("Option/results2.dat"));
    // The next start reads the result back.
    std::memset(BestResults, 0, sizeof BestResults);
    ReadResults();
    EXPECT_EQ(BestResults[Normal][0], row[0]);
    EXPECT_EQ(BestResults[Normal][1], row[1]);
    EXPECT_EQ(BestResults[Normal][2], row[2]);
}

}  // namespace
