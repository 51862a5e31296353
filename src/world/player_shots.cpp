/*
 * Runs the player's shots in one fixed table, split into groups that begin at slots 0, 1 and 97.
 * SpawnPlayerShot clears a slot and leaves it in state 1; UpdatePlayerShots then calls the routine
 * for its kind, which usually sets the shot up in state 1, moves it in state 2 and ends it from
 * state 3 on, until state 0 marks the slot free. After the routine, the same loop ages, culls,
 * sweeps against walls and draws. Each group's end mark bounds that loop, so it has to lie past
 * the last live slot. Param, realParam and the other numbered fields change meaning with the kind.
 */
#include "world/player_shots.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/object_drawing.h"
#include "world/player.h"
#include "world/player_aim.h"
#include "world/point_sweeps.h"
#include "world/random.h"
#include "world/shot_broad_phase.h"
#include "world/weapons.h"

const short PlayerShotGroupStart[PlayerShotGroupCount] = {0, 1, 97};
PlayerShot PlayerShots[PlayerShotSlotCount];
// One past the last slot that may be in use, per group. A mark equal to the group's start means an
// empty group.
short PlayerShotEndMarks[PlayerShotGroupCount] = {0, 1, 97};

namespace {

// Wrapping the age here keeps it from overflowing and turning negative, which would upset the
// remainders that pick animation cells.
constexpr int AgeModulus = 0x0FFFFFFF;

constexpr int SoundDrillLoop = 10;
constexpr int SoundSub = 11;
constexpr int SoundMachineGun = 12;
constexpr int SoundShotgun = 13;
constexpr int SoundRocket = 14;
constexpr int SoundRocketBlast = 15;
constexpr int SoundHoming = 16;
constexpr int SoundLightningLoop = 17;
constexpr int SoundDisrupter = 18;
constexpr int SoundDash = 19;

const int GroupEnd[PlayerShotGroupCount] = {1, 97, PlayerShotSlotCount};

// A request with a shorter cooldown than the usual one.
void RequestShotSound(int sound, short cooldown) {
    // Read before the request, so the shorter cooldown is written just when the sound was free and
    // its request went through. A cooldown already running is left as it is.
    const bool ready = SoundCooldowns[sound] == 0;
    RequestSoundEffect(sound);
    if (ready && SoundRequestFlags[sound] == 1) SoundCooldowns[sound] = cooldown;
}

// Called on each pass while the drill or the beam is held. The loop is started if it is not
// already sounding, so it does not restart from its beginning.
void KeepLoopPlaying(int sound) {
    const int handle = SoundEffectHandles[sound];
    if (SoundVolume <= 0 || handle == 0 || StageTransitionCounter >= StageExitBlackStart) return;
    if (IsSoundPlaying(handle) != 1) StartSound(handle, PlayLooping, 1);
}

void FreeShot(int slot) {
    ClearPlayerShot(slot);
}

// The velocity is stored, not derived at each move, so this has to run again after speed or
// moveAngle changes.
void SetVelocity(PlayerShot& s) {
    s.velocityX = s.speed * CosineTable[WrapAngleInt(s.moveAngle)];
    s.velocityY = s.speed * SineTable[WrapAngleInt(s.moveAngle)];
}

// Two equal hit circles on the shot's axis, one behind and one ahead of its position. The other
// circles keep the radius -1 from ClearPlayerShot.
void SetPairOfCircles(PlayerShot& s, short radius, double along) {
    s.boxRadius[0] = radius;
    s.boxAlong[0] = -along;
    s.boxRadius[1] = radius;
    s.boxAlong[1] = along;
}

void SetCentreCircle(PlayerShot& s, short radius) {
    s.boxRadius[0] = radius;
    s.boxAlong[0] = 0;
}

// A negative cullMargin exempts the shot from ending off screen in UpdatePlayerShots. The
// drawRadius decides just whether it is drawn.
void SetLook(PlayerShot& s, double cullMargin, double drawRadius, short blendMode, short blendAmount) {
    s.cullMargin = cullMargin;
    s.drawRadius = drawRadius;
    s.blendMode = blendMode;
    s.blendAmount = blendAmount;
}

// The drill and the beam, once let go, stay three more frames before they are freed.
void EndHeldShot(int slot) {
    PlayerShot& s = PlayerShots[slot];
    ++s.param;
    if (s.param >= 3) FreeShot(slot);
}

// Both bounds are included. The result is -1 when the range is full, and the callers then go
// without the spark or trail.
int FreeSlotIn(int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        if (PlayerShots[slot].state == 0) return slot;
    }
    return -1;
}

