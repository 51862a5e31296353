// Stage 1: the opening of a new game (the scene that brings the player in by
// truck under a VTOL and lets him fly out) and the battlefield the truck
// drives through: running soldiers, a large walker with a sweeping cannon,
// the VTOL's shells and the allied cyborgs.
#include "enemies/stage/stage_1.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Kind codes (kind + 64 x band).
constexpr int TruckCode = 31 + 64;      // band 1
constexpr int VtolCode = 30 + 192;      // band 3
constexpr int SoldierCode = 33 + 192;   // band 3
constexpr int Stage1WalkerCode = 34 + 64;     // band 1
constexpr int ShellCode = 35 + 192;     // band 3
constexpr int MessageSignCode = 15;     // band 0

constexpr short VtolPartKind = 30;
constexpr short TruckPartKind = 31;
constexpr short FollowerPartKind = 32;
constexpr short WalkerCannonPartKind = 33;
constexpr short CyborgArmPartKind = 36;
constexpr short BeamWalkerPartKind = 11;

// Sounds by their index in the sound table.
constexpr int SoundEnemyShot1 = 27;
constexpr int SoundEngineLoop = 47;
constexpr int SoundJet = 48;
constexpr int SoundLanding = 49;
constexpr int SoundDriving = 50;

constexpr short EffectBloodDrop = EffectStageKind34;
constexpr short EffectBandBack = 0;
constexpr short EffectBandMiddle = 1;

// StageWork entries of stage 1.
constexpr int WorkTruckReleased = 0;
// Pool slot of the walker while it fights. SetUpWalker writes it and StartWalkerFall sets it to
// -1; the VTOL's gun and the shells look for a target only while it is 0 or more.
constexpr int WorkWalkerSlot = 1;
// Counts fallen cyborgs. At 3 the walker becomes beatable, and RunWalker then moves the count to 4
// so that its hit points are set back just once.
constexpr int WorkCyborgsKilled = 2;

// Where the stage map puts the floor under the truck and where it stops and parks.
constexpr double TruckGroundY = 480.0;
constexpr double TruckStopX = 2112.0;
constexpr double TruckParkX = 2880.0;

constexpr int ActionRight = 1;
constexpr int ActionJet = 6;

int RandomAngle() { return NextRandom() % AngleUnits; }

// Facings 0 and 1 are the left half of a turn and 2 and 3 the right half; 0 and 3 are the fully
// turned ends.
bool FacesLeft(short facing) { return facing == 0 || facing == 1; }

