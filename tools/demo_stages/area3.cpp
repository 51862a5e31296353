// The stages of area 3, entered from stage 20 of area 1.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {201, CorridorRows, {-1, 0, 2, -1, -1}},
    {202, CorridorRows, {-1, 1, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfArea3() {
    return {Stages, CountOf(Stages)};
}
