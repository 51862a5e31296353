#include "screens/area_title.h"

#include "screens/bitmap_text.h"
#include "state/input.h"
#include "state/presentation.h"
#include "state/sound.h"
#include "state/stage_flow.h"

namespace {

// Back to the title: the entered stage must not run on under the id 0.
void LeaveStage() {
    CurrentStageId = 0;
    StageEndFlag = 1;
}

}  // namespace

void ShowAreaTitle(int area) {
    StopAllSoundEffects();
    if (area < 1 || area > 6) {
        return;
    }
    for (int frame = 0; frame < AreaTitleFrames; ++frame) {
        // The card polls no input: the counters are those the last frame of the stage left.
        if (IsQuitKeyOrEscHeld()) {
            LeaveStage();
            return;
        }
        DrawFontText(0, 252, AreaNames[area - 1][0], 1);
        DrawFontText(0, 282, AreaNames[area - 1][1], 1);
        FlushSoundRequests();
        if (PresentFrame() == 0) {
            LeaveStage();
            ContinueFlag = 0;
            return;
        }
    }
}
