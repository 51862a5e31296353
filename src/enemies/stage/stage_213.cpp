// Stage 213: the hovering machine that guards the arena, with its rotors,
// three-way cannon, belly hatch, side guns and two jointed chain arms; its
// side guns fire seeker shots, which leave a trail of puffs (also used on
// stage 307).
#include "enemies/stage/stage_213.h"

#include "enemies/regular/area_bullet_steps.h"
#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int TrailKind = 21;
constexpr int SoundGrenadeLaunch = 30;   // "data/se/gre_launch.wav"

constexpr short BossFlag = 8;
constexpr short BossMusicChannel = 1;
constexpr int BossHitPoints = 14400;
constexpr short PiecePartKind = 30;
constexpr short ArmPartKind = 32;
constexpr int HopBombKind = 5;
constexpr int HopBombCode = HopBombKind + 64;   // band 1
constexpr int HopBombLimit = 4;
constexpr int CannonBulletKind = 10;
constexpr int SeekerKind = 20;
constexpr int ArmBulletKind = 1;
// The boss follows the player's x no nearer than this to the camera limits.
constexpr double ArenaInset = 384;
constexpr double DriftSpeed = 6.4;

// Sub-kinds (first frames) of the pieces of part kind 30.
constexpr int RotorFirst = 0;
constexpr int CannonFirst = 2;
constexpr int CannonOpen = 5;
constexpr int HatchFirst = 6;
constexpr int HatchOpen = 9;
constexpr int SideGunFirst = 10;
// Sub-kinds of the arm links.
constexpr int EndLink = 1;

// List entries the body and the pieces read.
constexpr short HatchEntry = 2;
constexpr short LeftGunEntry = 3;
constexpr short RightGunEntry = 4;
constexpr short LeftArmRoot = 5;
constexpr short LeftArmEnd = 9;
constexpr short RightArmRoot = 10;
constexpr short RightArmEnd = 14;
constexpr short CannonEntry = 0;   // of list B

struct PieceSpec {
    bool listB;
    short entry;
    short kind;
    short subKind;
    double offsetX, offsetY;
    int angle;
    short parentEntry;   // of list A; -1: on the body
};
constexpr PieceSpec Pieces[] = {
    {false, 0, PiecePartKind, RotorFirst, -127, 75, 64, -1},
    {false, 1, PiecePartKind, RotorFirst, 127, 75, 960, -1},
    {false, 2, PiecePartKind, HatchFirst, 0, 123, 0, -1},
    {false, 3, PiecePartKind, SideGunFirst, -80, 32, 512, -1},
    {false, 4, PiecePartKind, SideGunFirst, 80, 32, 0, -1},
    {false, 5, ArmPartKind, 0, -136, 32, 576, -1},
    {false, 6, ArmPartKind, 0, 38, 0, 576, 5},
    {false, 7, ArmPartKind, 0, 38, 0, 576, 6},
    {false, 8, ArmPartKind, 0, 38, 0, 576, 7},
    {false, 9, ArmPartKind, EndLink, 38, 0, 576, 8},
    {false, 10, ArmPartKind, 0, 136, 32, 960, -1},
    {false, 11, ArmPartKind, 0, 38, 0, 960, 10},
    {false, 12, ArmPartKind, 0, 38, 0, 960, 11},
    {false, 13, ArmPartKind, 0, 38, 0, 960, 12},
    {false, 14, ArmPartKind, EndLink, 38, 0, 960, 13},
    {true, 0, PiecePartKind, CannonFirst, 0, 10, 256, -1},
};

bool HardOrAbove() { return Difficulty >= 2; }

// The volley interval for the volleys counted so far: 48, then 40 from the
// 4th count on, then 32 from the 8th, active frames per step of difficulty.
int VolleyInterval(int count) {
    const int perStep = count >= 8 ? 32 : count >= 4 ? 40 : 48;
    return perStep * (13 - Difficulty);
}

