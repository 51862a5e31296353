// Stage 528: the hovering gun platform. It drops in, bobs, follows the
// player sideways, tilts toward him and attacks in turns with one of four
// weapon groups: side guns spraying accelerating shots, upper guns lobbing
// grenades, a belly gun dropping firebombs that split into ground fires
// leaving flame pillars, and two jointed arms whose four-way guns sweep the
// arena. It stays away once the final base's gate has opened (area flag 10).
#include "enemies/stage/stage_528.h"

#include <algorithm>
#include <cmath>

#include "enemies/stage/boss_protocol.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 10;
constexpr int HitPoints = 23000;
constexpr short PartKind = 30;
constexpr int SoundLaunch = 30;      // "data/se/gre_launch.wav"
constexpr int SoundBossDeath = 25;   // "data/se/boss_death.wav"
constexpr short ShockRingEffect = 4;

constexpr int AccelShotKind = 0;
constexpr int CommonShotKind = 1;
constexpr int GrenadeKind = 4;
constexpr int FirebombKind = 20;
constexpr int GroundFireKind = 21;
constexpr int FlamePillarKind = 22;

// The order is compared: whatever is above Hovering counts as an attack in progress, and the value
// keeps climbing past Attacking until EndAttack resets it.
enum BossPhase : short { Dropping = -2, Landing = -1, Hovering = 0, Attacking = 1 };
// The numbers matter: RunAttackTimer draws 0 to 2 for a gun attack, so Arms has to stay outside
// that range.
enum Pattern : int { NoPattern = -1, SideGuns = 0, BellyGun = 1, UpperGuns = 2, Arms = 3 };
enum Movement : int { Choose = 0, Moving = 1, Braking = 2, Arrived = 3 };
enum GunPhase : short { Idle = 0, Opening = 1, Firing = 2 };

// Sub-kinds of the part: their first picture.
constexpr int UpperGunBase = 0;
// Each gun has four pictures from its base on, closed to open: 0 to 3, 4 to 7 and 8 to 11.
constexpr int BellyGunBase = 4;
constexpr int SideGunBase = 8;
constexpr int UpperArm = 12;
constexpr int LowerArm = 13;

constexpr double DropSpeed = 6.4;
constexpr double DropStep = 0.1;
constexpr double LandY = 528.0;
constexpr double BobLimit = 0.8;
constexpr double MaxSpeed = 3.6;
constexpr double SpeedStep = 0.1125;
constexpr double BrakeDistance = 16.0;
constexpr double TiltTurn = 3.2;
constexpr double FloorY = 984.0;
constexpr double FireLeft = 160.0, FireRight = 992.0;

double HeadX() { return PlayerHeadX(); }
double HeadY() { return GetPlayerCircleY(2); }

const EnemyPart* ListA(const Enemy* e, int n) {
    const int slot = e->partListA[n];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}
const EnemyPart* ListB(const Enemy* e, int n) {
    const int slot = e->partListB[n];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}
// A missing or freed part counts as idle, so a part that is gone cannot hold the boss or its tilt.
short PhaseOf(const EnemyPart* p) { return p != nullptr && p->state != StateFree ? p->phase : 0; }

// ---- The boss -----------------------------------------------------------

void SetCircle(Enemy* e, int n, short r, short x, short y) {
    e->circleRadius[n] = r;
    e->circleOffsetX[n] = x;
    e->circleOffsetY[n] = y;
}

