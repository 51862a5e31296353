// Stage 207: the serpent boss over the water (a head and a chain of 14
// segments that leaps between five columns or rises at one and throws a
// firebomb), its firebomb, the fires that run from where it lands and their
// flame pillars, and the platforms that sink while the serpent lives.
#include "enemies/stage/stage_207.h"

#include <cmath>

#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossBeatenFlag = 7;
constexpr int PlatformWait = 128;
constexpr double SinkDepth = 96.0;
constexpr double SinkSpeed = 0.8;
constexpr double RiseSpeed = 1.6;

// The serpent.
constexpr int BossHitPoints = 13000;
constexpr short SegmentKind = 30;
constexpr int SegmentCount = 14;
constexpr int TailEntry = 13;
constexpr int FirstHurtableEntry = 7;
constexpr int SmallShotKind = 5;
constexpr int FirebombKind = 20;
constexpr int GroundFireKind = 21;
constexpr int FlamePillarKind = 22;
constexpr int SoundFireShot = 27;
constexpr int SoundBossDeath = 25;
constexpr short SplashEffect = 33;
constexpr short ShockRingEffect = 4;

// Heights of the fight: leaps and rises start below the water at 672, a leap
// turns over at 416, a rise slows above 544, the dying serpent is gone at 512.
constexpr double DiveY = 672.0;
constexpr double TurnOverY = 416.0;
constexpr double RiseSlowY = 544.0;
constexpr double SunkY = 512.0;
constexpr double SplashReach = 48.0;

// Enemy.phase of the serpent.
constexpr short PhaseOpening = -1;
constexpr short PhaseChooseLeap = 0;
constexpr short PhaseLeap = 1;
constexpr short PhaseChooseRise = 2;
constexpr short PhaseRise = 3;

// The gravity step and target are the single-precision 0.16 and 6.4.
const double GravityStep = static_cast<double>(0.16f);
const double GravityTarget = static_cast<double>(6.4f);

bool FacesLeft(short facing) { return facing == 0; }

// Part trails: a segment keeps its last 16 positions in its work arrays, entry 0 the newest.
int* PartTrailX(EnemyPart* p) { return p->workArrayA; }
int* PartTrailY(EnemyPart* p) { return p->workArrayB; }

void PushTrail(int* trailX, int* trailY, double x, double y) {
    for (int i = TrailLength - 1; i > 0; --i) {
        trailX[i] = trailX[i - 1];
        trailY[i] = trailY[i - 1];
    }
    trailX[0] = TruncToInt(x);
    trailY[0] = TruncToInt(y);
}

void FillTrail(int* trailX, int* trailY, double x, double y) {
    for (int i = 0; i < TrailLength; ++i) {
        trailX[i] = TruncToInt(x);
        trailY[i] = TruncToInt(y);
    }
}

// The pace of the attacks falls by one after each, down to 10.
void QuickenPace(Enemy* e) {
    if (e->timer4 > 10) --e->timer4;
}

// After a leap or a rise: a rise or a leap, even chances.
void ChooseNextAttack(Enemy* e) {
    e->phase = (NextRandom() & 1) != 0 ? PhaseChooseRise : PhaseChooseLeap;
    QuickenPace(e);
}

double MuzzleX(const Enemy* e) { return RotatedOffsetX(e->x, 0.0, -38.0, e->angle); }
double MuzzleY(const Enemy* e) { return RotatedOffsetY(e->y, 0.0, -38.0, e->angle); }

void RaiseMouthFrame(Enemy* e) {
    if (e->frame < 3 && e->age % 3 == 0) ++e->frame;
}

void LowerMouthFrame(Enemy* e) {
    if (e->frame > 0 && e->age % 3 == 0) --e->frame;
}

// ---- Serpent -------------------------------------------------------------------

