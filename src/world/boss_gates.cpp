#include "world/boss_gates.h"

#include "world/object_pools.h"

void UpdateBossGate(Enemy* gate, short) {
    // Placeholder until the boss gates are built: the gate only finishes its setup.
    if (gate->state == StateNew) gate->state = StateActive;
}
