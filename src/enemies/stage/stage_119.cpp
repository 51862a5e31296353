// The opening scene of stage 119. While the player's input is held and the
// camera locked, the camera pans ahead to a gemini robot that walks in; 192
// frames into the stage a raider flies in and lands, the gemini fires its
// railgun at it, and the raider answers with three dashes: the second cuts
// through the gemini, which blows up and loses its railgun, the third takes
// the raider off the view. The camera pans back, the player gets the controls
// back and area event flag 9 records the scene; later visits find only the
// gemini's wreck. The rail slug and streak also serve stage 120, the slash
// beam and the charge flash the bosses of stages 320 and 520.
#include "enemies/stage/stage_119.h"

#include <cmath>

#include "enemies/regular/area_bullet_steps.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short SceneFlag = 9;

constexpr short RaiderPartKind = 30;
constexpr short GeminiLegKind = 31;
constexpr short GeminiRailgunKind = 32;
constexpr short ChargeFlashKind = 33;
constexpr short JetFlameKind = 14;
constexpr short JetFlameSub = 90;
constexpr int WreckCode = 12 + 64;    // a map fixture in band 1, shown as the wreck
constexpr int DebrisCode = 32 + 64;   // the railgun debris in band 1

constexpr int RailSlugKind = 20;
constexpr int DashTrailKind = 21;
constexpr int SlashBeamKind = 22;
constexpr int RailStreakKind = 23;

constexpr int SoundDeath1 = 23;
constexpr int SoundBlade = 46;
constexpr int SoundRail = 47;

// Raider part sub-kinds.
constexpr int BladeArmSub = 8;
constexpr int SlashEmitterSub = 9;

// Raider phases.
constexpr short Waiting = -1;
constexpr short FlyingIn = 0;
constexpr short Landed = 1;
constexpr short FirstDash = 2;
constexpr short Pause = 3;
constexpr short SecondDash = 4;
constexpr short LandedAgain = 5;
constexpr short Leaving = 6;
constexpr short ChargeOffset = 10;   // 12, 14, 16: charging before the dash of phase - 10
constexpr short Gone = 3;            // the raider's state once it left or was shot down

constexpr double DashSpeed = 32.0;
constexpr double FloorY = 544.0;
constexpr int RaiderArrivalFrame = 192;

// StageWork and StageWorkReal entries of the scene.
constexpr int PanState = 0;        // 0 panning ahead, 1 there, -1 after the gemini's end
constexpr int GeminiCut = 1;       // 1 once the second dash has passed, -1 afterwards
constexpr int CameraBefore = 0;    // the camera x to pan back to
constexpr int PanTarget = 1;
constexpr int RailgunWindow = 2;   // 1 from the landing to the end of the pause

bool FacesLeft(short facing) { return facing <= 1; }

void SetVelocity(Enemy* e, double speed, double angle) {
    e->speed = speed;
    e->moveAngle = angle;
    e->velocityX = speed * CosAt(angle);
    e->velocityY = speed * SinAt(angle);
}

void Stop(Enemy* e) {
    e->velocityX = e->velocityY = 0.0;
    e->speed = 1.0;
}

void PanCameraToward(double target) {
    const double oldX = CameraX, oldY = CameraY;
    CameraX = Approach(CameraX, 8.0, target);
    ScrollParallax(oldX, oldY);
}

void WalkOnGround(Enemy* e) { MoveWalkerEnemy(e, 16, 1, e->work0, 3.2, 5.6, 64.0, 3.6); }

// ---- Raider -----------------------------------------------------------------------