void BossSetup(Enemy* e) {
    if (FreeBeatenBoss(e, BossBeatenFlag)) return;
    e->radius = 160.0;
    e->state = StateActive;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitPoints = e->maxHitPoints = BossHitPoints;
    SetEnemyCircle(e, 0, 44, 0, 0);
    e->speed = 0.0;
    e->x += 16.0;
    SetEnemyBox(e, 32, 32, 32);
    e->airborne = 1;
    // The chain from the head runs through entries 0, 7, 1, 8, ... 6, 13: the
    // plain links 0-6, the armoured links 7-12 and the tail 13.
    for (int k = 0; k < 7; ++k) {
        EnemyPart* leader = k == 0 ? nullptr : OwnerListPart(e, false, 6 + k);
        AttachPartA(e, static_cast<short>(k), SegmentKind, 0.0, 0.0, 0, leader, 0);
        const short subKind = k == 6 ? 2 : 1;
        AttachPartA(e, static_cast<short>(7 + k), SegmentKind, 0.0, 0.0, 0, OwnerListPart(e, false, k), subKind);
    }
    RegisterBoss(e, 1);
    e->work0 = e->work1 = e->work2 = e->work3 = 0.0;
    e->timer = 0;
    e->timer3 = 0;
    e->phase = PhaseOpening;
    e->timer2 = 32;
    e->timer4 = 44;
    FillTrail(e->trailX, e->trailY, e->x, e->y);
    StageWorkReal[1] = 0.0;
}

bool CrossesSurface(double before, double now, double waterY) {
    const bool goingDown = before + SplashReach < waterY && now + SplashReach >= waterY;
    const bool goingUp = before - SplashReach > waterY && now - SplashReach <= waterY;
    return goingDown || goingUp;
}

void Splash(double x) { SpawnEffect(x, 0.0, 6, 0.0, 1.0, 1, SplashEffect, 0); }

// A splash where the head crosses the water line; else where the armoured
// links and the tail do, as many as cross.
void TestSplashes(Enemy* e) {
    if (FrameCounter <= 200 || StageWorkReal[1] <= 0.0) return;
    if (WaterSurfaceSlot < 0 || WaterSurfaceSlot >= EnemyPoolSize) return;
    const double waterY = EnemyPool[WaterSurfaceSlot].y;
    if (CrossesSurface(StageWorkReal[1], e->y, waterY)) {
        Splash(e->x);
        return;
    }
    for (int i = FirstHurtableEntry; i < SegmentCount; ++i) {
        const EnemyPart* p = OwnerListPart(e, false, i);
        if (p != nullptr && CrossesSurface(p->real1, p->y, waterY)) Splash(p->x);
    }
}

// The leap goes to a column next to the player's head; where two would do, one
// draw in three takes the farther.
short ChooseLeapColumn(short from, double headX) {
    short to = from;
    short other = -1;
    switch (from) {
    case 8:
        if (headX < 640) { to = 20; other = 32; } else { to = 32; }
        break;
    case 20:
        if (headX < 640) { to = 8; } else if (headX < 1024) { to = 32; other = 44; } else { to = 44; }
        break;
    case 32:
        if (headX < 640) { to = 8; } else if (headX < 1024) { to = 20; other = 8; }
        else if (headX <= 1408) { to = 44; other = 56; } else { to = 56; }
        break;
    case 44:
        if (headX < 1024) { to = 20; } else if (headX <= 1408) { to = 32; other = 20; } else { to = 56; }
        break;
    case 56:
        if (headX < 1408) { to = 32; } else { to = 44; other = 32; }
        break;
    default: break;
    }
    if (other >= 0 && NextRandom() % 3 == 0) to = other;
    return to;
}

void StartLeap(Enemy* e) {
    e->timer = 0;
    const short from = static_cast<short>(e->timer2);
    const short to = ChooseLeapColumn(from, PlayerHeadX());
    const int d = to - from;
    e->work0 = 32.0 * to;
    e->work1 = std::abs(32 * d / 4);
    e->timer3 = 0;
    const double v = d / 12.0 * 4.0;
    e->work2 = v - (3 - Difficulty) * v / 12.0;
    e->work3 = e->work2 * 0.03125;
    e->timer2 = to;
    e->facing = e->work0 < e->x ? 0 : 3;
    FillTrail(e->trailX, e->trailY, e->x, e->y);
    e->x = 32.0 * from;
    e->y = DiveY;
    e->phase = PhaseLeap;
}

void SpitAtPlayer(Enemy* e) {
    const double mx = MuzzleX(e);
    const double my = MuzzleY(e);
    const short base = WrapAngleInt(e->angle - 256);
    const double aim = AngleBetween(mx, my, PlayerHeadX(), GetPlayerCircleY(2));
    const double a = ClampAngleToArc(base, 960, 64, aim);
    FireEnemyBullet(SmallShotKind, 1, 0, 0, 0, mx, my, 3.2, a, 192.0, 0.0);
}