// Bullets, pellets and sub shots share their flight and end.
void UpdateBullet(int slot, double speed, int power, int sound, short cooldown) {
    PlayerShot& s = PlayerShots[slot];
    // The set-up pass does not move the shot. Flight uses cells 1 to 4 and the ending cells 5 to
    // 8.
    if (s.state == 1) {
        SetLook(s, 64, 32, 0, 0);
        s.scalePercent = 100;
        s.speed = speed;
        SetPairOfCircles(s, 4, s.level + 1);
        s.power = power;
        s.hitMode = 2;
        s.collides = 1;
        s.spriteLevel = s.level;
        SetVelocity(s);
        RequestShotSound(sound, cooldown);
        s.state = 2;
    } else if (s.state == 2) {
        s.frame = (s.age / 3) % 4 + 1;
        s.x += s.velocityX;
        s.y += s.velocityY;
        // The flash counter is raised after drawing, so the muzzle flash shows in the set-up pass
        // and is switched off here in the next one. The high value also lets the loop free the
        // shot at once when it leaves the screen.
        if (s.flashFrame > 0) s.flashFrame = 100;
    } else if (s.state == 3) {
        s.drawAngle = 0;
        AdvanceShotEndFrames(5, slot, 8);
    }
}

// The drill and the beam turn with a fade when the aim jumps far; a small turn is followed at once.
void FollowAim(short* held, short* amount, short limit, int timer) {
    // Within 64 units, a sixteenth of a turn, the held angle follows directly and the strength
    // heads for 8 times the timer, so it fades as the timer runs out: 10 gives 80. A larger jump
    // first fades at the old angle, 244 to 148 to 52, and at 64 or less the angle snaps over. The
    // next call finds a small difference and fades in again.
    if (std::abs(static_cast<int>(AngleDiffInt(PlayerAimAngle, *held))) <= 64) {
        *held = PlayerAimAngle;
        *amount = ApproachShort(*amount, 96, static_cast<short>(8 * timer));
    } else {
        if (*amount > 244) *amount = 244;
        *amount = ApproachShort(*amount, 96, 0);
        if (*amount <= 64) *held = PlayerAimAngle;
    }
    // The drill passes its rising param as the limit, which gives it a fade-in. The beam passes -1
    // for no limit.
    if (limit >= 0 && *amount > limit) *amount = limit;
}

void SetDrillCircles(PlayerShot& s) {
    static const short radii[4] = {16, 12, 9, 6};
    static const double alongLow[4] = {0, 16, 31, 41};
    static const double alongHigh[4] = {0, 20, 40, 60};
    // The circles shrink toward the tip. From level 1 on they reach 60 pixels out instead of 41.
    for (int i = 0; i < 4; ++i) {
        s.boxRadius[i] = radii[i];
        s.boxAlong[i] = s.level >= 1 ? alongHigh[i] : alongLow[i];
        s.boxAcross[i] = 0;
    }
    s.power = 28 + 14 * s.level;
}

// The division is cut to a whole number: level 0 gives 30 / 1.8 = 16, level 3 gives 42 / 1.8 = 23.
int LightningPower(int level) {
    const int p = static_cast<int>((4 * level + 30) / 1.8);
    return p < 2 ? 2 : p;
}

using ShotRoutine = void (*)(int);
// Indexed by the shot kind, so the order must match the kind numbers. The empty entry is index 10,
// ShotUnused10, which the update loop leaves in place instead of freeing.
const ShotRoutine ShotRoutines[PlayerShotKindCount] = {
    PlayerShotMachineGun, PlayerShotDrill,  PlayerShotRocketBlast,      PlayerShotDash,   PlayerShotShotgun,
    PlayerShotLightning,  PlayerShotLightningSegment, PlayerShotRocket, PlayerShotDisrupter,
    PlayerShotDisrupterTrail, nullptr,      PlayerShotHoming,           PlayerShotSub,    PlayerShotDashAura,
};

}  // namespace

int PlayerShotGroupOf(int slot) {
    if (slot < 0 || slot >= PlayerShotSlotCount) return -1;
    if (slot == 0) return 0;
    return slot <= FiredShotLast ? 1 : 2;
}

// Counts a shot that is spawned but not yet updated. The kind is not looked at, so an aura that
// took over the slot counts as well.
bool IsDashAlive() {
    const int state = PlayerShots[DashShotSlot].state;
    return state == 1 || state == 2;
}

void ClearPlayerShot(int slot) {
    if (slot < 0 || slot >= PlayerShotSlotCount) return;
    InvalidateShotBroadPhase();
    PlayerShot& s = PlayerShots[slot];
    // Zeroed bytes, padding included, so that a replay's hash of the table is stable.
    std::memset(&s, 0, sizeof s);
    // A radius of 0 would still be a circle, so unused ones need a negative value after the
    // zeroing above.
    for (int i = 0; i < PlayerShotCircleCount; ++i) s.boxRadius[i] = -1;
    s.scalePercent = 100;
    s.hitMode = 2;
    s.collides = 1;
    s.muzzleClear = 1;
    s.impactX = -999999;
    s.impactY = -999999;
    s.parentSlot = -1;
}

