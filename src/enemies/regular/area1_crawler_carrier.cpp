// The missile crawler and the pod carrier of area 1, with their parts.
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"

#include "world/object_pools.h"

void EnemyArea1MissileCrawler(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartArea1MissileCrawler(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void EnemyArea1PodCarrier(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartArea1CarrierPod(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}
