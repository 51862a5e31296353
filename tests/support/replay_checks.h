// The steps every replay test shares: run a fixture's script from freshly
// written demo data, check that two runs agree, and compare the first run with
// the recorded checksums (or record them with QUELVARIS_RECORD_REPLAY=1), and
// the named milestones a replay passes on its way.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "demo_data/demo_files.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace replay_checks_detail {
inline int GrantFrame = -1;
inline void (*TestFrame)(int) = nullptr;
// The fixture's weapon grant in its frame, then the test's own look at the frame.
inline void ReplayFrame(int frame) {
    if (frame == GrantFrame) GrantReplayWeapons();
    if (TestFrame != nullptr) TestFrame(frame);
}
}  // namespace replay_checks_detail

// One run of the fixture's script in a new work folder holding the demo data,
// with its weapon grant; prepare (when given) may add to the folder before the
// game starts.
inline HeadlessResult RunReplayFixture(const ReplayFixture& fixture, void (*onFrame)(int),
                                       const std::function<void(const std::string& dir)>& prepare = {}) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    if (prepare) prepare(dir.Path());
    HeadlessRun run;
    run.frames = fixture.frames;
    run.events = fixture.events;
    run.checksumInterval = fixture.interval;
    run.startStageId = static_cast<short>(fixture.stage);
    run.difficulty = static_cast<short>(fixture.difficulty);
    replay_checks_detail::GrantFrame = fixture.grantFrame;
    replay_checks_detail::TestFrame = onFrame;
    run.onFrame = replay_checks_detail::ReplayFrame;
    return RunHeadless(run);
}

// The first run ended well with one checksum per interval, and the second gave
// the same ones. Use under ASSERT_NO_FATAL_FAILURE.
inline void ExpectReplaysAlike(const ReplayFixture& fixture, const HeadlessResult& first,
                               const HeadlessResult& second) {
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.checksums.size(), static_cast<size_t>((fixture.frames - 1) / fixture.interval + 1));
    EXPECT_EQ(FirstMismatchFrame(first.checksums, second, fixture.interval), -1) << "the same input replays differently";
}

// Reads the fixture at path and replays it twice, each run from a cleared
// watch (the test's global that onFrame fills), and checks that the runs
// agree; first and firstWatch keep the first run. Use under
// ASSERT_NO_FATAL_FAILURE.
template <typename Watch>
void ReplayFixtureTwice(const std::string& path, void (*onFrame)(int), Watch& watch, ReplayFixture* fixture,
                        HeadlessResult* first, Watch* firstWatch) {
    ASSERT_TRUE(ReadReplayFixture(path, fixture)) << path;
    watch = Watch{};
    *first = RunReplayFixture(*fixture, onFrame);
    *firstWatch = watch;
    watch = Watch{};
    const HeadlessResult second = RunReplayFixture(*fixture, onFrame);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysAlike(*fixture, *first, second));
}

// Records the run's checksums into the fixture when QUELVARIS_RECORD_REPLAY is
// set (and skips the test), otherwise reports the first frame where the run
// differs from the recording. The last step of a test.
inline void RecordOrCompareReplay(const std::string& path, const ReplayFixture& fixture, const HeadlessResult& run) {
    if (std::getenv("QUELVARIS_RECORD_REPLAY") != nullptr) {
        ASSERT_TRUE(WriteReplayFixture(path, fixture, run.checksums));
        GTEST_SKIP() << "recorded " << run.checksums.size() << " checksums into " << path;
    }
    ASSERT_FALSE(fixture.checksums.empty()) << "no recorded checksums: run once with QUELVARIS_RECORD_REPLAY=1";
    const int mismatch = FirstMismatchFrame(fixture.checksums, run, fixture.interval);
    EXPECT_EQ(mismatch, -1) << "the replay first differs from the recording at frame " << mismatch;
}

// ---- Named milestones ----------------------------------------------------------
// What a replay went through and when, so that a replay gone astray says what
// went wrong and not only where its checksums part: the stages entered, the
// event flags of the area set, the phases of a boss and the player's hit
// points at chosen frames. A test notes them every frame into its watch and
// lists the ones it expects.

