// Stage 315, the flying fortress's arena: the wall blocks that the fortress
// smashes (each remembered broken by an area event flag of its own), the boss
// gate, and the elevator that carries the player up once the fight is won;
// the fortress's shell that bursts into a ring, and its homing missile.
#include "enemies/stage/stage_315.h"

#include <cmath>

#include "enemies/regular/area_bullet_steps.h"
#include "enemies/regular/common_missiles.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 8;
constexpr short FirstBlockFlag = 9;   // block n is remembered by flag n + 9
constexpr short LastBlockNumber = 41; // flags 9-50
constexpr short BlockShardEffect = 11;
constexpr short EffectBandMiddle = 1;
constexpr int SoundWallCrumble = 39;

void BlockSetup(Enemy* e) {
    const short n = static_cast<short>(++StageWork[0]);
    e->timer = n + FirstBlockFlag;
    if (n > LastBlockNumber) {
        // Past the flags the area has for them: the block never appears.
        --StageWork[0];
        e->state = StateFree;
        return;
    }
    if (TestAreaEventFlag(static_cast<short>(e->timer)) != 0) {
        e->state = StateFree;
        return;
    }
    e->state = StateActive;
    e->phase = 0;
    e->hitMode = HitNone;
    RegisterSolidEnemy(e, SolidLateUpdate);
    e->speed = 2.0;
    e->age = 0;
    e->angle = 0;
    e->moveAngle = 0.0;
    SetEnemyBox(e, 32, 32, 32);
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyCircle(e, 0, 16, -16, -16);
    SetEnemyCircle(e, 1, 16, -16, 16);
    SetEnemyCircle(e, 2, 16, 16, -16);
    SetEnemyCircle(e, 3, 16, 16, 16);
    SetEnemyCircle(e, 4, 32, 0, 0);
    SetTerrainTile(1001, static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
    e->x += 16.0;
    e->y += 16.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
}

void BlockDying(Enemy* e) {
    SpawnEffect(e->x, e->y, static_cast<short>(NextRandom() % 1024), 0.0, 1.0, EffectBandMiddle, BlockShardEffect, 0);
    SetTerrainTile(0, static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
    RequestSoundEffect(SoundWallCrumble);
    e->state = StateFree;
    SetAreaEventFlag(static_cast<short>(e->timer));
}

void ElevatorSetup(Enemy* e) {
    e->state = StateActive;
    e->radius = 64.0;
    e->hitMode = HitNone;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 64, 16, 16);
    RegisterSolidEnemy(e, SolidBlock);
    e->frame = 0;
    e->x += 16.0;
    e->angle = 0;
    e->targetX = e->x;
    e->targetY = e->y;
    e->phase = -1;
    e->speed = 0.0;
    e->moveAngle = 768.0;
}

void ElevatorActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    const int a = WrapAngleInt(TruncToInt(e->moveAngle));
    e->velocityX = CosineTable[a] * e->speed;
    e->velocityY = SineTable[a] * e->speed;
    e->x += e->velocityX;
    e->y += e->velocityY;
    if (e->age % 3 == 0) e->frame = e->frame >= 3 ? 0 : e->frame + 1;
    switch (e->phase) {
    case -1:
        // It comes up the shaft only once the fortress is beaten.
        if (TestAreaEventFlag(BossFlag) != 0) {
            e->speed = 3.2;
            if (e->y <= 3008.0) e->phase = 0;
        }
        break;
    case 0:
        e->speed = Approach(e->speed, 0.1, 0.0);
        if (PlayerPlatformSlot == e->slot) e->phase = 1;
        break;
    case 1:
        e->speed = Approach(e->speed, 0.1, 3.2);
        if (e->y <= 608.0) e->phase = 2;
        break;
    default:
        e->speed = Approach(e->speed, 0.1, 0.0);
        break;
    }
}

// The shell: it speeds up from rest to its fired speed over 25 frames and
// bursts into a blast and a ring of shots.
constexpr int SoundShot = 28;   // "data/se/enemy_shot2.wav"
constexpr AreaShotStart ShellStart = {SoundShot, 8, 48.0, 60, true};
constexpr int ShellBlastKind = 2;
constexpr int ShellRingKind = 10;

void BurstShell(EnemyBullet* b) {
    FireEnemyBullet(ShellBlastKind, 0, 0, 0, 0, b->x, b->y, 0.0, 0.0, 64.0, 0.0);
    // EASY: 8 pairs 128 apart, the slow one 64 on; else 16 pairs 64 apart, 32 on.
    const int pairs = Difficulty == 0 ? 8 : 16;
    const int step = 1024 / pairs;
    for (int i = 0; i < pairs; ++i) {
        const int a = i * step;
        const int slow = a + step / 2;
        FireEnemyBullet(ShellRingKind, 1, 0, 0, 0, b->x + CosineTable[a] * 8.0, b->y + SineTable[a] * 8.0, 5.0, a,
                        192.0, 0.0);
        FireEnemyBullet(ShellRingKind, 1, 0, 0, 0, b->x + CosineTable[slow] * 8.0, b->y + SineTable[slow] * 8.0,
                        2.5, slow, 192.0, 0.0);
    }
}

constexpr short MissileBurstBand = 0;

}  // namespace

void EnemyStage315BreakableBlock(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BlockSetup(enemy); break;
    case StateDying: BlockDying(enemy); break;
    default: break;
    }
}

void EnemyStage315BossGate(Enemy* enemy) {
    // Back in a won arena, a player arriving within 64 px of the gate is put at its x.
    if (enemy->state == StateNew && TestAreaEventFlag(BossFlag) != 0 && std::fabs(PlayerX - enemy->x) <= 64.0) {
        PlayerX = enemy->x;
    }
    UpdateBossGate(enemy, BossFlag);
}

void EnemyStage315Elevator(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: ElevatorSetup(enemy); break;
    case StateActive: ElevatorActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void BulletStage315Shell(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    switch (b->state) {
    case StateNew:
        StartAreaShot(b, ShellStart);
        b->real1 = b->speed;           // the speed it reaches
        b->real2 = b->speed / 25.0;    // its rise per frame
        b->speed = 0.0;
        break;
    case StateActive: {
        b->speed = Approach(b->speed, b->real2, b->real1);
        const int a = WrapAngleInt(b->moveAngle);
        b->velocityX = CosineTable[a] * b->speed;
        b->velocityY = SineTable[a] * b->speed;
        MoveAreaShot(b);
        AnimateAreaShotFlight(b);
        break;
    }
    case StateDying:
        if (b->param == 0) {
            BurstShell(b);
            b->param = 1;
        }
        AnimateAreaShotDeath(b);
        break;
    default:
        break;
    }
}

void MissileStage315HomingMissile(Missile* missile) {
    switch (missile->state) {
    case StateNew:
        missile->velocityX = 0.0;
        missile->velocityY = 0.0;
        StartHomingMissile(missile, 90, 3.6, 12.0);
        break;
    case StateActive: FlyHomingMissile(missile); break;
    case StateDying: BurstMissile(missile, MissileBurstBand); break;
    default: break;
    }
}
