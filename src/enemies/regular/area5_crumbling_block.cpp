// The crumbling block of area 5: a one-cell solid block that jiggles while the
// player stands on it and, after enough standing frames (kept between visits),
// breaks up and leaves an empty cell. Two overlay pictures ride on it: the
// block's own face, which drops away once it cracks through, and the crack.
#include "enemies/regular/area5_enemies.h"
#include "enemies/regular/area5_parts.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short OverlayKind = 20;
constexpr short SolidBlockCode = TerrainObjectFlag + 1;
constexpr int StandingFramesNeeded = 20;
constexpr int CrackFull = 255;
constexpr short BreakingFrames = 16;

enum OverlayMode : int { FaceOverlay = 0, CrackOverlay = 1 };

// Whether the player stands on this block and not on a solid neighbour beside it.
bool PlayerStandsOn(const Enemy* e) {
    if (PlayerAirState != 0) return false;
    if (std::abs(PlayerX - e->x) > e->boxHalfWidth + PlayerBoxHalfWidth) return false;
    if (!(PlayerY < e->y)) return false;
    if (std::abs(PlayerY - e->y) > e->boxTop + PlayerBoxBottom) return false;
    const short column = static_cast<short>(e->mapColumn);
    const short row = static_cast<short>(e->mapRow);
    if (DecodeTerrainTile(GetTerrainTile(static_cast<short>(column - 1), row)) == 1 && PlayerX < e->x - 16.0) {
        return false;
    }
    if (DecodeTerrainTile(GetTerrainTile(static_cast<short>(column + 1), row)) == 1 && PlayerX > e->x + 16.0) {
        return false;
    }
    return true;
}

void SetUpBlock(Enemy* e) {
    e->radius = 16.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    SetEnemyBox(e, 16, 16, 12);
    SetTerrainTile(SolidBlockCode, static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
    RegisterSolidEnemy(e, SolidLateUpdate);
    if (e->state == StateFree) return;
    e->frame = 0;
    e->angle = 0;
    e->active = 1;
    e->phase = 0;
    e->timer = 0;
    e->work0 = e->y;
    e->work1 = 0.0;
    e->timer2 = BalanceFrames(StandingFramesNeeded, 0);
    e->state = StateActive;
    AttachPartA(e, 0, OverlayKind, 0.0, 0.0, 0, nullptr, FaceOverlay);
    if (e->state == StateFree) return;
    AttachPartA(e, 1, OverlayKind, 0.0, 0.0, 0, nullptr, CrackOverlay);
}

}  // namespace

void EnemyArea5CrumblingBlock(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        SetUpBlock(e);
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    if (e->phase < 1) {
        if (PlayerStandsOn(e)) {
            ++e->timer;
            if (e->timer >= e->timer2) e->phase = 1;
            int s = (e->timer / 2) % 4;
            if (s == 3) s = 1;
            e->y = e->work0 - 2.0 * s;   // 0, 2, 4, 2 px up in turn
        } else {
            e->y = e->work0;
        }
    } else {
        ++e->phase;
        if (e->phase > 4) e->frame = 1;
        if (e->phase > 8) e->frame = 2;
        if (e->phase > 12) e->frame = 3;
        if (e->phase > BreakingFrames) {
            e->state = StateFree;
            SetTerrainTile(0, static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
        }
    }
    const int needed = e->timer2 > 0 ? e->timer2 : 1;
    e->work1 = static_cast<double>(e->timer * CrackFull / needed);
}

void PartArea5CrumbleFlash(EnemyPart* part) {
    EnemyPart* p = part;
    if (p->state == StateNew) {
        p->radius = 16.0;
        p->state = StateActive;
        p->work1 = p->frame;   // its mode: the block's face or the crack
        p->blendMode = BlendAlpha;
        if (p->work1 == CrackOverlay) p->blendAmount = 0;
        p->phase = 0;
        return;
    }
    const Enemy* owner = PartOwner(p);
    if (p->state != StateActive || owner == nullptr) return;
    PlacePartOnOwner(p);
    if (p->work1 == CrackOverlay) {
        if (p->phase == 0) {
            p->blendAmount = static_cast<short>(owner->work1);
            if (owner->work1 == CrackFull) p->phase = 1;
        } else {
            p->blendAmount = ApproachShort(p->blendAmount, 16, 0);
        }
    } else if (owner->work1 >= CrackFull) {
        p->state = StateDying;   // the face is gone; it stays until the block is freed
        p->blendAmount = 0;
        return;
    }
    if (p->blendAmount >= 1 && owner->blendAmount < 255) p->blendAmount = owner->blendAmount;
}
