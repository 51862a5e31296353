// The way through area 4: stage 331, entered from stage 26 of area 1, and
// the hub 327, whose door 2 leads on to area 6, door 3 to the set pieces
// (stage 310 on) and door 4 to the bosses (stage 307 on).
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {331, CorridorRows, {-1, 0, 27, -1, -1}},
    {327, HubRows, {-1, 31, 28, 10, 7}},
};

}  // namespace

DemoStageList DemoStagesOfArea4() {
    return {Stages, CountOf(Stages)};
}
