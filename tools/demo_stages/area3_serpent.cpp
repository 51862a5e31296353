// Stage 207, the serpent's water arena, behind door 2 of stage 202; door 2 leads on
// to stage 213.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {207, CorridorRows, {-1, 2, 13, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfStage207() {
    return {Stages, CountOf(Stages)};
}
