// The whole game as a chain of replays joined by save slots, each played only
// by recorded key input and replayed to its recorded checksums. The first
// segment starts at the title screen with a new game on NORMAL; every later
// one starts at the title screen too and loads, through LOAD and the load
// screen, the slot file that the segment before it saved (kept as a fixture);
// each segment ends by saving at a save point through the save screen, and
// the slot it wrote must be byte for byte the fixture that the next segment
// loads (the last one saves nothing: from the save point of 503 it goes up
// the final base into 523, where FinalBaseEnding plays the fight with the
// base boss, the escape 524 and the ending stage 526, and ends on the ending
// screen, whose best results file it reads back).
// Every segment also checks the stages it entered in order, the areas
// it reached, the bosses it beat and the player's hit points on the way.
// Re-recording (QUELVARIS_RECORD_REPLAY=1, the segments in order) plays each
// segment again with the title driver and the route driver and writes its key
// events, its checksums and the slot it saved into the fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "saves/save_slots.h"
#include "shell/stage_loading.h"
#include "state/hud_state.h"
#include "state/message_text.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/demo_routes.h"
#include "support/final_base_ending.h"
#include "support/headless_runner.h"
#include "support/replay_checks.h"
#include "support/replay_fixture.h"
#include "support/route_driver.h"
#include "support/scripted_player.h"
#include "support/title_driver.h"
#include "support/work_dir.h"
#include "system/files.h"
#include "world/player.h"

