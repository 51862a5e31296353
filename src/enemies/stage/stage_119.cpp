#include "enemies/stage/stage_119.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

void EnemyStage119Raider(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage119Gemini(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void EnemyStage119RailgunDebris(Enemy* enemy) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (enemy->state == StateNew) enemy->state = StateActive;
}

void PartStage119Raider(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage119GeminiLeg(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void PartStage119GeminiRailgun(EnemyPart* part) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (part->state == StateNew) part->state = StateActive;
}

void BulletStage119RailSlug(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage119DashTrail(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage119SlashBeam(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

void BulletStage119RailTrail(EnemyBullet* bullet) {
    // Placeholder until this kind is built: it only finishes its setup.
    if (bullet->state == StateNew) bullet->state = StateActive;
}

// The flash on a dashing enemy while it charges. The owner writes 1 into its
// phase; it shows pictures 0-7 for two frames each, hides again and reads 0.
// EnemyPart.work1 counts the frames of the running flash.
void PartStage119ChargeFlash(EnemyPart* part) {
    if (part->state == StateNew) {
        part->radius = 128.0;
        part->frame = -1;   // hidden
        part->work1 = 0;
        part->state = StateActive;
        return;
    }
    if (part->state != StateActive) return;
    PlacePartOnOwner(part);
    if (part->phase != 1) return;
    if (part->work1 % 2 == 0 && ++part->frame > 7) {
        part->phase = 0;
        part->frame = -1;
        part->work1 = 0;
    }
    ++part->work1;
}
