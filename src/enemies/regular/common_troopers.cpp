// The common troopers: melee, rifle, light, dash and grenade troopers, with their parts.
// They share one body plan, one walking engine and one knock-down death, and
// differ in how they attack.
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"
#include "enemies/regular/area6_enemies.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int TimerWrap = 0x0FFFFFFF;

enum TrooperKind : int {
    KindMelee = 0,
    KindRifle = 1,
    KindLight = 2,
    KindDash = 3,
    KindGrenade = 8,
    KindSpread = 25,   // the spread trooper of area 6, a rifle trooper with a three-shot spread
};

// Part kinds the troopers carry.
constexpr short PartKindStrikeBox = 0;
constexpr short PartKindDashTrooper = 3;
constexpr short DashGlowSubKind = 9;

bool IsHeavyBody(int kind) { return kind == KindRifle || kind == KindDash || kind == KindSpread; }

// Right (1) when the player's head is at or right of the trooper, else Left (-1).
short PlayerSide(const Enemy* e) { return PlayerHeadX() >= e->x ? 1 : -1; }
short SideFacing(short side) { return side > 0 ? 3 : 0; }
short SideAngle(short side) { return side > 0 ? 0 : 512; }
// The side the trooper faces once its turn has settled.
short FacingSide(const Enemy* e) { return e->facing >= 2 ? 1 : -1; }
bool IsTurning(const Enemy* e) { return e->facing == 1 || e->facing == 2; }

bool WithinArc(short aim, short side, short arc) {
    const short d = AngleDiffInt(aim, SideAngle(side));
    return d >= -arc && d <= arc;
}

void SetCommonCircles(Enemy* e) {
    if (IsHeavyBody(e->kind)) {
        SetEnemyCircle(e, 0, 18, 0, -14);
        SetEnemyCircle(e, 1, 22, 0, 0);
        SetEnemyCircle(e, 2, 22, 0, 20);
    } else {
        SetEnemyCircle(e, 0, 12, 0, -12);
        SetEnemyCircle(e, 1, 12, 0, 0);
        SetEnemyCircle(e, 2, 12, 0, 16);
    }
    e->circleRadius[3] = -1;
}

// The distance a trooper keeps from the player, spread by its slot.
double FormationDistance(const Enemy* e, int base) {
    const int s = e->slot;
    return base + ((s / 3) % 3 - 1) * 48 / 2 + (s % 4) * 48 - 48;
}

void WalkInFormation(Enemy* e, int base) {
    e->targetX = ClampTargetToView(e->x, e->targetX, FormationDistance(e, base), PlayerHeadX(), 16, e->recentMoveX);
    e->directionX = GetDirectionTo(e, 0, e->targetX, 4);
}

// Common setup of the five: body, floor, facing, then its parts in list B.
// Returns false when the trooper was freed because a part could not be made.
bool SetUpTrooper(Enemy* e) {
    const bool heavy = IsHeavyBody(e->kind);
    e->maxHitPoints = heavy ? 96 : 32;
    e->hitPoints = e->maxHitPoints;
    e->radius = (e->kind == KindMelee || e->kind == KindGrenade) ? 32 : 48;
    SetCommonCircles(e);
    e->boxHalfWidth = 4;
    e->boxTop = static_cast<short>(heavy ? 24 : 16);
    e->boxBottom = static_cast<short>(heavy ? 48 : 32);
    const double height = heavy ? 48 : 32;
    const double floor = FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e->x, e->y);
    if (floor - height - (e->y + e->boxBottom) >= 16) e->airborne = 1;
    else e->y = floor - height;
    FaceEnemyToPlayer(e);
    switch (e->kind) {
    case KindMelee: AttachPartB(e, 0, PartKindStrikeBox, 0, 0, 0, nullptr, 0); break;
    case KindDash:
        AttachPartB(e, 1, PartKindDashTrooper, 0, 0, 0, nullptr, DashGlowSubKind);
        if (e->state == StateFree) return false;
        AttachPartB(e, 0, PartKindDashTrooper, 0, 0, 0, nullptr, 0);
        break;
    default: AttachPartB(e, 0, static_cast<short>(e->kind), 0, 0, 0, nullptr, 0); break;
    }
    if (e->state == StateFree) return false;
    e->state = StateActive;
    return true;
}

