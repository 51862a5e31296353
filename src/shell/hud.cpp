#include "shell/hud.h"

#include "platform/platform.h"
#include "shell/stage_flow.h"
#include "world/view_geometry.h"

short HudFlashTimers[6];
short HudBlinkLevels[7];
short HudHiddenFlag = 0;

void DrawHudAndMessage() {
    // placeholder until the HUD exists: only the stage-exit black, so that stage exits complete
    SetClipRect(0, 0, ViewWidth, ViewHeight);
    if (StageTransitionCounter > 160) {
        DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
        if (StageTransitionCounter < 9920) {
            StageTransitionCounter = 9920;
        }
    }
}

// placeholder until the staff roll exists
short StaffRollCount = 0;
short StaffRollScroll = 0;