bool TailOffScreen(Enemy* e) {
    const EnemyPart* tail = OwnerListPart(e, false, TailEntry);
    if (tail == nullptr) return true;
    return IsOffScreenY(tail->y, tail->radius, e->depth);
}

void Leap(Enemy* e) {
    const double g = GravityStep - (3 - Difficulty) * GravityStep / 12.0;
    switch (e->timer) {
    case 0:
        e->velocityX = 0.0;
        e->velocityY = -8.0 - (3 - Difficulty) * (-8.0) / 12.0;
        if (e->y <= TurnOverY) e->timer = 1;
        break;
    case 1:
        e->velocityX = Approach(e->velocityX, e->work3, e->work2);
        if (e->velocityX == e->work2) e->timer = 2;
        e->velocityY = Approach(e->velocityY, g, 0.0);
        break;
    default: {
        const double m = std::fabs(e->x - e->work0);
        if (m < e->work1) {
            e->velocityX = e->work2 * m / e->work1;
            if (m < e->work1 * 0.5) e->timer = 3;
        }
        const double diveFrom = 2.0 * e->work1 - (3 - Difficulty) * e->work1 * 0.25;
        e->velocityY = Approach(e->velocityY, g, m < diveFrom ? GravityTarget : 0.0);
        break;
    }
    }
    if (e->timer == 1 || e->timer == 2) {
        RaiseMouthFrame(e);
        if (e->frame == 3) {
            const int interval = BalanceFrames(e->timer4 / 3, 2);
            if (interval > 0 && e->activeAge % interval == 0) SpitAtPlayer(e);
        }
    } else {
        LowerMouthFrame(e);
    }
    e->x += e->velocityX;
    e->y += e->velocityY;
    e->moveAngle = AngleBetween(0.0, 0.0, e->velocityX, e->velocityY);
    e->angle = static_cast<short>(TruncToInt(WrapAngle(e->moveAngle + (FacesLeft(e->facing) ? 0.0 : 512.0))));
    PushTrail(e->trailX, e->trailY, e->x, e->y);
    if (e->velocityY > 0.0 && IsOffScreenY(e->y, 160.0, e->depth) && TailOffScreen(e)) ChooseNextAttack(e);
}

// The rise comes up at the column nearest the player's head, or the one to its left.
void StartRise(Enemy* e) {
    e->timer = 0;
    const double h = PlayerHeadX();
    const bool first = (NextRandom() & 1) != 0;
    short c = 0;
    if (h < 640) c = first ? 20 : 8;
    else if (h < 1024) c = first ? 32 : 20;
    else if (h < 1408) c = first ? 44 : 32;
    else c = first ? 56 : 44;
    e->timer2 = c;
    e->timer3 = 0;
    e->work0 = 32.0 * c;
    e->work1 = e->work2 = e->work3 = 0.0;
    e->facing = h >= 32.0 * c ? 3 : 0;
    if (c == 8) e->facing = 3;
    if (c == 56) e->facing = 0;
    e->x = 32.0 * c;
    e->y = DiveY;
    e->velocityY = -8.0;
    e->phase = PhaseRise;
    e->moveAngle = FacesLeft(e->facing) ? 768.0 : 256.0;
}

void Rise(Enemy* e) {
    switch (e->timer) {
    case 0:
        if (e->y < RiseSlowY) {
            e->velocityY = Approach(e->velocityY, GravityStep, 0.0);
            if (e->velocityY == 0.0) e->timer = 1;
        } else {
            e->velocityY = -8.0;
        }
        break;
    case 1:
        ++e->timer3;
        if (e->timer3 > BalanceFrames(2 * e->timer4, 2)) e->timer = 2;
        break;
    default:
        e->velocityY = Approach(e->velocityY, GravityStep, GravityTarget);
        if (e->y >= DiveY) ChooseNextAttack(e);
        break;
    }
    const double mx = MuzzleX(e);
    const double my = MuzzleY(e);
    const short throwAngle = FacesLeft(e->facing) ? 448 : 64;
    e->moveAngle = TurnToward(WrapAngle(throwAngle + 256.0), e->moveAngle, 6.4);
    e->angle = static_cast<short>(TruncToInt(e->moveAngle));
    if (e->timer == 1) {
        RaiseMouthFrame(e);
        if (e->timer3 == BalanceFrames(e->timer4, 2)) {
            FireEnemyBullet(FirebombKind, 1, 1, 0, 0, mx, my, 4.8, throwAngle, 256.0, 0.0);
        }
    } else {
        LowerMouthFrame(e);
    }
    e->y += e->velocityY;
}

