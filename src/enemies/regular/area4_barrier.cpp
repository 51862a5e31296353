// The electric barrier of area 4: a row of 32-px segments that switches on
// and off in a fixed cycle. While it is on, the map cells under it carry a
// hurting band, so the map collision hurts and pushes the player, not the
// barrier itself. The stage barriers of area 4 build their rows from the same
// segments and end caps.
#include "enemies/regular/area4_enemies.h"
#include "enemies/regular/area4_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short SegmentKind = 24;
constexpr short CapSub = 4;
constexpr short BandAcross = 76;   // a row running right: a horizontal band
constexpr short BandDown = 77;     // any other row: a vertical band
constexpr short PhaseOff = 0, PhaseWarming = 1, PhaseOn = 2, PhaseCooling = 3;

short BandOf(int angle) { return angle == 0 ? BandAcross : BandDown; }

void SetOwnCell(const Enemy* e, short code) {
    if (IsMapCellInside(e->mapColumn, e->mapRow)) {
        SetTerrainTile(code, static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
    }
}

void BarrierSetup(Enemy* e) {
    // The list entries are checked where the parts are attached.
    const short n = e->frame;
    e->radius = 16.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    e->state = StateActive;
    for (short i = 1; i <= n && e->state != StateFree; ++i) {
        AttachPartB(e, static_cast<short>(i - 1), SegmentKind, 32.0 * i, 0.0, e->angle, nullptr, 0);
    }
    if (e->state == StateFree) return;
    if (CurrentStageId != 323) {
        AttachPartB(e, n, SegmentKind, 0.0, 0.0, e->angle, nullptr, CapSub);
        if (e->state == StateFree) return;
        AttachPartB(e, static_cast<short>(n + 1), SegmentKind, 32.0 * n, 0.0, WrapAngleInt(e->angle + 512), nullptr,
                    CapSub);
        if (e->state == StateFree) return;
    }
    SetOwnCell(e, BandOf(e->angle));
    e->frame = 0;
    e->phase = PhaseOn;
    e->timer = 0;
}

void BarrierActive(Enemy* e) {
    if (e->phase == PhaseOff) {
        ++e->timer;
        e->frame = -1;
        if (e->timer >= 64) {
            e->phase = PhaseWarming;
            e->timer = 0;
        }
    }
    if (e->phase == PhaseWarming || e->phase == PhaseCooling) {
        ++e->timer;
        if (e->timer >= 16) {
            e->timer = 0;
            if (e->phase == PhaseWarming) {
                e->phase = PhaseOn;
                SetOwnCell(e, BandOf(e->angle));
            } else {
                e->phase = PhaseOff;
            }
        }
    } else if (e->phase == PhaseOn) {
        e->frame = static_cast<short>((e->age / 2) % 4);
        ++e->timer;
        if (e->timer >= 128) {
            e->phase = PhaseCooling;
            e->timer = 0;
            SetOwnCell(e, 0);
        }
    }
}

// The segment's cell: the owner's moved along the row by its place in it.
void SegmentCell(const EnemyPart* p, const Enemy* owner, int* col, int* row) {
    *col = owner->mapColumn;
    *row = owner->mapRow;
    if (owner->angle == 0) *col += p->indexInOwner + 1;
    else *row += p->indexInOwner + 1;
}

void SetSegmentCell(const EnemyPart* p, short code) {
    if (IsMapCellInside(p->work1, p->work2)) {
        SetTerrainTile(code, static_cast<short>(p->work1), static_cast<short>(p->work2));
    }
}

void SegmentSetup(EnemyPart* p, const Enemy* owner) {
    p->radius = 16.0;
    p->state = StateActive;
    SegmentCell(p, owner, &p->work1, &p->work2);
    // A segment made while the barrier's own cell is live starts live.
    const bool ownLive = IsMapCellInside(owner->mapColumn, owner->mapRow) &&
                         GetTerrainTile(static_cast<short>(owner->mapColumn), static_cast<short>(owner->mapRow)) != 0;
    SetSegmentCell(p, ownLive ? BandOf(owner->angle) : 0);
    p->phase = owner->phase;
}

void SegmentActive(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    p->frame = owner->frame == -1 ? -1 : (p->indexInOwner + owner->frame + 1) % 4;
    if (owner->phase == PhaseOn && p->phase != PhaseOn) SetSegmentCell(p, BandOf(owner->angle));
    if (owner->phase != PhaseOn && p->phase == PhaseOn) SetSegmentCell(p, 0);
    p->phase = owner->phase;
}

void CapActive(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    p->frame = owner->timer2 == 1 ? CapSub + (p->age / 2) % 4 : CapSub;
}

}  // namespace

void EnemyArea4ElectricBarrier(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BarrierSetup(enemy); break;
    case StateActive: BarrierActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartArea4BarrierSegment(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr || part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    const bool cap = part->frame >= CapSub;
    if (part->state == StateNew) {
        if (!cap) {
            SegmentSetup(part, owner);
        } else if (CurrentStageId == 315) {
            part->state = StateFree;
        } else {
            part->radius = 16.0;
            part->state = StateActive;
        }
        return;
    }
    if (part->state != StateActive) return;
    if (cap) CapActive(part, owner);
    else SegmentActive(part, owner);
}
