// The hubs of area 6. Stage 501, entered from the hub 327 of area 4 (door 0
// leads back): door 1 to the wrapping stage 502, door 2 to the final base
// (stage 503 on), door 3 to the lift of stage 509, door 4 to the junction 510.
// Stage 502 wraps; both of its exits (the left wall and the ledge inside the
// loop) lead back to the hub. The junction 510 leads on to the area's enemies
// (door 2, stage 505 on), to the raider boss of stage 520 (door 3) and to
// the boss of stage 528 (door 4).
#include "demo_stages/demo_stages.h"

namespace {

const DemoStage Stages[] = {
    {501, HubRows, {0, 2, 3, 9, 10}},
    {502, LoopRows, {-1, 1, 1, -1, -1}},
    {510, Junction4Rows, {-1, 1, 5, 20, 28}},
};

}  // namespace

DemoStageList DemoStagesOfArea6() {
    return {Stages, CountOf(Stages)};
}
