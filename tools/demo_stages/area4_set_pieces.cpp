// The set pieces of area 4 (switches and laser spinners, barriers, lifts,
// drone hatches, gunships, drop spawners, cross turrets), behind door 3 of the
// hub 327, and the lift of stage 509 in area 6, behind door 3 of its hub 501.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {310, CorridorRows, {-1, 27, -1, -1, -1}},
    {509, CorridorRows, {-1, 1, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfArea4SetPieces() {
    return {Stages, CountOf(Stages)};
}