void BossSetup(Enemy* e) {
    if (FreeBeatenBoss(e, BossFlag)) return;
    e->radius = 160.0;
    e->state = StateActive;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitPoints = e->maxHitPoints = HitPoints;
    SetCircle(e, 0, 25, 0, 62);
    SetCircle(e, 1, 44, -76, -50);
    SetCircle(e, 2, 44, 76, -50);
    SetCircle(e, 3, 33, -18, 7);
    SetCircle(e, 4, 33, 18, 7);
    e->speed = 0.0;
    e->x += 16.0;
    SetEnemyBox(e, 50, 50, 50);
    e->airborne = 1;
    AttachPartA(e, 0, PartKind, -75, 4, 448, nullptr, UpperArm);
    if (e->state == StateFree) return;
    // The parent is looked up in the slot just filled, so the upper arm has to be attached, and
    // the state check passed, before this line.
    AttachPartA(e, 1, PartKind, 64, 0, 192, &EnemyPartPool[e->partListA[0]], LowerArm);
    if (e->state == StateFree) return;
    AttachPartA(e, 2, PartKind, 75, 4, 64, nullptr, UpperArm);
    if (e->state == StateFree) return;
    AttachPartA(e, 3, PartKind, 64, 0, 320, &EnemyPartPool[e->partListA[2]], LowerArm);
    if (e->state == StateFree) return;
    // The entries are fixed: MoveSideways and Tilt ask entry 4 for the belly gun, and entries 1
    // and 3 of the other list are the arm guns.
    struct Gun {
        short n, sub, x, y;
    } const guns[] = {{0, UpperGunBase, -76, -72}, {1, UpperGunBase, 76, -72}, {2, SideGunBase, -75, 4},
                      {3, SideGunBase, 75, 4},     {4, BellyGunBase, 0, -47}};
    for (const Gun& g : guns) {
        AttachPartB(e, g.n, PartKind, g.x, g.y, 0, nullptr, g.sub);
        if (e->state == StateFree) return;
    }
    e->work0 = 0.0;    // tilt
    e->work1 = 0.0;    // bob speed
    e->work2 = 0.02;   // and its change per frame
    e->velocityY = 0.0;
    e->phase = Dropping;
    e->timer = NoPattern;
    e->timer2 = 0;
    e->timer3 = 96;
    e->timer4 = Choose;
    e->targetX = e->x;
    RegisterBoss(e, 1);
}

bool PartFiring(const EnemyPart* p) { return PhaseOf(p) >= Firing; }

void MoveSideways(Enemy* e) {
    if (e->timer4 == Choose) {
        double target = HeadX();
        // The upper guns want a place 128 beyond the player: boss at 500 and player at 600 give
        // 728, and a player at 400 gives 272.
        if (e->timer == UpperGuns) target += HeadX() >= e->x ? 128.0 : -128.0;
        if (e->timer == Arms) target = std::clamp(target, 384.0, 768.0);
        else target = std::clamp(target, 256.0, 896.0);
        e->targetX = target;
        e->timer4 = Moving;
        e->moveAngle = e->x > target ? 512.0 : 0.0;
    }
    // An arm or the belly gun firing holds the boss where it is.
    const bool holding = PartFiring(ListA(e, 1)) || PartFiring(ListA(e, 3)) || PartFiring(ListB(e, 4));
    const double top = holding ? 0.0 : MaxSpeed;
    const double step = holding ? 0.0 : SpeedStep;
    if (e->timer4 == Moving) {
        const double distance = std::fabs(e->targetX - e->x);
        if (distance > BrakeDistance) e->speed = Approach(e->speed, step, top);
        else e->speed = std::max(step, distance * top / BrakeDistance);
        const bool right = e->moveAngle < 256.0;
        if ((right && e->x >= e->targetX) || (!right && e->x <= e->targetX)) e->speed = 0.0;
        if (e->speed == 0.0) e->timer4 = Arrived;
    }
    // For the arms the boss has to remain in Arrived, as RunArmAttack runs its countdown only
    // then.
    if (e->timer4 == Arrived && e->timer != Arms) e->timer4 = Choose;   // it keeps following
    if (e->timer4 == Braking) {
        e->speed = Approach(e->speed, top / 8.0, 0.0);
        if (e->speed == 0.0) e->timer4 = Choose;
    }
}