namespace {

using A = RouteAction;

// A segment loads its slot fixture from the first slot of the list and saves
// into the second, which is empty in every segment, so that the save screen
// writes at once without the overwrite prompt.
constexpr const char* LoadedSlotFile = "Option/sav/save00.dat";
constexpr const char* WrittenSlotFile = "Option/sav/save01.dat";
constexpr short WrittenSlot = 1;
constexpr int SlotsDownToTheWrittenOne = 1;
// The saved list stays 64 frames; the recording ends a little after it closed.
constexpr int FramesAfterSave = 100;
constexpr int Interval = 100;
// The save's date in the slot header, the same in every run.
constexpr LocalDateTime SaveMoment = {2026, 12, 19, 23, 0, 0};
constexpr int SavePointX = 6 * 32 + 16;
// The ending screen runs this many frames before the recording closes the window.
constexpr int EndingWatchFrames = 40;
constexpr int BaseBossKind = 30;
constexpr const char* ResultsFile = "Option/results1.dat";   // the best results of NORMAL   // the save point beside the left door of a corridor or junction

// ---- The plans ---------------------------------------------------------------------

// At the save point beside the door he came in by: there, and saved.
const RouteStep SaveBesideTheLeftDoor[] = {
    {A::Walk, SavePointX},
    {A::Save, 0, 0, SlotsDownToTheWrittenOne},
};

// A new game: the opening stage, the hub along its bottom and middle floor
// up to the door of stage 13, and the save point inside it.
const RoutePlan NewGamePlans[] = {
    {1, 1, Stage1ToHub, std::size(Stage1ToHub)},
    {2, 1, HubToStage13, std::size(HubToStage13)},
    {13, 1, SaveBesideTheLeftDoor, std::size(SaveBesideTheLeftDoor)},
};

// From the save point of stage 13: through 8 and 15 down the stage 10 shaft,
// its boss, back through 15, 8 and 13 into area 2, and the save point of 101.
const RoutePlan ShaftPlans[] = {
    {13, 1, Stage13ToStage8, std::size(Stage13ToStage8)},
    {8, 1, Stage8ToStage15, std::size(Stage8ToStage15)},
    {15, 1, Stage15ToStage10, std::size(Stage15ToStage10)},
    {10, 1, ShaftFromItsStart, std::size(ShaftFromItsStart)},
    {15, 2, Stage15ToStage8, std::size(Stage15ToStage8)},
    {8, 2, Stage8ToStage13, std::size(Stage8ToStage13)},
    {13, 2, Stage13ToArea2, std::size(Stage13ToArea2)},
    {101, 1, SaveBesideTheLeftDoor, std::size(SaveBesideTheLeftDoor)},
};

// Out through the door ahead, firing.
const RouteStep LeaveRight[] = {
    {A::Leave, 1, 0, 0, RouteKeyShoot},
};
const RouteStep LeaveLeft[] = {
    {A::Leave, -1, 0, 0, RouteKeyShoot},
};

// From the save point of 101: into the hub 102, through it to the arena of
// stage 115 and its boss, back up the hub to its door into 101, back into
// area 1 through stage 13, across the hub 2 to stage 20 and its save point.
const RoutePlan Area2Plans[] = {
    {101, 1, LeaveRight, std::size(LeaveRight)},
    {102, 1, HubToStage115, std::size(HubToStage115)},
    {115, 1, Stage115FightAndBack, std::size(Stage115FightAndBack)},
    {102, 2, HubToStage13, std::size(HubToStage13)},
    {101, 2, LeaveLeft, std::size(LeaveLeft)},
    {13, 1, Stage13ToHub, std::size(Stage13ToHub)},
    {2, 1, HubToStage20, std::size(HubToStage20)},
    {20, 1, SaveBesideTheLeftDoor, std::size(SaveBesideTheLeftDoor)},
};

// From the save point of 20: through 7 into the arena of stage 6 and its
// boss, back through 7 and 20 into area 3, and the save point of 201.
const RoutePlan Stage6Plans[] = {
    {20, 1, Stage20ToStage7, std::size(Stage20ToStage7)},
    {7, 1, Stage7ToStage6, std::size(Stage7ToStage6)},
    {6, 1, Stage6Boss, std::size(Stage6Boss)},
    {7, 2, Stage7ToStage20, std::size(Stage7ToStage20)},
    {20, 2, Stage20ToArea3, std::size(Stage20ToArea3)},
    {201, 1, SaveBesideTheLeftDoor, std::size(SaveBesideTheLeftDoor)},
};

// The hub from its upper right door: the rifle trooper of the upper floor
// shot down, left off the upper floor, down through the gap to the lower
// floor and right along it, firing, out through door 4.
const RouteStep HubUpperRightToDoor4[] = {
    {A::ShootDown, 400, 0, 1},
    {A::Walk, 660, 0, 0, RouteKeyShoot},
    {A::Leave, 1, 0, 0, RouteKeyShoot},
};

// From the save point of 201: back into area 1 through 20, across the hub 2
// to stage 30 and through it into area 5, and the save point of 401.
const RoutePlan Area5Plans[] = {
    {201, 1, LeaveLeft, std::size(LeaveLeft)},
    {20, 1, LeaveLeft, std::size(LeaveLeft)},
    {2, 1, HubUpperRightToDoor4, std::size(HubUpperRightToDoor4)},
    {30, 1, LeaveRight, std::size(LeaveRight)},
    {401, 1, SaveBesideTheLeftDoor, std::size(SaveBesideTheLeftDoor)},
};

// The hub from door 4: left along the lower floor, up through the gap onto
// the middle floor and left, past its save point, out through door 3.
const RouteStep HubDoor4ToDoor3[] = {
    {A::Walk, 704, 0, 0, RouteKeyShoot},
    {A::Fly, 640, 280, 400},
    {A::Leave, -1, 0, 0, RouteKeyShoot},
};
// The hub 501 from its stage start: along the lower floor to the gap, up
// onto the middle floor and right, high over the gap onto the upper floor,
// and onto the ledge of door 2.
const RouteStep Hub501ToStage503[] = {
    {A::Walk, 704, 0, 0, RouteKeyShoot},
    {A::Fly, 640, 280, 400},
    {A::Walk, 600, 0, 0, RouteKeyShoot},
    {A::Fly, 1000, 220, 400},
    {A::Walk, 1400, 0, 0, RouteKeyShoot},
    {A::Fly, 1460, 150},
    {A::Leave, 1},
};

// From the save point of 401: back into area 1 through 30, across the hub 2
// to stage 26 and through it into area 4, through 331 and across the hub 327
// into area 6, across the hub 501 into the final base, and the save point of 503.
const RoutePlan Area6Plans[] = {
    {401, 1, LeaveLeft, std::size(LeaveLeft)},
    {30, 1, LeaveLeft, std::size(LeaveLeft)},
    {2, 1, HubDoor4ToDoor3, std::size(HubDoor4ToDoor3)},
    {26, 1, LeaveRight, std::size(LeaveRight)},
    {331, 1, LeaveRight, std::size(LeaveRight)},
    {327, 1, HubToStage20, std::size(HubToStage20)},
    {501, 1, Hub501ToStage503, std::size(Hub501ToStage503)},
    {503, 1, SaveBesideTheLeftDoor, std::size(SaveBesideTheLeftDoor)},
};

// The foot of the final base 503 from its save point: a step right, a jump
// onto the route platform, the ride to the top and across onto the ledge, out
// through door 2. The switch corridor 506: onto the switch, which opens the
// gate, and out on the right. The elevator 508: onto it, the ride up the shaft
// firing, and off onto the ledge at the top into the final base 523.
const RouteStep Stage503Ride[] = {
    {A::Walk, 264},   // off the save point first: up there opens the save screen
    {A::Fly, 336, 360, 100},
    {A::Wait, 0, 0, 500},
    {A::Fly, 830, 120, 100},
    {A::Leave, 1},
};
const RouteStep Stage506Switch[] = {
    {A::Walk, 290},
    {A::Fly, 336, 370, 60},   // a hop onto the switch, which stands 16 px proud of the floor
    {A::Leave, 1, 0, 0, RouteKeyShoot},
};
const RouteStep Stage508Ride[] = {
    {A::Walk, 700, 0, 0, RouteKeyShoot},
    {A::Wait, 0, 0, 2450, RouteKeyShoot},
    {A::Leave, 1, 0, 0, RouteKeyShoot},
};
// From 523 on the route driver holds nothing: FinalBaseEnding plays the base,
// the escape and the ending stage.
const RoutePlan FinalBasePlans[] = {
    {503, 1, Stage503Ride, std::size(Stage503Ride)},
    {506, 1, Stage506Switch, std::size(Stage506Switch)},
    {508, 1, Stage508Ride, std::size(Stage508Ride)},
    {523, 1, nullptr, 0},
    {524, 1, nullptr, 0},
    {526, 1, nullptr, 0},
};

// ---- Running a segment -------------------------------------------------------------

// The area flag that records a boss as beaten.
struct BossWin {
    short area;
    short flag;
};

std::string BossMilestone(const BossWin& boss) {
    return "area " + std::to_string(boss.area) + " boss flag " + std::to_string(boss.flag) + " set";
}

struct Segment {
    const char* fixtureFile;          // tests/fixtures/replay/
    const char* loads;                // the slot fixture loaded at the title; nullptr: a new game
    const char* writes;               // the slot fixture its save must equal
    const char* from;                 // for the fixture's header
    short startStage;                 // where the game starts
    const RoutePlan* plans;
    int planCount;
    int recordFrameLimit;
    std::vector<short> route;         // the stages entered, in order
    std::vector<BossWin> bosses;      // the bosses it beats
    std::vector<int> hpFrames;        // frames whose hit points are checked
    std::vector<ReplayMilestone> milestones;
    short endStage = 0;               // above 0: no save; the segment ends a little after entering this stage
    bool toTheEnding = false;         // no save; FinalBaseEnding plays from 523 on to the ending screen
};

struct SegmentWatch {
    bool recording = false;
    bool closing = false;
    int savedFrame = -1;       // the frame in which the slot was written
    short hpAtStart = -1;      // the hit points in the first frame of the first stage
    short stageAtStart = 0;
    short lastArea = 0;
    short endStage = 0;
    int endStageAt = -1;       // the first frame of endStage
    std::vector<BossWin> bosses;
    ReplayMilestonePlan plan;
    ReplayMilestones log;
    bool toTheEnding = false;
    bool inTheBase = false;        // 523 reached: FinalBaseEnding has the keys
    FinalBaseEnding player;
    std::vector<ScriptedKeyEvent> endingEvents;
    int rollStartAt = -1;          // the staff roll of 526 scrolls past its start
    EndingScreenNote ending;
};
SegmentWatch Watch;

std::string FixturePath(const char* file) { return std::string(QUELVARIS_FIXTURES_DIR) + "/replay/" + file; }

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The values of a slot file, in order.
std::vector<long long> SlotValues(const std::string& content) {
    std::istringstream in(content);
    std::vector<long long> values;
    long long v = 0;
    while (in >> v) values.push_back(v);
    return values;
}

void OnFrame(int frame) {
    TitleDriverFrame(frame);
    RouteFrame(frame);
    NoteReplayMilestones(frame, Watch.plan, &Watch.log);
    if (StageAssetsLoaded != 0 && CurrentStageId > 0) {
        if (Watch.hpAtStart < 0) {
            Watch.hpAtStart = PlayerHp;
            Watch.stageAtStart = CurrentStageId;
        }
        if (CurrentArea != Watch.lastArea) {
            Watch.lastArea = CurrentArea;
            NoteReplayMilestoneOnce(&Watch.log, "area " + std::to_string(CurrentArea) + " entered", true, frame);
        }
        for (const BossWin& boss : Watch.bosses) {
            NoteReplayMilestoneOnce(&Watch.log, BossMilestone(boss),
                                    CurrentArea == boss.area && TestAreaEventFlag(boss.flag) != 0, frame);
        }
    }
    // The rides of the final base: the route platform of 503 and the elevator of 508 (both kind 30) at their ends.
    if (StageAssetsLoaded != 0 && (CurrentStageId == 503 || CurrentStageId == 508)) {
        const Enemy* ride = scripted::FindEnemyKind(30);
        NoteReplayMilestoneOnce(&Watch.log, "stage " + std::to_string(CurrentStageId) + " ride at its end",
                                ride != nullptr && ride->phase == 2, frame);
    }
    if (Watch.toTheEnding) {
        if (StageAssetsLoaded != 0 && CurrentStageId == 523) Watch.inTheBase = true;
        if (Watch.inTheBase && Watch.recording) Watch.player.Frame(frame);
        if (StageAssetsLoaded != 0 && CurrentStageId == 523) {
            const Enemy* boss = scripted::FindEnemyKind(BaseBossKind);
            NoteReplayMilestoneOnce(&Watch.log, "stage 523 base boss breaks", boss != nullptr && boss->state >= StateDying,
                                    frame);
        }
        if (StageAssetsLoaded != 0 && CurrentStageId == 526) {
            NoteReplayMilestoneOnce(&Watch.log, "stage 526 closing message opens", MessageWindowOpen == 1, frame);
            if (Watch.rollStartAt < 0 && StaffRollScroll > 0) {
                Watch.rollStartAt = frame;
                Watch.log.seen.push_back({"stage 526 staff roll starts", frame});
            }
            NoteReplayMilestoneOnce(&Watch.log, "stage 526 staff roll passed", Watch.rollStartAt >= 0 && StaffRollCount == 0,
                                    frame);
        }
        if (Watch.ending.Frame(frame) && Watch.ending.frames == 1) Watch.log.seen.push_back({"ending screen shown", frame});
    }
    if (Watch.endStage > 0 && Watch.endStageAt < 0 && StageAssetsLoaded != 0 && CurrentStageId == Watch.endStage) {
        Watch.endStageAt = frame;
    }
    if (Watch.savedFrame < 0 && CurrentSaveSlot == WrittenSlot) {
        Watch.savedFrame = frame;
        Watch.log.seen.push_back({"slot 2 written", frame});
        Watch.log.seen.push_back({"player HP when saved", PlayerHp});
    }
    if (Watch.recording && !Watch.closing &&
        ((Watch.savedFrame >= 0 && frame >= Watch.savedFrame + FramesAfterSave) || RouteFailedFrame() >= 0 ||
         (Watch.endStageAt >= 0 && frame >= Watch.endStageAt + FramesAfterSave) ||
         Watch.ending.frames >= EndingWatchFrames || PlayerDeathTimer > 0)) {
        Watch.closing = true;
        SimulateWindowClose();
    }
}

struct SegmentRun {
    HeadlessResult result;
    std::string written;   // the slot file the segment saved ("" none)
    std::string results;   // the best results file of NORMAL ("" none)
};

// One run from the title screen on the demo data: the drivers play it
// (recording) or the fixture's key events do.
SegmentRun RunSegment(const Segment& segment, const ReplayFixture& fixture, bool recording) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    dir.MakeFolder("Option/sav");
    if (segment.loads != nullptr) dir.WriteFile(LoadedSlotFile, ReadWhole(FixturePath(segment.loads)));
    Watch = SegmentWatch{};
    Watch.recording = recording;
    Watch.bosses = segment.bosses;
    Watch.endStage = segment.endStage;
    Watch.toTheEnding = segment.toTheEnding;
    Watch.player.KeepEvents(&Watch.endingEvents);
    Watch.plan = {segment.hpFrames, {{10, 30}, {6, 30}, {115, 30}}};
    BeginTitleDriver(segment.loads != nullptr ? TitleChoice::LoadFirstSlot : TitleChoice::NewGame, 1, recording);
    BeginRoute(segment.plans, segment.planCount, recording);
    HeadlessRun run;
    run.frames = recording ? segment.recordFrameLimit : fixture.frames;
    if (!recording) run.events = fixture.events;
    run.checksumInterval = Interval;
    run.startStageId = 0;   // the logo and the title screen run as in the game
    run.drawPixels = false;
    run.onFrame = OnFrame;
    UseFixedLocalDateTime(&SaveMoment);
    SegmentRun out;
    out.result = RunHeadless(run);
    UseFixedLocalDateTime(nullptr);
    out.written = dir.ReadFile(WrittenSlotFile);
    out.results = dir.Exists(ResultsFile) ? dir.ReadFile(ResultsFile) : "";
    return out;
}