void RaiderSetup(Enemy* e) {
    if (TestAreaEventFlag(SceneFlag) != 0) {
        e->state = StateFree;
        return;
    }
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = 640;
    SetEnemyCircle(e, 0, 18, 0, 0);
    SetEnemyBox(e, 8, 16, 48);
    SnapEnemyToFloor(e, 16.0, 1);
    e->directionX = -1;
    FaceEnemyToPlayer(e);
    e->state = StateActive;
    // A part that cannot be made frees the raider.
    AttachPartA(e, 0, RaiderPartKind, 0, 16, 512, nullptr, 0);
    AttachPartB(e, 0, RaiderPartKind, 0, 16, 0, nullptr, 0);
    AttachPartB(e, 1, RaiderPartKind, 0, 0, 0, nullptr, BladeArmSub);
    AttachPartB(e, 2, RaiderPartKind, 0, 0, 0, nullptr, SlashEmitterSub);
    AttachPartB(e, 3, ChargeFlashKind, 0, 0, 0, nullptr, 0);
    e->work0 = 0.0;
    e->timer = 0;
    e->work1 = e->work2 = 0.0;
    e->phase = Waiting;
    e->airborne = 1;
    e->blendMode = BlendAlpha;
    e->blendAmount = 255;
    e->targetX = e->x;   // the landing point
    e->targetY = e->y;
    e->x += 384.0;
    e->y -= 128.0;
}

void LayDashTrail(const Enemy* e) {
    const double x = FacesLeft(e->facing) ? e->x + 16.0 : e->x - 16.0;
    FireEnemyBullet(DashTrailKind, 1, 0, 0, 0, x, e->y + 16.0, 0.0, e->moveAngle, 64.0, 0.0);
}

void FadeBy(Enemy* e, int step, int target) {
    e->blendAmount = static_cast<short>(ApproachInt(e->blendAmount, step, target));
}

void StartCharge(Enemy* e, double angle, short chargePhase) {
    EnemyPart* flash = OwnerListPart(e, true, 3);
    if (flash != nullptr) flash->phase = 1;
    SetVelocity(e, DashSpeed, angle);
    e->phase = chargePhase;
}

void RaiderFlyIn(Enemy* e) {
    bool arrived = false;
    if (e->x > 1728.0) {
        e->x += e->velocityX;
        e->y += e->velocityY;
    } else {
        double x = e->x, y = e->y;
        short direction = static_cast<short>(WrapAngleInt(TruncToInt(e->moveAngle)));
        const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                     e->y + e->velocityY, 33, &y, &direction);
        e->x = x;
        e->y = y;
        if (hit == SweepFree) e->work2 += e->speed;
        else arrived = true;
    }
    if (arrived || e->work2 >= e->work1) {
        Stop(e);
        e->phase = Landed;
        StageWorkReal[RailgunWindow] = 1.0;
        e->timer = 12;
    }
    LayDashTrail(e);
    FadeBy(e, 64, 0);
    e->airborne = 1;
}