void Tilt(Enemy* e) {
    const bool arms = e->timer == Arms;
    // 256 is straight down, so a player right below gives a tilt of 0.
    double wanted = WrapAngle(AngleBetween(e->x, e->y, HeadX(), HeadY()) - 256);
    wanted = ClampAngleToArc(0, arms ? -192 : -128, arms ? 192 : 128, wanted);
    // The upper guns point away from the belly, so the tilt is mirrored to lean them toward the
    // player. A player at angle 156, below and to the right, gives 924, mirrored 100; the guns
    // then aim at 868, up and to the right.
    if (e->timer == UpperGuns) wanted = WrapAngle(1024.0 - wanted);
    if (PhaseOf(ListB(e, 4)) > 0) wanted = 0.0;   // the belly gun wants it level
    if (PhaseOf(ListA(e, 1)) < Firing) e->work0 = TurnToward(wanted, e->work0, TiltTurn);
    // work0 keeps the fraction of the 3.2 turn, which the whole-numbered angle would lose.
    e->angle = static_cast<short>(TruncToInt(e->work0));
}

void RunAttackTimer(Enemy* e) {
    if (PlayerDeathTimer != 0) {
        --e->activeAge;   // held while the player dies
        return;
    }
    if (e->phase == Hovering && e->activeAge >= BalanceFrames(e->timer3, 2)) {
        // The pause starts at 96 and shrinks by 2 per attack, reaching its floor of 32 after 32
        // attacks.
        if (e->timer3 > 32) e->timer3 -= 2;
        e->timer2 ^= 1;
        e->activeAge = 0;
        e->phase = Attacking;
        // Every other attack is the arms' sweep, the first one too.
        e->timer = e->timer2 == 0 ? NextRandom() % 3 : Arms;
        e->timer4 = Braking;
        return;
    }
    // The phase moves on from Attacking in the next step. The guns start on exactly Attacking, so
    // one that finishes early does not start again in the same attack. Holding activeAge at 0
    // makes the next pause count from the attack's end.
    if (e->phase > Hovering) {
        e->activeAge = 0;
        ++e->phase;
    }
}

// The bob speed swings between -0.8 and 0.8 by 0.02 a step, a full cycle of 160 steps. The
// sideways velocity uses the speed of the step before, as MoveSideways sets the new one
// afterwards.
void BossHover(Enemy* e) {
    e->work1 += e->work2;
    if (e->work1 >= BobLimit) {
        e->work1 = BobLimit;
        e->work2 = -e->work2;
    } else if (e->work1 <= -BobLimit) {
        e->work1 = -BobLimit;
        e->work2 = -e->work2;
    }
    e->velocityX = CosAt(e->moveAngle) * e->speed;
    e->velocityY = e->work1;
    MoveSideways(e);
    double x = e->x;
    double y = e->y;
    short direction = -1;
    SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 0, e->x + e->velocityX, e->y + e->velocityY, 33.0,
               &y, &direction);
    e->x = x;
    e->y = y;
    Tilt(e);
    RunAttackTimer(e);
}

void BossActive(Enemy* e) {
    if (e->phase == Dropping) {
        e->y += e->velocityY;
        e->velocityY = Approach(e->velocityY, DropStep, DropSpeed);
        if (e->y >= LandY) e->phase = Landing;
    } else if (e->phase == Landing) {
        // From the full 6.4 the braking takes 64 steps and about 208 units, so the boss comes to
        // rest well below LandY.
        e->y += e->velocityY;
        e->velocityY = Approach(e->velocityY, DropStep, 0.0);
        if (e->velocityY == 0.0) e->phase = Hovering;
    } else {
        BossHover(e);
    }
}