// Null stands for an entry outside the list as well as for a slot outside the pool, so a part that
// couldn't be made reads as absent.
EnemyPart* PartInList(const Enemy* e, bool listB, short entry) {
    const short count = listB ? e->partCountB : e->partCountA;
    if (entry < 0 || entry >= count) return nullptr;
    const short slot = listB ? e->partListB[entry] : e->partListA[entry];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

void SetCircles(Enemy* e, const short (*circles)[3], int count) {
    for (int i = 0; i < count; ++i) {
        e->circleRadius[i] = circles[i][0];
        e->circleOffsetX[i] = circles[i][1];
        e->circleOffsetY[i] = circles[i][2];
    }
    // The -1 closes the list after the last circle. With all EnemyCircleCount entries in use there
    // is no room for it; count must not be larger than that.
    if (count < EnemyCircleCount) e->circleRadius[count] = -1;
}

void StartShake(int frames) {
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = frames;
}

void RecordRestartPoint(short number) {
    CheckpointStageId = 1;
    CheckpointRecordedNumber = number;
    CheckpointFacing = 3;
}

// True when an Active bullet of the second band, by its first hit circle,
// touches the enemy; the bullet is reported so that the caller may spend it.
EnemyBullet* CannonBulletTouching(Enemy* e, int fromSlot) {
    const int end = EnemyBulletEndMarks[1] < EnemyBulletPoolSize ? EnemyBulletEndMarks[1] : EnemyBulletPoolSize;
    // The search starts at fromSlot, so a caller can carry on behind a bullet it has already dealt
    // with. RunCyborg does this; RunSoldier needs just the first touch.
    for (int i = fromSlot; i < end; ++i) {
        EnemyBullet* b = &EnemyBulletPool[i];
        if (b->state != StateActive || b->circleRadius[0] <= 0) continue;
        double cx, cy;
        HitCircleCentre(b->x, b->y, b->circleOffsetX[0], b->circleOffsetY[0], b->angle, false, &cx, &cy);
        if (HitTestEnemyBody(e, cx, cy, b->circleRadius[0], nullptr, nullptr, nullptr)) return b;
    }
    return nullptr;
}

// ---- VTOL ----------------------------------------------------------------------

constexpr short VtolGunEntry = 0;        // list A
constexpr short VtolNacelleEntry = 1;    // list B
constexpr short VtolGunSubKind = 0;
constexpr short VtolNacelleSubKind = 4;
constexpr short VtolFlameSubKind = 5;
constexpr double VtolHoverY = 192.0;
constexpr short VtolTurnedNacelle = 320;

void SetUpVtol(Enemy* e) {
    e->radius = 320;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->speed = 2.4;
    e->moveAngle = 256;
    e->angle = 0;
    // work0 is the height without the hover sway. The y that others see is work0 plus the sway, so
    // the sway never builds up in the flight path.
    e->work0 = e->y;
    e->work1 = 0;
    e->work2 = 0;
    e->phase = -1;
    e->timer = 0;
    e->state = StateActive;
    AttachPartA(e, VtolGunEntry, VtolPartKind, 180, 80, 48, nullptr, VtolGunSubKind);
    // The nacelle has to be attached before the flame, although its entry comes second: the flame
    // takes it as its parent and PartInList must already find it.
    AttachPartB(e, VtolNacelleEntry, VtolPartKind, 62, 15, 256, nullptr, VtolNacelleSubKind);
    AttachPartB(e, 0, VtolPartKind, 48, 0, 256, PartInList(e, true, VtolNacelleEntry), VtolFlameSubKind);
}

void StopEngineLoop() {
    const int handle = SoundEffectHandles[SoundEngineLoop];
    if (handle != 0 && IsSoundPlaying(handle) == 1) StopSoundHandle(handle);
}

// ---- Truck ---------------------------------------------------------------------

constexpr short TruckWheelSubKind = 0;
constexpr short TruckBodySubKind = 1;
constexpr short TruckSecondBodySubKind = 2;
constexpr short TruckHatchSubKind = 3;
constexpr short TruckBodyEntry = 2;       // list A
constexpr short TruckFrontWheelEntry = 0; // list B
constexpr double TruckDriveSpeed = 5.6;

// The order of these values matters. The wheels compare with TruckStopped and the restart path
// with TruckRestartParked by size, so a new phase has to go in on the right side of both.
enum TruckPhase : short {
    TruckHanging = 0,
    TruckDropping = 1,
    TruckSquatting = 2,
    TruckSpringing = 3,
    TruckDriving = 4,
    TruckBraking = 5,
    TruckStopped = 6,
    TruckReleasing = 7,
    TruckClosing = 8,
    TruckParked = 9,
    TruckRestartParking = 10,
    TruckRestartParked = 11,
};

void SetUpTruck(Enemy* e) {
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    e->hitMode = HitContactAndShots;
    constexpr short circles[][3] = {{64, -80, 0}, {64, 0, 0}, {64, 80, 0}};
    SetCircles(e, circles, 3);
    e->radius = 144;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->boxHalfWidth = 8;
    e->boxTop = 56;
    e->boxBottom = 64;
    e->frame = -1;
    // Three work fields change their meaning with the phase: work0 is the body's drop while the
    // truck lands and its tilt while it drives, work1 is the tilt to reach and work2 the speed to
    // reach.
    e->work0 = 8;
    e->work1 = 0;
    e->work2 = 8;
    // timer3 and timer4 are no clocks here: they hold the player's offset from the truck, which
    // CarryPlayer adds to its position.
    e->timer3 = 192;
    e->timer4 = 0;
    // The position at creation isn't used. The hanging phase takes it from the VTOL and the
    // restart path from the parking constants.
    e->x = 0;
    e->y = 0;
    e->velocityX = 0;
    e->velocityY = 0;
    e->state = StateActive;
    AttachPartA(e, TruckBodyEntry, TruckPartKind, 0, 0, 0, nullptr, TruckBodySubKind);
    AttachPartA(e, 0, TruckPartKind, -27, -25, 0, nullptr, TruckSecondBodySubKind);
    AttachPartA(e, 1, TruckPartKind, -27, -25, 0, nullptr, TruckHatchSubKind);
    constexpr double wheelX[3] = {71, -27, -97};
    for (short i = 0; i < 3; ++i) AttachPartB(e, i, TruckPartKind, wheelX[i], 36, 0, nullptr, TruckWheelSubKind);
    PlayerDrawnBehind = 1;
    if (CheckpointNumber != 0) {
        e->phase = TruckRestartParking;
        PlayerDrawnBehind = 0;
    } else {
        e->phase = TruckHanging;
    }
}

void CarryPlayer(const Enemy* e) {
    PlayerX = e->x + e->timer3;
    PlayerY = e->y + e->timer4;
}

void DriveTruck(Enemy* e) {
    e->directionX = 1;
    if (e->phase == TruckBraking && e->velocityX > 0) {
        // The dip is at most 8 and at most 16 above the present tilt: a tilt of -16 aims for 0
        // first, a level truck for 8. This is repeated while the truck still rolls, so the nose
        // comes up only after it stands.
        e->work1 = e->work0 + 16 < 8 ? e->work0 + 16 : 8;   // the nose dips
    }
    if (e->phase == TruckDriving && e->auxInt == 1) {
        e->auxInt = 0;
        const double vx = e->velocityX < 0 ? -e->velocityX : e->velocityX;
        // Just a start from near standstill counts: at a speed to reach of 5.6 the limit is 0.28
        // px a frame.
        if (vx <= 0.05 * e->work2) e->work1 = -16;   // squats back as it starts
    }
    MoveWalkerEnemy(e, 160, 1, e->work2, 0.04, 0, 0, 999);
    const EnemyPart* wheel = PartInList(e, true, TruckFrontWheelEntry);
    const short roll = wheel != nullptr ? wheel->rollAngle : 0;
    const double bounce = 8 * CosAt(roll / 2);
    e->bodyOffsetY = static_cast<short>(TruncToInt(bounce < 0 ? -bounce : bounce));
    CarryPlayer(e);
    // The player is shifted by 1 px every second frame until he sits at 53, -89. From 192, 0 this
    // takes 139 steps across and 89 up, so he goes on sideways for a while after the climb ends.
    if (e->age % 2 == 0) {
        if (e->timer3 > 53) --e->timer3;
        if (e->timer4 > -89) --e->timer4;
    }
    // At half a unit a frame the squat from 0 to -16 takes 32 frames. Once there, the target goes
    // back to 0 and the truck levels out at the same rate.
    e->work0 = Approach(e->work0, 0.5, e->work1);
    if (e->work1 != 0 && e->work0 == e->work1) e->work1 = 0;
    // The pieces need an angle within one turn, so a tilt of -16 becomes 1008.
    const short tilt = WrapAngleInt(TruncToInt(e->work0));
    for (short i = 0; i < 3; ++i) {
        EnemyPart* piece = PartInList(e, false, i);
        if (piece != nullptr) piece->angle = tilt;
    }
    const double speed = e->velocityX < 0 ? -e->velocityX : e->velocityX;
    if (e->age % 5 == 0 && speed > 3) {
        constexpr double dustX[3] = {-96, -22, 77};
        for (double dx : dustX) {
            SpawnEffect(e->x + dx, e->y + 66, static_cast<short>(RandomAngle()), 0, 1, EffectBandMiddle,
                        EffectPuffLarge, 0);
        }
    }
}

void ReleasePlayer(Enemy* e) {
    ++e->timer;
    // The player's flight out is scripted: right and jet are pressed for him for as long as he has
    // fuel. When it is gone he gets the controls back, the forced balance ends and restart point 1
    // is recorded.
    if (PlayerFuel > 0) {
        ++ScriptedButtons[ActionRight];
        ++ScriptedButtons[ActionJet];
        PlayerAimAngle = 960;
        ScriptedInputMode = 1;
        PlayerAirState = 1;
    } else {
        ScriptedInputMode = 0;
        ForceInsaneBalance = 0;
        RecordRestartPoint(1);
    }
    // The phase lasts 65 calls. The return of the controls above therefore relies on the fuel
    // running out within that time.
    if (e->timer > 64) {
        e->phase = TruckClosing;
        e->hitMode = HitNone;
        PlayerDrawnBehind = 0;
    }
}

// The truck runs over what stands in its way.
void RunOverBandOne(Enemy* truck) {
    const int end = EnemyEndMarks[1];
    for (int i = EnemyBandStart[1]; i < end && i < EnemyBandEnd[1]; ++i) {
        Enemy* other = &EnemyPool[i];
        // The truck is in band 1 itself and has to be skipped, or it would test against its own
        // circles.
        if (other == truck || other->state != StateActive) continue;
        // A result of -1 still counts as a touch; the answer for no contact lies below it.
        if (HitTestEnemyPair(other, truck) >= -1) other->state = StateDying;
    }
}

void ParkAfterRestart(Enemy* e) {
    e->x = TruckParkX;
    e->y = TruckGroundY;
    // The parked truck takes no part in hits: its circles are emptied and its hit mode is off.
    for (int i = 0; i < 3; ++i) e->circleRadius[i] = 0;
    e->hitMode = HitNone;
    const int end = EnemyEndMarks[1];
    for (int i = EnemyBandStart[1]; i < end && i < EnemyBandEnd[1]; ++i) {
        Enemy* other = &EnemyPool[i];
        if (other == e || other->state <= StateFree) continue;
        // A restart clears kinds 0 to 2 that stand left of the parked truck. It happens once,
        // since the phase set below makes EnemyStage1Truck return early from then on.
        if (other->kind >= 0 && other->kind <= 2 && other->x < TruckParkX) other->state = StateFree;
    }
    e->phase = TruckRestartParked;
}

void RunTruck(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    switch (e->phase) {
        case TruckHanging:
            // The VTOL writes its position to StageWorkReal on its Active calls, and the truck
            // hangs 80 px below that. The opening scene places the two with the same gap.
            e->x = StageWorkReal[0];
            e->y = StageWorkReal[1] + 80;
            CarryPlayer(e);
            if (StageWork[WorkTruckReleased] == 1) e->phase = TruckDropping;
            break;
        case TruckDropping:
            e->velocityY += double(0.16f);
            PlayerY = e->y + e->timer4;
            // The landing is tested against a fixed height, not the map, so TruckGroundY has to
            // match the floor under the drop.
            if (e->y >= TruckGroundY) {
                e->y = TruckGroundY;
                e->phase = TruckSquatting;
                e->work0 = 0;
                e->velocityY = 0;
                StartShake(8);
                RequestSoundEffect(SoundLanding);
            }
            break;
        case TruckSquatting:
            // The body sinks 12 px in 5 frames and, in the next phase, comes back up in 50, since
            // the rate there is a tenth of this one.
            e->work0 = Approach(e->work0, 2.4, 12);
            e->bodyOffsetY = static_cast<short>(TruncToInt(e->work0));
            PlayerY = e->y + e->timer4;
            if (e->work0 >= 12) e->phase = TruckSpringing;
            break;
        case TruckSpringing:
            e->work0 = Approach(e->work0, 0.24, 0);
            e->bodyOffsetY = static_cast<short>(TruncToInt(e->work0));
            if (e->work0 <= 0) {
                e->work0 = 0;
                e->phase = TruckDriving;
                e->work2 = TruckDriveSpeed;
                e->auxInt = 1;   // the first frame of the drive follows
                RequestSoundEffect(SoundDriving);
            }
            break;
        case TruckDriving:
            DriveTruck(e);
            if (e->x >= TruckStopX) e->phase = TruckBraking;
            break;
        case TruckBraking: {
            // The speed to reach falls 5.6, 4.0, 2.4, 0.8, 0 in four frames. The truck's real
            // speed follows through DriveTruck.
            e->work2 = Approach(e->work2, 1.6, 0);
            DriveTruck(e);
            const EnemyPart* body = PartInList(e, false, TruckBodyEntry);
            const double bodyAngle = body != nullptr ? body->angle : 0;
            // Both must hold: the truck stands and its body is level again after the dip. A
            // missing body piece counts as level, so it can't hold up the scene.
            if (bodyAngle == 0 && e->velocityX == 0) e->phase = TruckStopped;
            break;
        }
        case TruckStopped:
            // The way out of this phase is in PartStage1Truck: the hatch switches to
            // TruckReleasing when it is open. The timer is kept at 0 so that the release starts
            // its count afresh.
            e->timer = 0;
            break;
        case TruckReleasing:
            ReleasePlayer(e);
            break;
        default:
            break;
    }
    RunOverBandOne(e);
}

// ---- Soldier -------------------------------------------------------------------

constexpr short SoldierVariants = 4;

void KnockDownStage1Soldier(Enemy* e, short fallingFrame, short landedFrame) {
    switch (e->state) {
        case StateDying:
            e->boxTop = 0;
            e->boxBottom = 0;
            e->velocityX = -1.8;   // always thrown to the left
            e->velocityY = -1.8;
            e->age = 0;
            // The body offset is moved into y before it is cleared, so the soldier doesn't jump on
            // the frame he is hit.
            e->y += e->bodyOffsetY;
            e->bodyOffsetY = 0;
            e->state = 4;
            e->airborne = 1;
            e->frame = fallingFrame;
            // A soldier hit in the middle of a turn is snapped to the nearer full facing.
            e->facing = FacesLeft(e->facing) ? 0 : 3;
            break;
        case 4: {
            if (FreeFallenDyingWalker(e)) break;   // thrown into a pit
            const unsigned char wasAirborne = e->airborne;
            ApplyEnemyGravityHeavy(e);
            // Landing is the change from airborne to grounded within this one gravity step, so the
            // flag is saved before the call.
            if (wasAirborne != 0 && e->airborne == 0) {
                e->state = 5;
                e->blendMode = BlendAlpha;
                e->angle = e->groundAngle;
                e->frame = landedFrame;
            }
            break;
        }
        case 5:
            // This fade doesn't get far for soldiers: EnemyStage1Soldier puts the amount back to
            // 255 after the call, so 239 is never followed by a lower value and the body isn't
            // freed.
            e->blendAmount = ApproachShort(e->blendAmount, 16, 0);
            if (e->blendAmount == 0) e->state = StateFree;
            break;
        default:
            break;
    }
}

void SpawnBlood(const Enemy* e) {
    constexpr double divisors[4] = {24, 24, 48, 48};
    for (double divisor : divisors) {
        // One direction serves both the drop's start, 0 to 2 px from the centre, and the last
        // value handed to the effect. The first two drops get speeds from 1.33 to 1.96, the other
        // two half of that.
        const short d = static_cast<short>(RandomAngle());
        const double distance = NextRandom() % 3;
        const double speed = (NextRandom() % 16 + 32) / divisor;
        SpawnEffect(e->x + distance * CosineTable[d], e->y + distance * SineTable[d],
                    static_cast<short>(RandomAngle()), speed, 1, EffectBandMiddle, EffectBloodDrop, d);
    }
    SpawnEffect(e->x, e->y, static_cast<short>(RandomAngle()), 0, 1, EffectBandMiddle, EffectBloodDrop, 0);
}

void SetUpSoldier(Enemy* e) {
    const short p = e->frame;
    if (p < 0 || p >= SoldierVariants) {
        e->state = StateFree;
        return;
    }
    // The creation angle is really a pace number. It goes into the run speed and is then cleared,
    // so the soldier stands upright: variant 0 with pace 5 runs at 2.75, variant 1 with pace 1 at
    // 2.35.
    const int a = e->angle;
    e->hitPoints = 1;
    e->maxHitPoints = 1;
    e->radius = 16;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    constexpr short circles[][3] = {{16, 0, 0}};
    SetCircles(e, circles, 1);
    e->boxHalfWidth = 4;
    e->boxTop = 8;
    e->boxBottom = 16;
    e->directionX = -1;
    e->facing = 0;
    e->turnTarget = 0;
    // The variant moves to timer2 because frame is overwritten by the animation. Variant p runs
    // through frames 4p to 4p + 3, so variant 2 uses 8 to 11.
    e->timer2 = p;
    e->work0 = 2 + 0.2 * p + 0.15 * a;
    e->angle = 0;
    e->frame = static_cast<short>(4 * p);
    e->state = StateActive;
    const double floor =
        FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e->x, e->y);
    // The soldier's feet are 16 px below his centre. With y at 100, a floor at 148 or lower down
    // lets him fall; a nearer one pulls him onto it at once.
    if (floor - 16 - (e->y + 16) >= 16) e->airborne = 1;
    else e->y = floor - 16;
    AttachPartB(e, 0, FollowerPartKind, 0, 0, 0, nullptr, 0);
}

