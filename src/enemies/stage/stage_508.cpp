// Stages 508 and 516, the elevator shafts: the wide elevator that carries the
// player up once he steps on it (dragging the view's bottom limit with it),
// and the pods in the shaft walls that open as it comes near, attack, and
// close again once it has passed them. A pod's body cannot be hurt; its
// weapon can, while the cover is open, and its loss wrecks the pod.
#include "enemies/stage/stage_508.h"

#include <algorithm>
#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// The elevator.
constexpr short CoverSubKind = 1;
constexpr short ElevatorPartKind = 30;
constexpr double TopSpeed = 0.6;
constexpr double Acceleration = 0.0375;
constexpr double BrakeDistance = 16.0;
constexpr double TopY508 = 1472.0;
constexpr double TopY516 = 576.0;
constexpr double LowShaft508 = 4896.0;    // below this the player is kept right of x 272
constexpr double LowShaft516 = 3488.0;    // below this left of x 880; above it the ride is kept
constexpr double MinPlayerX508 = 272.0;
constexpr double MaxPlayerX516 = 880.0;
constexpr short RideKeptFlag = 9;         // stage 516: the elevator starts at the top

enum ElevatorPhase : short { Waiting = 0, Rising = 1, Arrived = 2, Parked = 3 };

// The pods.
enum PodPhase : short { Dormant = -2, Opening = -1, Attacking = 0, Leaving = 1, Closing = 2, Closed = 3 };
constexpr double WakeDistance = 416.0;    // the elevator this far below the pod: the cover opens
constexpr double PassDistance = 160.0;    // this far below: the pod closes
constexpr short PodWreck = 4;
constexpr short FirstPodKind = 31;
constexpr int PodKinds = 4;
constexpr short WeaponSubKind = 4;        // 4 or 5: the two weapon variants
constexpr short CoverFrames = 3;          // the last cover frame: open

struct PodSize {
    short radius;
    double offset;
    int weaponHitPoints;
    int reward;
};
constexpr PodSize PodSizes[PodKinds] = {
    {16, 0.0, 200, 0},
    {32, 16.0, 400, 0},
    {48, 0.0, 600, 1},
    {64, 16.0, 800, 2},
};

constexpr int AccelShotKind = 0;
constexpr int CommonShotKind = 1;
constexpr int GrenadeKind = 4;
constexpr int SplitShotKind = 5;
constexpr int BeamKind = 9;
constexpr int BigShotKind = 10;
constexpr int SmallShotKind = 12;
constexpr int HomingMissileKind = 0;
constexpr int SoundCharge = 32;   // "data/se/enemy_charge.wav"
constexpr int SoundBeam = 35;     // "data/se/enemy_beam2.wav"

constexpr double AimTurn = 4.8;
constexpr double SlowAimTurn = 0.6;
constexpr int SlowTurnFrames = 40;
constexpr double WeaponMargin = 64.0;

// ---- The elevator -------------------------------------------------------

void PublishElevator(const Enemy* e) {
    CameraLimitsChanged = 1;
    StageWorkReal[0] = e->y - 32.0;
    CameraLimitTargetBottom = e->y;
}

void ElevatorSetup(Enemy* e) {
    e->radius = 128.0;
    e->state = StateActive;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 320, 32, 12);
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;   // no room in the solid list
    e->x += 16.0;
    e->y += 16.0;
    e->prevX = e->x;
    e->prevY = e->y;
    e->speed = 0.0;
    e->work0 = TopSpeed;
    e->work1 = Acceleration;
    e->moveAngle = 768.0;
    e->velocityX = e->velocityY = 0.0;
    e->frame = 0;
    e->angle = 0;
    e->phase = Waiting;
    if (CurrentStageId == 516) {
        e->work2 = TopY516;
        if (TestAreaEventFlag(RideKeptFlag)) {
            e->y = TopY516;
            e->phase = Parked;
        }
    } else {
        e->work2 = TopY508;
        if (CheckpointNumber != 0) {
            // A restart: the ride is already over.
            e->y = TopY508;
            e->phase = Arrived;
            CameraLimitTargetBottom = CameraLimitBottom = TopY508;
        }
    }
    // List A parts are drawn at brightness 192.
    for (short n = 0; n < 2; ++n) {
        AttachPartA(e, n, ElevatorPartKind, 0.0, 0.0, 0, nullptr, n);
        if (e->state == StateFree) return;
    }
    StageWorkReal[0] = e->y - 32.0;
}

