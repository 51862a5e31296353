// The waterfalls and the rain storm of area 1.
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"

#include "world/object_pools.h"

void EnemyArea1Waterfall(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartArea1WaterfallSegment(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void EnemyArea1RainStorm(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}
