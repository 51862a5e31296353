// The final base and the ending, behind door 2 of the area 6 hub 501.
#include "demo_stages/demo_stages.h"

// None yet.
DemoStageList DemoStagesOfFinalBase() {
    return {nullptr, 0};
}