void ElevatorRise(Enemy* e) {
    if (CurrentStageId == 516) {
        if (e->y > LowShaft516) {
            if (PlayerX > MaxPlayerX516) PlayerX = MaxPlayerX516;
        } else if (!TestAreaEventFlag(RideKeptFlag)) {
            SetAreaEventFlag(RideKeptFlag);
        }
    } else if (e->y > LowShaft508 && PlayerX < MinPlayerX508) {
        PlayerX = MinPlayerX508;
    }
    const double left = e->y - e->work2;
    if (left >= BrakeDistance) e->speed = Approach(e->speed, e->work1, e->work0);
    else e->speed = std::max(e->work1, left * e->work0 / BrakeDistance);
    if (e->y <= e->work2) {
        e->speed = 0.0;
        e->phase = Arrived;
        e->y = e->work2;
    }
}

void ElevatorActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->velocityY = SinAt(e->moveAngle) * e->speed;
    e->y += e->velocityY;
    if (e->phase == Waiting && PlayerPlatformSlot == e->slot) e->phase = Rising;
    else if (e->phase == Rising) ElevatorRise(e);
    if (e->phase <= Arrived) PublishElevator(e);
}

// ---- The pods -----------------------------------------------------------

const PodSize& SizeOf(int kind) {
    const int n = kind - FirstPodKind;
    return PodSizes[n >= 0 && n < PodKinds ? n : 0];
}

void PodSetup(Enemy* e) {
    const PodSize& size = SizeOf(e->kind);
    // The spawn parameter picks one of the two weapon variants.
    const short variant = e->frame == 1 ? 1 : 0;
    e->radius = size.radius;
    e->x += size.offset;
    e->y += size.offset;
    e->state = StateActive;
    e->hitMode = HitContactAndShots;
    e->hitPoints = e->maxHitPoints = -1;
    const short partKind = static_cast<short>(e->kind);
    AttachPartB(e, 1, partKind, 0.0, 0.0, 256, nullptr, 0);
    if (e->state == StateFree) return;
    AttachPartB(e, 0, partKind, 0.0, 0.0, 256, nullptr, static_cast<short>(WeaponSubKind + variant));
    if (e->state == StateFree) return;
    e->frame = 0;
    e->phase = Dormant;
}

void PodActive(Enemy* e) {
    const double below = StageWorkReal[0] - e->y;
    if (e->phase == Dormant) {
        if (below <= PassDistance) e->phase = Closing;   // the elevator is already past
        else if (below <= WakeDistance) e->phase = Opening;
    } else if (e->phase == Attacking && below <= PassDistance) {
        e->phase = Leaving;
    }
}

void PodDying(Enemy* e) {
    switch (e->kind) {
    case 31: SpawnExplosionTiny(1, e->x, e->y); break;
    case 32: SpawnExplosionSmall(1, 1, e->x, e->y); break;
    case 33: SpawnExplosionMedium(1, 1, e->x, e->y); break;
    default: SpawnExplosionLarge(1, 1, 1, e->x, e->y); break;
    }
    e->frame = 1;
    const int reward = SizeOf(e->kind).reward;
    if (reward > 0) RewardKill(reward, 0, 0, e->x, e->y);
    e->state = PodWreck;
}

void RunPod(Enemy* e) {
    switch (e->state) {
    case StateNew: PodSetup(e); break;
    case StateActive: PodActive(e); break;
    case StateDying: PodDying(e); break;
    default: break;   // the wreck stays
    }
}

// ---- The pods' parts ----------------------------------------------------