void BossEnd(Enemy* e) {
    if (e->age % 4 == 0) {
        const int dy = NextRandom() % 101;
        const int dx = NextRandom() % 241;
        SpawnExplosionLarge(1, 0, 0, e->x - 120 + dx, e->y - 36 + dy);
    }
    // The age was set to 0 on entering state 4, so the scattered explosions run for 120 steps
    // before the huge one and the reward.
    if (e->age < 120) return;
    e->frame = -1;
    e->state = StateFree;
    SpawnExplosionHuge(1, 1, 1, e->x, e->y + 14);
    SpawnEffect(e->x, e->y + 14, 0, 0, 1.0, 1, ShockRingEffect, 0);
    RequestSoundEffect(SoundBossDeath);
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = 64;
    BossFightActive = 0;
    RewardKill(32, 128, 1, e->x, e->y);
}

// ---- The guns -----------------------------------------------------------

int SubKind(const EnemyPart* p) { return p->auxShort; }

void EndAttack(Enemy* boss) {
    boss->phase = Hovering;
    boss->timer = NoPattern;
}

// Tested from the highest base down, because the bases do not follow the order of the patterns: 0
// is UpperGuns, 4 BellyGun, 8 SideGuns.
int OwnPattern(int sub) {
    if (sub >= SideGunBase) return SideGuns;
    if (sub >= BellyGunBase) return BellyGun;
    return UpperGuns;
}

int FirstFrame(int sub) { return sub >= SideGunBase ? SideGunBase : sub >= BellyGunBase ? BellyGunBase : UpperGunBase; }

void FireFrom(const EnemyPart* p, int kind, double speed, double angle) {
    FireEnemyBullet(kind, 1, 0, 0, 0, p->x, p->y, speed, WrapAngle(angle), 64.0, 0);
}

void RunGun(EnemyPart* p, Enemy* boss) {
    const int sub = SubKind(p);
    const int base = FirstFrame(sub);
    PlacePartOnOwner(p);
    p->angle = boss->angle;
    p->aimAngle = WrapAngle(boss->angle + (base == UpperGunBase ? -256 : 256));
    if (p->phase == Idle) {
        if (p->age % 3 == 0 && p->frame > base) --p->frame;
        if (boss->phase == Attacking && boss->timer == OwnPattern(sub)) {
            p->phase = Opening;
            p->timer = 0;
            // With each of its attacks a gun gets faster and fires more: the interval falls from
            // 80 to 40 and the budget rises from 30 to 60, so the first attack already uses 79 and
            // 31.
            if (p->work1 > 40) --p->work1;
            p->work2 = 0;
            if (p->work3 < 60) ++p->work3;
            p->work4 = 0;
        }
        return;
    }
    if (p->phase == Opening) {
        p->timer = 0;
        if (++p->work4 % 3 == 0 && p->frame < base + 3) ++p->frame;
        if (p->frame < base + 3) return;
        const bool level = boss->angle >= 1020 || boss->angle <= 4;
        // The belly gun waits here until the body is within 4 units of level; Tilt steers to 0 as
        // long as this gun is not idle, which ends the wait.
        if (base == BellyGunBase && !level) return;
        p->phase = Firing;
        p->real2 = 64.0;   // the grenades' first spread
        return;
    }
    const int interval = p->work1;
    const int budget = p->work3;
    if (base == SideGunBase) {
        if (p->timer < BalanceFrames(interval / 10, 2)) return;
        p->timer = 0;
        // With a budget of 31 this gives 15 shots, each up to 64 units off the aim; a sixteenth
        // round fires nothing and serves as a last pause.
        if (p->work2 < budget / 2) FireFrom(p, AccelShotKind, 2.8, p->aimAngle - 64 + NextRandom() % 129);
        if (++p->work2 >= budget / 2 + 1) {
            p->phase = Idle;
            EndAttack(boss);
        }
    } else if (base == UpperGunBase) {
        if (p->timer < BalanceFrames(interval / 4, 2)) return;
        p->timer = 0;
        if (p->work2 < budget / 3) {
            FireFrom(p, GrenadeKind, 1.6, p->aimAngle - p->real2);
            FireFrom(p, GrenadeKind, 1.6, p->aimAngle + p->real2);
            FireFrom(p, GrenadeKind, 1.8, p->aimAngle);
            // The outer pair opens by 64 per volley: 64, 128, 192, then back to 64 as 256 passes
            // 244.
            p->real2 += 64.0;
            if (p->real2 >= 244.0) p->real2 = 64.0;
        }
        if (++p->work2 >= budget / 3 + 1) {
            p->phase = Idle;
            EndAttack(boss);
        }
    } else {
        // Compared for equality, so a timer that jumped over the value would drop no bomb. An
        // interval of 79 gives 39 here and 79 below, both before balancing.
        if (p->timer == BalanceFrames(interval / 2, 2)) FireFrom(p, FirebombKind, 4.0, p->aimAngle);
        if (p->timer == BalanceFrames(interval, 2)) {
            p->phase = Idle;
            EndAttack(boss);
        }
    }
}