void ResetPlayerShots() {
    for (int slot = 0; slot < PlayerShotSlotCount; ++slot) ClearPlayerShot(slot);
    // The end marks go back with the slots, or the next run starts from the last one's.
    PlayerShotEndMarks[0] = 0;
    PlayerShotEndMarks[1] = 1;
    PlayerShotEndMarks[2] = 97;
}

// Overwrites whatever the slot holds, so a caller that must not lose a live shot looks for a free
// slot first. A slot outside the table is ignored. The kind's own set-up waits for the next update
// of the group.
void SpawnPlayerShot(int slot, short angle, int kind, short level, double x, double y, short param,
                     double realParam) {
    const int group = PlayerShotGroupOf(slot);
    if (group < 0) return;
    // The mark grows here and is not lowered: a shot in slot 120 raises it to at least 121, or the
    // update loop would stop short of it.
    if (PlayerShotEndMarks[group] < slot + 1) PlayerShotEndMarks[group] = static_cast<short>(slot + 1);
    const short a = WrapAngleInt(angle);
    ClearPlayerShot(slot);
    PlayerShot& s = PlayerShots[slot];
    s.state = 1;
    s.kind = kind;
    s.level = level;
    s.spriteLevel = level;
    s.x = x;
    s.y = y;
    s.moveAngle = s.drawAngle = s.aimOffset = a;
    s.frame = 4;
    s.flashFrame = 0;
    s.endStarted = 0;
    s.param = param;
    s.realParam = realParam;
    s.originX = x;
    s.originY = y;
}

void UpdatePlayerShots(int group) {
    if (group < 0 || group >= PlayerShotGroupCount) return;
    const int first = PlayerShotGroupStart[group];
    // The end is fixed at entry. A shot spawned into a later slot below it still runs in this
    // pass; one beyond it waits for the next.
    int end = PlayerShotEndMarks[group];
    if (end > GroupEnd[group]) end = GroupEnd[group];
    // Remembered to notice a spawn that raises the mark during the loop. Writing the trimmed value
    // then would cut the new shot off, so trimming waits for a pass without such growth.
    const short markAtEntry = PlayerShotEndMarks[group];
    int last = first;
    for (int slot = first; slot < end; ++slot) {
        PlayerShot& s = PlayerShots[slot];
        if (s.state == 0) continue;
        last = slot + 1;
        // A wall hit found by the sweep in an earlier pass takes effect here, before the routine,
        // so the routine goes straight to its ending.
        if (s.state == 2 && s.endRequest == 3) s.state = 3;
        const double oldX = s.x, oldY = s.y;
        // A kind no routine knows (a damaged record) is simply ended.
        if (s.kind >= 0 && s.kind < PlayerShotKindCount && ShotRoutines[s.kind] != nullptr) {
            ShotRoutines[s.kind](slot);
        } else if (s.kind != ShotUnused10) {
            FreeShot(slot);
        }
        // The routine may have freed its own slot. The record is then zeroed, and ageing or
        // drawing it would make it dirty again.
        if (s.state == 0) continue;
        s.age = (s.age + 1) % AgeModulus;
        // A beam keeps its own length and ends in its routine, so it skips culling, the wall sweep
        // and the flash count.
        if (s.beamWidth > 0) {
            DrawPlayerShot(slot);
            continue;
        }
        if (s.hitMode >= 1 && s.cullMargin >= 0 &&
            (IsOffScreenX(s.x, s.cullMargin, 1.0) || IsOffScreenY(s.y, s.cullMargin, 1.0))) {
            s.state = 3;
            // With the muzzle flash over, a shot off screen is freed without its ending frames. An
            // earlier exit goes through state 3.
            if (s.flashFrame >= 4) {
                FreeShot(slot);
                continue;
            }
        }
        if (s.state == 2) {
            // A shot marked as fired from a blocked muzzle ends before it flies on. Setting the
            // flag back makes this happen once.
            if (s.muzzleClear == 0) {
                s.state = 3;
                s.muzzleClear = 1;
            } else if (s.hitMode == 2) {
                const double newX = s.x, newY = s.y;
                // The routine has already moved the shot, so it is put back and swept along the
                // same path. Testing just the new position would let a bullet at 15 pixels per
                // pass jump over a thin wall.
                s.x = oldX;
                s.y = oldY;
                if (SweepPoint(&s.x, 0, 0, 0, 0, 0, newX, newY, 8, &s.y, nullptr) == SweepBlocked) {
                    s.endRequest = 3;
                }
            }
        }
        DrawPlayerShot(slot);
        // The drill keeps its flashFrame at 100, and beams step theirs in their own routine.
        if (s.kind != ShotDrill && s.beamWidth <= 0) ++s.flashFrame;
    }
    if (PlayerShotEndMarks[group] == markAtEntry) PlayerShotEndMarks[group] = static_cast<short>(last);
    // The shots have moved, so lookup data built from their old positions no longer holds.
    InvalidateShotBroadPhase();
}

