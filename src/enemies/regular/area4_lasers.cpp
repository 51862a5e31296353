// The wall switches of area 4 and the laser spinners that obey them. Every
// press of any switch negates the stage's switch state (StageWork[0]); a fixed
// spinner turns its two beams the other way, a rider on a wall reverses its
// travel. Neither the switches nor the spinners can be destroyed.
#include <cmath>

#include "enemies/regular/area4_bullets.h"
#include "enemies/regular/area4_enemies.h"
#include "enemies/regular/area4_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short SwitchBaseKind = 22;
constexpr short SpinnerPartKind = 21;
constexpr short GlowSub = 4;
constexpr int LaserBeamKind = 16;
constexpr short BeamSegmentKind = 17;
constexpr int SoundSwitch = 43;
constexpr int SwitchHitPoints = 9999;
// The stroke grows 0.1, 0.2, 0.3 and so on: 7.8 px after 12 frames and 9.1 after 13. It therefore
// ends on the 13th frame, before the speed reaches 1.6.
constexpr double SwitchStroke = 8.0;
constexpr double SwitchSpeed = 1.6;
constexpr double SwitchAcceleration = 0.1;
constexpr int SwitchPressedFrames = 128;
constexpr short FacingUp = 768;
constexpr int FlipPause = 64;

// Holds 1 or -1 and is used as a factor as well as a flag. Negating keeps that range; a 0 would
// stay 0 and give a turn speed of 0.
short& SwitchState() { return StageWork[0]; }

// ---- Switch -------------------------------------------------------------------

void SwitchSetup(Enemy* e) {
    e->radius = 16.0;
    e->hitPoints = e->maxHitPoints = SwitchHitPoints;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitShotsOnly;
    SetEnemyCircle(e, 0, 15, 0, 0);
    SetEnemyCircle(e, 1, 7, -8, -8);
    SetEnemyCircle(e, 2, 7, -8, 8);
    SetEnemyCircle(e, 3, 7, 8, -8);
    SetEnemyCircle(e, 4, 7, 8, 8);
    SetEnemyBox(e, 13, 13, 13);
    e->state = StateActive;
    RegisterSolidEnemy(e, SolidBlock);
    // Registering the block can free the switch, so nothing more may be written to it in that
    // case.
    if (e->state == StateFree) return;
    const double c = CosAt(e->angle), s = SinAt(e->angle);
    e->x -= 16.0 * c;
    e->y -= 16.0 * s;
    // work0 and work1 keep the resting place, work2 and work3 the pressed one 8 px further back.
    // For a switch facing up (768) that means 16 px below the spawn point, and 24 px when pressed.
    e->work0 = e->x;
    e->work1 = e->y;
    e->work2 = e->x - SwitchStroke * c;
    e->work3 = e->y - SwitchStroke * s;
    e->speed = 0.0;
    e->velocityX = e->velocityY = 0.0;
    e->frame = 0;
    e->timer = 0;
    e->phase = 0;
    e->airSpeedX = 0.0;   // the distance moved in the current stroke
    // Attached after the shift, so that the base takes its place from the resting position.
    AttachPartB(e, 0, SwitchBaseKind, 0.0, 0.0, e->angle, nullptr, 0);
    // Each switch that is set up puts the shared state back to -1, the same value that the
    // spinners and emitters start from.
    SwitchState() = -1;
}

void PutSwitchAt(Enemy* e, double x, double y) {
    e->x = x;
    e->y = y;
}

