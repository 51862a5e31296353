/*
 * Runs a band of enemy bullets each frame, keeps beams attached to their owner parts, and moves
 * live bullets along when the world shifts. UpdateEnemyBullets notes where a bullet stands, calls
 * its behaviour, then passes both to FinishEnemyBullet, which ages and draws it and tests an
 * active one against dash, player, map, view and owner. The position must be noted first, because
 * the map sweep runs from there to where the behaviour put the bullet. Beams do their own tests in
 * UpdateBeamBullet, along a line instead of at a point. A bullet ends through its state: a freed
 * slot is cleared on a later pass.
 */
#include "world/enemy_bullets.h"

#include <cmath>
#include <cstdlib>

#include "state/input.h"
#include "world/angles.h"
#include "world/behaviour_dispatch.h"
#include "world/camera.h"
#include "world/hit_tests.h"
#include "world/map_searches.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"
#include "world/player_shots.h"
#include "world/point_sweeps.h"

namespace {

constexpr int AgeWrap = 0x0FFFFFFF;
constexpr double BulletSweepStep = 16;
// A bouncing bullet mirrors its direction about the surface it meets.
constexpr short BulletBounceMode = 1;

// A bullet without an owner part never counts as orphaned; with one, a part that is only dying
// already counts as gone.
bool OwnerPartGone(const EnemyBullet* b) {
    const EnemyPart* p = BulletOwnerPart(b);
    return p != nullptr && (p->state == StateFree || p->state >= StateDying);
}

bool DashCuts() {
    return IsDashAlive() && PlayerShots[DashShotSlot].collides == 1;
}

void AdvanceMuzzle(EnemyBullet* b) {
    if (b->age % 2 == 0) ++b->muzzleFrame;
}

// Steps 6.1-6.6 of a bullet's frame; false when the bullet is done with this frame.
bool CommonSteps(EnemyBullet* b, double beforeX, double beforeY) {
    // With drawStyle 1 only the owner matters here, and the false return also keeps
    // FinishEnemyBullet from advancing the muzzle frame.
    if (b->drawStyle == 1) {
        if (OwnerPartGone(b)) b->state = StateFree;
        return false;
    }
    if (b->collides == 1 && DashCuts()) {
        const PlayerShot& dash = PlayerShots[DashShotSlot];
        if (HitTestEnemyBullet(b, dash.x, dash.y, dash.boxRadius[0])) {
            b->state = StateDying;
            return false;
        }
    }
    bool hit = false;
    if (PlayerInvulnerableTimer <= 0 && PlayerDeathTimer == 0 && ScriptedInputMode == 0 && b->collides == 1) {
        for (int i = 0; i < 3 && !hit; ++i) {
            hit = HitTestEnemyBullet(b, PlayerX + PlayerCircleDx[i], GetPlayerCircleY(i), PlayerCircleRadius[i]);
        }
        // Damage of 1 or less only knocks the player back. The bullet dies either way, and the map
        // sweep below is skipped.
        if (hit) {
            if (b->damage > 1) DamagePlayer(0, b->damage, 0);
            KnockBackPlayer(AngleBetween(b->x, b->y, PlayerX, PlayerY), 1, 0);
            b->state = StateDying;
        }
    }
    // The routine has already moved the bullet, so it is put back and swept to its target; testing
    // the target alone could miss a thin wall in between.
    if (b->mapTest > 0 && !hit) {
        const double targetX = b->x, targetY = b->y;
        b->x = beforeX;
        b->y = beforeY;
        const short bounce = b->mapTest == 2 ? BulletBounceMode : 0;
        const short answer =
            SweepPoint(&b->x, 0, 0, 0, 1, bounce, targetX, targetY, BulletSweepStep, &b->y, &b->moveAngle);
        if (answer == SweepBlocked) {
            b->state = StateDying;
            return false;
        }
        if (answer >= 0) {
            // It makes no progress this frame; a bounce has turned it for the next.
            b->x = beforeX;
            b->y = beforeY;
        }
    }
    // Waiting for muzzle frame 4 spares a new bullet: counted from 0 at every second age, that is
    // about eight frames before leaving the view can free it.
    if (b->muzzleFrame >= 4 && IsOffScreen(b->x, b->y, b->margin, 1.0)) b->state = StateFree;
    if (OwnerPartGone(b)) {
        b->state = StateFree;
        return false;
    }
    return true;
}

}  // namespace

void FinishEnemyBullet(EnemyBullet* b, double beforeX, double beforeY) {
    b->age = (b->age + 1) % AgeWrap;
    // Drawn before the tests, so a bullet that hits something this frame is still shown where its
    // routine put it.
    DrawEnemyBullet(b);
    if (b->state == StateActive && !CommonSteps(b, beforeX, beforeY)) return;
    AdvanceMuzzle(b);
}

void UpdateEnemyBullets(int band) {
    if (band < 0 || band >= EnemyBulletBandCount) return;
    short* endMark = &EnemyBulletEndMarks[band];
    const short remembered = *endMark;
    short lastLive = EnemyBulletBandStart[band];
    // The end mark is read again on each turn, since a behaviour may fire into this band and raise
    // it; a bullet placed further up then runs in the same pass.
    for (int slot = EnemyBulletBandStart[band]; slot < *endMark && slot < EnemyBulletBandEnd[band]; ++slot) {
        EnemyBullet* b = &EnemyBulletPool[slot];
        // Noted before the update, so a bullet freed during this pass still holds the mark, and
        // the next pass reaches its slot and clears it.
        if (b->kind >= 0 && b->state != StateFree) lastLive = static_cast<short>(slot + 1);
        if (b->state == StateFree) {
            ClearEnemyBullet(b);
            continue;
        }
        const double beforeX = b->x, beforeY = b->y;
        RunBulletBehaviour(b);
        FinishEnemyBullet(b, beforeX, beforeY);
    }
    if (*endMark == remembered) *endMark = lastLive;
}