void ShiftPlayerShots(int first, int end) {
    if (WorldShifted != 1) return;
    if (first < 0) first = 0;
    if (end > PlayerShotSlotCount) end = PlayerShotSlotCount;
    InvalidateShotBroadPhase();
    for (int slot = first; slot < end; ++slot) {
        PlayerShot& s = PlayerShots[slot];
        if (s.state <= 0) continue;
        s.x += WorldShiftX;
        s.y += WorldShiftY;
        s.originX += WorldShiftX;
        s.originY += WorldShiftY;
        // The disrupter computes its position from a centre line kept in these two fields. Left
        // unshifted, they would throw it back to the old place on its next move.
        if (s.kind == ShotDisrupter) {
            s.realParam += WorldShiftX;
            s.real2 += WorldShiftY;
        }
    }
}

void AdvanceShotEndFrames(int firstCell, int slot, int lastCell) {
    if (slot < 0 || slot >= PlayerShotSlotCount) return;
    PlayerShot& s = PlayerShots[slot];
    // The age restarts once, so the ending has the same length whenever it begins. With cells 5 to
    // 8, the frame steps on calls 3, 6 and 9, and the slot is freed on call 12.
    if (s.endStarted == 0) {
        s.endStarted = 1;
        s.age = 1;
    }
    if (s.frame < firstCell) s.frame = firstCell;
    if (s.age % 3 == 0) ++s.frame;
    if (s.frame > lastCell) FreeShot(slot);
}

void RecordNearestTarget(int slot, double x, double y) {
    if (slot < 0 || slot >= PlayerShotSlotCount) return;
    PlayerShot& s = PlayerShots[slot];
    // State 1 asks for a target and takes the first one offered; state 2 keeps the nearer of the
    // old and the new. Squared distances are enough to compare, and a tie keeps the earlier
    // target. In state 0 offers are ignored.
    if (s.targetState == 1) {
        s.targetX = x;
        s.targetY = y;
        s.targetState = 2;
    } else if (s.targetState == 2) {
        const double dNew = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
        const double dOld = (s.targetX - s.x) * (s.targetX - s.x) + (s.targetY - s.y) * (s.targetY - s.y);
        if (dNew < dOld) {
            s.targetX = x;
            s.targetY = y;
        }
    }
}

void UpdateBlastShot(int power, double startScale, double endScale, int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        s.power = 0;
        s.age = 0;
        s.scalePercent = startScale;
        // The hit radius comes from the final size and does not grow with the picture: an end
        // scale of 70 gives 61 from the start.
        s.boxRadius[0] = static_cast<short>(endScale * 88 / 100);
        s.boxAlong[0] = 0;
        // Ten steps lead from the first size to the last: 7 to 70 grows by 6.3 each pass.
        s.real2 = (endScale - startScale) / 10;
        s.real3 = endScale;
        s.frame = 0;
        s.flashFrame = 100;
        s.drawAngle = 0;
        RequestSoundEffect(SoundRocketBlast);
        s.state = 2;
        return;
    }
    if (s.state != 2) return;
    ++s.param;
    if (s.param % 4 == 0 && s.frame < 7) ++s.frame;
    if (s.param > 32) {
        FreeShot(slot);
        return;
    }
    s.scalePercent = Approach(s.scalePercent, s.real2, s.real3);
    // The blast hurts on odd ages only and fades as param counts to 32. A power of 38 gives 38 at
    // param 1, 0 at 2 and 35 at 3.
    s.power = s.age % 2 == 0 ? 0 : (33 - s.param) * power / 32;
}

void PlayerShotMachineGun(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        // Scatters the shot by up to 12 units, about 4 degrees, to either side. It has to come
        // before UpdateBullet, which fixes the velocity from this angle.
        s.moveAngle = s.drawAngle = WrapAngleInt(s.moveAngle + NextRandom() % 25 - 12);
        s.aimOffset = 0;
        s.flashFrame = 0;
    }
    UpdateBullet(slot, 15, 70 + 4 * s.level, SoundMachineGun, 4);
}

void PlayerShotShotgun(int slot) {
    const PlayerShot& s = PlayerShots[slot];
    // The half points are cut off: level 1 gives 37, level 2 gives 40.
    UpdateBullet(slot, 12, static_cast<int>(35 + 2.5 * s.level), SoundShotgun, SoundRequestCooldown);
}