EnemyPart* PieceAt(const Enemy* boss, bool listB, short entry) {
    const short count = listB ? boss->partCountB : boss->partCountA;
    if (entry < 0 || entry >= count) return nullptr;
    const short slot = listB ? boss->partListB[entry] : boss->partListA[entry];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

short PhaseOf(const Enemy* boss, bool listB, short entry) {
    const EnemyPart* p = PieceAt(boss, listB, entry);
    return p != nullptr ? p->phase : 0;
}

void TriggerPiece(const Enemy* boss, short entry) {
    if (EnemyPart* p = PieceAt(boss, false, entry)) p->phase = 1;
}

// ---- The body -------------------------------------------------------------------

void SetUpBoss(Enemy* boss) {
    if (FreeBeatenBoss(boss, BossFlag)) return;
    boss->radius = 160;
    boss->hitPoints = BossHitPoints;
    boss->maxHitPoints = BossHitPoints;
    boss->activationMarginX = -1;
    boss->activationMarginY = -1;
    SetEnemyCircle(boss, 0, 128, 0, 0);
    SetEnemyCircle(boss, 1, 40, -113, 44);
    SetEnemyCircle(boss, 2, 40, 113, 44);
    boss->circleRadius[3] = -1;
    boss->speed = 0;
    SetEnemyBox(boss, 192, 64, 64);
    boss->airborne = 1;
    // Active before the parts, so that a part that cannot be made leaves the
    // boss Free; the other parts are still made and end with it.
    boss->state = StateActive;
    for (const PieceSpec& p : Pieces) {
        if (p.listB) {
            AttachPartB(boss, p.entry, p.kind, p.offsetX, p.offsetY, p.angle, nullptr, p.subKind);
        } else {
            EnemyPart* parent = p.parentEntry >= 0 ? PieceAt(boss, false, p.parentEntry) : nullptr;
            AttachPartA(boss, p.entry, p.kind, p.offsetX, p.offsetY, p.angle, parent, p.subKind);
        }
    }
    RegisterBoss(boss, BossMusicChannel);
    boss->timer2 = VolleyInterval(0);
    boss->timer3 = 0;
}

// The drift it wants: toward the player's head, held while the cannon or the
// hatch is busy, slower within 256 px of the target.
double WantedSpeed(const Enemy* boss) {
    if (PhaseOf(boss, true, CannonEntry) != 0 || PhaseOf(boss, false, HatchEntry) != 0) return 0;
    double target = PlayerHeadX();
    if (target < CameraLimitLeft + ArenaInset) target = CameraLimitLeft + ArenaInset;
    if (target > CameraLimitRight - ArenaInset) target = CameraLimitRight - ArenaInset;
    const double distance = target - boss->x;
    double v = distance > 0 ? DriftSpeed : distance < 0 ? -DriftSpeed : 0;
    const double d = distance < 0 ? -distance : distance;
    if (d < 256) v *= d / 256;
    return v;
}

void StartVolley(Enemy* boss) {
    boss->activeAge = 0;
    TriggerPiece(boss, LeftGunEntry);
    TriggerPiece(boss, RightGunEntry);
    TriggerPiece(boss, LeftArmRoot);
    TriggerPiece(boss, RightArmRoot);
    ++boss->timer3;
    if (boss->timer3 < 9) ++boss->timer3;
    if (boss->timer3 >= 4) boss->timer2 = VolleyInterval(boss->timer3);
}

void RunBoss(Enemy* boss) {
    const double v = WantedSpeed(boss);
    // The body leans into its drift.
    boss->moveAngle = TurnToward(6 * v, boss->moveAngle, 0.8);
    boss->angle = static_cast<short>(TruncToInt(boss->moveAngle));
    // It speeds up by 0.1 a frame but slows down or stops at once.
    boss->velocityX = Approach(boss->velocityX, 0.1, v);
    const double vx = boss->velocityX;
    if (vx * v >= 0 && (vx < 0 ? -vx : vx) > (v < 0 ? -v : v)) boss->velocityX = v;
    boss->velocityY = 0.4 * SineTable[WrapAngleInt(4 * FrameCounter)];
    boss->x += boss->velocityX;
    boss->y += boss->velocityY;
    if (boss->activeAge >= boss->timer2) StartVolley(boss);
}

void RunDeath(Enemy* boss) {
    if (boss->state == StateDying) {
        StartBossFall(boss);
        return;
    }
    if (FreeBossFallenOutOfStage(boss, BossRelease::Arena)) return;
    FallAndBurst(boss, 0.5);
    if (boss->airborne == 0 && boss->timer > 64) {
        EndBoss(boss, 0, boss->y - 64, BossRelease::Arena, boss->y - 128, false);
    }
}

// ---- The pieces -----------------------------------------------------------------



void SetUpPiece(EnemyPart* p) {
    if (p->frame < CannonFirst) {
        p->radius = 96;
        p->blendMode = BlendAdditive;
        p->blendAmount = 255;
        p->scalePercent = 200;
        p->brightnessOverride = 255;
    } else if (p->frame < HatchFirst) {
        p->radius = 64;
        p->timer = BalanceFrames(480, 2);
    } else if (p->frame < SideGunFirst) {
        p->radius = 32;
    } else {
        p->radius = 64;
        p->work1 = 0;   // slide stage
        const double side = p->indexInOwner == LeftGunEntry ? -1 : 1;
        p->real1 = side * 112;   // out
        p->real2 = -32;
        p->real3 = side * 80;    // back
        p->real4 = -32;
    }
    p->state = StateActive;
}

void RunRotor(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    p->angle = WrapAngle(boss->angle + p->aimAngle);
    p->frame = RotorFirst + (FrameCounter / 2) % 2;   // the blades flicker
}

// Tracks the player's head; on HARD and INSANE it opens at its interval and
// fires three fans of three big shots, each fan narrower, then closes.
void RunCannon(EnemyPart* p) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0);
    const double mx = AlongAimX(p, 32), my = AlongAimY(p, 32);
    const short target = AngleBetween(mx, my, PlayerHeadX(), PlayerHeadAimY());
    if (PlayerDeathTimer == 0 && HardOrAbove()) {
        if (p->timer >= BalanceFrames(960, 2)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            p->work2 = 144;   // the spread
            p->work3 = 0;
        }
    } else {
        --p->timer;   // the interval does not run
    }
    if (p->phase == 0) {
        ClosePartDoor(p, CannonFirst);
        p->aimAngle = TurnToward(target, p->aimAngle, 4.4);
    } else {
        if (OpenPartDoor(p, CannonOpen) && p->work3 >= 8 && p->work1 % BalanceFrames(32, 2) == 0) {
            const int spread = p->work2;
            FireEnemyBullet(CannonBulletKind, 1, 0, 0, 0, mx, my, 2.1, WrapAngle(p->aimAngle + spread), 96, 0);
            FireEnemyBullet(CannonBulletKind, 1, 0, 0, 0, mx, my, 2.1, WrapAngle(p->aimAngle - spread), 96, 0);
            FireEnemyBullet(CannonBulletKind, 1, 0, 0, 0, mx, my, 2.1, p->aimAngle, 64, 0);
            p->work2 -= 48;
        }
        if (p->work2 < 48) {
            p->phase = 0;
            p->work1 = 0;
            p->work3 = 0;
        }
    }
    p->angle = p->aimAngle;
}

