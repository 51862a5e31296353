// Stage 508, the elevator shaft of the final base, behind door 2 of stage 506;
// door 2 leads on to the final base 523. Stage 528, behind door 4 of the junction 510.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {508, CorridorRows, {-1, 6, 23, -1, -1}},
};

const DemoStage Stages528[] = {
    {528, CorridorRows, {-1, 10, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfStage508() {
    return {Stages, CountOf(Stages)};
}

DemoStageList DemoStagesOfStage528() {
    return {Stages528, CountOf(Stages528)};
}