void RunSoldier(Enemy* e) {
    const short p = static_cast<short>(e->timer2);
    MoveWalkerEnemy(e, 16, 1, e->work0, 3.2, 0, 0, 999);
    // The move can itself end the soldier's Active state, and then he must not be animated or hit
    // any more.
    if (e->state != StateActive) return;
    AnimateEnemyFrames(e, static_cast<short>(4 * p), static_cast<short>(4 * p + 3), 4);
    e->timer = (e->timer + 1) % 0x0FFFFFFF;
    // The walker's cannon shots fly on through every soldier they touch.
    if (CannonBulletTouching(e, EnemyBulletBandStart[1]) != nullptr) {
        e->state = StateDying;
        return;
    }
    // Soldiers run to the left, so one is dropped only when it has the player to its right and is
    // off the view. One that still has to come in from the right is kept.
    if (e->x < PlayerHeadX() && (IsOffScreenX(e->x, e->radius, e->depth) || IsOffScreenY(e->y, e->radius, e->depth))) {
        DespawnEnemyOffView(e);
    }
}

// ---- Walker --------------------------------------------------------------------

constexpr short WalkerLegCount = 3;
constexpr short WalkerCannonEntry = 3;   // list B
constexpr short WalkerLegEnd = 2;        // the last segment of each leg, in both lists
constexpr short WalkerSecondLook = 4;
constexpr int WalkerHitPoints = 1280;
constexpr int WalkerUnbeatable = 9999;
constexpr short CyborgsBeforeWalkerFalls = 3;