double MuzzleX(const EnemyPart* p, double a, double b) { return RotatedOffsetX(p->x, a, b, p->aimAngle); }
double MuzzleY(const EnemyPart* p, double a, double b) { return RotatedOffsetY(p->y, a, b, p->aimAngle); }

EnemyBullet* Fire(int kind, const EnemyPart* p, double a, double b, double speed, double angle) {
    return FireEnemyBullet(kind, 1, 0, 0, 0, MuzzleX(p, a, b), MuzzleY(p, a, b), speed, WrapAngle(angle), WeaponMargin,
                           0);
}

bool IsWeapon(const EnemyPart* p) { return p->frame >= WeaponSubKind; }

// The weapon's setup; the cover needs only its size.
void PodPartSetup(EnemyPart* p, short radius, int kind) {
    p->radius = radius;
    p->state = StateActive;
    if (!IsWeapon(p)) return;
    const int variant = p->frame - WeaponSubKind;
    p->aimAngle = (kind == 33 && variant == 0) ? 768.0 : 256.0;   // the grenade gun looks straight up
    p->angle = p->aimAngle;
    p->auxInt = SizeOf(kind).weaponHitPoints;
    for (int i = 0; i < PartCircleCount; ++i) p->circleRadius[i] = -1;
    p->circleRadius[0] = radius;
    p->circleOffsetX[0] = 0;
    p->circleOffsetY[0] = 0;
    p->hitPoints = -1;
    p->hitMode = HitNone;
    p->shotGuard = 1;
    p->real1 = 320.0;                          // the fan launcher's first angle
    p->real2 = BalanceSpeed(1.6, 2);           // and its turn speed
}

void RunCover(EnemyPart* p, Enemy* pod) {
    if (pod->phase == Opening && p->age % 3 == 0) {
        ++p->frame;
        if (p->frame >= CoverFrames) {
            p->frame = CoverFrames;
            pod->phase = Attacking;
        }
    } else if (pod->phase == Closing && p->age % 3 == 0) {
        --p->frame;
        if (p->frame <= 0) {
            p->frame = 0;
            pod->phase = Closed;
        }
    }
}

// Opens the weapon to shots while the pod attacks, closes it once the pod is
// leaving and the weapon has finished its attack.
void OpenOrCloseWeapon(EnemyPart* p, Enemy* pod) {
    if (pod->phase == Attacking && p->hitMode == HitNone) {
        p->hitPoints = p->auxInt;
        p->hitMode = HitShotsOnly;
    }
    if (pod->phase == Leaving && p->phase == 0 && p->hitMode == HitShotsOnly) {
        p->hitPoints = -1;
        p->hitMode = HitNone;
        pod->phase = Closing;
    }
}

// The attack timer runs only while the pod attacks, the player lives and the
// weapon is on the view; true in the frame an attack is due.
bool AttackDue(EnemyPart* p, const Enemy* pod, int interval) {
    if (PlayerDeathTimer != 0 || pod->phase != Attacking || IsOffScreen(p->x, p->y, 16.0, 1.0)) {
        --p->timer;
        return false;
    }
    if (p->phase != 0) {
        p->timer = 0;   // an attack runs
        return false;
    }
    if (p->timer < interval) return false;
    p->timer = 0;
    return true;
}

void TrackPlayer(EnemyPart* p, const Enemy* pod, double step) {
    if (pod->phase != Attacking && pod->phase != Leaving) return;
    const short toward = AngleBetween(p->x, p->y, PlayerHeadX(), GetPlayerCircleY(2));
    p->aimAngle = TurnToward(toward, p->aimAngle, step);
}

// Gun and cannon variants that fire once, 15 frames into a 32-frame attack.
template <typename Volley>
void RunTimedVolley(EnemyPart* p, const Enemy* pod, int interval, Volley volley) {
    if (AttackDue(p, pod, interval)) {
        p->phase = 1;
        return;
    }
    if (p->phase <= 0) return;
    ++p->phase;
    if (p->phase == 16) {
        volley();
        p->recoil = 6.0;
    }
    if (p->phase >= 32) p->phase = 0;
}