void RecordSegment(const Segment& segment, ReplayFixture* fixture) {
    fixture->stage = segment.startStage;
    fixture->difficulty = 1;
    fixture->interval = Interval;
    const SegmentRun played = RunSegment(segment, *fixture, true);
    ASSERT_EQ(RouteFailedFrame(), -1) << "the route driver failed at frame " << RouteFailedFrame() << ": "
                                      << RouteFailure() << " (QUELVARIS_ROUTE_TRACE=1 shows the walk)";
    if (segment.endStage > 0) {
        ASSERT_GE(Watch.endStageAt, 0) << "the recording never reached stage " << segment.endStage;
    } else if (segment.toTheEnding) {
        ASSERT_GE(Watch.ending.at, 0) << "the recording never reached the ending screen (base boss broken in frame "
                                           << Watch.player.fightOverAt << ", player HP " << PlayerHp << ")";
    } else {
        ASSERT_GE(Watch.savedFrame, 0) << "the recording never saved";
    }
    fixture->frames = played.result.framesRun;
    fixture->events = TitleDriverEvents();
    const std::vector<ScriptedKeyEvent>& route = RouteEvents();
    fixture->events.insert(fixture->events.end(), route.begin(), route.end());
    fixture->events.insert(fixture->events.end(), Watch.endingEvents.begin(), Watch.endingEvents.end());
    std::stable_sort(fixture->events.begin(), fixture->events.end(),
                     [](const ScriptedKeyEvent& a, const ScriptedKeyEvent& b) { return a.frame < b.frame; });
    SetRouteWalkLines(fixture, segment.from, "whole_game_replay_test.cpp");
    if (segment.writes == nullptr) return;
    std::ofstream slot(FixturePath(segment.writes), std::ios::binary | std::ios::trunc);
    slot << played.written;
}