void SetUpWalker(Enemy* e) {
    // The picture offset is kept apart because RunWalker takes it off frame and puts it back
    // around the movement code.
    e->timer3 = e->frame;   // the frame offset of the walker's pictures
    e->hitPoints = WalkerHitPoints;
    e->maxHitPoints = WalkerHitPoints;
    e->radius = 96;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    constexpr short circles[][3] = {{25, -28, -40}, {29, 25, -50}, {22, 0, -8}};
    SetCircles(e, circles, 3);
    e->boxHalfWidth = 4;
    e->boxTop = 16;
    e->boxBottom = 128;
    e->timer = 1;
    e->timer2 = 0;
    e->state = StateActive;
    const double floor =
        FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e->x, e->y);
    // With the floor 512 px or more below its centre the walker gives up. No part has been made at
    // that point, so nothing is left behind.
    if (floor - 128 - (e->y + 128) >= 256) {
        e->state = StateFree;
        return;
    }
    e->y = floor - 128;
    FaceEnemyToPlayer(e);
    const short look = e->timer3 != 0 ? WalkerSecondLook : 0;
    // The first segment has no parent, and the walker is freed when it can't be made. The rest of
    // that leg then chains on, each segment to the one before, so the loops below must run
    // upwards.
    const int first = CreatePart(e, 0, BeamWalkerPartKind, 0, 0, 256, nullptr, look);
    if (first < 0) {
        e->state = StateFree;
        return;
    }
    e->partListA[0] = static_cast<short>(first);
    if (e->partCountA < 1) e->partCountA = 1;
    for (short i = 1; i < WalkerLegCount; ++i) {
        AttachPartA(e, i, BeamWalkerPartKind, 0, 0, 256, PartInList(e, false, i - 1), static_cast<short>(look + i));
    }
    for (short i = 0; i < WalkerLegCount; ++i) {
        AttachPartB(e, i, BeamWalkerPartKind, 0, 0, 768, i > 0 ? PartInList(e, true, i - 1) : nullptr,
                    static_cast<short>(look + i));
    }
    AttachPartB(e, WalkerCannonEntry, WalkerCannonPartKind, 47, -73, 0, nullptr, 0);
    // The slot is published only for a walker that still exists after its last part; otherwise the
    // shells would look at a freed record.
    if (e->state == StateFree) return;
    StageWork[WorkWalkerSlot] = e->slot;
}

short PartPhase(const EnemyPart* p) { return p != nullptr ? p->phase : 0; }

void MoveWalker(Enemy* e) {
    EnemyPart* leg = PartInList(e, false, WalkerLegEnd);
    const EnemyPart* otherLeg = PartInList(e, true, WalkerLegEnd);
    const EnemyPart* cannon = PartInList(e, true, WalkerCannonEntry);
    const int s = e->slot;
    // The offset depends on the pool slot and lies between 344 and 536: slot 0 gets 344, slot 5
    // gets 416. The divisions are whole-number ones, so the slot changes it in steps of 24 and 48.
    const double offset = 416 + ((s / 3) % 3 - 1) * 48 / 2 + (s % 4) * 48 - 48;
    const double headX = PlayerHeadX();
    e->targetX = ClampTargetToView(e->x, e->targetX, offset, headX, 64, e->recentMoveX);
    // work1 of the leg's last segment at 1 is the moment at which a new step may be chosen. The
    // choice is stored in its work2 and repeated until the next such moment, so the walker doesn't
    // change direction in mid-step.
    const bool mayStep = leg != nullptr && leg->work1 == 1;
    if (mayStep) {
        // A target less than 64 px away counts as reached, which keeps the walker from shuffling
        // around it.
        if ((e->targetX - e->x < 0 ? e->x - e->targetX : e->targetX - e->x) < 64) e->targetX = e->x;
        short direction = GetDirectionTo(e, 0, e->targetX, 4);
        // While its back is to the player the walker goes on the way it faces, whatever the target
        // says.
        if (FacesLeft(e->facing) && headX > e->x) direction = -1;
        if (!FacesLeft(e->facing) && headX < e->x) direction = 1;
        // backOffTimer carries a direction in its sign. A step the same way as that sign is
        // reversed.
        if (direction * e->backOffTimer > 0) direction = static_cast<short>(-direction);
        e->directionX = direction;
        leg->work2 = direction;
    } else if (leg != nullptr && leg->work2 != 0) {
        e->directionX = static_cast<short>(leg->work2);
    } else {
        e->directionX = GetDirectionTo(e, 0, e->targetX, 4);
    }
    if (PartPhase(cannon) == 0 && e->airborne == 0 && e->groundAngle == 0 && mayStep) UpdateEnemyTurn6(e, 1, 0);
    const bool legsBusy = PartPhase(otherLeg) > 0 || PartPhase(leg) > 0;
    double speed = 8;
    double acceleration = 0.2;
    // Speed 0 with an acceleration of 999 stops the walker within a frame. The cannon depends on
    // this, as it starts a sweep only at a horizontal speed of exactly 0.
    if (mayStep && (PartPhase(cannon) > 0 || legsBusy)) {
        speed = 0;
        acceleration = 999;
    }
    e->despawnOffView = mayStep && legsBusy && PartPhase(cannon) == 0 ? 1 : 0;
    MoveWalkerEnemy(e, 96, 1, speed, acceleration, 0, 0, 999);
}

