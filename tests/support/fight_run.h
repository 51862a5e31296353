// One boss fight on the demo data through the real game loop: a fresh work
// directory with the demo data, a game started at the boss's stage on a
// difficulty, pixel drawing off, the test's frame hook watching and playing.
#pragma once

#include <gtest/gtest.h>

#include "demo_data/demo_files.h"
#include "support/headless_runner.h"
#include "support/work_dir.h"

// The program's exit code; frames is a safety limit (a test ends its fight
// earlier by closing the window).
inline int RunFightOnDemoData(short stage, short difficulty, int frames, void (*onFrame)(int)) {
    ScopedWorkDir dir;
    EXPECT_EQ(WriteDemoData(dir.Path()), 0);
    HeadlessRun run;
    run.frames = frames;
    run.startStageId = stage;
    run.difficulty = difficulty;
    run.drawPixels = false;
    run.onFrame = onFrame;
    return RunHeadless(run).exitCode;
}