void PlayerShotSub(int slot) {
    const PlayerShot& s = PlayerShots[slot];
    UpdateBullet(slot, 13, 60 + 6 * s.level, SoundSub, SoundRequestCooldown);
}

void PlayerShotDrill(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        s.frame = 4;
        s.flashFrame = 100;
        s.param = 0;
        // With no cull margin and a hitMode of 0, neither the screen edge nor a wall ends the
        // drill. It lasts until its timer runs down or the player dies.
        SetLook(s, -1, 48, 2, 128);
        s.scalePercent = 100;
        s.hitMode = 0;
        s.collides = 1;
        SetDrillCircles(s);
        KeepLoopPlaying(SoundDrillLoop);
        s.state = 2;
        return;
    }
    if (s.state == 2) {
        KeepLoopPlaying(SoundDrillLoop);
        // The level is read anew because it can change while the drill is held, and reach and
        // power follow it.
        s.level = static_cast<short>(GetEffectiveWeaponLevel(WeaponDrill));
        s.spriteLevel = s.level;
        SetDrillCircles(s);
        s.muzzleClear = 1;
        s.param = ApproachShort(s.param, 24, 255);
        if (PlayerDeathTimer > 0 || DrillTimer <= 2) {
            s.state = 3;
            return;
        }
        FollowAim(&DrillAimAngle, &s.blendAmount, s.param, DrillTimer);
        s.drawAngle = DrillAimAngle;
        // The sideways offset changes sign with the arm, which keeps the drill on the matching
        // side when the player faces left.
        const short side = PlayerArmFacing >= 2 ? DrillSide : static_cast<short>(-DrillSide);
        // The drill has no velocity; its place comes from the arm pivot on each pass, so an
        // outdated pivot would leave it trailing behind the arm.
        s.x = RotatedOffsetX(PlayerMuzzleX, DrillReach, side, s.drawAngle);
        s.y = RotatedOffsetY(PlayerMuzzleY, DrillReach, side, s.drawAngle);
        if (s.age % 3 == 0) {
            ++s.frame;
            if (s.frame > 9) s.frame = 4;
        }
        s.aimOffset = WrapAngleInt(s.drawAngle - PlayerAimAngle);
        return;
    }
    if (s.state >= 3) EndHeldShot(slot);
}

void PlayerShotLightning(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        s.isLine = 1;
        s.frame = 4;
        s.flashFrame = 0;
        s.length = 0;
        s.pivotX = s.pivotY = 48;
        s.flashPivotX = s.flashPivotY = 48;
        s.param = 255;
        const int width = 6 * s.level + 12;
        s.param2 = static_cast<short>(width);
        s.beamWidth = static_cast<short>(width);
        SetLook(s, -1, 96, 0, 0);
        // A width of 48 counts as full picture size: level 2 has width 24 and is drawn at 50
        // percent.
        s.scalePercent = width * 100.0 / 48;
        SetCentreCircle(s, static_cast<short>(3 * s.level + 7));
        s.power = LightningPower(s.level);
        s.hitMode = 2;
        s.collides = 1;
        s.spriteLevel = 0;
        KeepLoopPlaying(SoundLightningLoop);
        s.state = 2;
        return;
    }
    if (s.state == 2) {
        KeepLoopPlaying(SoundLightningLoop);
        s.level = static_cast<short>(GetEffectiveWeaponLevel(WeaponLightning));
        const int width = 6 * s.level + 12;
        // FollowAim gives the beam no upper limit, so param can exceed 255 and is capped here. At
        // level 2 a param of 128 gives 128 * 24 / 255 = 12. The hit radius below does not shrink
        // with this fade.
        const int fade = s.param < 255 ? s.param : 255;
        s.beamWidth = s.param2 = static_cast<short>(fade * width / 255);
        s.scalePercent = s.beamWidth * 100.0 / 48;
        SetCentreCircle(s, static_cast<short>(3 * s.level + 7));
        s.power = LightningPower(s.level);
        if (PlayerDeathTimer > 0 || LightningTimer <= 2) {
            s.state = 3;
            return;
        }
        FollowAim(&LightningAimAngle, &s.param, -1, LightningTimer);
        s.drawAngle = LightningAimAngle;
        const double startX = RotatedOffsetX(PlayerMuzzleX, LightningReach, LightningSide, s.drawAngle);
        const double startY = RotatedOffsetY(PlayerMuzzleY, LightningReach, LightningSide, s.drawAngle);
        s.x = s.originX = s.impactX = startX;
        s.y = s.originY = s.impactY = startY;
        if (MuzzleClear == 1) {
            // The beam grows 32 pixels per pass. The step is taken back if the tip would leave the
            // screen by more than its margin, and MarchRay then works on the impact point and
            // length through the pointers.
            s.length += 32;
            const double c = CosineTable[WrapAngleInt(s.drawAngle)], n = SineTable[WrapAngleInt(s.drawAngle)];
            if (IsOffScreen(startX + c * s.length, startY + n * s.length, 96, 1.0)) s.length -= 32;
            MarchRay(&s.impactX, &s.impactY, 1, &s.length, s.drawAngle, 16);
            if (s.age % 2 == 0) {
                // Every second pass sends a spark along the beam, from the slots behind it. The
                // beam's own slot travels in param so that the spark can find it.
                const int spark = FreeSlotIn(slot + 1, FiredShotLast);
                if (spark >= 0) {
                    SpawnPlayerShot(spark, s.drawAngle, ShotLightningSegment, s.level, startX + c * 32,
                                    startY + n * 32, static_cast<short>(slot), 0.0);
                }
            }
        } else {
            // A blocked muzzle resets the length, so the beam has to grow again from nothing.
            s.length = 0;
        }
        if (s.age % 2 == 0) {
            ++s.flashFrame;
            if (s.flashFrame > 3) s.flashFrame = 0;
        }
        // The flash is drawn at aimOffset plus the aim, which this difference turns back into the
        // held angle, even while the beam lags behind the aim.
        s.aimOffset = WrapAngleInt(s.drawAngle - PlayerAimAngle);
        return;
    }
    if (s.state >= 3) EndHeldShot(slot);
}