void RunGun(EnemyPart* p, const Enemy* pod) {
    TrackPlayer(p, pod, AimTurn);
    if (p->frame == WeaponSubKind) {
        RunTimedVolley(p, pod, BalanceFrames(36, 1), [p] { Fire(SmallShotKind, p, 10, 0, 2.9, p->aimAngle); });
    } else {
        RunTimedVolley(p, pod, BalanceFrames(80, 1), [p] {
            Fire(SplitShotKind, p, 9, -6, 2.5, p->aimAngle - 48);
            Fire(SplitShotKind, p, 9, 6, 2.5, p->aimAngle + 48);
        });
    }
}

void RunCannon(EnemyPart* p, const Enemy* pod) {
    TrackPlayer(p, pod, AimTurn);
    if (p->frame != WeaponSubKind) {
        RunTimedVolley(p, pod, BalanceFrames(72, 1), [p] {
            Fire(AccelShotKind, p, 11, -14, 2.5, p->aimAngle - 96);
            Fire(AccelShotKind, p, 11, 14, 2.5, p->aimAngle + 96);
            Fire(AccelShotKind, p, 15, 0, 2.5, p->aimAngle);
        });
        return;
    }
    // A burst of eight shots, one every fourth frame.
    if (AttackDue(p, pod, BalanceFrames(60, 1))) {
        p->phase = 1;
        p->work1 = 0;
        return;
    }
    if (p->phase <= 0) return;
    ++p->phase;
    if (p->phase % 4 != 0) return;
    Fire(CommonShotKind, p, 18, 0, 2.9, p->aimAngle);
    p->recoil = 6.0;
    if (++p->work1 >= 8) p->phase = 0;
}

void RunBeamGun(EnemyPart* p, const Enemy* pod) {
    if (p->frame == WeaponSubKind) {
        // Grenades in narrowing pairs over the upward aim: 192, 128, 64, then one at 0.
        if (AttackDue(p, pod, BalanceFrames(48, 1))) {
            p->phase = 1;
            p->work1 = 192;
            return;
        }
        if (p->phase <= 0) return;
        ++p->phase;
        if (p->phase % BalanceFrames(8, 2) != 0) return;
        const double mx = MuzzleX(p, 20, 0);
        const double my = MuzzleY(p, 20, 0);
        if (p->work1 > 0) FireEnemyBullet(GrenadeKind, 1, 1, 0, 0, mx, my, 2.8, WrapAngle(p->aimAngle - p->work1), 240, 0);
        FireEnemyBullet(GrenadeKind, 1, 1, 0, 0, mx, my, 2.8, WrapAngle(p->aimAngle + p->work1), 240, 0);
        p->recoil = 6.0;
        p->work1 -= 64;
        if (p->work1 < 0) p->phase = 0;
        return;
    }
    // The beam: a charge with an aim line, then the beam itself; the aim
    // stays where it was while it runs and turns slowly for a while after it.
    if (p->phase == 0) {
        if (p->work3 > 0) {
            --p->work3;
            TrackPlayer(p, pod, SlowAimTurn);
        } else {
            TrackPlayer(p, pod, AimTurn);
        }
    }
    if (AttackDue(p, pod, BalanceFrames(64, 0))) {
        p->phase = 162;
        RequestSoundEffect(SoundCharge);
        EnemyBullet* line = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15.0, p->aimAngle, -1, 0);
        LinkBulletToPart(line, p, 0, 28, 0, 0);
        return;
    }
    if (p->phase <= 0) return;
    --p->phase;
    if (p->phase == (Difficulty >= 2 ? 70 : 40)) {
        p->work4 = 1;
        RequestSoundEffect(SoundBeam);
        EnemyBullet* beam = FireEnemyBullet(BeamKind, 0, 1, 0, 0, p->x, p->y, 15.0, p->aimAngle, -1, 0);
        LinkBulletToPart(beam, p, 48, 28, 0, 0);
        p->recoil = 16.0;
    }
    if (p->phase == 0) {
        p->work4 = 0;
        p->work3 = SlowTurnFrames;
    }
}