// Opens and lets a hop bomb drop while fewer than four of them are about and
// the player is alive; otherwise its interval is held.
void RunHatch(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    p->angle = boss->angle;
    if (PlayerDeathTimer == 0 && EnemyCensus[HopBombKind][1] < HopBombLimit) {
        if (p->timer >= BalanceFrames(HardOrAbove() ? 320 : 160, 2)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            p->work3 = 0;
        }
    } else {
        --p->timer;
    }
    if (p->phase == 0) {
        ClosePartDoor(p, HatchFirst);
    } else if (OpenPartDoor(p, HatchOpen) && p->work3 == BalanceFrames(32, 2)) {
        CreateEnemy(HopBombCode, 0, p->x, p->y, 0, boss->mapColumn, boss->mapRow, 0, 0);
        p->phase = 0;
        p->work1 = 0;
        p->work3 = 0;
    }
}

// At a volley it slides out, fires one seeker shot on its 64th frame out,
// holds to its 80th and slides back.
void RunSideGun(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0);
    const double mx = AlongAimX(p, 48), my = AlongAimY(p, 48);
    const double target = p->indexInOwner == LeftGunEntry ? WrapAngle(boss->angle + 512) : boss->angle;
    if (p->phase >= 1) {
        p->timer = 0;
        if (p->work1 == 0) {
            p->offsetX = Approach(p->offsetX, 2, p->real1);
            p->offsetY = Approach(p->offsetY, 2, p->real2);
            if (p->offsetX == p->real1) p->work1 = 1;
        } else if (p->work1 == 1) {
            ++p->phase;
            if (p->phase == 64) {
                FireEnemyBullet(SeekerKind, 1, 0, 0, 0, mx, my, 3.8, p->aimAngle, 64, 0);
                p->recoil = 24;
            }
            if (p->phase == 80) {
                p->phase = 0;
                p->work1 = 2;
            }
        }
    } else if (p->work1 == 2) {
        p->offsetX = Approach(p->offsetX, 2, p->real3);
        p->offsetY = Approach(p->offsetY, 2, p->real4);
        if (p->offsetX == p->real3) p->work1 = 0;
    }
    p->aimAngle = TurnToward(target, p->aimAngle, 6.4);
    p->angle = p->aimAngle;
}