void RaiderActive(Enemy* e) {
    switch (e->phase) {
        case Waiting:
            if (FrameCounter == RaiderArrivalFrame) {
                const double dx = e->targetX - e->x, dy = e->targetY - e->y;
                e->phase = FlyingIn;
                e->work1 = std::sqrt(dx * dx + dy * dy);
                e->work2 = 0.0;
                SetVelocity(e, DashSpeed, AngleBetween(e->x, e->y, e->targetX, e->targetY));
            }
            break;
        case FlyingIn: RaiderFlyIn(e); break;
        case Landed:
            WalkOnGround(e);
            if (++e->timer == 44) StartCharge(e, 736, FirstDash + ChargeOffset);   // 32 frames after landing
            FadeBy(e, 16, 255);
            break;
        case FirstDash:
            e->x += e->velocityX;
            e->y += e->velocityY;
            if (++e->timer == 48) {
                Stop(e);
                e->phase = Pause;
            }
            LayDashTrail(e);
            FadeBy(e, 64, 0);
            break;
        case Pause:
            e->y -= 0.1;
            if (++e->timer == 96) {
                StartCharge(e, 464, SecondDash + ChargeOffset);
                e->timer = 0;
                StageWorkReal[RailgunWindow] = 0.0;
            }
            FadeBy(e, 8, 255);
            break;
        case SecondDash:
            e->x += e->velocityX;
            e->y += e->velocityY;
            if (e->y >= FloorY - e->boxBottom) {   // along the floor from here
                e->y = FloorY - e->boxBottom;
                SetVelocity(e, e->speed, 512);
            }
            if (++e->timer == 15) {
                Stop(e);
                e->phase = LandedAgain;
                StageWork[GeminiCut] = 1;
                e->timer = 0;
            }
            LayDashTrail(e);
            FadeBy(e, 64, 0);
            break;
        case LandedAgain:
            WalkOnGround(e);
            if (++e->timer > 32) StartCharge(e, 704, Leaving + ChargeOffset);
            FadeBy(e, 8, e->timer3);   // a pulse between 0 and 128
            if (e->blendAmount == 0) e->timer3 = 128;
            else if (e->blendAmount == 128) e->timer3 = 0;
            break;
        case Leaving:
            e->x += e->velocityX;
            e->y += e->velocityY;
            LayDashTrail(e);
            if (IsOffScreen(e->x, e->y, e->radius, 1.0)) {
                e->state = Gone;
                e->timer = 0;
                e->x += 16.0 * e->velocityX;
                e->y += 16.0 * e->velocityY;
            }
            break;
        default: {
            EnemyPart* flash = OwnerListPart(e, true, 3);
            if (e->phase > ChargeOffset && (flash == nullptr || flash->phase == 0)) e->phase -= ChargeOffset;
            else FadeBy(e, 32, 0);
            break;
        }
    }
    // See-through, it cannot touch the player.
    e->hitMode = e->blendAmount != 255 ? HitShotsOnly : HitContactAndShots;
}

// Gone (it left the view or was shot down): 64 frames later the camera pans
// back, and the player gets the controls back.
void RaiderGone(Enemy* e) {
    if (++e->timer <= 64) return;
    PanCameraToward(StageWorkReal[CameraBefore]);
    if (CameraX == StageWorkReal[CameraBefore]) {
        ScriptedInputMode = 0;
        CameraLocked = 0;
        SetAreaEventFlag(SceneFlag);
        e->state = StateFree;
    }
}

// ---- Gemini -----------------------------------------------------------------------

void LeaveWreck(const Enemy* e, double x, double y) {
    Enemy* wreck = CreateEnemy(WreckCode, 0, x, y, 0, e->mapColumn, e->mapRow, 0, 0);
    if (wreck != nullptr) wreck->frame = -1;
}

void GeminiSetup(Enemy* e) {
    if (TestAreaEventFlag(SceneFlag) != 0) {
        LeaveWreck(e, 1084.0, e->y);
        e->state = StateFree;
        return;
    }
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = 640;
    SetEnemyCircle(e, 0, 12, 0, -12);
    SetEnemyCircle(e, 1, 12, 0, 0);
    SetEnemyCircle(e, 2, 12, 0, 16);
    SetEnemyBox(e, 4, 16, 32);
    SnapEnemyToFloor(e, 16.0, 1);
    e->directionX = 1;
    FaceEnemyToPlayer(e);
    e->state = StateActive;
    AttachPartA(e, 0, GeminiLegKind, 0, 0, 256, nullptr, 0);
    AttachPartA(e, 1, JetFlameKind, 16, -11, 160, nullptr, JetFlameSub);
    AttachPartB(e, 0, GeminiLegKind, 0, 0, 768, nullptr, 0);
    AttachPartB(e, 1, GeminiRailgunKind, 3, -12, 0, nullptr, 0);
    StageWorkReal[CameraBefore] = CameraX;
    StageWork[PanState] = 0;
    StageWork[GeminiCut] = 0;
    StageWorkReal[PanTarget] = -896.0;   // the view's left edge at world x 896
    ScriptedInputMode = 1;
    CameraLocked = 1;
    e->work0 = 2.4;
}