void RunLauncher(EnemyPart* p, const Enemy* pod) {
    if (p->frame == WeaponSubKind) {
        TrackPlayer(p, pod, AimTurn);
        if (!AttackDue(p, pod, BalanceFrames(50, 1))) return;
        CreateMissile(HomingMissileKind, 0, MuzzleX(p, 28, 0), MuzzleY(p, 28, 0), p->aimAngle);
        p->recoil = 6.0;
        return;
    }
    // The fan: the launcher turns to its next angle, fires a ring of eight
    // big shots, and moves its angle on by 64.
    if (PlayerDeathTimer != 0 || pod->phase != Attacking) {
        p->phase = 0;
        return;
    }
    p->aimAngle = TurnToward(p->real1, p->aimAngle, p->real2);
    if (std::fabs(AngleDiff(p->real1, p->aimAngle)) > 1e-9) {
        p->phase = 0;
        return;
    }
    ++p->phase;
    if (p->phase == 8) {
        for (int i = 0; i < 8; ++i) {
            FireEnemyBullet(BigShotKind, 1, 0, 0, 0, MuzzleX(p, 28, 0), MuzzleY(p, 28, 0), 1.6,
                            WrapAngle(p->aimAngle + 128 * i), WeaponMargin, 0);
        }
        p->recoil = 6.0;
    }
    if (p->phase >= 16) {
        p->phase = 0;
        p->real1 = WrapAngle(p->aimAngle + 64);
    }
}

void RunPodPart(EnemyPart* p, short radius) {
    Enemy* pod = PartOwner(p);
    if (pod == nullptr) return;
    if (p->state == StateNew) PodPartSetup(p, radius, p->kind);
    if (p->state >= StateDying) {
        const bool weapon = IsWeapon(p);
        p->state = StateFree;
        if (weapon && pod->state == StateActive) pod->state = StateDying;
        return;
    }
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0.0);
    if (!IsWeapon(p)) {
        RunCover(p, pod);
        return;
    }
    OpenOrCloseWeapon(p, pod);
    switch (p->kind) {
    case 31: RunGun(p, pod); break;
    case 32: RunCannon(p, pod); break;
    case 33: RunBeamGun(p, pod); break;
    default: RunLauncher(p, pod); break;
    }
    p->angle = p->aimAngle;
}

}  // namespace

void EnemyStage508Elevator(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: ElevatorSetup(enemy); break;
    case StateActive: ElevatorActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void EnemyStage508GunPod(Enemy* enemy) { RunPod(enemy); }
void EnemyStage508CannonPod(Enemy* enemy) { RunPod(enemy); }
void EnemyStage508BeamPod(Enemy* enemy) { RunPod(enemy); }
void EnemyStage508MissilePod(Enemy* enemy) { RunPod(enemy); }

void PartStage508ElevatorCover(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    const bool cover = part->frame == CoverSubKind;
    if (part->state == StateNew) {
        part->radius = 128.0;
        part->state = StateActive;
        if (cover) {
            part->blendMode = BlendAlpha;
            part->blendAmount = owner->phase >= Arrived ? 0 : 255;
            part->brightnessOverride = part->blendAmount;
        }
    }
    if (part->state != StateActive) {
        part->state = StateFree;
        return;
    }
    PlacePartOnOwner(part);
    if (cover && owner->phase >= Arrived) {
        // The front cover fades out at the top.
        part->blendAmount = static_cast<short>(std::max(0, part->blendAmount - 2));
        part->brightnessOverride = part->blendAmount;
    }
}

void PartStage508Gun(EnemyPart* part) { RunPodPart(part, 16); }
void PartStage508Cannon(EnemyPart* part) { RunPodPart(part, 32); }
void PartStage508BeamGun(EnemyPart* part) { RunPodPart(part, 48); }
void PartStage508MissileLauncher(EnemyPart* part) { RunPodPart(part, 64); }