void BossActive(Enemy* e) {
    TestSplashes(e);
    StageWorkReal[1] = e->y;
    switch (e->phase) {
    case PhaseOpening:
        if (++e->timer > 192) {
            e->phase = PhaseChooseLeap;
            QuickenPace(e);
        }
        break;
    case PhaseChooseLeap: StartLeap(e); break;
    case PhaseLeap: Leap(e); break;
    case PhaseChooseRise: StartRise(e); break;
    case PhaseRise: Rise(e); break;
    default: break;
    }
}

void BossStartDying(Enemy* e) {
    SpawnExplosionLarge(1, 1, 1, e->x, e->y);
    e->velocityY = 0.0;
    e->state = 4;
    e->age = 0;
}

// It sinks with bursts around it; under the water the fight ends with a
// shake, and the platforms come back up as the gate opens.
void BossSinking(Enemy* e) {
    e->y += e->velocityY;
    e->velocityY = Approach(e->velocityY, GravityStep, GravityTarget);
    if (e->age % 6 == 0) {
        const int r1 = NextRandom() % 101;
        const int r2 = NextRandom() % 241;
        SpawnExplosionLarge(1, 0, 0, e->x + r2 - 120, e->y + r1 - 50);
    }
    if (e->y < SunkY) return;
    e->age = 0;
    e->state = StateFree;
    e->frame = -1;
    SpawnExplosionLarge(1, 1, 1, e->x, e->y);
    SpawnEffect(e->x, e->y, 0, 0.0, 1.0, 0, ShockRingEffect, 0);
    RequestSoundEffect(SoundBossDeath);
    StageWorkReal[1] = 0.0;
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = 64;
    BossFightActive = 0;
    RewardKill(32, 128, 1, e->x, e->y < 352.0 ? e->y : 352.0);
}

// ---- Segments ------------------------------------------------------------------

void SegmentSetup(EnemyPart* p) {
    if (p->frame > 3) return;   // no such link
    p->radius = 64.0;
    p->aimAngle = p->angle;
    p->brightnessOverride = 255;
    p->visible = 1;
    FillTrail(PartTrailX(p), PartTrailY(p), p->x, p->y);
    if (p->frame == 1 || p->frame == 2) {
        p->hitMode = HitContactAndShots;
        p->shotGuard = 0;   // a hit on it is a hit on the serpent
        p->circleRadius[0] = p->frame == 1 ? 30 : 23;
        p->circleOffsetX[0] = 0;
        p->circleOffsetY[0] = 0;
        if (p->frame == 2) {
            p->circleRadius[1] = 10;
            p->circleOffsetX[1] = -38;
            p->circleOffsetY[1] = -6;
        }
    }
    p->state = StateActive;
}

void SegmentActive(EnemyPart* p, Enemy* owner) {
    p->real1 = p->y;   // read by the serpent's splash test
    p->facing = owner->facing;
    const int i = p->indexInOwner;
    if (owner->phase > PhaseLeap) {
        // A rise: the chain hangs straight down under the head.
        p->x = owner->x;
        p->y = owner->y + (i < 7 ? 40 + 64 * i : 72 + 64 * (i - 7));
        p->angle = FacesLeft(p->facing) ? 768.0 : 256.0;
        return;
    }
    EnemyPart* leader = PartParent(p);
    double nx = 0.0, ny = 0.0, lx = 0.0, ly = 0.0;
    if (leader != nullptr) {
        nx = PartTrailX(leader)[4];
        ny = PartTrailY(leader)[4];
        lx = leader->x;
        ly = leader->y;
    } else {
        nx = owner->trailX[6];
        ny = owner->trailY[6];
        lx = owner->x;
        ly = owner->y;
    }
    p->x = nx;
    p->y = ny;
    p->angle = WrapAngleInt(AngleBetween(nx, ny, lx, ly) + (FacesLeft(p->facing) ? 0 : 512));
    PushTrail(PartTrailX(p), PartTrailY(p), p->x, p->y);
}

// ---- Fire bullets --------------------------------------------------------------

// The firebomb and the ground fire start alike: with their sound and one small hit circle.
void StartFireBullet(EnemyBullet* b) {
    b->state = StateActive;
    RequestSoundEffect(SoundFireShot);
    b->circleRadius[0] = 4;
    b->circleOffsetX[0] = 0;
    b->circleOffsetY[0] = 0;
}

