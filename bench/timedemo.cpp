// The timedemo: the demo stage replay (its recorded input) run through the
// real game loop and the real drawing and presentation, with the real clock
// and no pacing. Prints frames, seconds, frames per second and the worst frame.
//   timedemo [replay file] [repeats]
// The dummy video driver is used unless SDL_VIDEODRIVER names another one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo_data/demo_files.h"
#include "platform/test_seams.h"
#include "shell/main_loop.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "support/replay_fixture.h"
#include "support/work_dir.h"

namespace {

int GrantFrame = -1;

// The replay's weapon grant, as the replay test makes it.
void OnFrame(int frame) {
    if (StageAssetsLoaded == 0 || frame != GrantFrame) return;
    GrantReplayWeapons();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string path = argc > 1 && argv[1][0] != '\0' ? argv[1]
                                                     : std::string(QUELVARIS_FIXTURES_DIR) + "/replay/player_demo_stage.txt";
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    ReplayFixture replay;
    if (!ReadReplayFixture(path, &replay)) {
        std::fprintf(stderr, "timedemo: cannot read the replay %s\n", path.c_str());
        return 1;
    }
    HeadlessRun run;
    run.frames = replay.frames;
    run.events = replay.events;
    run.startStageId = static_cast<short>(replay.stage);
    run.difficulty = static_cast<short>(replay.difficulty);
    GrantFrame = replay.grantFrame;
    run.useTestClock = false;
    run.framePeriodMs = 0;
    run.onFrame = OnFrame;
    ScopedWorkDir dir;
    if (WriteDemoData(dir.Path()) != 0) {
        std::fprintf(stderr, "timedemo: cannot write the demo data\n");
        return 1;
    }
    for (int i = 0; i < repeats; ++i) {
        const HeadlessResult result = RunHeadless(run);
        std::printf("timedemo run %d: %d frames in %.3f s, %.1f fps, worst frame %.2f ms (%s)\n", i + 1,
                    result.framesRun, result.seconds, result.framesPerSecond, result.worstFrameMs,
                    result.exitCode == 0 ? "ended normally" : "ended with an error");
    }
    return 0;
}