// Explosion and reward in the first dying frame, then the knock-down.
void RunTrooperDeath(Enemy* e) {
    const bool heavy = IsHeavyBody(e->kind);
    if (e->state == StateDying) {
        if (heavy) SpawnExplosionSmall(0, 1, e->x, e->y);
        else SpawnExplosionTiny(1, e->x, e->y);
        RewardKill(1, 0, 0, e->x, e->y);
    }
    if (heavy) KnockDownEnemy(e, 23, 24);
    else KnockDownEnemy(e, 24, 25);
}

// Setup in state New and the death in states 3 to 5; true when the Active
// behaviour is to run.
bool RunTrooperLifecycle(Enemy* e) {
    if (e->state == StateNew) {
        SetUpTrooper(e);
        return false;
    }
    if (e->state >= StateDying) {
        RunTrooperDeath(e);
        return false;
    }
    return e->state == StateActive;
}

// While airborne the walker keeps drifting at 2.8 the way it went.
void KeepAirDrift(Enemy* e) {
    if (e->airborne != 0) e->airSpeedX = e->airSpeedX < 0 ? -2.8 : 2.8;
}

void StepTurn(Enemy* e) {
    if (e->age % 2 != 0 || e->turnTarget < 0) return;
    if (e->facing < e->turnTarget) ++e->facing;
    else if (e->facing > e->turnTarget) --e->facing;
}

void Walk(Enemy* e, double walkSpeed) {
    if (e->airborne != 0) walkSpeed = 2.8;
    MoveWalkerEnemy(e, 16, 1, walkSpeed, 3.2, 4.8, 64, 3.6);
}

// The frame of a trooper that is not attacking: turning, airborne, walking or standing.
void AnimateTrooper(Enemy* e, bool attacking, short walkStep, unsigned char idleFacesPlayer) {
    if (IsTurning(e)) {
        e->frame = 3;
        return;
    }
    if (attacking) return;
    if (e->airborne != 0) AnimateEnemyWalk(e);
    else if (e->velocityX >= 1 || e->velocityX <= -1) AnimateEnemyFrames(e, 4, 15, walkStep);
    else AnimateEnemyIdle(e, idleFacesPlayer);
}

// The attack timer: an attack starts once the interval has passed while the
// conditions hold; while they fail the count is held where it is.
bool AttackDue(Enemy* e, bool conditions, int interval) {
    if (PlayerDeathTimer != 0 || !conditions) {
        --e->activeAge;
        return false;
    }
    if (e->activeAge < interval) return false;
    e->activeAge = 0;
    return true;
}

// The end of every Active frame: the animation count and the hazard tiles.
void FinishTrooperFrame(Enemy* e) {
    e->timer = (e->timer + 1) % TimerWrap;
    short type = 0;
    if (ProbeSpecialSurface(e->boxTop, 0, e->x, e->y, e->boxBottom, e->boxHalfWidth, &type) >= 0) {
        e->state = StateDying;
    }
}

// Steps the attack frames 20..last forward every `step` counts of the timer;
// a frame outside the range restarts it. True when the frame would pass the last.
bool StepAttackFrames(Enemy* e, short last, int step, bool* steppedTo22) {
    *steppedTo22 = false;
    if (e->frame < 20 || e->frame > last) {
        e->frame = 20;
        e->timer = 1;
        return false;
    }
    if (e->timer % step != 0) return false;
    if (e->frame == last) return true;
    ++e->frame;
    *steppedTo22 = e->frame == 22;
    return false;
}

// Phases 1 and 2 of an attack that must face a side first: the turn target,
// then phase 3 once the facing has reached it. True when phase 3 runs now.
bool TurnForAttack(Enemy* e, short side) {
    if (e->phase == 1) {
        e->turnTarget = SideFacing(side);
        e->phase = 2;
    }
    if (e->phase == 2 && e->facing == e->turnTarget) e->phase = 3;
    return e->phase >= 3;
}

EnemyPart* ListBPart(Enemy* e, int n) {
    if (n < 0 || n >= PartListBCapacity || n >= e->partCountB) return nullptr;
    const int slot = e->partListB[n];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    EnemyPart* part = &EnemyPartPool[slot];
    return part->state == StateFree ? nullptr : part;
}

// ---- Rifle and light troopers -------------------------------------------------

