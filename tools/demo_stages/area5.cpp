// The stages of area 5, entered from stage 30 of area 1.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {401, CorridorRows, {-1, 0, 2, -1, -1}},
    {402, CorridorRows, {-1, 1, -1, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfArea5() {
    return {Stages, CountOf(Stages)};
}