void UpdateBeamBullet(EnemyBullet* b, short segmentKind, double growth, double step) {
    if (b->state == StateDying) {
        // Here param serves as the fade-out counter: starting from 1 the beam is freed on its
        // second dying frame, from 0 on its third.
        if (++b->param >= 3) b->state = StateFree;
        return;
    }
    if (b->state != StateActive) return;
    const EnemyPart* p = BulletOwnerPart(b);
    if (p == nullptr) {
        b->state = StateDying;
        return;
    }
    // A phase of 32 gives 256, capped to 255; a phase of 2 gives 16, which ends the beam below.
    // The sign of the phase does not matter.
    const int fade = std::abs(p->phase) * 8;
    b->blendAmount = static_cast<short>(fade < 255 ? fade : 255);
    if (b->blendMode == 0) {
        // For example, extra 40 at blend amount 128 gives a half width of 20 and a hit radius of
        // 4; with pivotY 80 the picture is scaled to 25 percent.
        b->beamHalfWidth = static_cast<short>(TruncToInt(b->blendAmount * b->extra / 255));
        b->circleRadius[0] = static_cast<short>(b->beamHalfWidth / 5);
        // A beam picture without a height keeps its scale.
        if (b->pivotY != 0) b->scalePercent = b->beamHalfWidth * 100.0 / b->pivotY;
    }
    if (p->state != StateActive || b->blendAmount <= 16) {
        b->state = StateDying;
        return;
    }
    const short angle = WrapAngleInt(TruncToInt(p->aimAngle) + b->moveAngle);
    b->angle = angle;
    b->spawnAngle = angle;
    const double ox = RotatedOffsetX(p->x, b->linkOffsetX, b->linkOffsetY, angle);
    const double oy = RotatedOffsetY(p->y + p->bodyOffsetY, b->linkOffsetX, b->linkOffsetY, angle);
    b->originX = b->x = b->beamEndX = ox;
    b->originY = b->y = b->beamEndY = oy;
    // The length carries over between frames: a cut further down stores the shortened length, and
    // the beam grows again from there.
    b->beamLength += growth;
    MarchRay(&b->beamEndX, &b->beamEndY, b->param != 0 ? 1 : 0, &b->beamLength, angle, step);
    if (b->param == 0) {
        // A charge glow: harmless, and gone once the part has fired.
        if (p->work4 != 0) b->state = StateFree;
        return;
    }
    if (b->age % 2 == 0 && segmentKind >= 0) {
        EnemyBullet* segment = FireEnemyBullet(segmentKind, 1, 0, 0, 0, ox + CosineTable[angle] * 32,
                                               oy + SineTable[angle] * 32, 0, angle, -1, 0);
        if (segment != nullptr) {
            segment->frame = b->auxInt3;
            segment->parentBeam = EnemyBulletSlotOf(b);
        }
    }
    const double circle = b->circleRadius[0];
    // The dash is tested before the player, so a dash nearer the muzzle shortens the line and
    // shields the player behind it. The beam's own radius is added to the target's because only
    // its centre line is tested.
    if (DashCuts()) {
        const PlayerShot& dash = PlayerShots[DashShotSlot];
        if (MovingPointHitsCircle(ox, oy, dash.x, dash.y, dash.boxRadius[0] + circle, &b->beamEndX, &b->beamEndY)) {
            b->beamLength = std::hypot(b->beamEndX - ox, b->beamEndY - oy);
        }
    }
    // A negative param lets the beam stop at and knock back an invulnerable player, though the
    // damage check below still spares them.
    const bool playerOpen = (PlayerInvulnerableTimer <= 0 || b->param < 0) && PlayerDeathTimer == 0 &&
                            ScriptedInputMode == 0;
    if (playerOpen) {
        for (int i = 0; i < 3; ++i) {
            if (!MovingPointHitsCircle(ox, oy, PlayerX + PlayerCircleDx[i], GetPlayerCircleY(i),
                                       PlayerCircleRadius[i] + circle, &b->beamEndX, &b->beamEndY)) {
                continue;
            }
            b->beamLength = std::hypot(b->beamEndX - ox, b->beamEndY - oy);
            if (b->collides == 1) {
                if (b->damage > 1 && PlayerDeathTimer == 0 && PlayerInvulnerableTimer <= 0) {
                    DamagePlayer(0, b->damage, 0);
                }
                KnockBackPlayer(angle, 1, 0);
            }
            // The first circle hit ends the search, so the player is struck at most once per
            // frame.
            break;
        }
    }
    if (b->age % 2 == 0 && ++b->muzzleFrame > 3) b->muzzleFrame = 0;
}

void ShiftEnemyBullets(int first, int end) {
    if (first < 0) first = 0;
    if (end > EnemyBulletPoolSize) end = EnemyBulletPoolSize;
    for (int slot = first; slot < end; ++slot) {
        EnemyBullet* b = &EnemyBulletPool[slot];
        if (b->state == StateFree) continue;
        b->x += WorldShiftX;
        b->y += WorldShiftY;
        b->originX += WorldShiftX;
        b->originY += WorldShiftY;
    }
}