void PlayerShotLightningSegment(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        // The beam's slot arrives in param and moves to parentSlot, which ClearPlayerShot had set
        // to -1.
        s.parentSlot = s.param;
        s.param = 0;
        s.flashFrame = 99;
        s.frame = NextRandom() % 4;
        SetLook(s, -1, 48, 0, 0);
        s.hitMode = 0;
        s.collides = 0;
        s.power = 0;
        s.spriteLevel = 0;
        if (s.parentSlot < 0 || s.parentSlot >= PlayerShotSlotCount) {
            FreeShot(slot);
            return;
        }
        const PlayerShot& beam = PlayerShots[s.parentSlot];
        s.scalePercent = beam.scalePercent;
        s.pivotX = beam.pivotX;
        s.pivotY = beam.pivotY;
        if (beam.length - 32 <= 0) {
            FreeShot(slot);
            return;
        }
        s.state = 2;
        return;
    }
    if (s.state != 2) {
        FreeShot(slot);
        return;
    }
    if (s.parentSlot < 0 || s.parentSlot >= PlayerShotSlotCount) {
        FreeShot(slot);
        return;
    }
    const PlayerShot& beam = PlayerShots[s.parentSlot];
    s.length += 32;
    // The spark stops 32 pixels short of the beam's end: on a beam of 128 it shows at 32 and 64
    // and is freed at 96. It also goes when the beam leaves state 2. Taking angle and position
    // from the beam makes it turn along.
    if (s.length < beam.length - 32 && beam.state == 2) {
        s.scalePercent = beam.scalePercent;
        s.drawAngle = beam.drawAngle;
        s.x = beam.x + CosineTable[WrapAngleInt(beam.drawAngle)] * s.length;
        s.y = beam.y + SineTable[WrapAngleInt(beam.drawAngle)] * s.length;
        if (s.age % 4 == 0) {
            ++s.frame;
            if (s.frame > 3) s.frame = 0;
        }
    } else {
        FreeShot(slot);
    }
}

void PlayerShotRocket(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        SetLook(s, 192, 16, 0, 0);
        s.scalePercent = 100;
        s.speed = 7.2 + 0.9 * s.level;
        SetPairOfCircles(s, 4, 2);
        // The rocket itself carries no power; the damage comes from the blast it spawns.
        s.power = 0;
        s.hitMode = 2;
        s.collides = 1;
        s.spriteLevel = 0;
        SetVelocity(s);
        RequestSoundEffect(SoundRocket);
        s.state = 2;
    } else if (s.state == 2) {
        s.frame = (s.age / 3) % 4 + 4;
        s.x += s.velocityX;
        s.y += s.velocityY;
        if (s.age % 3 == 0) {
            SpawnEffect(RotatedOffsetX(s.x, -30, 0, s.drawAngle), RotatedOffsetY(s.y, -30, 0, s.drawAngle),
                        s.moveAngle, 0.0, 1.0, 1, EffectHomingTrail, 0);
        }
    } else if (s.state == 3) {
        // Each rocket slot has its partner 96 further on, so slot 5 puts its blast in 101 and
        // replaces what is there. Off screen there is no blast.
        if (!IsOffScreen(s.x, s.y, 16, 1.0) && slot + 96 < PlayerShotSlotCount) {
            SpawnPlayerShot(slot + 96, 0, ShotRocketBlast, s.level, s.x, s.y, 0, 1.0);
        }
        // Moving on to state 4 keeps later passes from spawning the blast again while the ending
        // cells 8 to 11 play.
        s.state = 4;
        AdvanceShotEndFrames(8, slot, 11);
    } else if (s.state == 4) {
        AdvanceShotEndFrames(8, slot, 11);
    }
}