void CheckSegment(const Segment& segment) {
    const bool recording = std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr;
    const std::string path = FixturePath(segment.fixtureFile);
    ReplayFixture fixture;
    if (recording) {
        ASSERT_NO_FATAL_FAILURE(RecordSegment(segment, &fixture));
    } else {
        ASSERT_TRUE(ReadReplayFixture(path, &fixture)) << path;
    }
    const SegmentRun replay = RunSegment(segment, fixture, false);
    const SegmentWatch seen = Watch;
    EXPECT_EQ(replay.result.exitCode, 0);
    ASSERT_EQ(replay.result.checksums.size(), static_cast<size_t>((fixture.frames - 1) / Interval + 1));

    // The game started where the loaded slot says, with the slot's hit points (no refill).
    if (segment.loads != nullptr) {
        const std::vector<long long> loaded = SlotValues(ReadWhole(FixturePath(segment.loads)));
        ASSERT_EQ(loaded.size(), static_cast<size_t>(SaveSlotValueCount));
        EXPECT_EQ(seen.stageAtStart, loaded[6]) << "the stage of the loaded slot";
        EXPECT_EQ(seen.hpAtStart, loaded[7526]) << "the hit points of the loaded slot";
    } else {
        EXPECT_EQ(seen.stageAtStart, 1) << "a new game opens on stage 1";
    }
    EXPECT_EQ(RouteStages(), segment.route);
    for (const BossWin& boss : segment.bosses) {
        const bool beaten = std::any_of(seen.log.seen.begin(), seen.log.seen.end(),
                                        [&](const ReplayMilestone& m) { return m.first == BossMilestone(boss); });
        EXPECT_TRUE(beaten) << BossMilestone(boss);
    }
    if (segment.toTheEnding) {
        EXPECT_LT(seen.savedFrame, 0) << "no save on the way";
        EXPECT_TRUE(replay.written.empty());
        ASSERT_GE(seen.ending.at, 0) << "the ending screen shown";
        EXPECT_EQ(seen.ending.stageBefore, 526) << "the ending stage leads to the ending screen";
        EXPECT_EQ(seen.ending.frames, EndingWatchFrames);
        // The best result of NORMAL, written as the ending screen opened: this
        // game's play time, its items (of 60 on NORMAL) and its map share as
        // NORMAL END; no GOOD or PERFECT END.
        const std::vector<long long> row = ResultNumbers(replay.results);
        ASSERT_EQ(row.size(), 9u) << ResultsFile;
        EXPECT_GT(seen.ending.playTime, 0u);
        EXPECT_EQ(row[0], static_cast<long long>(seen.ending.playTime)) << "NORMAL END's time";
        EXPECT_EQ(row[1], seen.ending.items * 100 / 60) << "NORMAL END's items percent";
        EXPECT_EQ(row[2], seen.ending.mapPercent) << "NORMAL END's map percent";
        for (int i = 3; i < 9; ++i) EXPECT_EQ(row[i], 0) << "value " << i << ": no GOOD or PERFECT END";
        if (!recording) ExpectReplayMilestones(seen.log, segment.milestones);
        RecordOrCompareReplay(path, fixture, replay.result);
        return;
    }
    if (segment.endStage > 0) {
        EXPECT_GE(seen.endStageAt, 0) << "stage " << segment.endStage << " reached";
        EXPECT_LT(seen.savedFrame, 0) << "no save on the way";
        EXPECT_TRUE(replay.written.empty());
        if (!recording) ExpectReplayMilestones(seen.log, segment.milestones);
        RecordOrCompareReplay(path, fixture, replay.result);
        return;
    }
    // The slot written is the one the next segment loads, and it holds the game as it was saved.
    ASSERT_GE(seen.savedFrame, 0) << "the segment saves into slot 2";
    const std::string expected = ReadWhole(FixturePath(segment.writes));
    ASSERT_FALSE(expected.empty()) << segment.writes;
    EXPECT_TRUE(replay.written == expected) << "the saved slot differs from " << segment.writes;
    const std::vector<long long> written = SlotValues(replay.written);
    ASSERT_EQ(written.size(), static_cast<size_t>(SaveSlotValueCount));
    EXPECT_EQ((std::vector<long long>(written.begin(), written.begin() + 6)),
              (std::vector<long long>{2026, 12, 19, 23, 0, 1}))
        << "the date of the save and NORMAL";
    EXPECT_EQ(written[6], segment.route.back()) << "the slot names the stage it was saved in";
    if (!recording) ExpectReplayMilestones(seen.log, segment.milestones);

    RecordOrCompareReplay(path, fixture, replay.result);
}

