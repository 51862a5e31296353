// Stage 315, the flying fortress, behind door 2 of stage 307; door 2 leads on
// to the airships of stage 317.
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {315, CorridorRows, {-1, 7, 17, -1, -1}},
};

}  // namespace

DemoStageList DemoStagesOfStage315() {
    return {Stages, CountOf(Stages)};
}
