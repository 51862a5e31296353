#include "world/stage_start.h"

#include "shell/input.h"
#include "shell/main_loop.h"

void StartStageAtCheckpoint() {
    // placeholder until the pools and the player exist: only the stage-flow part
    StageExitFlag = 0;
    StageTransitionCounter = 0;
    ScriptedInputMode = 0;
    FrameCounter = 0;
}
