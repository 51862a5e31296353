/*
 * Supplies the shared steps of a boss fight, from the setup to the last frame. A setup calls
 * FreeBeatenBoss first and RegisterBoss last, when the hit points are final, because the gauge's
 * maximum is summed from them. StartBossDeath or StartBossFall puts the boss in state 4,
 * FallAndBurst runs that state for a falling one, and EndBoss frees it or passes it to FadeOutBoss
 * in state 5. The fight flag, the gauge and the camera or shake settings are globals, so both ways
 * out of a fight go through ReleaseBossFight.
 */
#include "enemies/stage/boss_protocol.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int BossDyingSound = 23;
constexpr int BossDeathSound = 25;
constexpr short HugePuffEffect = 0;
constexpr short ShockRingEffect = 4;
constexpr short BurstBand = 1;

// The end of the fight for the stage: the release and the end of the boss music.
void ReleaseBossFight(BossRelease release) {
    if (release == BossRelease::Arena) {
        CameraLimitTargetLeft = 128.0;
        CameraLimitsChanged = 1;
    } else {
        ShakeActive = 1;
        ShakeCounter = 0;
        ShakeDuration = 64;
    }
    BossFightActive = 0;
}

}  // namespace

bool FreeBeatenBoss(Enemy* boss, short areaEventFlag) {
    if (TestAreaEventFlag(areaEventFlag) == 0) return false;
    boss->state = StateFree;
    return true;
}

void RegisterBoss(Enemy* boss, short musicChannel) {
    boss->countsForBoss = 1;
    BossCounter = 2;   // assigned: the gate opens when the counted boss takes it to 1
    BossFightActive = static_cast<unsigned char>(musicChannel);
    BossGaugeMax += boss->maxHitPoints;
}

EnemyPart* BossPart(const Enemy* boss, bool listB, short entry) {
    const short count = listB ? boss->partCountB : boss->partCountA;
    if (entry < 0 || entry >= count) return nullptr;
    const short slot = listB ? boss->partListB[entry] : boss->partListA[entry];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

void FeedBossGauge(const Enemy* boss) {
    if (boss->state == StateActive) BossGaugeHp += boss->hitPoints;
}

void StartBossDeath(Enemy* boss) {
    SpawnExplosionLarge(BurstBand, 0, 0, boss->x, boss->y);
    RequestSoundEffect(BossDyingSound);
    boss->velocityY = 0;
    boss->age = 0;
    boss->state = 4;
}

void StartBossFall(Enemy* boss) {
    StartBossDeath(boss);
    boss->boxBottom = 0;
    boss->airborne = 1;
    boss->y += 4;
    boss->timer = 0;
    ResetEnemyTurn6(boss);
}

void FallAndBurst(Enemy* boss, double slowDown, PuffDraws draws) {
    boss->velocityX = Approach(boss->velocityX, slowDown, 0.0);
    ApplyEnemyGravityHeavy(boss);
    if (boss->airborne != 0) {
        // Holding the timer at 0 in the air makes the first puff come 12 frames after the landing.
        boss->timer = 0;
        if (boss->age % 8 == 0) SpawnExplosionHuge(BurstBand, 0, 0, boss->x, boss->y);
        return;
    }
    ++boss->timer;
    if (boss->timer % 12 == 0) {
        double dx = 0, dy = 0;
        short rotation = 0;
        // The order of the draws decides which value each random number becomes, so swapping them
        // changes the puffs that a given random sequence produces. The offsets run from -20 to 20.
        if (draws == PuffDraws::OffsetsFirst) {
            dx = NextRandom() % 41 - 20;
            dy = NextRandom() % 41 - 20;
            rotation = static_cast<short>(NextRandom() & 1023);
        } else {
            rotation = static_cast<short>(NextRandom() & 1023);
            dy = NextRandom() % 41 - 20;
            dx = NextRandom() % 41 - 20;
        }
        SpawnEffect(boss->x + dx, boss->y + dy, rotation, 0, 1.0, BurstBand, HugePuffEffect, 0);
    }
}

void EndBoss(Enemy* boss, short ringBand, double burstY, BossRelease release, double rewardY, bool fadeOut) {
    SpawnEffect(boss->x, boss->y, 0, 0, 1.0, ringBand, ShockRingEffect, 0);
    RequestSoundEffect(BossDeathSound);
    if (fadeOut) {
        boss->state = 5;
        boss->blendMode = BlendAlpha;
        boss->blendAmount = 255;
    } else {
        boss->state = StateFree;
    }
    SpawnExplosionHuge(BurstBand, 1, 1, boss->x, burstY);
    ReleaseBossFight(release);
    RewardKill(32, 128, 1, boss->x, rewardY);
}

bool FreeBossFallenOutOfStage(Enemy* boss, BossRelease release) {
    if (!FreeFallenDyingWalker(boss)) return false;
    ReleaseBossFight(release);
    return true;
}

void FadeOutBoss(Enemy* boss) {
    // From 255 the fade takes 32 calls: 31 steps leave 7, the next gives -1, which is set to 0 as
    // the boss is freed.
    boss->blendAmount = static_cast<short>(boss->blendAmount - 8);
    if (boss->blendAmount <= 0) {
        boss->blendAmount = 0;
        boss->state = StateFree;
    }
}

int ShortenedBossInterval(int frames) {
    const int n = BalanceFrames(frames, 2);
    // The divisions drop their remainders. With n at 90 the interval is 90, 70, 50 and 30 frames
    // for Difficulty 3, 2, 1 and 0.
    return n - 2 * ((3 - Difficulty) * (n / 3) / 3);
}