// "stage 13 entered" (a later entry: "stage 13 entered, time 2"), "area 1 flag 5
// set", "stage 6 boss appears", "stage 6 boss at half its hit points", "stage 6
// boss dying", "stage 6 boss gone": the frame it first happened. "player HP at
// frame 900": the hit points then.
using ReplayMilestone = std::pair<std::string, int>;

struct ReplayMilestones {
    std::vector<ReplayMilestone> seen;
    short stage = 0;
    std::map<short, int> entries;
    std::map<std::pair<short, short>, bool> flags;
    std::map<std::pair<short, int>, bool> bossPhases;   // (stage, phase 0-3) noted
};

struct ReplayBoss {
    short stage;
    int kind;   // the boss's enemy kind on its stage
};

struct ReplayMilestonePlan {
    std::vector<int> hpFrames;        // frames whose hit points are noted
    std::vector<ReplayBoss> bosses;
};

inline void NoteReplayMilestones(int frame, const ReplayMilestonePlan& plan, ReplayMilestones* log) {
    for (int at : plan.hpFrames) {
        if (at == frame) log->seen.push_back({"player HP at frame " + std::to_string(frame), PlayerHp});
    }
    if (StageAssetsLoaded == 0 || CurrentStageId <= 0) return;
    if (CurrentStageId != log->stage) {
        log->stage = CurrentStageId;
        const int time = ++log->entries[CurrentStageId];
        log->seen.push_back({"stage " + std::to_string(CurrentStageId) + " entered" +
                                 (time > 1 ? ", time " + std::to_string(time) : std::string()),
                             frame});
    }
    for (short n = 0; n < AreaEventFlagCount; ++n) {
        if (TestAreaEventFlag(n) != 0 && !log->flags[{CurrentArea, n}]) {
            log->flags[{CurrentArea, n}] = true;
            log->seen.push_back({"area " + std::to_string(CurrentArea) + " flag " + std::to_string(n) + " set", frame});
        }
    }
    for (const ReplayBoss& b : plan.bosses) {
        if (b.stage != CurrentStageId) continue;
        const Enemy* boss = nullptr;
        for (const Enemy& e : EnemyPool) {
            if (e.kind == b.kind && e.state != StateFree && e.state != StateNew) boss = &e;
        }
        const bool seen = log->bossPhases[{b.stage, 0}];
        const bool phases[4] = {boss != nullptr, boss != nullptr && boss->hitPoints * 2 <= boss->maxHitPoints,
                                boss != nullptr && boss->state >= StateDying, seen && boss == nullptr};
        const char* names[4] = {"appears", "at half its hit points", "dying", "gone"};
        for (int p = 0; p < 4; ++p) {
            if (phases[p] && !log->bossPhases[{b.stage, p}]) {
                log->bossPhases[{b.stage, p}] = true;
                log->seen.push_back({"stage " + std::to_string(b.stage) + " boss " + names[p], frame});
            }
        }
    }
}

// A milestone of the test's own: the first frame that now holds.
inline void NoteReplayMilestoneOnce(ReplayMilestones* log, const std::string& name, bool now, int frame) {
    if (!now) return;
    for (const ReplayMilestone& m : log->seen) {
        if (m.first == name) return;
    }
    log->seen.push_back({name, frame});
}

// Every expected milestone came with its value; on a miss, all that came is
// listed in the form of the table.
inline void ExpectReplayMilestones(const ReplayMilestones& log, const std::vector<ReplayMilestone>& expected) {
    bool allMet = true;
    for (const ReplayMilestone& want : expected) {
        const ReplayMilestone* got = nullptr;
        for (const ReplayMilestone& m : log.seen) {
            if (m.first == want.first) {
                got = &m;
                break;
            }
        }
        if (got == nullptr) {
            ADD_FAILURE() << "milestone \"" << want.first << "\" never came";
            allMet = false;
        } else if (got->second != want.second) {
            ADD_FAILURE() << "milestone \"" << want.first << "\": " << got->second << ", not " << want.second;
            allMet = false;
        }
    }
    if (!allMet) {
        std::ostringstream all;
        for (const ReplayMilestone& m : log.seen) all << "    {\"" << m.first << "\", " << m.second << "},\n";
        ADD_FAILURE() << "the milestones of this run:\n" << all.str();
    }
}
