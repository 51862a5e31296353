// The bosses of area 4 (stages 307, 315, 317, 320), behind door 4 of the hub
// 327, and the raider boss of stage 520 in area 6, behind door 4 of its hub 501.
#include "demo_stages/demo_stages.h"

// None yet.
DemoStageList DemoStagesOfArea4Bosses() {
    return {nullptr, 0};
}