void PlayerShotRocketBlast(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        // Set before the read below, while the state is still 1, so that UpdateBlastShot does its
        // own set-up with it. Level 0 grows from 7 to 70 percent.
        s.realParam = 0.7 + 0.2 * s.level;
        SetLook(s, -1, 96, 2, 192);
        s.hitMode = 0;
        s.collides = 1;
        s.spriteLevel = 0;
    }
    const double f = s.realParam;
    UpdateBlastShot(static_cast<int>(38 + 3.8 * s.level), 10 * f, 100 * f, slot);
}

void PlayerShotDisrupter(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        short amplitude = static_cast<short>(50 + 10 * s.level);
        // An aimOffset of 1 serves as a flag for the mirrored wave. It is cleared afterwards
        // because the flash uses the field as an angle.
        if (s.aimOffset == 1) amplitude = static_cast<short>(-amplitude);
        s.aimOffset = 0;
        s.param = amplitude;   // the target amplitude, signed
        s.param2 = 0;
        s.realParam = s.x;
        s.real2 = s.y;
        s.real3 = 0;
        // The swing opens in eight steps: at level 0 the amplitude of 50 is approached by 6.25 per
        // pass.
        s.real4 = std::abs(amplitude) / 8.0;
        SetLook(s, 64, 32, 1, static_cast<short>(159 + 16 * s.level));
        s.scalePercent = 100;
        s.speed = 9;
        SetCentreCircle(s, static_cast<short>(s.level + 22));
        s.power = 240 + 24 * s.level;
        s.hitMode = 1;
        s.collides = 1;
        s.spriteLevel = 0;
        SetVelocity(s);
        RequestSoundEffect(SoundDisrupter);
        s.state = 2;
        return;
    }
    if (s.state == 2) {
        s.frame = (s.age / 3) % 4 + 1;
        // The centre line flies straight, and the visible position swings across it. The phase
        // moves 48 of 1024 units per pass, so one wave takes a little over 21 passes.
        s.realParam += s.velocityX;
        s.real2 += s.velocityY;
        s.real3 = Approach(s.real3, s.real4, s.param);
        const double across = s.real3 * SineTable[WrapAngleInt(s.param2)];
        s.x = RotatedOffsetX(s.realParam, 0, across, s.drawAngle);
        s.y = RotatedOffsetY(s.real2, 0, across, s.drawAngle);
        s.param2 = WrapAngleInt(s.param2 + 48);
        if (s.flashFrame > 0) s.flashFrame = 100;
        const int trail = FreeSlotIn(BlastShotFirst, BlastShotLast);
        // The trail starts with the shot's present blend amount, so it dims together with it. With
        // the range full, this pass leaves no trail.
        if (trail >= 0) {
            SpawnPlayerShot(trail, s.drawAngle, ShotDisrupterTrail, s.level, s.x, s.y, s.blendAmount, 0.0);
        }
        if (IsOffScreenX(s.x, 64, 1.0) || IsOffScreenY(s.y, 64, 1.0)) {
            s.state = 3;
        } else if (s.age >= 28) {
            // From age 28 on the shot fades by 16 per pass. A level 0 shot starts at 159 and is
            // freed on the tenth step.
            s.blendAmount = static_cast<short>(s.blendAmount - 16);
            if (s.blendAmount <= 0) FreeShot(slot);
        }
        return;
    }
    if (s.state == 3) {
        s.drawAngle = 0;
        AdvanceShotEndFrames(5, slot, 8);
    }
}

void PlayerShotDisrupterTrail(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        SetLook(s, 32, 32, 1, s.param);
        s.flashFrame = 99;
        s.frame = 0;
        s.scalePercent = 160;
        s.hitMode = 0;
        // The trail is just a picture: no collision, no power. It loses 32 of its blend per pass
        // and frees itself at 0.
        s.collides = 0;
        s.power = 0;
        s.spriteLevel = 0;
        s.state = 2;
        return;
    }
    s.blendAmount = ApproachShort(s.blendAmount, 32, 0);
    if (s.blendAmount <= 0) FreeShot(slot);
}