TEST(WholeGameReplayTest, ANewGameFromTheTitleThroughTheOpeningStageAndTheHubSavesInStage13) {
    const Segment segment{"whole_game_1.txt", nullptr, "whole_game_slot_1.dat", "the title screen, a new game", 1,
                          NewGamePlans, static_cast<int>(std::size(NewGamePlans)), 6000,
                          {1, 2, 13}, {}, {500, 1500},
                          {
                              {"stage 1 entered", 51},   // NEW GAME and NORMAL taken at the title
                              {"area 1 entered", 51},
                              {"player HP at frame 500", 300},
                              {"player HP at frame 1500", 300},
                              {"stage 2 entered", 1510},
                              {"area 1 flag 16 set", 2134},   // the hub's save point, passed by
                              {"stage 13 entered", 2619},
                              {"slot 2 written", 2729},
                              {"player HP when saved", 300},
                          }};
    CheckSegment(segment);
}

TEST(WholeGameReplayTest, LoadedInStage13DownTheShaftPastItsBossIntoAreaTwoSavesIn101) {
    const Segment segment{"whole_game_2.txt", "whole_game_slot_1.dat", "whole_game_slot_2.dat",
                          "the title screen, loading whole_game_slot_1.dat", 13, ShaftPlans,
                          static_cast<int>(std::size(ShaftPlans)), 14000,
                          {13, 8, 15, 10, 15, 8, 13, 101}, {{1, Stage10BossFlag}}, {3000, 6000, 9000},
                          {
                              {"stage 13 entered", 64},   // the slot loaded at the title
                              {"area 1 entered", 64},
                              {"stage 8 entered", 1397},
                              {"stage 15 entered", 2223},
                              {"player HP at frame 3000", 360},
                              {"stage 10 entered", 3116},
                              {"stage 10 boss appears", 3117},
                              {"player HP at frame 6000", 360},
                              {"stage 10 boss dying", 6640},
                              {"area 1 boss flag 5 set", 6834},
                              {"stage 10 boss gone", 6866},
                              {"stage 15 entered, time 2", 7428},
                              {"stage 8 entered, time 2", 8220},
                              {"player HP at frame 9000", 420},
                              {"stage 13 entered, time 2", 9029},
                              {"stage 101 entered", 9306},
                              {"area 2 entered", 9306},
                              {"slot 2 written", 9512},
                              {"player HP when saved", 420},
                          }};
    CheckSegment(segment);
}

