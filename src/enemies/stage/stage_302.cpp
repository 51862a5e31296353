// The stage barriers of area 4: the row of the area's electric barrier on a
// longer cycle (off 120 frames, warming 60, on 120, cooling 60). Kind 30
// starts switched off, kind 31 switched on, so a pair of them never burns at
// the same time.
#include "enemies/stage/stage_302.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short SegmentKind = 24;
constexpr short CapSub = 4;
constexpr short BandAcross = 76;
constexpr short BandDown = 77;
constexpr short PhaseOff = 0, PhaseWarming = 1, PhaseOn = 2, PhaseCooling = 3;
constexpr int OffFrames = 120;
constexpr int WarmEnd = 180;       // warming and cooling run the timer on to here
constexpr int CapsAnimateAfter = 130;
constexpr int OnFrames = 120;

short BandOf(int angle) { return angle == 0 ? BandAcross : BandDown; }

// The barrier's own cell is written straight into the map.
void SetOwnCell(const Enemy* e, short code) {
    if (IsMapCellInside(e->mapColumn, e->mapRow)) TerrainMap[e->mapRow][e->mapColumn] = code;
}

void StageBarrierSetup(Enemy* e, bool startsOn) {
    // The list entries are checked where the parts are attached.
    const short n = e->frame;
    e->radius = 16.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->state = StateActive;
    for (short i = 1; i <= n && e->state != StateFree; ++i) {
        AttachPartB(e, static_cast<short>(i - 1), SegmentKind, 32.0 * i, 0.0, e->angle, nullptr, 0);
    }
    if (e->state == StateFree) return;
    AttachPartB(e, n, SegmentKind, 0.0, 0.0, e->angle, nullptr, CapSub);
    if (e->state == StateFree) return;
    AttachPartB(e, static_cast<short>(n + 1), SegmentKind, 32.0 * n, 0.0, WrapAngleInt(e->angle + 512), nullptr,
                CapSub);
    if (e->state == StateFree) return;
    e->frame = 0;
    e->timer = 0;
    if (startsOn) {
        SetOwnCell(e, BandOf(e->angle));
        e->phase = PhaseOn;
    } else {
        SetOwnCell(e, 0);
        e->phase = PhaseOff;
        e->timer2 = 0;
    }
}

void StageBarrierActive(Enemy* e) {
    e->timer2 = 0;
    if (e->phase == PhaseOff) {
        ++e->timer;
        e->frame = -1;
        if (e->timer >= OffFrames) e->phase = PhaseWarming;
    }
    if (e->phase == PhaseWarming || e->phase == PhaseCooling) {
        ++e->timer;
        e->frame = -1;
        if (e->phase == PhaseWarming) {
            // The end caps spark for the last 50 frames of warming.
            if (e->timer > CapsAnimateAfter) e->timer2 = 1;
            if (e->timer >= WarmEnd) {
                e->phase = PhaseOn;
                SetTerrainTile(BandOf(e->angle), static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
                e->timer = 0;
            }
        } else if (e->timer >= WarmEnd) {
            e->phase = PhaseOff;
            e->timer = 0;
        }
    }
    if (e->phase == PhaseOn) {
        e->frame = static_cast<short>((e->age / 2) % 4);
        ++e->timer;
        if (e->timer >= OnFrames) {
            e->phase = PhaseCooling;
            SetTerrainTile(0, static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
        }
    }
}

void RunStageBarrier(Enemy* e, bool startsOn) {
    switch (e->state) {
    case StateNew: StageBarrierSetup(e, startsOn); break;
    case StateActive: StageBarrierActive(e); break;
    case StateDying: e->state = StateFree; break;
    default: break;
    }
}

}  // namespace

void EnemyStage302ElectricBarrier(Enemy* enemy) { RunStageBarrier(enemy, false); }

void EnemyStage302ElectricBarrierOn(Enemy* enemy) { RunStageBarrier(enemy, true); }
