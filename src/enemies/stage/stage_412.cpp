#include "enemies/stage/stage_412.h"

#include "enemies/stage/bubble_mine.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int RingShotKind = 17;

// Eight shots at 64, 192, ... 960, each from 16 px (x) and 12 px (y) along its way.
void FireRing(const Missile* m) {
    for (int i = 0; i < 8; ++i) {
        const int angle = 64 + 128 * i;
        FireEnemyBullet(RingShotKind, 1, 0, 0, 0, m->x + 16 * CosAt(angle), m->y + 12 * SinAt(angle), 1.2, angle,
                        256, 0);
    }
}

}  // namespace

void EnemyStage412Boss(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage412WeaponPod(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage412Tentacle(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

// The big bubble of the tentacle ends: a bigger, tougher bubble mine that
// bursts into a ring of eight small shots.
void MissileStage412BigBubble(Missile* missile) {
    static constexpr BubbleMineKind BigBubble = {48, 400, 24, 5, EffectStageKind35, EffectAreaKind31, FireRing};
    RunBubbleMine(missile, BigBubble);
}