void GeminiActive(Enemy* e) {
    if (StageWork[PanState] == 0 && FrameCounter >= 64) {
        PanCameraToward(StageWorkReal[PanTarget]);
        if (CameraX == StageWorkReal[PanTarget]) StageWork[PanState] = 1;
    }
    if (FrameCounter >= 128) e->work0 = Approach(e->work0, 0.8, 0.0);
    WalkOnGround(e);
    if (StageWork[GeminiCut] == 1) e->state = 3;
}

void GeminiDestroyed(Enemy* e) {
    SpawnExplosionSmall(1, 1, e->x, e->y);
    e->state = StateFree;
    RequestSoundEffect(SoundDeath1);
    StageWork[GeminiCut] = -1;
    StageWork[PanState] = -1;
    LeaveWreck(e, e->x, e->y + 16.0);
    CreateEnemy(DebrisCode, 0, e->x, e->y, 0, e->mapColumn, e->mapRow, 0, 0);
}

// ---- Raider parts ----------------------------------------------------------------

void RunRaiderLeg(EnemyPart* p, Enemy* owner) {
    UpdateLegPart(p, owner, 4, 8, 1);
    p->blendAmount = owner->blendAmount;
    BobOwnerOnBackLeg(p, owner);
}

void RunBladeArm(EnemyPart* p, Enemy* owner) {
    PlaceAimingPart(p, owner, 2.0);
    p->blendAmount = owner->blendAmount;
    p->aimAngle = 512.0;
    p->angle = FacesLeft(p->facing) ? 0.0 : 512.0;
}

bool Dashing(short phase) {
    return phase == FlyingIn || phase == FirstDash || phase == SecondDash || phase == Leaving;
}

// The emitter follows the owner's phase; each dash starts a slash beam that
// ends where the dash does. EnemyPart.work1 is 1 while the owner dashes.
void RunSlashEmitter(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 2.0);
    p->angle = 0.0;
    p->facing = owner->facing;
    const short before = p->phase;
    p->phase = owner->phase;
    p->work1 = 0;
    if (Dashing(owner->phase)) {
        p->work1 = 1;
        p->blendAmount = static_cast<short>(ApproachInt(p->blendAmount, 32, 255));
        if (p->phase != before) {
            EnemyBullet* beam = FireEnemyBullet(SlashBeamKind, 1, 0, 0, 0, p->x, p->y, 0.0, 0.0, -1.0, 0.0);
            if (beam != nullptr) {
                LinkBulletToPart(beam, p, 0, 0.0, 0.0, 0);
                beam->moveAngle = 0;
            }
        }
    } else {
        p->blendAmount = static_cast<short>(ApproachInt(p->blendAmount, 16, 0));
    }
}

// ---- Beams of origin and end -----------------------------------------------------

void StartLineBullet(EnemyBullet* b) {
    b->radius = -1.0;
    b->mapTest = 0;
    b->beamEndX = b->originX = b->x;
    b->beamEndY = b->originY = b->y;
    b->muzzleFrame = 99;   // freed off the view from the first frame
    b->blendMode = BlendAdditive;
    b->blendAmount = 255;
    b->collides = 0;       // it never hurts the player
    b->frame = 0;
    b->drawStyle = 2;
    b->beamHalfWidth = 16;
    b->param = 0;
    b->auxInt2 = 0;        // stage of a slash beam
    b->state = StateActive;
}

void AimLineBullet(EnemyBullet* b) {
    const double dy = b->beamEndY - b->originY;
    double dx = b->beamEndX - b->originX;
    if (dx == 0.0) dx = 0.0001;
    b->angle = FixAngleQuadrant(TruncToInt(std::atan(dy / dx) * 512.0 / M_PI), dx, dy);
}

}  // namespace