// ---- Platforms -----------------------------------------------------------------

void SetPlatformVelocity(Enemy* e, double speed) {
    e->speed = speed;
    e->velocityX = RotatedOffsetX(0.0, speed, 0.0, e->moveAngle);
    e->velocityY = RotatedOffsetY(0.0, speed, 0.0, e->moveAngle);
}

void StopPlatform(Enemy* e, double y) {
    e->speed = 0.0;
    e->velocityX = e->velocityY = 0.0;
    e->y = y;
    e->phase = 2;
}

void PlatformSetup(Enemy* e) {
    e->radius = 96.0;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitNone;
    e->hitPoints = e->maxHitPoints = -1;
    SetEnemyBox(e, 96, 48, 48);
    e->state = StateActive;
    RegisterSolidEnemy(e, SolidBlock);
    if (e->state == StateFree) return;   // no room in the solid list
    e->x += 16.0;
    e->frame = 0;
    e->angle = 0;
    e->velocityX = e->velocityY = 0.0;
    e->speed = 0.0;
    e->moveAngle = 256.0;
    e->active = 1;
    e->work0 = e->y + SinkDepth;
    e->work1 = e->y;
    e->timer = 0;
    // After the fight it stays up.
    e->phase = TestAreaEventFlag(BossBeatenFlag) ? 4 : 0;
}

// It waits, sinks 96 px while the boss lives and rises again once it is gone.
void PlatformActive(Enemy* e) {
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    switch (e->phase) {
    case 0:
        if (++e->timer > PlatformWait) {
            e->phase = 1;
            e->timer = 0;
        }
        break;
    case 1:
        SetPlatformVelocity(e, SinkSpeed);
        if (e->y >= e->work0) StopPlatform(e, e->work0);
        break;
    case 2:
        if (BossCounter > 1) break;
        e->moveAngle = 768.0;
        e->phase = 3;
        break;
    case 3:
        SetPlatformVelocity(e, RiseSpeed);
        if (e->y <= e->work1) StopPlatform(e, e->work1);
        break;
    default: break;
    }
}

}  // namespace

void EnemyStage207Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BossSetup(enemy); break;
    case StateActive: BossActive(enemy); break;
    case StateDying: BossStartDying(enemy); break;
    case 4: BossSinking(enemy); break;
    default: break;
    }
    FeedBossGauge(enemy);
}

void EnemyStage207Platform(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: PlatformSetup(enemy); break;
    case StateActive: PlatformActive(enemy); break;
    case StateDying: enemy->state = StateFree; break;
    default: break;
    }
}

void PartStage207BossSegment(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    switch (part->state) {
    case StateNew: SegmentSetup(part); break;
    case StateActive:
        if (owner != nullptr) SegmentActive(part, owner);
        break;
    case StateDying:
        if (part->frame == 1 || part->frame == 2) SpawnExplosionMedium(0, 0, part->x, part->y);
        part->state = StateFree;
        break;
    default: break;
    }
}

// Thrown from the top of a rise, it falls with gravity; it lands once the map
// has held it in place twice, and bursts into two fires that run left and
// right and a flame pillar where it lands.
void BulletStage207Firebomb(EnemyBullet* b) {
    if (b->state == StateNew) {
        StartFireBullet(b);
        b->radius = 20.0;
        b->margin = 240.0;
        b->mapTest = 2;
        b->param = 0;      // frames the map held it in place
        b->extra = 0.0;    // its x and y before the last step
        b->real1 = 0.0;
        b->damage = 90;
        return;
    }
    if (b->state == StateActive) {
        if (b->x == b->extra && b->y == b->real1) {
            ++b->param;
            if (b->param == 2) {
                b->state = StateDying;
                const double fx = b->x;
                const double fy = b->y - 9.0;
                FireEnemyBullet(GroundFireKind, 0, 1, 0, 0, fx, fy, 4.8, 512, 256.0, 0.0);
                FireEnemyBullet(GroundFireKind, 0, 1, 0, 0, fx, fy, 4.8, 0, 256.0, 0.0);
                FireEnemyBullet(FlamePillarKind, 0, 0, 0, 0, fx, fy, 0.0, 0, 256.0, 0.0);
            }
        }
        b->velocityY = Approach(b->velocityY, (Difficulty + 3) * GravityStep / 6.0, GravityTarget);
        b->extra = b->x;
        b->real1 = b->y;
        b->x += b->velocityX;
        b->y += b->velocityY;
        const double dx = b->velocityX == 0.0 ? 0.0001 : b->velocityX;
        b->moveAngle = FixAngleQuadrant(TruncToInt(std::atan(b->velocityY / dx) * 512.0 / M_PI), dx, b->velocityY);
        b->angle = b->moveAngle;
        if (b->age % 2 == 0 && ++b->frame > 7) b->frame = 4;
        return;
    }
    if (b->state == StateDying) {
        if (b->frame < 8) b->frame = 8;
        if (b->age % 3 == 0) ++b->frame;
        if (b->frame > 11) b->state = StateFree;
    }
}