// ---- The arms -----------------------------------------------------------

void RunUpperArm(EnemyPart* p) {
    PlacePartOnOwner(p);
    // real1 is the target written by RunLowerArm, real2 the smoothed base angle; real3 sways
    // around it by up to 16, a quarter cycle taking about 20 steps.
    p->real2 = TurnToward(p->real1, p->real2, 3.6);
    p->angle = WrapAngle(p->real2 + p->real3);
    p->real3 += p->real4;
    if (p->real3 >= 16.0 || p->real3 <= -16.0) p->real4 = -p->real4;
}

// Four shots fanned across the aim from the gun's four muzzles.
void FireArmVolley(EnemyPart* p) {
    struct Muzzle {
        double a, b;
        int spread;
    } const muzzles[] = {{89, -25, -150}, {98, -11, -50}, {98, 11, 50}, {89, 25, 150}};
    for (const Muzzle& m : muzzles) {
        FireEnemyBullet(CommonShotKind, 1, 0, 0, 0, RotatedOffsetX(p->x, m.a, m.b, p->aimAngle),
                        RotatedOffsetY(p->y, m.a, m.b, p->aimAngle), 9.6, WrapAngle(p->aimAngle + m.spread), 64.0, 0);
    }
    p->recoil = 8.0;
}

// One attack is an opening, then four holds with three sweeps between them; work1 is the side,
// work2 counts the holds, and auxInt is 1 during a sweep.
void RunArmAttack(EnemyPart* p, Enemy* boss) {
    if (p->phase == Idle) {
        if (boss->phase == Attacking && boss->timer == Arms) {
            p->phase = Opening;
            p->timer = 0;
            p->work1 = HeadX() < boss->x ? -1 : 1;
            p->real4 = 1.6;
            p->work2 = 0;
            p->work4 = 0;
            p->auxInt = 0;
        }
        return;
    }
    if (p->phase == Opening) {
        // work4 counts only while the boss has arrived, so firing starts on the 33rd such step.
        if (boss->timer4 == Arrived && ++p->work4 > 32) {
            p->phase = Firing;
            // The limits are frozen around the present aim: 256 gives 320 and 192.
            p->real2 = WrapAngle(p->aimAngle + 64);
            p->real3 = WrapAngle(p->aimAngle - 64);
            p->work4 = 0;
        }
        return;
    }
    if (p->timer > 2) {
        p->timer = 0;
        FireArmVolley(p);
    }
    if (p->auxInt == 0) {
        // Holding still, then sweeping the other way.
        if (++p->work4 <= 47) return;
        p->work4 = 0;
        if (++p->work2 >= 4) {
            p->phase = Idle;
            EndAttack(boss);
            return;
        }
        // The side is flipped before each sweep. A player on the left gave -1, so the first sweep
        // runs to real2, which from a downward aim is also to the left.
        p->work1 = -p->work1;
        p->auxInt = 1;
        return;
    }
    const double end = p->work1 > 0 ? p->real2 : p->real3;
    p->aimAngle = TurnToward(end, p->aimAngle, p->real4);
    // Steps of 1.6 can leave a rounding rest, so a near hit counts and the aim is set exactly on
    // the end.
    if (std::fabs(AngleDiff(end, p->aimAngle)) < 1e-9) {
        p->aimAngle = end;
        p->auxInt = 0;
    }
}

