// Stage 523, the final base, behind door 2 of the elevator 508; door 2 leads on
// to the escape 524.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {523, CorridorRows, {-1, 8, 24, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfStage523() {
    return {Stages, CountOf(Stages)};
}