// The spread trooper's three shots: two angled ones from either side of the
// muzzle, crossing ahead of it when it faces left, and one straight out.
void FireSpread(double mx, double my, short side) {
    constexpr int SmallShotKind = 5;
    const short a = SideAngle(side);
    const double dx = -2.0 * side;
    FireEnemyBullet(SmallShotKind, 1, 0, 0, 0, mx + dx, my + 7.0 * side, 4.0, WrapAngleInt(a + 32), 64, 0);
    FireEnemyBullet(SmallShotKind, 1, 0, 0, 0, mx + dx, my - 7.0 * side, 4.0, WrapAngleInt(a - 32), 64, 0);
    FireEnemyBullet(SmallShotKind, 1, 0, 0, 0, mx, my, 4.0, a, 64, 0);
}

void RunGunTrooper(Enemy* e, int bulletKind, short lastFrame, double muzzleDy, double walkSpeed, int formation,
                   int interval, int fifthBelowInsane, int fifthOnInsane, short walkStep, bool spread = false) {
    KeepAirDrift(e);
    WalkInFormation(e, formation);
    // The frame that ends an attack still shows its last picture.
    const bool attackedThisFrame = e->phase > 0;

    if (e->phase > 0) {
        e->activeAge = 0;
        if (e->phase < 3 && TurnForAttack(e, PlayerSide(e))) e->timer2 = 1;
    }
    if (e->phase >= 3) {
        switch (e->timer2) {
        case 1:
            if (e->frame < 20 || e->frame > lastFrame) {
                e->frame = 20;
                e->timer = 1;
            } else if (e->timer % 2 == 0 && e->frame < lastFrame) {
                ++e->frame;
            }
            if (e->frame == lastFrame) {
                e->timer = 1;
                e->timer2 = 2;
            }
            break;
        case 2:
            if (e->timer == 32) {
                const short side = FacingSide(e);
                if (spread) FireSpread(e->x + 32 * side, e->y + muzzleDy, side);
                else FireEnemyBullet(bulletKind, 1, 0, 0, 0, e->x + 32 * side, e->y + muzzleDy, 4.8, SideAngle(side), 64,
                                0);
            }
            if (e->timer >= 36) {
                e->timer = 1;
                e->timer2 = 3;
            }
            break;
        default:
            if (e->timer % 2 == 0) --e->frame;
            if (e->frame < 20) {
                e->frame = 20;
                e->phase = 0;
                e->timer2 = 0;
            }
            break;
        }
    }

    StepTurn(e);
    const bool attacking = attackedThisFrame || e->phase > 0;
    Walk(e, attacking || IsTurning(e) ? 0.0 : walkSpeed);
    if (e->state != StateActive) return;
    AnimateTrooper(e, attacking, walkStep, 1);

    if (e->phase == 0) {
        const short side = PlayerSide(e);
        const double mx = e->x + 32 * side, my = e->y + muzzleDy;
        const short aim = AngleBetween(mx, my, PlayerHeadX(), PlayerHeadAimY());
        const bool conditions = WithinArc(aim, side, 64) && e->airborne == 0 && !IsOffScreen(mx, my, 0, 1.0) &&
                                IsSightBlocked(aim, mx, my) == 0;
        if (AttackDue(e, conditions, FifthSlotFrames(e, interval, fifthBelowInsane, fifthOnInsane))) e->phase = 1;
    }
    FinishTrooperFrame(e);
}

// The light trooper leans into its shot: other hit circles while it aims.
void SetLightTrooperCircles(Enemy* e) {
    if (e->frame == 21 || e->frame == 22) {
        SetEnemyCircle(e, 0, 11, 0, -1);
        SetEnemyCircle(e, 1, 11, 0, 21);
        SetEnemyCircle(e, 2, 12, 21, -12);
        e->circleRadius[3] = -1;
    } else if (e->frame == 23) {
        SetEnemyCircle(e, 0, 13, -21, 19);
        SetEnemyCircle(e, 1, 11, 0, 21);
        SetEnemyCircle(e, 2, 11, 21, 21);
        e->circleRadius[3] = -1;
    } else {
        SetCommonCircles(e);
    }
}

}  // namespace