void RunWalker(Enemy* e) {
    // The hit points are filled up again on every Active call until three cyborgs have fallen, so
    // earlier damage doesn't add up.
    if (StageWork[WorkCyborgsKilled] < CyborgsBeforeWalkerFalls) {
        e->hitPoints = WalkerUnbeatable;
        e->maxHitPoints = WalkerUnbeatable;
    } else if (StageWork[WorkCyborgsKilled] == CyborgsBeforeWalkerFalls) {
        e->hitPoints = WalkerHitPoints;
        e->maxHitPoints = WalkerHitPoints;
        StageWork[WorkCyborgsKilled] = CyborgsBeforeWalkerFalls + 1;
    }
    // The movement code has to see frame numbers without the picture offset, so it is taken off
    // before the call and added again after it.
    e->frame = static_cast<short>(e->frame - e->timer3);
    MoveWalker(e);
    e->frame = static_cast<short>(e->frame + e->timer3);
}

void StartWalkerFall(Enemy* e) {
    e->velocityY = 0;
    e->work0 = 0;
    e->state = 4;
    e->y += e->bodyOffsetY;
    e->airborne = 1;
    // With nothing below its centre in the box, the body comes down lower than it stood.
    e->boxBottom = 0;
    e->age = 0;
    e->bodyOffsetY = 0;
    ResetEnemyTurn6(e);
    SpawnExplosionLarge(EffectBandMiddle, 1, 1, e->x, e->y);
    // Clearing the slot stops the VTOL's gun and makes shells still in flight pass the falling
    // walker.
    StageWork[WorkWalkerSlot] = -1;
}

void FallWalker(Enemy* e) {
    if (FreeFallenDyingWalker(e)) return;   // it fell into a pit
    const unsigned char wasAirborne = e->airborne;
    ApplyEnemyGravity(e);
    if (e->airborne != 0) {
        if (e->age % 16 == 0) {
            SpawnEffect(e->x, e->y, static_cast<short>(RandomAngle()), 0.8, 1, EffectBandBack, EffectExplosionLarge,
                        static_cast<short>(RandomAngle()));
        }
    } else if (wasAirborne != 0) {
        SpawnExplosionLarge(EffectBandMiddle, 1, 1, e->x, e->y);
        // State 5 has no case of its own in EnemyStage1Walker; its default branch frees the walker
        // on the next call.
        e->state = 5;
    }
}

// ---- Cannon of the walker ------------------------------------------------------

constexpr double CannonRestAim = 496;
constexpr double CannonRaisedAim = 576;
constexpr int CannonSweeps = 3;

// Work fields: work1 the sweeps started, real1 the sweep speed, real2 the
// sweep offset, real3 the offset of the next shot.
void RunWalkerCannon(EnemyPart* part) {
    Enemy* walker = PartOwner(part);
    if (walker == nullptr) return;
    part->facing = walker->facing;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0);
    MirrorPartAnglesToFacing(part);
    const double rest = part->work1 < CannonSweeps ? CannonRestAim : CannonRaisedAim;
    // The wait is held back while the player is dying or the walker moves, and for good once the
    // sweeps are used up.
    if (PlayerDeathTimer != 0 || walker->velocityX != 0 || part->work1 >= CannonSweeps) --part->timer;
    if (part->phase == 0 && part->timer >= 32 && walker->velocityX == 0) {
        part->real2 = 0;
        part->phase = 1;
        part->real3 = 0;
        part->timer = 0;
        ++part->work1;
        // The third start is cancelled on the spot. It serves just to bring work1 to CannonSweeps,
        // which makes the barrel rise slowly to CannonRaisedAim.
        if (part->work1 == CannonSweeps) part->phase = 0;   // only two sweeps are fired
    }
    if (part->phase > 0) {
        part->timer = 0;
        part->aimAngle = WrapAngle(rest + part->real2);
        // A shot falls when the sweep offset arrives at the next mark; the values can be compared
        // exactly because Approach ends on its target. Marks are 12 units apart and the sweep
        // speed is 3.2, so there are 4 frames between shots. The marks run 0, 12 and so on to 132,
        // the first at or past 128, which makes 12 shots a sweep.
        if (part->real2 == part->real3) {
            const double mx = part->x + 38 * CosAt(part->aimAngle);
            const double my = part->y + part->bodyOffsetY + 38 * SinAt(part->aimAngle);
            FireEnemyBullet(1, 1, 1, 0, 0, mx, my, 12.8, part->aimAngle, 256, 0);
            part->recoil = 6;
            const double reach = part->real3 < 0 ? -part->real3 : part->real3;
            if (reach >= 128) part->phase = 0;
            part->real3 = FacesLeft(walker->facing) ? part->real2 - 12 : part->real2 + 12;
        }
        part->real2 = Approach(part->real2, part->real1, part->real3);
    } else {
        part->aimAngle = TurnToward(rest, part->aimAngle, part->work1 >= CannonSweeps ? 0.4 : 6.4);
    }
    // Facing left, the part's angle is half a turn from its aim: an aim of 496 gives 1008.
    part->angle = WrapAngle(part->aimAngle + (FacesLeft(part->facing) ? 512 : 0));
}

// ---- Shell ---------------------------------------------------------------------

constexpr short ShellFlying = 1;
constexpr short ShellMuzzleFlash = 0;

void SetUpShell(Enemy* e) {
    const short kind = e->frame;
    if (kind != ShellFlying && kind != ShellMuzzleFlash) {
        e->state = StateFree;
        return;
    }
    // timer2 keeps the kind, since frame goes on to count pictures.
    e->timer2 = kind;
    e->hitPoints = 32;
    e->maxHitPoints = 32;
    e->hitMode = HitContactAndShots;
    e->radius = 48;
    e->activationMarginX = 96;
    e->activationMarginY = 96;
    constexpr short circles[][3] = {{15, 0, 0}};
    SetCircles(e, circles, 1);
    e->speed = 12.8;
    e->airborne = 1;
    e->frame = kind == ShellFlying ? 1 : 0;
    e->state = StateActive;
    // The flash is another enemy with the shell's own code. Its setup has kind ShellMuzzleFlash
    // and so makes no further one.
    if (kind == ShellFlying) CreateEnemy(ShellCode, ShellMuzzleFlash, e->x, e->y, e->angle, 0, 0, 0, 0);
}

