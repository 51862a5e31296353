// The final base and the ending, behind door 2 of the area 6 hub 501.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {503, CorridorRows, {-1, 1, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfFinalBase() {
    return {Stages, CountOf(Stages)};
}