void EnemyCommonMeleeTrooper(Enemy* e) {
    if (!RunTrooperLifecycle(e)) return;
    EnemyPart* strike = ListBPart(e, 0);
    if (strike != nullptr) strike->hitMode = HitNone;
    KeepAirDrift(e);

    // Touching: kept once the strike box met the player, until the rest or a jump.
    if (e->airborne != 0 && e->timer2 == 1) e->timer2 = 0;
    if (e->timer2 == 0 && strike != nullptr && PlayerDeathTimer == 0 && HitTestPartPlayer(strike) >= -1) {
        e->timer2 = 1;
    }
    const double headX = PlayerHeadX();
    if (e->airborne == 0 && (e->x - headX > 128 || headX - e->x > 128)) e->directionX = GetDirectionTo(e, 0, headX, 4);

    const bool attackedThisFrame = e->phase > 0;
    if (e->phase > 0 && TurnForAttack(e, PlayerSide(e))) {
        bool steppedTo22 = false;
        if (StepAttackFrames(e, 23, 4, &steppedTo22)) {
            e->phase = 0;
            e->timer2 = 2;
            e->timer3 = 0;
        }
        if (steppedTo22 && strike != nullptr) strike->hitMode = HitContactOnly;
    }
    if (e->timer2 == 2 && ++e->timer3 > 64) {
        e->timer2 = 0;
        e->timer3 = 0;
    }

    StepTurn(e);
    const bool attacking = attackedThisFrame || e->phase > 0;
    const double speed = (attacking || IsTurning(e) || e->timer2 == 1) ? 0.0 : 3.6 + 0.2 * Difficulty;
    Walk(e, speed);
    if (e->state != StateActive) return;
    AnimateTrooper(e, attacking, 4, 0);

    // The strike's own count runs on while it strikes and starts it again.
    const bool conditions = e->timer2 == 1 && e->airborne == 0;
    if (AttackDue(e, conditions, BalanceFrames(8, 0))) e->phase = 1;
    FinishTrooperFrame(e);
}

void EnemyCommonRifleTrooper(Enemy* e) {
    if (!RunTrooperLifecycle(e)) return;
    RunGunTrooper(e, 1, 22, -4, 2.8, 256, 64, 32, 48, 5);
}

void EnemyArea6SpreadTrooper(Enemy* e) {
    if (!RunTrooperLifecycle(e)) return;
    RunGunTrooper(e, 5, 22, -4, 2.8, 256, 48, 24, 32, 5, true);
}

void EnemyCommonLightTrooper(Enemy* e) {
    // On EASY in the first area every light trooper is a melee trooper.
    if (e->state == StateNew && Difficulty == 0 && CurrentArea == 1) {
        e->kind = KindMelee;
        return;
    }
    if (!RunTrooperLifecycle(e)) return;
    RunGunTrooper(e, 5, 23, 16, 3.4, 224, 48, 24, 32, 4);
    if (e->state == StateActive) SetLightTrooperCircles(e);
}

void EnemyCommonDashTrooper(Enemy* e) {
    if (!RunTrooperLifecycle(e)) return;
    e->contactDamage = 0;
    KeepAirDrift(e);
    const int d = Difficulty < 2 ? Difficulty : 2;
    double speed = 2 + 0.1 * d;
    if (e->phase == 0) WalkInFormation(e, 256);
    const bool attackedThisFrame = e->phase > 0;

    if (e->phase > 0) e->activeAge = 0;
    if (e->phase == 1) {
        e->turnTarget = e->targetX >= e->x ? 3 : 0;
        e->work0 = (e->x > e->targetX ? e->x - e->targetX : e->targetX - e->x) + 192;
        e->work1 = 0;
        e->directionX = GetDirectionTo(e, 0, e->targetX, 4);
        e->phase = 2;
    }
    if (e->phase == 2 && e->facing == e->turnTarget) {
        if (e->frame != 20) {
            e->frame = 20;
            e->timer = 1;
        } else if (e->timer > 16) {
            e->dashing = 1;
            e->phase = 3;
        }
    }
    if (e->phase == 3) {
        e->frame = 21;
        e->contactDamage = 100;
        speed = (2 + 0.1 * d) * (3.2 + 0.3 * d);
        e->velocityX = speed * e->directionX;
    } else if (e->phase == 4) {
        // The dash is over: stopped dead, and the slide ends with it.
        e->velocityX = 0;
        if (e->dashing == 1) e->dashStopped = 1;
        if (e->frame != 22) {
            e->frame = 22;
            e->timer = 1;
        } else if (e->timer > 16) {
            e->phase = 0;
        }
    }

    StepTurn(e);
    const bool attacking = attackedThisFrame || e->phase > 0;
    const bool dash = e->phase == 3;
    Walk(e, dash ? speed : (attacking || IsTurning(e) ? 0.0 : speed));
    if (e->state != StateActive) return;
    if (dash) {
        if (e->airborne == 0) {
            const double moved = e->velocityX * e->speed;
            e->work1 += moved < 0 ? -moved : moved;
        }
        if (e->work1 >= e->work0 || e->velocityX == 0) e->phase = 4;
    }
    AnimateTrooper(e, attacking, 5, 1);

    if (e->phase == 0) {
        const short side = PlayerSide(e);
        const short aim = AngleBetween(e->x, e->y, PlayerHeadX(), PlayerHeadAimY());
        const bool conditions = WithinArc(aim, side, 64) && e->airborne == 0 &&
                                GetDirectionTo(e, 0, PlayerHeadX(), 4) != 0 && !IsOffScreen(e->x, e->y, 128, 1.0) &&
                                IsSightBlocked(aim, e->x, e->y) == 0;
        if (AttackDue(e, conditions, FifthSlotFrames(e, 48, 24, 32))) {
            e->targetX = PlayerHeadX();
            e->phase = 1;
        }
    }
    FinishTrooperFrame(e);
}