void RunShell(Enemy* e) {
    if (e->timer2 == ShellMuzzleFlash) {
        e->state = StateDying;
        return;
    }
    e->velocityX = CosAt(e->moveAngle) * e->speed;
    e->velocityY = SinAt(e->moveAngle) * e->speed;
    e->x += e->velocityX;
    e->y += e->velocityY;
    if (IsBoxOffScreen(e->x, e->y, 96, 96, e->depth)) DespawnEnemyOffView(e);
    const short walkerSlot = StageWork[WorkWalkerSlot];
    // The state is tested again because the shell may just have been dropped off the view. A slot
    // of -1 means that there is no walker to hit.
    if (e->state == StateActive && walkerSlot >= 0 && walkerSlot < EnemyPoolSize) {
        Enemy* walker = &EnemyPool[walkerSlot];
        // The shell finds the walker by its slot and not by a search, so it passes through other
        // enemies here.
        if (walker->state == StateActive && HitTestEnemyPair(e, walker) >= -1) {
            DamageEnemy(walker, 96, -1);
            e->state = StateDying;
            e->age = 0;
        }
    }
    // Pictures 1 to 4 are shown for two frames each while the shell flies.
    e->frame = static_cast<short>((e->age / 2) % 4 + 1);
}

void BurstShell(Enemy* e) {
    if (e->timer2 == ShellMuzzleFlash) {
        e->state = StateFree;
        return;
    }
    // The burst shows pictures 5 to 9. Starting from a flight picture, the first call jumps to 5;
    // after that one more comes on each third frame, and 10 ends it.
    if (e->frame < 5) e->frame = 5;
    else if (e->age % 3 == 0) ++e->frame;
    if (e->frame > 9) e->state = StateFree;
}

// ---- Cyborg --------------------------------------------------------------------

constexpr short CyborgWeapons = 3;
constexpr short CyborgToughFrom = 2;

void SetUpCyborg(Enemy* e) {
    const short weapon = e->frame;
    // The cyborgs belong to the opening alone: after a restart from a later point they are freed
    // at once.
    if (CheckpointNumber != 0 || weapon < 0 || weapon >= CyborgWeapons) {
        e->state = StateFree;
        return;
    }
    e->hitPoints = 1;
    e->maxHitPoints = 1;
    e->radius = 32;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    constexpr short circles[][3] = {{12, 0, -12}, {12, 0, 0}, {12, 0, 16}};
    SetCircles(e, circles, 3);
    e->boxHalfWidth = 4;
    e->boxTop = 16;
    e->boxBottom = 32;
    e->directionX = 1;
    e->timer = weapon;
    e->frame = 0;
    e->state = StateActive;
    SnapEnemyToFloor(e, 16, 1);
    FaceEnemyToPlayer(e);
    AttachPartA(e, 0, CyborgArmPartKind, 0, 0, 0, nullptr, weapon);
    // Hits are switched off in general; the walker's cannon reaches the cyborg through RunCyborg's
    // own test.
    e->hitMode = HitNone;
    // Each cyborg's setup clears the count, so they all have to be set up before the first one
    // falls.
    StageWork[WorkCyborgsKilled] = 0;
}

// Every cannon shot that touches the cyborg in this frame is spent on it, also
// those that come after the one that fells it; it falls once they are all seen.
void RunCyborg(Enemy* e) {
    bool falls = false;
    for (int from = EnemyBulletBandStart[1];;) {
        EnemyBullet* b = CannonBulletTouching(e, from);
        if (b == nullptr) break;
        // Going on from the next slot guarantees progress and keeps a bullet from being counted
        // twice.
        from = b->slot + 1;
        b->state = StateDying;
        // timer holds the weapon number. For the rocket launcher (2) the first shot sets it to 0
        // and is survived; the next one fells him, even within the same frame.
        if (e->timer >= CyborgToughFrom) {
            e->timer = 0;
            e->flashTimer = 128;
        } else {
            falls = true;
        }
    }
    if (falls) e->state = StateDying;
}

// ---- Cyborg arm ----------------------------------------------------------------

struct ArmWeapon {
    // The wait begins at firstTimer and ends at interval. The shotgun's -48 thus makes its first
    // wait 80 counts long and the later ones 32.
    int firstTimer;
    double aim;
    int interval;
    double muzzle;
};
constexpr ArmWeapon ArmWeapons[CyborgWeapons] = {
    {16, 976, 80, 37},    // machine gun: the first burst at 80, then a shot every 6th frame
    {-48, 984, 32, 31},   // shotgun
    {0, 996, 64, 28},     // rocket launcher
};
constexpr int ShotgunPellets = 5;
constexpr short ShotgunSpread[ShotgunPellets] = {-60, -30, 0, 30, 60};

// Gives -1 when no slot from first to last is free, and the caller then leaves out the shot.
int FirstFreeShotSlot(int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (PlayerShots[i].state == 0) return i;
    }
    return -1;
}

// The first block of five free slots among the blocks from slot 1 on in steps
// of five that lie wholly inside the fired and blast slots (never the dash slot).
int FirstFreeShotBlock() {
    for (int first = FiredShotFirst; first + ShotgunPellets - 1 <= BlastShotLast; first += ShotgunPellets) {
        bool free = true;
        for (int i = 0; i < ShotgunPellets && free; ++i) free = PlayerShots[first + i].state == 0;
        if (free) return first;
    }
    return -1;
}

// Work fields: the frame keeps the weapon (the sub-kind), work1 the volleys fired.
void RunCyborgArm(EnemyPart* part) {
    Enemy* cyborg = PartOwner(part);
    if (cyborg == nullptr) return;
    const ArmWeapon& w = ArmWeapons[part->frame];
    part->facing = cyborg->facing;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 2);
    MirrorPartAnglesToFacing(part);
    cyborg->angle = 0;
    // The body leans with the weapon only at the two full facings. During a turn it keeps the
    // angle 0 set just above.
    if (cyborg->facing == 0 || cyborg->facing == 3) TiltOwnerToPartAim(part);
    const double mx = part->x + w.muzzle * CosAt(part->aimAngle);
    const double my = part->y + part->bodyOffsetY + w.muzzle * SinAt(part->aimAngle);
    const short aim = static_cast<short>(TruncToInt(part->aimAngle));
    switch (part->frame) {
        case 0:
            // Once started, the machine gun doesn't go back to phase 0: the phase goes on rising
            // and fires at 6, 12, 18 and so on. The first shot thus comes five frames after the
            // wait ends.
            if (part->phase == 0) {
                if (part->timer >= w.interval) part->phase = 1;
            } else {
                ++part->phase;
            }
            if (part->phase > 0) {
                part->timer = 0;
                if (part->phase % 6 == 0) {
                    const int slot = FirstFreeShotSlot(FiredShotFirst, FiredShotLast);
                    if (slot >= 0) {
                        FireShotFromMuzzle(slot, aim, ShotMachineGun, 0, mx, my);
                        part->recoil = 8;
                        ++part->work1;
                    }
                }
            }
            break;
        case 1:
            if (part->timer >= w.interval) {
                // The wait restarts before a free block is looked for. A volley that finds none is
                // skipped, not tried again on the next frame.
                part->timer = 0;
                const int first = FirstFreeShotBlock();
                if (first >= 0) {
                    for (int i = 0; i < ShotgunPellets; ++i) {
                        // The sum can leave the turn: an aim of 984 with a spread of 60 gives
                        // 1044, which wraps to 20.
                        FireShotFromMuzzle(first + i, WrapAngleInt(aim + ShotgunSpread[i]), ShotShotgunPellet, 0, mx,
                                           my);
                    }
                    part->recoil = 8;
                    ++part->work1;
                }
            }
            break;
        default:
            if (part->timer >= w.interval) {
                part->timer = 0;
                const int slot = FirstFreeShotSlot(FiredShotFirst, FiredShotLast);
                if (slot >= 0) {
                    FireShotFromMuzzle(slot, aim, ShotRocket, 0, mx, my);
                    part->recoil = 8;
                    ++part->work1;
                }
            }
            break;
    }
    part->angle = WrapAngle(part->aimAngle + (FacesLeft(part->facing) ? 512 : 0));
}

}  // namespace

