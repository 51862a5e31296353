#include "shell/title_screen.h"

#include "shell/options.h"
#include "shell/save_slots.h"
#include "shell/stage_flow.h"
#include "world/difficulty.h"

int ShowLogo() {
    // placeholder until the logo exists
    return 1;
}

int RunTitleMenu() {
    // placeholder until the title screen exists: a new NORMAL game at stage 1 at once
    RestartFlag = 0;
    ConfigResetPending = 0;
    CurrentSaveSlot = -1;
    Difficulty = 1;
    CurrentStageId = 1;
    return 1;
}