// frame 0 is a switch that is out or moving in, frame 1 one that is pressed or moving out. Within
// frame 0, phase 0 waits for a press and phase 1 runs the inward stroke.
void SwitchActive(Enemy* e) {
    double& stroke = e->airSpeedX;
    // The position before this frame's move is kept here.
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityX = e->speed * CosAt(e->angle);
    e->velocityY = e->speed * SinAt(e->angle);
    e->x += e->velocityX;
    e->y += e->velocityY;
    if (e->frame == 1) {
        ++e->timer;
        // Pressed, then on its way out: shots at it do nothing.
        e->hitPoints = -1;
        // Held at the pressed place for 127 frames, since timer is raised before the test; the
        // outward stroke starts on the 128th.
        if (e->timer < SwitchPressedFrames) {
            stroke = 0.0;
            e->speed = 0.0;
            PutSwitchAt(e, e->work2, e->work3);
            return;
        }
        e->speed = Approach(e->speed, SwitchAcceleration, SwitchSpeed);
        stroke += std::fabs(e->speed);
        if (stroke >= SwitchStroke) {
            // The stroke overshoots 8 px, so the switch is put exactly on its resting place.
            // Without this it would creep a little with every press.
            PutSwitchAt(e, e->work0, e->work1);
            e->phase = 0;
            e->frame = 0;
            stroke = 0.0;
            e->speed = 0.0;
        }
        return;
    }
    e->timer = 0;
    if (e->phase == 0) {
        // Standing on it counts only for a switch that faces up. The others have to be shot.
        const bool stoodOn = e->angle == FacingUp && PlayerPlatformSlot == e->slot;
        // The lower bound matters on the first call after a press: hitPoints is still -1 from the
        // pressed time and must not be taken for a hit. The refill at the end of this call arms
        // the switch again.
        const bool shot = e->hitPoints > 0 && e->hitPoints < e->maxHitPoints;
        if (stoodOn || shot) {
            stroke = 0.0;
            e->phase = 1;
            // The state flips as the stroke begins, not when it ends. phase 1 then keeps the same
            // contact from flipping it again on the next frame.
            SwitchState() = static_cast<short>(-SwitchState());
            RequestSoundEffect(SoundSwitch);
        }
    } else if (e->phase == 1) {
        // A negative speed along the facing angle drives the switch back into the wall.
        e->speed = Approach(e->speed, SwitchAcceleration, -SwitchSpeed);
        stroke += std::fabs(e->speed);
        if (stroke >= SwitchStroke) {
            stroke = 0.0;
            e->phase = -1;
            e->speed = 0.0;
            e->frame = 1;
            PutSwitchAt(e, e->work2, e->work3);
        }
    }
    // Every hit is forgotten at once.
    e->hitPoints = e->maxHitPoints;
}

// ---- Laser spinner ------------------------------------------------------------

bool IsRider(const Enemy* e) { return e->frame == 2 || e->frame == 3; }
// The two angles that point straight down and up. A rider with one of these travels sideways, any
// other travels up or down.
bool IsUprightWall(int angle) { return angle == 256 || angle == 768; }

// A rider's full speed in px a frame, for example 1.4 at Difficulty 2.
double SpinnerBase() { return 1.0 + 0.2 * Difficulty; }

void SpinnerSetup(Enemy* e) {
    const double b = SpinnerBase();
    const short param = e->frame;
    e->hitMode = HitShotsOnly;
    e->hitPoints = e->maxHitPoints = SwitchHitPoints;
    SetEnemyCircle(e, 0, 13, 14, -12);
    SetEnemyCircle(e, 1, 13, 14, 12);
    SetEnemyCircle(e, 2, 16, 16, 0);
    e->radius = 32.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    SetEnemyBox(e, 16, 16, 16);
    e->timer = 0;
    // The switch state the rider last obeyed. It matches the -1 written by SwitchSetup, so a fresh
    // rider does not turn round at once.
    e->timer2 = -1;
    e->timer3 = 0;
    e->timer4 = 0;
    if (IsUprightWall(e->angle)) e->x += 16.0;
    else e->y += 16.0;
    // Together with the shift above, this centres the spinner across its facing and sets it 16 px
    // back. At angle 768 (up) it moves 16 px right and 16 px down.
    e->x -= 16.0 * CosAt(e->angle);
    e->y -= 16.0 * SinAt(e->angle);
    const bool upright = IsUprightWall(e->angle);
    if (!IsRider(e)) {
        // The beams' start angle is marked in the neighbouring cell.
        const int col = upright ? e->mapColumn + 1 : e->mapColumn;
        const int row = upright ? e->mapRow : e->mapRow + 1;
        e->moveAngle = GetSpawnDirection(static_cast<short>(col), static_cast<short>(row), 1);
    } else {
        // Parameter 2 starts the rider to the right or down, parameter 3 to the left or up.
        if (upright) e->moveAngle = param == 2 ? 0 : 512;
        else e->moveAngle = param == 2 ? 256 : 768;
        e->work0 = b;
        e->work1 = b / 32.0;
        e->work2 = e->moveAngle;
    }
    e->state = StateActive;
    const bool rider = IsRider(e);
    // The emitter is given the parameter as its frame and keeps it as its mode. The glow below is
    // the same part kind, told apart by the frame GlowSub.
    AttachPartA(e, 0, SpinnerPartKind, rider ? 8.0 : 32.0, 0.0,
                rider ? e->angle : TruncToInt(e->moveAngle), nullptr, param);
    if (e->state == StateFree) return;
    AttachPartB(e, 0, SpinnerPartKind, 32.0, 0.0, e->angle, nullptr, GlowSub);
}

