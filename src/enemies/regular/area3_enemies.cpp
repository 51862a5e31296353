// The lava and water kinds of area 3: the volcano vent that sprays lava and
// throws bombs, the invisible water line that bobs and splashes where the
// player crosses it, and the leaping mine with the hidden spawner that
// releases it at the water line.
#include "enemies/regular/area3_enemies.h"

#include <cmath>

#include "enemies/regular/area3_water.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short EffectLava = 30;
constexpr short EffectMineBurst = 2;
constexpr int VolcanicBombKind = 6;
constexpr int ShrapnelKind = 16;
constexpr int MineCode = 2 * 64 + 21;
constexpr double SpoutDistance = 26.0;

void StayActiveEverywhere(Enemy* e) {
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
}

bool OnView(const Enemy* e, double x, double y) { return IsOffScreen(x, y, e->radius, 1.0) == 0; }

// True in the frame an interval of the enemy's age runs out; the age starts over.
bool IntervalDue(Enemy* e, int interval) {
    if (interval <= 0 || e->age < interval || e->age % interval != 0) return false;
    e->age = 0;
    return true;
}

// A random direction within 96 either side of the vent's own.
int FanAngle(const Enemy* e) { return static_cast<int>(NextRandom() % 193) + e->angle - 96; }

// ---- Volcano vent ----------------------------------------------------------------

void VentSetup(Enemy* e) {
    e->radius = 32.0;
    e->hitMode = HitContactOnly;
    e->collidable = 1;
    e->contactDamage = 100;
    SetEnemyCircle(e, 0, 15, 14, 0);
    e->timer = 0;
    e->timer2 = 64;
    e->timer3 = BalanceTable[BalanceRow()][2] * 244 / 1000;
    if (e->timer3 < 4) e->timer3 = 4;
    e->timer4 = e->timer3 / 4;
    StayActiveEverywhere(e);
    e->state = StateActive;
}

void VentActive(Enemy* e) {
    if (e->phase >= 1) {
        const double spoutX = RotatedOffsetX(e->x, SpoutDistance, 0.0, e->angle);
        const double spoutY = RotatedOffsetY(e->y, SpoutDistance, 0.0, e->angle);
        ++e->timer;
        if (e->phase == 1) {
            if (e->timer % 4 == 0 && OnView(e, e->x, e->y)) {
                const short direction = WrapAngleInt(FanAngle(e));
                const short rotation = static_cast<short>(NextRandom() % 1024);
                SpawnEffect(spoutX, spoutY, rotation, 2.8, 1.0, 2, EffectLava, direction);
            }
            if (e->timer >= e->timer4) {
                e->timer = 0;
                e->phase = 2;
            }
        } else if (e->phase == 2) {
            if (e->timer % 6 == 0 && OnView(e, e->x, e->y)) {
                CreateMissile(VolcanicBombKind, 0, spoutX, spoutY, WrapAngle(FanAngle(e)));
            }
            if (e->timer >= e->timer2) {
                e->timer = 0;
                e->phase = 0;
            }
        }
    }
    if (IntervalDue(e, e->timer3)) {
        e->phase = 1;
        e->timer = 0;
    }
    if (FrameCounter % 5 == 0) e->frame = static_cast<short>((e->frame + 1) % 4);
}

// ---- Water surface ----------------------------------------------------------------

void WaterSetup(Enemy* e) {
    e->work0 = e->y;
    e->work1 = 0.0;
    e->work2 = 0.0;
    e->frame = -1;
    StayActiveEverywhere(e);
    e->hitMode = HitNone;
    e->collidable = 0;
    WaterSurfaceSlot = e->slot;
    e->state = StateActive;
}