// ---- The chain arms -------------------------------------------------------------
// real1 curled angle, real2 extended angle, real3 current angle, real4 target
// (all relative to the body); work1 side (-1 left, 1 right), work2 link number
// (1 root .. 5 end), work3 countdown, work4 hold counter.

constexpr double LinkTurn = 5.6;
constexpr int LinkWait = 32;

void SetUpLink(EnemyPart* p) {
    p->radius = 48;
    p->hitMode = 2;
    p->shotGuard = 1;   // player shots stop on it
    p->auxInt = -1;
    p->hitPoints = -1;   // they do it no harm
    p->circleRadius[0] = 15;
    p->circleOffsetX[0] = 20;
    p->circleOffsetY[0] = 0;
    p->phase = 0;
    const int i = p->indexInOwner;
    const bool right = i >= RightArmRoot;
    const int n = right ? i - (RightArmRoot - 1) : i - (LeftArmRoot - 1);
    const int a = TruncToInt(p->angle);
    p->work1 = right ? 1 : -1;
    p->work2 = n;
    p->real1 = WrapAngleInt(a + p->work1 * 96 * n);
    p->real2 = WrapAngleInt(a + p->work1 * 16 * n);
    p->real3 = p->real1;
    p->real4 = p->real1;
    p->work3 = LinkWait;
    p->work4 = 0;
    p->state = StateActive;
}

// The current angle one turn step toward the target; true once it is there.
bool TurnLink(EnemyPart* p) {
    const double d = AngleDiff(p->real4, p->real3);
    if ((d < 0 ? -d : d) <= LinkTurn) {
        p->real3 = p->real4;
        return true;
    }
    p->real3 = TurnToward(p->real4, p->real3, LinkTurn);
    return false;
}

// A root link leads its arm: at a volley it waits, swings out, holds, waits,
// curls back in, holds, and the swing is over.
void RunRootLink(EnemyPart* p) {
    PlacePartOnOwner(p);
    if (p->work3 > 0 && p->phase == 1) {
        p->work4 = 0;
        if (--p->work3 == 0) p->real4 = p->real4 == p->real1 ? p->real2 : p->real1;
        return;
    }
    p->work3 = 0;
    if (!TurnLink(p)) return;
    ++p->work4;
    // Once it has held for the wait it is ready for the next turn (at rest,
    // for the next volley).
    if (p->work4 >= LinkWait) {
        p->work3 = LinkWait;
        if (p->real4 == p->real1) p->phase = 0;
    }
}

// The other links follow their parent: its phase, and curled or extended as it is.
void RunFollowingLink(EnemyPart* p, const EnemyPart* parent) {
    PlacePartOnParent(p);
    p->phase = parent->phase;
    if (parent->real4 == parent->real1) p->real4 = p->real1;
    if (parent->real4 == parent->real2) p->real4 = p->real2;
    TurnLink(p);
}

}  // namespace