// Sets the upper arm's target in real1 from its own wanted aim, so the lower segment leads and the
// shoulder follows.
void RunLowerArm(EnemyPart* p, Enemy* boss) {
    PlacePartOnParent(p);
    ApplyPartRecoil(p, 0.0);
    EnemyPart* upper = PartParent(p);
    const bool left = p->indexInOwner == 1;
    const short bossAngle = boss->angle;
    double wanted;
    double target;
    if (boss->timer == Arms) {
        wanted = ClampAngleToArc(bossAngle, 128, 384, AngleBetween(p->x, p->y, HeadX(), HeadY()));
        target = wanted + (left ? 320 : -320);
    } else {
        wanted = WrapAngle(bossAngle + (left ? 128 : 384));
        target = wanted + (left ? 192 : -192);
    }
    target = WrapAngle(target);
    // The shoulders do not bend past the body.
    if (left && AngleDiff(target, bossAngle + 512) > 0) target = WrapAngle(bossAngle + 512);
    // With the body level, a right gun wanting 128 asks for 128 - 320 = -192 and is held at 0.
    if (!left && AngleDiff(target, bossAngle) < 0) target = bossAngle;
    if (upper != nullptr) upper->real1 = target;
    RunArmAttack(p, boss);
    // Once firing, the aim belongs to RunArmAttack; turning toward the player here too would pull
    // the sweep off its course.
    if (p->phase < Firing) p->aimAngle = TurnToward(wanted, p->aimAngle, 4.0);
    p->angle = p->aimAngle;
}

void PartSetup(EnemyPart* p) {
    const int sub = p->frame;
    // Kept aside because RunGun animates the frame, which from then on no longer tells the kind.
    p->auxShort = static_cast<short>(sub);
    p->state = StateActive;
    p->phase = Idle;
    p->work2 = p->work4 = 0;
    if (sub >= UpperArm) {
        p->radius = 128.0;
        p->real2 = p->angle;   // the base angle
        p->real1 = p->angle;   // and its target until the lower segment sets one
        p->real3 = 0.0;
        p->real4 = 0.8;
        p->work1 = 0;
        return;
    }
    p->radius = sub >= SideGunBase ? 16.0 : 32.0;
    p->work1 = 80;   // interval base
    p->work3 = 30;   // shot budget
}

}  // namespace

void EnemyStage528Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: BossSetup(enemy); break;
    case StateActive: BossActive(enemy); break;
    case StateDying:
        SpawnExplosionHuge(1, 1, 1, enemy->x, enemy->y + 14);
        enemy->state = 4;
        enemy->age = 0;
        break;
    case 4: BossEnd(enemy); break;
    default: break;
    }
    FeedBossGauge(enemy);
}

void PartStage528BossGuns(EnemyPart* part) {
    Enemy* boss = PartOwner(part);
    if (boss == nullptr) return;
    if (part->state == StateNew) PartSetup(part);
    if (part->state != StateActive) {
        part->state = StateFree;
        return;
    }
    const int sub = SubKind(part);
    if (sub == UpperArm) RunUpperArm(part);
    else if (sub == LowerArm) RunLowerArm(part, boss);
    else RunGun(part, boss);
}

namespace {

// The start of the firebomb and its ground fires: the launch sound and one
// small hit circle.
void StartFireBullet(EnemyBullet* b) {
    b->state = StateActive;
    RequestSoundEffect(SoundLaunch);
    b->circleRadius[0] = 4;
    b->circleOffsetX[0] = 0;
    b->circleOffsetY[0] = 0;
}

}  // namespace