void WaterActive(Enemy* e) {
    e->work1 = Approach(e->work1, 1.6, 32.0);
    e->work2 = WrapAngle(e->work2 + 3.2);
    e->y = e->work0 + SineTable[WrapAngleInt(TruncToInt(e->work2))] * e->work1;
    StageWorkReal[0] = e->y;
    const double feet = PlayerY + PlayerBoxBottom;
    const double before = PlayerPrevY + PlayerBoxBottom;
    if ((before < e->y && feet >= e->y) || (before > e->y && feet <= e->y)) SpawnWaterSplash(PlayerX, 2);
}

// ---- Leaping mine ----------------------------------------------------------------

constexpr short FirstMineParam = 4;

void SpawnerSetup(Enemy* e) {
    e->radius = 32.0;
    e->hitMode = HitNone;
    e->timer3 = BalanceFrames((5 - e->frame) * 32, 0);
    StayActiveEverywhere(e);
    e->frame = -1;
    e->state = StateActive;
}

void SpawnerActive(Enemy* e) {
    if (e->phase == 1) {
        CreateEnemy(MineCode, FirstMineParam, e->x, StageWorkReal[0], 768, -1, -1, 0, 0);
        e->phase = 0;
    }
    const bool ready = OnView(e, e->x, e->y - 32.0);
    if (IntervalDue(e, e->timer3) && ready) e->phase = 1;
}

void MineSetup(Enemy* e) {
    e->radius = 24.0;
    StayActiveEverywhere(e);
    e->hitPoints = e->maxHitPoints = 96;
    e->frame = 4;
    SetEnemyCircle(e, 0, 15, 0, 0);
    e->speed = -4.8;
    e->work0 = 0.0;
    SetEnemyBox(e, 18, 12, 12);
    e->phase = 0;
    e->airborne = 1;
    e->contactDamage = -100;
    SpawnWaterSplash(e->x, 1);
    e->state = StateActive;
}

void MineActive(Enemy* e) {
    e->y += e->speed;
    e->work0 += std::fabs(e->speed);
    if (e->work0 >= 192.0) {
        // At the top of its leap it slows down and bursts.
        e->speed = Approach(e->speed, 0.16, 0.0);
        if (e->speed >= 0.0) e->state = StateDying;
    }
    if (e->age % 5 == 0 && ++e->frame > 7) e->frame = 4;
}

// Three fragments on EASY and NORMAL, five on HARD and INSANE.
constexpr short EasyShrapnel[] = {696, 840, 768};
constexpr short HardShrapnel[] = {672, 864, 720, 816, 768};

void MineDeath(Enemy* e) {
    SpawnEffect(e->x, e->y, 0, 0.0, 1.0, 0, EffectMineBurst, 0);
    if (e->hitPoints > 0) {
        const bool hard = Difficulty >= 2;
        const short* angles = hard ? HardShrapnel : EasyShrapnel;
        const int count = hard ? 5 : 3;
        for (int i = 0; i < count; ++i) {
            FireEnemyBullet(ShrapnelKind, 0, 1, 0, 0, e->x, e->y, 4.8, angles[i], 192.0, 0.08);
        }
    }
    e->state = StateFree;
}

}  // namespace

void EnemyArea3VolcanoVent(Enemy* enemy) {
    if (enemy->state == StateNew) VentSetup(enemy);
    else if (enemy->state == StateActive) VentActive(enemy);
}

void EnemyArea3WaterSurface(Enemy* enemy) {
    if (enemy->state == StateNew) WaterSetup(enemy);
    else if (enemy->state == StateActive) WaterActive(enemy);
}

void EnemyArea3LeapingMine(Enemy* enemy) {
    // Before its setup the frame is the spawn parameter; after it the hidden
    // spawner keeps frame -1 and the mine its pictures 4-7.
    const bool spawner = enemy->frame < FirstMineParam;
    switch (enemy->state) {
    case StateNew: spawner ? SpawnerSetup(enemy) : MineSetup(enemy); break;
    case StateActive: spawner ? SpawnerActive(enemy) : MineActive(enemy); break;
    case StateDying:
        if (spawner) enemy->state = StateFree;
        else MineDeath(enemy);
        break;
    default: break;
    }
}