// The emitter is entry 0 of part list A, the only part the spinner puts there. The result is null
// if the list is empty or the slot is out of the pool, so callers must test it.
EnemyPart* SpinnerEmitter(const Enemy* e) {
    if (e->partCountA < 1) return nullptr;
    const int slot = e->partListA[0];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

int StunFrames() {
    // 128 frames at Difficulty 2 and 160 at 1. Difficulty 0 gets half as much again, 288 instead
    // of 192.
    const int frames = (6 - Difficulty) * 32;
    return Difficulty == 0 ? frames * 3 / 2 : frames;
}

// A rider slows into a marker cell (door marker 0 or 1 under its probe point)
// and turns at the cell's centre: marker 0 sends it right or down, marker 1
// left or up. Returns the wanted speed.
double RiderMarkerSpeed(Enemy* e, short marker, double b) {
    // timer 1 means it has already turned at this marker. It then leaves at full speed, and
    // RiderActive clears the flag once the probe is off the marker.
    if (e->timer != 0) return b;
    // The probe lies 21 px along the facing angle, so the cell looked at is one beside the rider
    // and not the one under its centre.
    const int probeCol = MapCellOf(e->x + 21.0 * CosAt(e->angle));
    const int probeRow = MapCellOf(e->y + 21.0 * SinAt(e->angle));
    const double cx = probeCol * MapCellSize + 16.0;
    const double cy = probeRow * MapCellSize + 16.0;
    const int heading = WrapAngleInt(TruncToInt(e->moveAngle));
    const bool horizontal = heading == 0 || heading == 512;
    const bool vertical = heading == 256 || heading == 768;
    // 16 stands for "no need to brake" and gives the full speed b below. Only a rider heading
    // towards the side where the marker turns it back gets its real distance to the centre.
    double d = 16.0;
    if ((heading == 512 && marker == 0) || (heading == 0 && marker == 1)) d = std::fabs(e->x - cx);
    if ((heading == 768 && marker == 0) || (heading == 256 && marker == 1)) d = std::fabs(e->y - cy);
    if (marker == 0) {
        if (horizontal && e->x <= cx) {
            e->x = cx;
            e->moveAngle = 0;
            e->timer = 1;
        } else if (vertical && e->y <= cy) {
            e->y = cy;
            e->moveAngle = 256;
            e->timer = 1;
        }
    } else {
        if (horizontal && e->x >= cx) {
            e->x = cx;
            e->moveAngle = 512;
            e->timer = 1;
        } else if (vertical && e->y >= cy) {
            e->y = cy;
            e->moveAngle = 768;
            e->timer = 1;
        }
    }
    // The speed falls in step with the distance: with b at 1.4, a rider 4 px from the centre wants
    // 0.35.
    double wanted = d * b / 16.0;
    // The floor keeps it creeping forward; at 0 it would stop short of the centre and never turn.
    if (wanted < b / 32.0) wanted = b / 32.0;
    // The speed is cut at once instead of through Approach, which could not brake in time within
    // half a cell.
    if (e->speed > wanted) e->speed = wanted;
    return wanted;
}

void RiderActive(Enemy* e) {
    const double b = SpinnerBase();
    bool metFlip = false;
    // A flip takes two calls for a moving rider: the first stops it, the next finds speed 0, turns
    // it round and records the state. A rider already at rest turns in the first call.
    if (SwitchState() != e->timer2) {
        if (e->speed <= 0.0) {
            e->moveAngle = WrapAngle(e->moveAngle + 512);
            // Reversed, the rider may have to turn at the marker it has just left, so the flag is
            // cleared.
            e->timer = 0;
            e->timer2 = SwitchState();
        } else {
            metFlip = true;
        }
        e->speed = 0.0;
    }
    const EnemyPart* emitter = SpinnerEmitter(e);
    // work3 exceeds 63 only while it stands at its starting value of 64, so this holds the rider
    // only until the emitter's countdown begins.
    if (emitter != nullptr && emitter->work3 > FlipPause - 1) e->speed = 0.0;
    e->velocityX = e->speed * CosAt(e->moveAngle);
    e->velocityY = e->speed * SinAt(e->moveAngle);
    e->x += e->velocityX;
    e->y += e->velocityY;
    const int probeCol = MapCellOf(e->x + 21.0 * CosAt(e->angle));
    const int probeRow = MapCellOf(e->y + 21.0 * SinAt(e->angle));
    const short m = GetDoorMarker(static_cast<short>(probeCol), static_cast<short>(probeRow));
    double wanted = b;
    // Off the markers the turn flag is cleared, so that the next marker cell works again.
    if (m != 0 && m != 1) e->timer = 0;
    else wanted = RiderMarkerSpeed(e, m, b);
    if (e->timer3 > 0 || metFlip) wanted = 0.0;
    // From rest it takes 32 frames to reach full speed.
    e->speed = Approach(e->speed, b / 32.0, wanted);
}

void SpinnerActive(Enemy* e) {
    e->hitPoints = e->maxHitPoints;
    // timer3 counts the stun and is set to its full length on each frame of the hit flash. It
    // stops a rider, halts the turning beams and lights the glow.
    if (e->timer3 > 0) --e->timer3;
    // Stunned from the end of every hit's flash.
    if (e->flashTimer > 0) e->timer3 = StunFrames();
    if (IsRider(e)) RiderActive(e);
}

// ---- Emitter and glow ---------------------------------------------------------

double TurnSpeed(int mode) { return BalanceSpeed(3.6, 2) * (mode == 1 ? 1.0 : -1.0) * SwitchState(); }

void EmitterSetup(EnemyPart* p) {
    p->radius = 0.0;
    // The mode must be saved before frame is overwritten with -1. Modes 0 and 1 turn in opposite
    // directions, while 2 and 3 belong to riders and do not turn.
    p->work1 = p->frame;   // the mode
    p->work2 = -1;         // the switch state last seen
    p->work3 = 0;          // the pause after a flip
    p->frame = -1;
    if (p->work1 == 0 || p->work1 == 1) p->real1 = p->real2 = TurnSpeed(p->work1);
    p->state = StateActive;
}

void FireTwoBeams(EnemyPart* p) {
    const int slot = PartSlotOf(p);
    constexpr short BeamAngles[2] = {0, 512};
    // The two beams point opposite ways, with moveAngle 0 and 512, and both carry the emitter's
    // slot, through which they find it again.
    for (short moveAngle : BeamAngles) {
        EnemyBullet* beam = FireEnemyBullet(LaserBeamKind, 0, 1, 0, 0, 0.0, 0.0, 0.0, p->angle, -1.0, 0.0);
        // If no bullet was free, the spinner goes without that beam, because EmitterActive does
        // not try again.
        if (beam == nullptr) continue;
        beam->ownerPart = slot;
        beam->linkOffsetX = 0.0;
        beam->linkOffsetY = 0.0;
        beam->param = 0;
        beam->moveAngle = moveAngle;
    }
}

void EmitterActive(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    // phase serves as the "beams fired" flag, so the pair is made once in the emitter's life.
    if (p->phase == 0) {
        FireTwoBeams(p);
        p->phase = 1;
    }
    if (SwitchState() != p->work2) {
        p->work2 = SwitchState();
        p->real2 = 0.0;
        // The pause counts down from here on later calls. The rider reads it to stand still and
        // the beams read it to flicker.
        p->work3 = FlipPause;
    } else if (p->work3 > 0) {
        --p->work3;
    }
    if (p->work1 == 0 || p->work1 == 1) {
        // The beams stop dead at a flip, wind up to the reversed turn in 16
        // frames, and coast to a halt while the spinner is stunned.
        p->real1 = TurnSpeed(p->work1);
        const double target = owner->timer3 > 0 ? 0.0 : p->real1;
        p->real2 = Approach(p->real2, std::fabs(p->real1) / 16.0, target);
        p->angle = WrapAngle(p->angle + p->real2);
    }
    p->aimAngle = p->angle;
}

void GlowSetup(EnemyPart* p) {
    p->radius = 48.0;
    p->blendMode = BlendAdditive;
    p->blendAmount = 0;
    p->state = StateActive;
}

void GlowActive(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    // Fades in over 8 frames at 32 a step and out over 16 frames at 16 a step.
    if (owner->timer3 > 0) p->blendAmount = ApproachShort(p->blendAmount, 32, 255);
    else p->blendAmount = ApproachShort(p->blendAmount, 16, 0);
    // The frames run round 4 to 7. They must not drop below GlowSub, or PartArea4LaserEmitter
    // would take the glow for the emitter.
    if (p->age % 3 == 0) p->frame = p->frame >= 7 ? 4 : p->frame + 1;
}

// ---- Beams --------------------------------------------------------------------

double MaxBeamLength() { return 176.0 + 16.0 * Difficulty; }

void BeamSetup(EnemyBullet* b) {
    b->margin = -1.0;
    b->radius = -1.0;
    b->blendMode = BlendAdditive;
    b->blendAmount = 255;
    b->beamLength = 0.0;
    b->beamHalfWidth = 16;
    b->muzzleFrame = 99;
    b->circleRadius[0] = -3;
    b->beamSprite = 1;
    b->drawStyle = 1;
    b->collides = 1;
    b->frame = -1;
    b->param = 1;
    b->damage = 70;
    // The longest reach, 208 px at Difficulty 2, is fixed here for the life of the beam;
    // BulletArea4LaserBeam cuts the beam to it.
    b->extra = MaxBeamLength();
    b->state = StateActive;
}

}  // namespace

