// Stage 213, the hovering machine's arena, behind door 2 of stage 207.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {213, CorridorRows, {-1, 7, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfStage213() {
    return {Stages, CountOf(Stages)};
}