void EnemyCommonGrenadeTrooper(Enemy* e) {
    if (e->state == StateNew) e->frame = 0;   // its spawn parameter means nothing
    if (!RunTrooperLifecycle(e)) return;
    KeepAirDrift(e);
    WalkInFormation(e, 304);

    const bool attackedThisFrame = e->phase > 0;
    if (e->phase > 0) e->activeAge = 0;
    if (e->phase == 1) {
        const short side = PlayerSide(e);
        e->work0 = PlayerHeadX();
        e->work1 = GetPlayerCircleY(2);
        e->timer2 = BallisticAimAngle(e->work0, e->work1, e->x + 16 * side, e->y + 4, double(0.16f), 7.2);
    }
    if (e->phase > 0 && TurnForAttack(e, PlayerSide(e))) {
        bool steppedTo22 = false;
        if (StepAttackFrames(e, 23, 3, &steppedTo22)) {
            e->frame = 23;
            e->phase = 0;
        }
        if (steppedTo22) {
            const short side = FacingSide(e);
            FireEnemyBullet(6, 0, 1, 0, 0, e->x + 16 * side, e->y + 4, 7.2, e->timer2, 192, double(0.16f));
        }
    }

    StepTurn(e);
    const bool attacking = attackedThisFrame || e->phase > 0;
    Walk(e, attacking || IsTurning(e) ? 0.0 : 2.8);
    if (e->state != StateActive) return;
    AnimateTrooper(e, attacking, 4, 1);

    if (e->phase == 0) {
        const short side = PlayerSide(e);
        const double hx = e->x + 16 * side, hy = e->y + 4;
        const short aim = AngleBetween(hx, hy, PlayerHeadX(), PlayerHeadAimY());
        const bool conditions = WithinArc(aim, side, 224) && e->airborne == 0 && !IsOffScreen(hx, hy, 0, 1.0);
        if (AttackDue(e, conditions, FifthSlotFrames(e, 80, 40, 60))) e->phase = 1;
    }
    FinishTrooperFrame(e);
}

void PartCommonDashTrooper(EnemyPart* part) {
    // The sub-kinds below the glow's are plain followers; the glow keeps its
    // frames at 9 and up, the follower at -1, so the role stays readable.
    if (part->frame < DashGlowSubKind) {
        PartCommonFollower(part);
        return;
    }
    const Enemy* owner = PartOwner(part);
    switch (part->state) {
    case StateNew:
        part->radius = 128;
        part->blendMode = BlendAlpha;
        part->blendAmount = 0;
        part->angle = 0;
        part->frame = DashGlowSubKind;
        part->state = StateActive;
        break;
    case StateActive:
        if (owner == nullptr) return;
        PlacePartOnOwner(part);
        ApplyPartRecoil(part, 0);
        part->facing = owner->facing;
        part->blendAmount = ApproachShort(part->blendAmount, 16, static_cast<short>(owner->contactDamage == 0 ? 0 : 96));
        if (part->age % 3 == 0) part->frame = part->frame >= 12 ? DashGlowSubKind : part->frame + 1;
        break;
    case StateDying: part->state = StateFree; break;
    default: break;
    }
}

void PartCommonStrikeBox(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (part->state == StateNew) {
        part->hitMode = HitNone;
        part->contactDamage = 90;
        part->circleRadius[0] = 20;
        part->circleOffsetX[0] = -38;
        part->circleOffsetY[0] = 1;
        part->circleRadius[1] = -1;
        part->frame = -1;
        part->state = StateActive;
        return;
    }
    if (part->state != StateActive || owner == nullptr) return;
    part->visible = 1;
    part->facing = owner->facing;
    part->angle = owner->angle;
    part->x = owner->x;
    part->y = owner->y;
}