void EnemyArea4Switch(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SwitchSetup(enemy); break;
    case StateActive: SwitchActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartArea4SwitchBase(EnemyPart* part) {
    switch (part->state) {
    case StateNew:
        part->radius = 16.0;
        part->state = StateActive;
        break;
    case StateActive:
        // Fixed where the switch stood at first; the switch moves over it.
        if (part->phase == 0) {
            // Placed once and not on every call, otherwise the base would travel along with the
            // moving switch.
            PlacePartOnOwner(part);
            part->phase = 1;
        }
        break;
    case StateDying: part->state = StateFree; break;
    default: break;
    }
}

void EnemyArea4LaserSpinner(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SpinnerSetup(enemy); break;
    case StateActive: SpinnerActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartArea4LaserEmitter(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr || part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    // Works in every state because EmitterSetup sets frame to -1 and GlowActive keeps it at 4 or
    // above.
    const bool glow = part->frame >= GlowSub;
    if (part->state == StateNew) {
        if (glow) GlowSetup(part);
        else EmitterSetup(part);
        return;
    }
    if (part->state != StateActive) return;
    if (glow) GlowActive(part, owner);
    else EmitterActive(part, owner);
}

void BulletArea4LaserBeam(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    // There is no return after the setup, so a new beam is also updated in its first call.
    if (b->state == StateNew) BeamSetup(b);
    EnemyPart* emitter = BulletOwnerPart(b);
    if (b->state == StateActive) {
        // Full strength for the call, whatever the emitter's phase.
        const short phase = emitter != nullptr ? emitter->phase : 0;
        // The emitter's phase is only borrowed. It is put back right after the update, because
        // EmitterActive uses it to know whether the beams were fired.
        if (emitter != nullptr) emitter->phase = 255;
        UpdateBeamBullet(b, BeamSegmentKind, 32, 8);
        if (emitter != nullptr) emitter->phase = phase;
        // It flickers for a while after every flip.
        const bool paused = emitter != nullptr && emitter->work3 != 0;
        b->beamSprite = static_cast<short>(paused ? (b->age / 2) % 2 + 1 : 1);
    } else if (b->state == StateDying) {
        UpdateBeamBullet(b, -1, 32, 8);
    }
    const double longest = b->extra;
    // Done after the update, which works on the beam's length. The end point is worked out again
    // from the origin so that it agrees with the shortened length.
    if (b->beamLength > longest) {
        b->beamLength = longest;
        b->beamEndX = b->originX + longest * CosAt(b->angle);
        b->beamEndY = b->originY + longest * SinAt(b->angle);
    }
    if (b->state == StateActive || b->state == StateDying) {
        // Gives frames 6 and 7 for beam sprite 1 and 8 and 9 for sprite 2, changing every two
        // frames.
        b->frame = 4 + 2 * b->beamSprite + (FrameCounter / 2) % 2;
    }
}

void BulletArea4BeamSegment(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    const EnemyBullet* beam = BulletParentBeam(b);
    if (b->state == StateNew) {
        b->state = StateActive;
        b->margin = -1.0;
        b->circleRadius[0] = 0;
        // frame comes in as the first of four pictures. param keeps that first one and auxInt2 the
        // last, and the random start stops neighbouring segments from flickering in step.
        b->param = b->frame;
        b->auxInt2 = b->frame + 3;
        b->collides = 0;
        b->blendMode = BlendAdditive;
        b->blendAmount = 128;
        b->muzzleFrame = 99;
        b->frame = b->param + NextRandom() % 4;
        // For a segment this is the distance travelled from the beam's origin, not a length of its
        // own.
        b->beamLength = 0.0;
        if (beam != nullptr) b->scalePercent = beam->scalePercent;
        b->pivotX = b->pivotY = 24;
        b->mapTest = 0;
        // With collides and damage both 0 a segment is only a picture; the damage is set on the
        // beam itself.
        b->damage = 0;
        // The radius follows the scale: 24 at 100 percent, 12 at 50.
        b->radius = 24.0 * b->scalePercent / 100.0;
        return;
    }
    if (b->state == StateDying) {
        b->state = StateFree;
        return;
    }
    if (b->state != StateActive) return;
    b->beamLength += 32.0;
    // A segment is gone as soon as it reaches the end of its beam. On a 208 px beam it shows at 32
    // to 192 and is freed on the seventh step, at 224.
    if (beam == nullptr || beam->state != StateActive || b->beamLength >= beam->beamLength) {
        b->state = StateFree;
        return;
    }
    b->scalePercent = beam->scalePercent;
    // Angle and origin are read from the beam each frame, so the segments stay on it while it
    // turns or rides along.
    b->angle = beam->angle;
    b->x = beam->originX + b->beamLength * CosAt(b->angle);
    b->y = beam->originY + b->beamLength * SinAt(b->angle);
    // The increment sits behind the age test, so the picture changes only every fourth frame and
    // goes back to the first after the last.
    if (b->age % 4 == 0 && ++b->frame > b->auxInt2) b->frame = b->param;
}
