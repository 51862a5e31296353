// Steps of the frame whose modules are not written yet.
#include "world/stage_scripts.h"

void RunStageScript() {
    // placeholder until the stage scripts exist
}
