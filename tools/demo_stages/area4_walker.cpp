// Stage 307, the walker boss, behind door 4 of the hub 327; door 2 leads on to
// stage 315.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {307, CorridorRows, {-1, 27, 15, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfStage307() {
    return {Stages, CountOf(Stages)};
}
