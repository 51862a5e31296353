// Area 6, entered from the hub 327 of area 4 and back through door 0; stage 502
// wraps, and both of its exits (the left wall and the ledge inside the loop)
// lead back to stage 501.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {501, CorridorRows, {-1, 0, 2, -1, -1}},
    {502, LoopRows, {-1, 1, 1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfArea6() {
    return {Stages, CountOf(Stages)};
}