void EnemyStage1OpeningScene(Enemy* enemy) {
    enemy->state = StateFree;
    // This record is already marked free and a CreateEnemy call below could take it over, so its
    // position is copied before the first one.
    const double x = enemy->x;
    const double y = enemy->y;
    if (CheckpointNumber != 0) {
        // After a restart the truck is the only thing created; it then parks itself by
        // ParkAfterRestart.
        CreateEnemy(TruckCode, 0, x - 192, y - 304, 0, 0, 0, 0, 0);
        return;
    }
    RecordRestartPoint(0);
    CreateEnemy(TruckCode, 0, x - 192, y - 544, 0, 0, 0, 0, 0);
    CreateEnemy(VtolCode, 0, x - 192, y - 624, 0, 0, 0, 0, 1);
    // One soldier of the battlefield: his distance from the scene's x, his pace number (passed as
    // the angle) and his variant.
    struct SoldierMark {
        short dx, angle, param;
    };
    constexpr SoldierMark soldiers[] = {
        {480, 0, 0},  {430, 0, 1},  {430, 0, 2},  {470, 0, 3},  {350, 0, 0},  {280, 0, 1},  {290, 0, 2},
        {240, 0, 3},  {-100, 0, 0}, {-160, 0, 1}, {190, 5, 0},  {140, 1, 1},  {150, 3, 2},  {110, 2, 3},
        {60, 3, 0},   {10, 1, 1},   {20, 2, 2},   {-20, 4, 3},  {-160, 0, 2}, {-220, 0, 3},
    };
    for (const SoldierMark& s : soldiers) {
        CreateEnemy(SoldierCode, s.param, x + s.dx, y + 16, s.angle, 0, 0, 0, 0);
    }
    CreateEnemy(Stage1WalkerCode, 0, x + 720, y + 16, 0, 0, 0, 0, 0);
    CreateEnemy(MessageSignCode, 0, 0, 0, 0, -1, -1, 0, 0);
    // Mode 2 and the forced balance last until the truck lets the player out: ReleasePlayer
    // changes the mode to 1 while he flies and to 0, with the forced balance off, when his fuel is
    // gone.
    ScriptedInputMode = 2;
    ForceInsaneBalance = 1;
    PlayerHp = PlayerMaxHp;
}

void EnemyStage1Vtol(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        SetUpVtol(e);
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    const int engine = SoundEffectHandles[SoundEngineLoop];
    // The loop is started whenever it isn't playing, so it comes back after being silenced as long
    // as the VTOL is there.
    if (SoundVolume > 0 && engine != 0 && IsSoundPlaying(engine) == 0) StartSound(engine, PlayLooping, 1);
    // The move uses the velocity worked out at the end of the previous call. In phase -1 the VTOL
    // stays at its height and the velocity is computed but not used.
    if (e->phase >= 0) {
        e->x += e->velocityX;
        e->work0 += e->velocityY;
    }
    e->work2 = WrapAngle(e->work2 + 3.2);
    // The sway grows to 16 px only while the VTOL hovers and dies away in the other phases.
    e->work1 = Approach(e->work1, 1.6, e->phase == 1 ? 16 : 0);
    e->y = e->work0 + SineTable[WrapAngleInt(TruncToInt(e->work2))] * e->work1;
    // Published after the sway is added, so the truck hanging below moves up and down with the
    // VTOL.
    StageWorkReal[0] = e->x;
    StageWorkReal[1] = e->y;
    e->velocityX = CosAt(e->moveAngle) * e->speed;
    e->velocityY = SinAt(e->moveAngle) * e->speed;
    switch (e->phase) {
        case -1:
            ++e->timer;
            if (e->timer > 256) {
                e->phase = 0;
                e->timer = 0;
            }
            break;
        case 0:
            if (e->work0 >= VtolHoverY) e->phase = 1;
            break;
        case 1:
            // From 2.4 the VTOL needs about 24 frames to stop. The count for the truck's release
            // starts only then.
            e->speed = Approach(e->speed, 0.1, 0);
            if (e->speed == 0) {
                ++e->timer;
                // The truck is let go at 128 and the VTOL stays for 64 frames more before it turns
                // its nacelles and leaves.
                if (e->timer == 128) StageWork[WorkTruckReleased] = 1;
                if (e->timer >= 192) {
                    // 832 is 64 units past straight up (768), so it climbs away steeply to the
                    // right.
                    e->moveAngle = 832;
                    e->phase = 2;
                    RequestSoundEffect(SoundJet);
                }
            }
            break;
        case 2: {
            const EnemyPart* nacelle = PartInList(e, true, VtolNacelleEntry);
            // It leaves when the nacelle has turned from 256 to 320, 16 calls at 4 units. Without
            // a nacelle it doesn't wait.
            if (nacelle == nullptr || nacelle->angle == VtolTurnedNacelle) e->phase = 3;
            break;
        }
        default:
            e->speed = Approach(e->speed, 0.1, 6.4);
            if (IsOffScreen(e->x, e->y, 320, 1)) {
                e->state = StateFree;
                StopEngineLoop();
            }
            break;
    }
}

void EnemyStage1Truck(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        SetUpTruck(e);
        return;
    }
    if (e->state != StateActive) return;   // it cannot be hurt and never dies
    if (e->phase == TruckRestartParking) {
        ParkAfterRestart(e);
        return;
    }
    if (e->phase >= TruckRestartParked) return;
    RunTruck(e);
}

void EnemyStage1Soldier(Enemy* enemy) {
    Enemy* e = enemy;
    switch (e->state) {
        case StateNew:
            SetUpSoldier(e);
            return;
        case StateActive:
            RunSoldier(e);
            return;
        case StateDying:
            SpawnBlood(e);
            break;
        default:
            break;
    }
    if (e->state >= StateDying && e->state <= 5) {
        // The fall pictures follow the 16 running ones in pairs: variant 3 falls with 22 and lies
        // with 23.
        const short p = static_cast<short>(e->timer2);
        KnockDownStage1Soldier(e, static_cast<short>(2 * p + 16), static_cast<short>(2 * p + 17));
        // A fallen soldier stays lying there, fully drawn.
        e->blendMode = BlendNone;
        // Restoring the amount after each call undoes the fade step in KnockDownStage1Soldier,
        // which would otherwise free the body at 0.
        e->blendAmount = 255;
    }
}