TEST(WholeGameReplayTest, LoadedIn101ThroughTheHub102PastTheBossOf115BackIntoAreaOneSavesIn20) {
    const Segment segment{"whole_game_3.txt", "whole_game_slot_2.dat", "whole_game_slot_3.dat",
                          "the title screen, loading whole_game_slot_2.dat", 101, Area2Plans,
                          static_cast<int>(std::size(Area2Plans)), 14000,
                          {101, 102, 115, 102, 101, 13, 2, 20}, {{2, Stage115BossFlag}}, {3000, 6000, 9000},
                          {
                              {"stage 101 entered", 64},
                              {"area 2 entered", 64},
                              {"stage 102 entered", 992},
                              {"player HP at frame 3000", 600},   // the armoury's life-ups
                              {"stage 115 entered", 3828},
                              {"stage 115 boss appears", 3829},
                              {"stage 115 boss at half its hit points", 4460},
                              {"stage 115 boss dying", 5097},
                              {"area 2 boss flag 8 set", 5218},
                              {"stage 115 boss gone", 5218},
                              {"stage 102 entered, time 2", 5581},
                              {"player HP at frame 6000", 480},
                              {"stage 101 entered, time 2", 6733},
                              {"stage 13 entered", 7715},
                              {"area 1 entered", 7715},
                              {"area 1 flag 5 set", 7715},   // the stage 10 boss of the segment before, kept by the slot
                              {"stage 2 entered", 8700},
                              {"player HP at frame 9000", 570},
                              {"stage 20 entered", 9741},
                              {"slot 2 written", 9851},
                              {"player HP when saved", 600},
                          }};
    CheckSegment(segment);
}

