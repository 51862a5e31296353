// The enemies of area 6 and the giant of stage 504, behind the ledge door of
// the wrapping stage 502.
#include "demo_stages/demo_stages.h"

// None yet.
DemoStageList DemoStagesOfArea6Kinds() {
    return {nullptr, 0};
}