void EnemyStage1Walker(Enemy* enemy) {
    Enemy* e = enemy;
    switch (e->state) {
        case StateNew:
            SetUpWalker(e);
            break;
        case StateActive:
            RunWalker(e);
            break;
        case StateDying:
            StartWalkerFall(e);
            break;
        case 4:
            FallWalker(e);
            break;
        default:
            e->state = StateFree;   // the walker gives no reward
            break;
    }
}

void EnemyStage1Shell(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) SetUpShell(e);
    else if (e->state == StateActive) RunShell(e);
    else if (e->state >= StateDying) BurstShell(e);
}

void EnemyStage1Cyborg(Enemy* enemy) {
    Enemy* e = enemy;
    switch (e->state) {
        case StateNew:
            SetUpCyborg(e);
            return;
        case StateActive:
            RunCyborg(e);
            return;
        case StateDying:
            SpawnExplosionTiny(EffectBandMiddle, e->x, e->y);
            // RunWalker waits for this count before it lets the walker be beaten.
            ++StageWork[WorkCyborgsKilled];
            break;
        default:
            break;
    }
    if (e->state >= StateDying && e->state <= 5) {
        KnockDownEnemy(e, 2, 3);
        // The body stays, as the soldiers' do.
        e->blendMode = BlendNone;
        e->blendAmount = 255;
    }
}

void PartStage1Vtol(EnemyPart* part) {
    if (part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    const Enemy* vtol = PartOwner(part);
    if (part->state == StateNew) {
        // The flame is tested with >= because its frame is animated upwards from 5 and serves as
        // the sub-kind as well. No other sub-kind may have a higher number.
        if (part->frame >= VtolFlameSubKind) {
            part->radius = 128;
            part->blendMode = BlendAdditive;
            part->blendAmount = 128;
            part->work1 = 5;   // the frame range and its step
            part->work2 = 7;
            part->work3 = 1;
        } else if (part->frame == VtolNacelleSubKind) {
            part->radius = 64;
        } else {
            part->radius = 96;
        }
        part->state = StateActive;
        return;
    }
    if (part->state != StateActive || vtol == nullptr) return;
    if (part->frame >= VtolFlameSubKind) {
        PlacePartOnParent(part);
        const EnemyPart* nacelle = PartParent(part);
        if (nacelle != nullptr) part->angle = nacelle->angle;
        if (vtol->phase >= 3) {
            part->work1 = 9;
            part->work2 = 11;
            // When the VTOL departs the flame leaves the range 5 to 7 at once for the top of 9 to
            // 11; stepping there would show frame 8.
            if (part->frame <= 7) part->frame = 11;
        }
        if (part->age % 2 == 0) {
            part->frame += part->work3;
            // The frame swings between the two limits: 5, 6, 7, 6, 5. The step turns round at
            // either end.
            if (part->frame <= part->work1) part->work3 = 1;
            if (part->frame >= part->work2) part->work3 = -1;
        }
    } else if (part->frame == VtolNacelleSubKind) {
        PlacePartOnOwnerSmoothly(part, 8);
        if (vtol->phase == 2) part->angle = TurnToward(VtolTurnedNacelle, part->angle, 4);
    } else {
        PlacePartOnOwner(part);
        ApplyPartRecoil(part, 0);
        // The gun fires only in the hover and only while the walker stands, one shell every sixth
        // frame.
        if (StageWork[WorkWalkerSlot] >= 0 && vtol->phase == 1 && part->age % 6 == 0) {
            const int a = TruncToInt(part->angle);
            CreateEnemy(ShellCode, ShellFlying, part->x + 85 * CosAt(a), part->y + 85 * SinAt(a), a, 0, 0, 0, 0);
            part->recoil = 12;
            RequestSoundEffect(SoundEnemyShot1);
        }
    }
}

void PartStage1Truck(EnemyPart* part) {
    Enemy* truck = PartOwner(part);
    if (truck == nullptr) return;
    if (part->frame == TruckWheelSubKind) {
        if (part->state == StateNew) {
            part->radius = 28;
            part->rollAngle = static_cast<short>(TruncToInt(part->angle));
        }
        // The wheels roll until the truck has stopped. After a restart they skip this, as the
        // restart phases have higher numbers, and are placed once below when the truck has parked.
        if (truck->phase < TruckStopped) {
            UpdateWheelPart(part, truck, 5, 0);
            part->angle = part->rollAngle;
        } else if (part->state == StateNew && truck->phase >= TruckRestartParked) {
            part->state = StateActive;
            PlacePartOnOwner(part);
        }
        return;
    }
    if (part->state == StateNew) {
        part->radius = part->frame == TruckBodySubKind ? 160 : 128;
        part->state = StateActive;
        return;
    }
    if (part->state != StateActive) return;
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0);
    if (part->frame != TruckHatchSubKind) return;
    if (truck->phase == TruckStopped) {
        part->offsetY = Approach(part->offsetY, 0.8, -73);
        part->angle = TurnToward(960, part->angle, 1);
        // The hatch drives the truck here. Raising it from -25 to -73 takes 60 calls and turning
        // it from 0 back to 960 takes 64, so the phase changes only when the slower of the two is
        // done. Closing runs the same way back.
        if (part->offsetY == -73 && part->angle == 960) truck->phase = TruckReleasing;
    } else if (truck->phase == TruckClosing) {
        part->offsetY = Approach(part->offsetY, 0.8, -25);
        part->angle = TurnToward(0, part->angle, 1);
        if (part->offsetY == -25 && part->angle == 0) truck->phase = TruckParked;
    }
}

void PartStage1WalkerCannon(EnemyPart* part) {
    if (part->state == StateNew) {
        part->radius = 96;
        part->timer = 0;
        part->aimAngle = CannonRestAim;
        part->work1 = 0;
        part->real1 = 3.2;
        part->real2 = 0;
        part->real3 = 0;
        part->state = StateActive;
        return;
    }
    if (part->state == StateDying) {
        // The wreck of the cannon bursts at three points along the barrel: 80 px and 40 px out and
        // at its base.
        constexpr double reach[3] = {80, 40, 0};
        for (double r : reach) {
            SpawnEffect(part->x + r * CosAt(part->aimAngle), part->y + r * SinAt(part->aimAngle),
                        static_cast<short>(RandomAngle()), 0, 1, EffectBandMiddle, EffectExplosionMedium, 0);
        }
        part->state = StateFree;
        return;
    }
    if (part->state == StateActive) RunWalkerCannon(part);
}

void PartStage1CyborgArm(EnemyPart* part) {
    if (part->state == StateNew) {
        // The sub-kind is the index into ArmWeapons. RunCyborgArm uses it without a test of its
        // own and relies on this one.
        if (part->frame < 0 || part->frame >= CyborgWeapons) {
            part->state = StateFree;
            return;
        }
        const ArmWeapon& w = ArmWeapons[part->frame];
        part->radius = 48;
        part->work1 = 0;
        part->timer = w.firstTimer;
        part->aimAngle = w.aim;
        part->state = StateActive;
        return;
    }
    if (part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    if (part->state == StateActive) RunCyborgArm(part);
}