TEST(WholeGameReplayTest, LoadedIn20PastTheBossOf6IntoAreaThreeSavesIn201) {
    const Segment segment{"whole_game_4.txt", "whole_game_slot_3.dat", "whole_game_slot_4.dat",
                          "the title screen, loading whole_game_slot_3.dat", 20, Stage6Plans,
                          static_cast<int>(std::size(Stage6Plans)), 14000,
                          {20, 7, 6, 7, 20, 201}, {{1, Stage6BossFlag}}, {1500, 3000, 4500},
                          {
                              {"stage 20 entered", 64},
                              {"area 1 entered", 64},
                              {"area 1 flag 45 set", 64},   // set in the hub in the segment before, kept by the slot
                              {"stage 7 entered", 942},
                              {"player HP at frame 1500", 600},
                              {"stage 6 entered", 2126},
                              {"stage 6 boss appears", 2127},
                              {"stage 6 boss at half its hit points", 2406},
                              {"stage 6 boss dying", 2634},
                              {"area 1 boss flag 2 set", 2767},
                              {"stage 6 boss gone", 2767},
                              {"player HP at frame 3000", 600},
                              {"stage 7 entered, time 2", 3119},
                              {"stage 20 entered, time 2", 3967},
                              {"player HP at frame 4500", 450},
                              {"stage 201 entered", 5668},
                              {"area 3 entered", 5668},
                              {"slot 2 written", 5874},
                              {"player HP when saved", 480},
                          }};
    CheckSegment(segment);
}