void PlayerShotHoming(int slot) {
    PlayerShot& s = PlayerShots[slot];
    const double level = s.level;
    if (s.state == 1) {
        s.param = s.moveAngle;
        s.drawAngle = 0;
        const double turn = 13.2 + 4.4 * level;
        s.real3 = 4 * turn;
        s.real4 = turn / 80;
        // real2 is the current turning rate and realParam its base; real3 is the ceiling and real4
        // the step. At level 0 these are 8.8, 8.8, 52.8 and 0.165.
        s.realParam = s.real2 = 2 * turn / 3;
        SetLook(s, 64, 16, 0, 0);
        s.scalePercent = 63 + 0.9 * level;
        s.speed = 5.6 + 0.8 * level;
        SetPairOfCircles(s, 4, 2);
        s.power = 50 + 5 * s.level;
        s.hitMode = 2;
        s.collides = 1;
        s.spriteLevel = 0;
        SetVelocity(s);
        RequestShotSound(SoundHoming, 4);
        s.state = 2;
    } else if (s.state == 2) {
        if (s.speed < 8.4 + 1.2 * level) s.speed += 0.7 + 0.1 * level;
        // The shot steers just while the homing weapon is in hand; after a switch it keeps its
        // heading. Without a target the turning rate falls back to its base.
        if (CurrentWeapon == WeaponHoming) {
            if (s.targetState == 2) {
                const short toward = AngleBetween(s.x, s.y, s.targetX, s.targetY);
                s.moveAngle = WrapAngleInt(static_cast<int>(TurnToward(toward, s.moveAngle, s.real2)));
            } else {
                s.real2 = s.realParam;
            }
        }
        // A shot that has flown for 180 passes turns more and more sharply, which tightens its
        // circle around a target it keeps missing.
        if (s.age >= 180) s.real2 = Approach(s.real2, s.real4, s.real3);
        SetVelocity(s);
        s.frame = (s.age / 3) % 4 + 4;
        s.x += s.velocityX;
        s.y += s.velocityY;
        if (s.age % 2 == 0 && s.frame >= 4 && s.frame <= 7) {
            SpawnEffect(s.x, s.y, static_cast<short>(s.frame - 4), 0.0, 1.0, 1, EffectAfterimage, 0);
        }
    } else if (s.state == 3) {
        AdvanceShotEndFrames(8, slot, 11);
    }
    // Asks for a new target, to be offered through RecordNearestTarget before the next pass. A
    // freed slot is left alone so that its record stays cleared.
    if (PlayerShots[slot].state != 0) PlayerShots[slot].targetState = 1;
}

void PlayerShotDash(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        s.param = 0;
        s.param2 = 0;
        s.frame = 0;
        s.x = PlayerX;
        s.y = PlayerY;
        SetLook(s, -1, 64, 1, 128);
        s.scalePercent = 100;
        SetCentreCircle(s, 75);
        s.power = 2000;
        s.hitMode = 0;
        s.collides = 1;
        s.spriteLevel = 0;
        RequestSoundEffect(SoundDash);
        s.state = 2;
        return;
    }
    if (s.state != 2) {
        FreeShot(slot);
        return;
    }
    if (s.age % 2 == 0) ++s.param2;
    // Cells 0 to 7 play once, then 4 to 7 repeat: 9 becomes 5, and 15 becomes 7.
    int frame = s.param2;
    while (frame > 7) frame -= 4;
    s.frame = frame;
    // The pass after the end effect puts the aura into this same slot. The reference then names
    // the aura, so the routine must return without touching it further. Spawning zeroed the power,
    // and the aura sets its own on its first update, hence the line below.
    if (s.param == 1) {
        SpawnPlayerShot(slot, 0, ShotDashAura, 0, PlayerX, PlayerY, 0, 1.0);
        PlayerShots[slot].power = 2000;
        return;
    }
    // The counter rises every second pass, so the dash lasts about 32 passes before the closing
    // cell shows once.
    if (s.param2 > 15) {
        s.frame = 8;
        SpawnEffect(s.x, s.y, PlayerAimAngle, 0.0, 1.0, 2, EffectDashEnd, PlayerAimAngle);
        s.param = 1;
    }
    s.x = PlayerX;
    s.y = PlayerY;
    if (s.age % 4 == 0) SpawnEffect(PlayerX, PlayerY, PlayerAimAngle, 0.0, 1.0, 1, EffectDashFlash, PlayerAimAngle);
}

void PlayerShotDashAura(int slot) {
    PlayerShot& s = PlayerShots[slot];
    if (s.state == 1) {
        s.frame = 0;
        SetLook(s, -1, 64, 1, 255);
        s.scalePercent = 100;
        SetCentreCircle(s, 120);
        s.power = 2000;
        s.hitMode = 0;
        s.collides = 1;
        s.spriteLevel = 0;
        s.state = 2;
    }
    // The set-up falls through to here, so the aura follows the player from its first pass. Cells
    // 0 to 7 advance on even ages, and stepping past 7 frees the slot.
    if (s.state != 2) {
        FreeShot(slot);
        return;
    }
    s.x = PlayerX;
    s.y = PlayerY;
    if (s.age % 2 == 0) ++s.frame;
    if (s.frame > 7) FreeShot(slot);
}