void EnemyStage119Raider(Enemy* enemy) {
    switch (enemy->state) {
        case StateNew: RaiderSetup(enemy); break;
        case StateActive: RaiderActive(enemy); break;
        case Gone: RaiderGone(enemy); break;
        default: break;
    }
}

void EnemyStage119Gemini(Enemy* enemy) {
    switch (enemy->state) {
        case StateNew: GeminiSetup(enemy); break;
        case StateActive: GeminiActive(enemy); break;
        case 3: GeminiDestroyed(enemy); break;
        default: break;
    }
}

// The railgun torn off the gemini: it tumbles up and away and bursts 64 frames later.
void EnemyStage119RailgunDebris(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->radius = 32.0;
        e->timer = 0;
        e->velocityX = -2.4;
        e->velocityY = -3.2;
        e->state = StateActive;
    } else if (e->state == StateActive) {
        e->x += e->velocityX;
        e->y += e->velocityY;
        e->velocityY += static_cast<double>(0.08f);
        e->angle = WrapAngleInt(e->angle - 24);
        if (++e->timer == 64) e->state = 3;
    } else if (e->state == 3) {
        SpawnExplosionSmall(1, 1, e->x, e->y);
        RequestSoundEffect(SoundDeath1);
        e->state = StateFree;
    }
}

// The raider's legs (sub-kinds 0-7), blade arm (8) and slash emitter (9); the
// sub-kind is kept in EnemyPart.work4, the legs turning their frame into pictures.
void PartStage119Raider(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        const int sub = part->frame;
        part->work4 = sub;
        if (sub == SlashEmitterSub) {
            part->radius = 64.0;
            part->blendMode = BlendAdditive;
            part->blendAmount = 0;
            part->work1 = 0;
        } else {
            part->radius = sub == BladeArmSub ? 48.0 : 32.0;
            part->blendMode = BlendAlpha;
            part->blendAmount = 255;
            if (sub < BladeArmSub) part->rollAngle = static_cast<short>(WrapAngleInt(TruncToInt(part->angle)));
        }
        part->state = StateActive;
        return;
    }
    const int sub = part->work4;
    if (sub < BladeArmSub) {
        RunRaiderLeg(part, owner);   // Active or later
    } else if (part->state == StateDying) {
        part->state = StateFree;
    } else if (part->state == StateActive) {
        if (sub == BladeArmSub) RunBladeArm(part, owner);
        else RunSlashEmitter(part, owner);
    }
}

void PartStage119GeminiLeg(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 32.0;
        part->rollAngle = static_cast<short>(WrapAngleInt(TruncToInt(part->angle)));
        part->state = StateActive;
        return;
    }
    UpdateLegPart(part, owner, 4, 3, 1);
    if (part->state == StateActive && owner->airborne == 0 && owner->dashing == 0 && owner->velocityX != 0.0 &&
        part->frame >= 5 && part->frame <= 7) {
        part->frame += 8;   // the walking pictures
    }
    BobOwnerOnBackLeg(part, owner);
}

// The gemini's railgun on stage 119: it fires one slug with its streak 40
// frames after the raider has landed, if the raider has not dashed off by then.
// EnemyPart.work1 is 1 once the shot is fired.
void PartStage119GeminiRailgun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 48.0;
        part->work1 = 0;
        part->state = StateActive;
        return;
    }
    if (part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    PlaceAimingPart(part, owner, 2.0);
    const double side = FacesLeft(part->facing) ? -6.0 : 6.0;
    const double mx = RotatedOffsetX(part->x, 25.0, side, part->aimAngle);
    const double my = RotatedOffsetY(part->y + owner->bodyOffsetY, 25.0, side, part->aimAngle);
    if (part->phase == 0 && StageWorkReal[RailgunWindow] > 0.0) {
        part->timer = 0;
        part->phase = 1;
    }
    if (part->phase > 0 && part->work1 == 0) {
        ++part->phase;
        if (part->phase >= 40 && StageWorkReal[RailgunWindow] > 0.0) {
            FireEnemyBullet(RailSlugKind, 1, 1, 0, 0, mx, my, 32.0, part->aimAngle, 64.0, 0.0);
            FireEnemyBullet(RailStreakKind, 1, 1, 0, 0, mx, my, 32.0, part->aimAngle, 64.0, 0.0);
            part->recoil = 6.0;
            part->work1 = 1;
        }
    }
    part->aimAngle = 0.0;
    part->angle = FacesLeft(part->facing) ? 512.0 : 0.0;
}