TEST(WholeGameReplayTest, LoadedIn201BackThroughAreaOneIntoAreaFiveSavesIn401) {
    const Segment segment{"whole_game_5.txt", "whole_game_slot_4.dat", "whole_game_slot_5.dat",
                          "the title screen, loading whole_game_slot_4.dat", 201, Area5Plans,
                          static_cast<int>(std::size(Area5Plans)), 10000,
                          {201, 20, 2, 30, 401}, {}, {1000, 2000, 3000},
                          {
                              {"stage 201 entered", 64},
                              {"area 3 entered", 64},
                              {"stage 20 entered", 265},
                              {"area 1 entered", 265},
                              {"area 1 flag 2 set", 265},   // both bosses of area 1, kept by the slots
                              {"area 1 flag 5 set", 265},
                              {"player HP at frame 1000", 390},
                              {"stage 2 entered", 1770},
                              {"player HP at frame 2000", 420},
                              {"player HP at frame 3000", 420},
                              {"stage 30 entered", 3549},
                              {"stage 401 entered", 4697},
                              {"area 5 entered", 4697},
                              {"slot 2 written", 4903},
                              {"player HP when saved", 480},
                          }};
    CheckSegment(segment);
}

TEST(WholeGameReplayTest, LoadedIn401ThroughAreaOneAndAreaFourAcrossTheHub501SavesInTheFinalBase) {
    const Segment segment{"whole_game_6.txt", "whole_game_slot_5.dat", "whole_game_slot_6.dat",
                          "the title screen, loading whole_game_slot_5.dat", 401, Area6Plans,
                          static_cast<int>(std::size(Area6Plans)), 14000,
                          {401, 30, 2, 26, 331, 327, 501, 503}, {}, {2000, 4000, 6000},
                          {
                              {"stage 401 entered", 64},
                              {"area 5 entered", 64},
                              {"stage 30 entered", 265},
                              {"area 1 entered", 265},
                              {"stage 2 entered", 1681},
                              {"player HP at frame 2000", 430},
                              {"stage 26 entered", 3181},
                              {"player HP at frame 4000", 430},
                              {"stage 331 entered", 4475},
                              {"area 4 entered", 4475},
                              {"stage 327 entered", 5766},
                              {"player HP at frame 6000", 490},
                              {"stage 501 entered", 6671},
                              {"area 6 entered", 6671},
                              {"stage 503 entered", 7787},
                              {"slot 2 written", 7897},
                              {"player HP when saved", 400},
                          }};
    CheckSegment(segment);
}

TEST(WholeGameReplayTest, LoadedInTheFinalBaseUpThePlatformAndTheElevatorPastTheBaseBossThroughTheEscapeToTheEnding) {
    Segment segment{"whole_game_7.txt", "whole_game_slot_6.dat", nullptr,
                    "the title screen, loading whole_game_slot_6.dat", 503, FinalBasePlans,
                    static_cast<int>(std::size(FinalBasePlans)), 14000,
                    {503, 506, 508, 523, 524, 526}, {}, {1000, 3000, 4500, 6000, 8000},
                    {
                        {"stage 503 entered", 64},   // at the save point of the slot
                        {"area 6 entered", 64},
                        {"stage 503 ride at its end", 430},   // the route platform level with the ledge
                        {"player HP at frame 1000", 400},
                        {"stage 506 entered", 1151},
                        {"area 6 flag 11 set", 1338},   // the floor switch pressed: the gate opens
                        {"stage 508 entered", 1915},
                        {"player HP at frame 3000", 400},
                        {"stage 508 ride at its end", 4269},   // the elevator at the top of the shaft
                        {"player HP at frame 4500", 200},
                        {"stage 523 entered", 4801},
                        {"area 6 flag 40 set", 5081},   // the rolling dash at the foot of the base
                        {"area 6 flag 21 set", 5441},   // the armoury's items, taken one by one
                        {"area 6 flag 20 set", 6391},
                        {"player HP at frame 6000", 600},
                        {"stage 523 base boss breaks", 7763},
                        {"area 6 flag 10 set", 7829},   // the ring of the boss gate turned off
                        {"player HP at frame 8000", 440},
                        {"stage 524 entered", 8103},   // the collapse into the escape
                        {"stage 526 entered", 8989},   // the escape run into the ending stage
                        {"stage 526 closing message opens", 9690},   // 701 frames into the stage
                        {"stage 526 staff roll starts", 9782},
                        {"stage 526 staff roll passed", 10446},   // six lines from y 504 up past -10, 1 px a frame
                        {"ending screen shown", 10797},
                    }};
    segment.toTheEnding = true;
    CheckSegment(segment);
}

}  // namespace