void EnemyStage213Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SetUpBoss(enemy); break;
    case StateActive: RunBoss(enemy); break;
    case StateDying:
    case 4: RunDeath(enemy); break;
    default: break;
    }
    FeedBossGauge(enemy);
}

void PartStage213Boss(EnemyPart* part) {
    EnemyPart* p = part;
    if (p->state == StateNew) {
        SetUpPiece(p);
        return;
    }
    if (p->state == StateDying) {
        if (p->frame >= SideGunFirst) SpawnExplosionTiny(1, p->x, p->y);
        p->state = StateFree;
        return;
    }
    if (p->state != StateActive) return;
    const Enemy* boss = PartOwner(p);
    if (boss == nullptr) return;
    if (p->frame < CannonFirst) {
        RunRotor(p, boss);
    } else if (p->frame < HatchFirst) {
        RunCannon(p);
    } else if (p->frame < SideGunFirst) {
        RunHatch(p, boss);
    } else {
        RunSideGun(p, boss);
    }
}

void PartStage213BossArm(EnemyPart* part) {
    EnemyPart* p = part;
    if (p->state == StateNew) {
        SetUpLink(p);
        return;
    }
    if (p->state == StateDying) {
        SpawnExplosionTiny(1, p->x, p->y);
        p->state = StateFree;
        return;
    }
    if (p->state != StateActive) return;
    const Enemy* boss = PartOwner(p);
    if (boss == nullptr) return;
    if (const EnemyPart* parent = PartParent(p)) {
        RunFollowingLink(p, parent);
    } else {
        RunRootLink(p);
    }
    ApplyPartRecoil(p, 0);
    p->aimAngle = WrapAngle(boss->angle + p->real3);
    // The end link sprays shots while its arm is out on a swing.
    if (p->frame == EndLink && p->phase == 1 && p->real4 == p->real2) {
        if (p->timer >= BalanceFrames(8, 2)) {
            FireEnemyBullet(ArmBulletKind, 1, 0, 0, 0, AlongAimX(p, 42), AlongAimY(p, 42), 3.2, p->aimAngle, 256, 0);
            p->recoil = 8;
            p->timer = 0;
        }
    } else {
        p->timer = 0;
    }
    p->angle = p->aimAngle;
}

// The seeker shot of the side guns: it slows to a stop along the angle it
// was fired at, turns to the player's head and speeds up to four times its
// fired speed, leaving a trail on every second frame.
void BulletStage213SeekerShot(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        RequestSoundEffect(SoundGrenadeLaunch);
        b->circleRadius[0] = 12;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        const double v = BalanceBulletSpeed(b->baseSpeed, 2);
        b->extra = 4.0 * v;
        b->speed = v / 2.0;
        b->param = 0;
        b->angle = 0;
        b->damage = 90;
        b->radius = 24.0;
        b->state = StateActive;
        return;
    }
    if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
        return;
    }
    if (b->state != StateActive) return;
    b->velocityX = RotatedOffsetX(0.0, b->speed, 0.0, b->moveAngle);
    b->velocityY = RotatedOffsetY(0.0, b->speed, 0.0, b->moveAngle);
    b->x += b->velocityX;
    b->y += b->velocityY;
    const double step = b->extra / 128.0;
    if (b->param == 0) {
        b->speed = Approach(b->speed, step, 0.0);
        if (b->speed <= 0.0) b->param = 1;
    } else {
        if (b->param == 1) b->moveAngle = AngleBetween(b->x, b->y, PlayerHeadX(), PlayerHeadAimY());
        b->speed = Approach(b->speed, step, b->extra);
        b->param = 2;
    }
    if (b->age % 2 == 0) FireEnemyBullet(TrailKind, 1, 0, 0, 0, b->x, b->y, 0.0, 0, 256.0, 0.0);
}

// A trail puff that hurts for 18 frames where it was left (also on stage 307).
void BulletStage213Trail(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->circleRadius[0] = 12;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = 0;
        b->mapTest = 0;
        b->angle = 0;
        b->muzzleFrame = 99;   // off the view it is removed from its first frame
        b->frame = 0;
        b->damage = 90;
        b->state = StateActive;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    if (b->age % 3 == 0 && ++b->frame > 5) b->state = StateFree;
}
