// The enemies of area 6 and the giant of stage 504, behind door 2 of the
// junction 510 of area 6.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {505, CorridorRows, {-1, 10, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfArea6Kinds() {
    return {Stages, CountOf(Stages)};
}