void BulletStage119RailSlug(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        RequestSoundEffect(SoundRail);
        b->circleRadius[0] = 3;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        b->radius = 20.0;
        b->state = StateActive;
    } else if (b->state == StateActive) {
        MoveAreaShot(b);
        AnimateAreaShotFlight(b);
    } else if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
    }
}

// The glowing wake of a dash: it hurts hard (500), but only for its first 12 frames.
void BulletStage119DashTrail(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->mapTest = 0;
        b->frame = 0;
        b->muzzleFrame = 99;   // freed off the view from the first frame
        b->blendMode = BlendAdditive;
        b->blendAmount = 255;
        b->circleRadius[0] = 16;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        b->radius = 48.0;
        b->damage = 500;
        b->state = StateActive;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    if (b->age % 4 == 0) ++b->frame;
    if (b->frame > 2 || b->state == StateDying) b->collides = 0;
    if (b->frame > 5) b->state = StateFree;
}

// A line from where a dash started to its emitter, which it follows until the
// dash is over; then it fades out in three steps. It never hurts.
void BulletStage119SlashBeam(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        RequestSoundEffect(SoundBlade);
        StartLineBullet(b);
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    const EnemyPart* emitter = BulletOwnerPart(b);
    const Enemy* owner = emitter != nullptr ? PartOwner(emitter) : nullptr;
    if (emitter == nullptr || owner == nullptr) {
        b->state = StateFree;   // its emitter is gone
        return;
    }
    b->param = emitter->work1;
    if (b->auxInt2 == 0) {
        b->originX = emitter->x;
        b->originY = emitter->y;
        b->auxInt2 = 1;
    }
    if (b->auxInt2 == 1) {
        b->beamEndX = emitter->x;
        b->beamEndY = emitter->y;
        if (b->param == 0 && owner->speed < 16.0) b->auxInt2 = 2;
    } else if (b->auxInt2 == 2) {
        if (b->age % 3 == 0) ++b->frame;
        if (b->frame > 3) {
            b->state = StateFree;
            return;
        }
    }
    AimLineBullet(b);
}

// The streak behind a rail slug: its end runs on with the slug while it fades.
void BulletStage119RailTrail(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartLineBullet(b);
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    b->beamEndX += b->velocityX;
    b->beamEndY += b->velocityY;
    if (b->age % 3 == 0) b->frame = (b->frame + 1) % 4;
    b->blendAmount = static_cast<short>(ApproachInt(b->blendAmount, 8, 0));
    if (b->blendAmount == 0) {
        b->state = StateFree;
        return;
    }
    AimLineBullet(b);
}

// The flash on a dashing enemy while it charges. The owner writes 1 into its
// phase; it shows pictures 0-7 for two frames each, hides again and reads 0.
// EnemyPart.work1 counts the frames of the running flash.
void PartStage119ChargeFlash(EnemyPart* part) {
    if (part->state == StateNew) {
        part->radius = 128.0;
        part->frame = -1;   // hidden
        part->work1 = 0;
        part->state = StateActive;
        return;
    }
    if (part->state != StateActive) return;
    PlacePartOnOwner(part);
    if (part->phase != 1) return;
    if (part->work1 % 2 == 0 && ++part->frame > 7) {
        part->phase = 0;
        part->frame = -1;
        part->work1 = 0;
    }
    ++part->work1;
}