void BulletStage528Firebomb(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    switch (b->state) {
    case StateNew:
        StartFireBullet(b);
        b->radius = 20.0;
        b->margin = 240.0;
        b->mapTest = 2;
        b->real1 = FloorY;
        b->damage = 90;
        b->frame = 4;
        break;
    case StateActive:
        // Tested before the move, so a bomb that sank below the floor in the last step is set back
        // onto it before it splits.
        if (b->y >= b->real1) {
            // It splits on the floor into two fires running apart.
            b->y = b->real1;
            b->state = StateDying;
            b->frame = 8;
            // Angles 512 and 0 send one fire left and one right at 4.8 a step.
            FireEnemyBullet(GroundFireKind, 0, 1, 0, 0, b->x, b->real1, 4.8, 512, 256, 0);
            FireEnemyBullet(GroundFireKind, 0, 1, 0, 0, b->x, b->real1, 4.8, 0, 256, 0);
            break;
        }
        b->x += b->velocityX;
        b->y += b->velocityY;
        if (b->age % 2 == 0 && ++b->frame > 7) b->frame = 4;
        break;
    case StateDying:
        if (b->frame < 8) b->frame = 8;
        if (b->age % 3 == 0) ++b->frame;
        if (b->frame > 11) b->state = StateFree;
        break;
    default: break;
    }
}

void BulletStage528GroundFire(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    switch (b->state) {
    case StateNew:
        StartFireBullet(b);
        b->mapTest = 0;
        b->collides = 0;   // the fire on the ground leaves the hurting to its pillars
        b->margin = 192.0;
        b->auxInt2 = 0;
        b->angle = 0;
        b->frame = -1;
        b->muzzleFrame = 99;
        break;
    case StateActive:
        b->x += b->velocityX;
        if (b->x <= FireLeft || b->x >= FireRight) {
            b->state = StateDying;
            break;
        }
        // A pillar every fourth frame.
        if (++b->auxInt2 > 3) {
            b->auxInt2 = 0;
            // Four steps of 4.8 set the pillars 19.2 apart; the 9 up here and the 22 down in the
            // pillar's setup put it 13 below the fire.
            FireEnemyBullet(FlamePillarKind, 0, 0, 0, 0, b->x, b->y - 9, 0.0, 0, 256, 0);
        }
        break;
    case StateDying: b->state = StateFree; break;
    default: break;
    }
}

void BulletStage528FlamePillar(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        b->state = StateActive;
        for (int i = 0; i < BulletCircleCount; ++i) b->circleRadius[i] = -1;
        b->circleRadius[0] = 14;
        b->circleOffsetX[0] = 0;
        b->circleOffsetY[0] = -16;
        b->circleRadius[1] = 12;
        b->circleOffsetX[1] = 0;
        b->circleOffsetY[1] = -32;
        b->radius = 48.0;
        b->margin = -1.0;
        b->frame = 0;
        b->y += 22.0;
        b->collides = 0;
        b->auxInt3 = 0;
        b->angle = 0;
        b->muzzleFrame = 99;
        b->mapTest = 0;
        b->damage = 90;
        return;
    }
    if (b->state != StateActive && b->state != StateDying) return;
    if (b->age % 3 == 0) ++b->frame;
    // Until auxInt3 is set the pictures 4 to 7 repeat; afterwards the count runs on through 8 to
    // 11 and the pillar is freed at 12.
    if (b->auxInt3 == 0 && b->frame > 7) b->frame = 4;
    if (b->frame > 11) {
        b->state = StateFree;
        return;
    }
    if (b->age > 80) b->auxInt3 = 1;   // it dies down
    // The growing pictures 0 to 2 and the fading 9 to 11 do no harm.
    b->collides = b->frame >= 3 && b->frame <= 8 ? 1 : 0;
}
