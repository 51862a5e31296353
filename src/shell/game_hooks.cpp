#include "shell/game_hooks.h"

#include "screens/hud.h"
#include "screens/save_screens.h"
#include "state/presentation.h"
#include "world/checkpoints.h"
#include "world/game_frame.h"
#include "world/player.h"

namespace {

// A closed window must not let a stage exit under way become a stage change.
void HoldStageExitOnQuit() {
    PlayerDeathTimer = 1;
}

}  // namespace

void InstallGameHooks() {
    DrawHudAndMessageHook = DrawHudAndMessage;
    RunSaveScreenHook = RunSaveScreen;
    WindowClosedHook = HoldStageExitOnQuit;
}
