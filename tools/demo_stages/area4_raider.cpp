// The raider boss: stage 320, behind door 2 of the airships' stage 317, and
// stage 520 of area 6, behind door 3 of the junction 510.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {320, CorridorRows, {-1, 17, -1, -1, -1}},
    {520, CorridorRows, {-1, 10, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfStage320() {
    return {Stages, CountOf(Stages)};
}
