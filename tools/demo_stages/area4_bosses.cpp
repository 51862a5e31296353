// The bosses of area 4 (stages 307, 315, 317, 320), behind door 4 of the hub
// 327, and the raider boss of stage 520 in area 6, behind door 3 of the junction 510.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {307, CorridorRows, {-1, 27, -1, -1, -1}},
    {520, CorridorRows, {-1, 10, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfArea4Bosses() {
    return {Stages, CountOf(Stages)};
}