// An unseen fire that runs along the ground and leaves a flame pillar every
// 4 frames; it ends at a wall, or where it lands after running off a ledge.
void BulletStage207GroundFire(EnemyBullet* b) {
    if (b->state == StateNew) {
        StartFireBullet(b);
        b->extra = 1.0;               // slope factor of the run
        b->real1 = b->velocityX;      // the run's speed
        b->collides = 0;              // it never hurts
        b->param = 1;                 // on the ground
        b->margin = 192.0;
        b->mapTest = 0;
        b->auxInt2 = -1;              // the platform it runs on
        b->auxInt3 = 0;               // has been in the air
        b->angle = 0;
        b->frame = -1;                // never drawn
        b->spawnAngle = 0;            // frames to the next pillar
        b->muzzleFrame = 99;          // leaving the view removes it at once
        return;
    }
    if (b->state != StateActive) {
        b->state = StateFree;
        return;
    }
    unsigned char airborne = static_cast<unsigned char>(b->param == 1 ? 0 : 1);
    short standSlot = static_cast<short>(b->auxInt2);
    short wallSide = 0;
    short groundAngle = 0;
    double slope = 1.0;
    const unsigned char crushed =
        MoveBoxWithCollision(&groundAngle, &slope, &b->x, &b->y, &airborne, nullptr, 0, 8, 8, &standSlot, &wallSide,
                             &b->velocityX, &b->velocityY, 1, nullptr, b->x + b->velocityX * b->extra,
                             b->y + b->velocityY, 999.0);
    b->extra = slope;
    b->moveAngle = groundAngle;
    b->auxInt2 = standSlot;
    if (crushed == 1 || wallSide != 0) {
        b->state = StateDying;
        return;
    }
    b->velocityX = b->real1;
    if (airborne != 0) {
        b->param = 0;
        b->auxInt3 = 1;
    } else {
        b->param = 1;
        b->velocityY = GravityTarget;   // it keeps pressing onto slopes
        b->moveAngle = AngleBetween(0.0, 0.0, b->velocityX, GravityTarget);
        if (b->auxInt3 == 1) {
            b->state = StateFree;   // it ran off an edge and has landed
            return;
        }
    }
    if (++b->spawnAngle >= 4) {
        FireEnemyBullet(FlamePillarKind, 0, 0, 0, 0, b->x, b->y - 9.0, 0.0, 0, 256.0, 0.0);
        b->spawnAngle = 0;
    }
}

// Flames that grow, burn through frames 4-7 for 160 frames and die down; they
// hurt only while their frame is 3 to 8, and the dash puts them out then.
void BulletStage207FlamePillar(EnemyBullet* b) {
    if (b->state == StateNew) {
        b->state = StateActive;
        b->circleRadius[0] = 14;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = -16;
        b->circleRadius[1] = 12;
        b->circleOffsetX[1] = 0;
        b->circleOffsetY[1] = -32;
        b->radius = 48.0;
        b->margin = -1.0;   // never removed off the view
        b->frame = 0;
        b->collides = 0;
        b->param = 0;       // dying down
        b->angle = 0;
        b->y += 22.0;
        b->muzzleFrame = 99;
        b->mapTest = 0;
        b->damage = 90;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    if (b->age % 3 == 0) ++b->frame;
    if (b->frame > 11) {
        b->state = StateFree;
        return;
    }
    if (b->param == 0 && b->frame > 7) b->frame = 4;
    if (b->age > 160) b->param = 1;
    b->collides = static_cast<unsigned char>(b->frame >= 3 && b->frame <= 8 ? 1 : 0);
}
