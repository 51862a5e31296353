// The boss of stage 111: a two-legged walker that strides after the player and
// attacks in a fixed cycle with the four weapons on its body: a gun arm that
// lobs grenades, a mortar that throws a fan of time bombs, a buzz saw it
// charges with, and a bay that releases a swarm of drones. Every attack
// shortens the wait before the next, faster below half hit points.
#include "enemies/stage/stage_111.h"

#include <cmath>

#include "enemies/regular/area_bullet_steps.h"
#include "enemies/regular/common_missiles.h"
#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 2;

constexpr short BackLegKind = 35;
constexpr short FrontLegKind = 30;
constexpr short MortarKind = 31;
constexpr short GunKind = 32;
constexpr short SawKind = 33;
constexpr short BayKind = 34;

constexpr int GrenadeKind = 20;
constexpr int TimeBombKind = 21;
constexpr int BlastKind = 2;
// The two drone kinds fly alike in MissileStage111Drone except for the pause at the top of the
// climb: 4 frames for this kind, 68 for the other, so one swarm comes down in two waves.
constexpr int DroneKindEarly = 8;
constexpr int DroneKindLate = 9;

constexpr int SoundGrenadeLaunch = 30;
constexpr int SoundMissile = 29;
constexpr int SoundFootstep = 37;
constexpr int SoundSawLoop = 46;
constexpr int SoundBossDying = 23;
constexpr int SoundBossDeath = 25;

constexpr short EffectLargePuff = 1;
constexpr short EffectMediumPuff = 2;
constexpr short EffectShockRing = 4;

// Attacks (Enemy.phase of the boss).
constexpr short AttackNone = 0;
constexpr short AttackMortar = 1;
constexpr short AttackGun = 2;
constexpr short AttackSaw = 3;
constexpr short AttackBay = 4;

constexpr double WalkSpeed = 2.8;
constexpr double WalkAcceleration = 3.2;

// StageWork entries while the boss lives.
constexpr int BayClock = 0;
// Base wait in frames: starts at 96 and drops by 1 with each attack until it reaches 48.
constexpr int BaseInterval = 1;
// Counts the saw-or-bay choices made in fixed order; from 2 on, ChooseAttack picks at random.
constexpr int OrderedChoices = 2;
constexpr int GunVolleys = 3;

// Facings 1 and 2 are the middle stages of a turn. FacesRight already counts 2 as right, so code
// that needs a finished turn must ask Turning as well.
bool Turning(const Enemy* e) { return e->facing == 1 || e->facing == 2; }
bool FacesRight(short facing) { return facing > 1; }

// A missing part reads as phase 0, the idle phase, so a weapon that is not there can't keep the
// boss busy.
short PhaseOf(const EnemyPart* p) { return p != nullptr ? p->phase : 0; }

struct BossParts {
    EnemyPart* mortar;
    EnemyPart* gun;
    EnemyPart* saw;
    EnemyPart* bay;
};

// The slot numbers must match the AttachPart calls in BossSetup; slot 0 of each list holds a leg.
// The pointers are looked up anew every frame, and any of them may be null.
BossParts PartsOf(const Enemy* e) {
    return {OwnerListPart(e, false, 1), OwnerListPart(e, true, 1), OwnerListPart(e, true, 2), OwnerListPart(e, true, 3)};
}

// ---- Boss body ------------------------------------------------------------------

void BossSetup(Enemy* e) {
    if (FreeBeatenBoss(e, BossFlag)) return;
    CameraLimitLeft = 576.0;
    CameraLimitTargetLeft = 576.0;
    e->radius = 80.0;
    e->hitPoints = e->maxHitPoints = 12800;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    SetEnemyCircle(e, 0, 40, 4, -25);
    SetEnemyCircle(e, 1, 22, 5, 11);
    SetEnemyCircle(e, 2, 22, 5, 42);
    SetEnemyBox(e, 24, 16, 79);
    SnapEnemyToFloor(e, 16.0, 1);
    FaceEnemyToPlayer(e);
    // Set before the parts are attached: a failed attach frees the boss, and writing Active
    // afterwards would undo that.
    e->state = StateActive;
    // A part that cannot be made frees the boss; the others are still made.
    AttachPartA(e, 0, BackLegKind, 0, 16, 256, nullptr, 0);
    AttachPartA(e, 1, MortarKind, 13, -37, 0, nullptr, 0);
    AttachPartB(e, 0, FrontLegKind, 0, 16, 768, nullptr, 0);
    AttachPartB(e, 1, GunKind, 13, -37, 0, nullptr, 0);
    AttachPartB(e, 2, SawKind, 13, -37, 0, nullptr, 0);
    AttachPartB(e, 3, BayKind, 13, -37, 0, nullptr, 0);
    // work0 is the percentage NextInterval applies to the wait; it falls from 100 to no less than
    // 50.
    e->work0 = 100.0;
    e->phase = AttackNone;
    e->work1 = 0.0;
    // The first attack comes once activeAge reaches 20. timer2 marks the frame an attack is
    // chosen, timer3 is the place in the attack cycle, and timer4 counts down the saw's spin-up.
    e->timer = 20;
    e->timer2 = e->timer3 = e->timer4 = 0;
    RegisterBoss(e, 1);
    StageWork[BaseInterval] = 96;
    StageWork[OrderedChoices] = 0;
}

// timer3 starts at 0 and then runs 1 to 9 over and over. The first pass is gun, gun, gun, saw,
// gun, gun, bay, gun, gun, mortar; later passes start at 1 and have a random saw or bay at 3 and
// 6.
short ChooseAttack(Enemy* e) {
    const int position = e->timer3;
    if (position == 9) return AttackMortar;
    if (position != 3 && position != 6) return AttackGun;
    if (StageWork[OrderedChoices] <= 1) {
        // Relies on AttackBay following AttackSaw: count 0 gives 3, the saw, and count 1 gives 4,
        // the bay. The player thus meets both before chance decides.
        const short attack = static_cast<short>(AttackSaw + StageWork[OrderedChoices]);
        ++StageWork[OrderedChoices];
        return attack;
    }
    return static_cast<short>(AttackSaw + (NextRandom() & 1));
}

// The wait before the next attack: half the base interval, scaled by the
// interval percentage and lengthened on the lower difficulties.
void NextInterval(Enemy* e) {
    // Example for the first attack on difficulty 1: 96 / 2 = 48, times 100% is 48, plus 2 * (48 /
    // 4) = 24, so 72 frames. Difficulty 3 adds nothing, and there the wait bottoms out at 24 * 50%
    // = 12.
    e->timer = StageWork[BaseInterval] / 2;
    e->timer = TruncToInt(e->timer * e->work0 / 100.0);
    e->work0 -= 0.4;
    e->timer += (3 - Difficulty) * (e->timer / 4);
    // Below half hit points the percentage falls by 0.8 per attack instead of 0.4. The wait above
    // is already computed, so the change shows from the next attack on.
    if (e->hitPoints < e->maxHitPoints / 2) e->work0 -= 0.4;
    if (e->work0 < 50.0) e->work0 = 50.0;
    if (StageWork[BaseInterval] > 48) --StageWork[BaseInterval];
}

// One frame of the fight: pick speed and direction, turn and move, then run the attack clock.
// Attacks are started by setting the weapon part's phase to 1; the part returns it to 0 when
// finished, and that ends the attack here.
void BossActive(Enemy* e) {
    const BossParts parts = PartsOf(e);
    // The saw is left out on purpose of the test: the other three weapons make the boss stand
    // still, while the saw attack sets its own speed below.
    const bool weaponBusy = PhaseOf(parts.mortar) != 0 || PhaseOf(parts.gun) != 0 || PhaseOf(parts.bay) != 0;
    double speed = weaponBusy ? 0.0 : WalkSpeed;
    double acceleration = WalkAcceleration;
    bool charging = false;
    if (e->phase == AttackSaw) {
        // timer4 has three meanings during a saw attack: above 1 the saw spins up, at 1 the charge
        // is due, and at 0 it has been launched. It stays at 1 for as long as a turn is still
        // running.
        if (e->timer4 > 1) {
            --e->timer4;   // it stands while the saw spins up
            speed = 0.0;
        } else if (e->timer4 == 1) {
            e->directionX = FacesRight(e->facing) ? 1 : -1;
            charging = true;
            if (!Turning(e)) {
                e->dashing = 1;
                e->timer4 = 0;
                // The charge speed is kept in work1 for the following frames. On difficulty 1 it
                // is 2.8 * (3.2 + 1.6) = 13.44, against a walk of 2.8.
                e->work1 = WalkSpeed * (3.2 + 1.6 * Difficulty);
                speed = e->work1;
            } else {
                speed = 0.0;   // the charge starts once the turn is over
            }
        } else {
            speed = e->work1;
            // The acceleration is a share of the charge speed: a quarter from difficulty 2 up, an
            // eighth below. directionX is not updated in this branch, so the charge doesn't follow
            // the player.
            acceleration = e->work1 * (Difficulty >= 2 ? 0.25 : 0.125);
            charging = true;
        }
    } else {
        e->targetX = ClampTargetToView(e->x, e->targetX, 384.0, PlayerHeadX(), 16.0, e->recentMoveX);
        e->directionX = GetDirectionTo(e, 0, e->targetX, 4.0);
    }
    if (e->dashing == 0) {
        if (PlayerDeathTimer > 0) speed = 0.0;
        // With timer4 at 0 and dashing back at 0 the charge has ended. The attack is held until
        // the saw has shrunk to rest size and set its own phase to 0, so no other weapon starts
        // meanwhile.
        if (e->phase == AttackSaw && e->timer4 == 0 && parts.saw != nullptr) {
            if (parts.saw->phase == 1) parts.saw->phase = 2;   // the charge is over: spin down
            if (parts.saw->phase == 0) e->phase = AttackNone;
        }
    }
    UpdateEnemyTurn6(e, !weaponBusy && !charging ? 1 : 0, charging ? 1 : 0);
    MoveWalkerEnemy(e, 16, 1, speed, acceleration, 5.6, 64.0, 3.6);

    const bool clockHeld = PlayerDeathTimer != 0 || Turning(e) || e->dashing == 1;
    // Taking one off holds back the wait, so time spent turning, dashing or with the player dead
    // does not bring the next attack closer.
    if (clockHeld) --e->activeAge;
    if (e->phase == AttackNone && !clockHeld && e->activeAge >= e->timer) {
        e->activeAge = 0;
        e->phase = ChooseAttack(e);
        if (++e->timer3 > 9) e->timer3 = 1;
        // Read further down in this same frame to start the weapon once, then cleared.
        e->timer2 = 1;
    }
    if (e->phase > 0) {
        // Held at 0 throughout the attack, so the next wait is counted from the attack's end, not
        // from its start.
        e->activeAge = 0;
        if (e->timer2 == 1) {
            EnemyPart* chosen = e->phase == AttackMortar ? parts.mortar
                                : e->phase == AttackGun  ? parts.gun
                                : e->phase == AttackSaw  ? parts.saw
                                                         : parts.bay;
            if (chosen != nullptr) chosen->phase = 1;
            // Spin-up time in frames: 54 on difficulty 1, 42 on difficulty 3. The saw needs 23
            // frames to reach full size, so it is ready before the charge.
            if (e->phase == AttackSaw) e->timer4 = 6 * (10 - Difficulty);
            NextInterval(e);
        }
        e->timer2 = 0;
        // This also ends an attack whose weapon part is missing, in the very frame it was chosen,
        // so the boss doesn't get stuck in it.
        if (PhaseOf(parts.mortar) == 0 && PhaseOf(parts.gun) == 0 && PhaseOf(parts.saw) == 0 &&
            PhaseOf(parts.bay) == 0) {
            e->phase = AttackNone;
        }
    }
}

void BossStartDeath(Enemy* e) {
    SpawnExplosionLarge(1, 0, 0, e->x, e->y - 48.0);
    RequestSoundEffect(SoundBossDying);
    e->velocityY = 0.0;
    e->boxBottom = 0;
    // Dying lasts a single frame; from the next one BossFall runs on state 4. The airborne flag is
    // set with it so that the fall begins in the air.
    e->state = 4;
    e->airborne = 1;
    e->age = 0;
    e->y += 4.0;
    e->timer = 0;
    ResetEnemyTurn6(e);
}

void BossFall(Enemy* e) {
    ApplyEnemyGravity(e);
    if (e->airborne != 0) {
        // Held at 0 in the air, so the count below measures time on the floor however long the
        // fall was.
        e->timer = 0;
        if (e->age % 8 == 0) {
            const short rotation = static_cast<short>(NextRandom() % 1024);
            SpawnEffect(e->x, e->y - 48.0, rotation, 0.0, 1.0, 1, EffectLargePuff, 0);
        }
        return;
    }
    ++e->timer;
    if (e->timer % 12 == 0) {
        // The puffs scatter within 20 of the body's centre, 48 above its feet: 0 to 40 minus 20
        // across, and minus 68 upward.
        const double a = NextRandom() % 41;
        const double b = NextRandom() % 41;
        const short rotation = static_cast<short>(NextRandom() % 1024);
        SpawnEffect(e->x + a - 20.0, e->y + b - 68.0, rotation, 0.0, 1.0, 1, EffectLargePuff, 0);
    }
    if (e->timer > 64) {
        e->state = StateFree;
        SpawnExplosionLarge(1, 1, 1, e->x, e->y - 48.0);
        SpawnEffect(e->x, e->y, 0, 0.0, 1.0, 0, EffectShockRing, 0);
        RequestSoundEffect(SoundBossDeath);
        // Undoes the left limit of 576 that BossSetup set. Here the target alone is written and
        // the change flagged.
        CameraLimitTargetLeft = 128.0;
        CameraLimitsChanged = 1;
        BossFightActive = 0;
        RewardKill(32, 128, 1, e->x, e->y - 128.0);
    }
}

// ---- Weapons ---------------------------------------------------------------------

// What the mortar and the gun arm share each frame: placed on the body, turned
// to its side, the body tilted by the aim, and the target kept on the
// player's head while idle.
void PlaceWeapon(EnemyPart* p, Enemy* owner) {
    PlaceAimingPart(p, owner, 2.0);
    if (p->phase == 0) {
        // Refreshed in phase 0 alone, so the target freezes when an attack begins: the mortar aims
        // at where the player's head was then, which leaves time to dodge.
        p->real1 = PlayerHeadX();
        p->real2 = PlayerHeadAimY();
        p->real3 = 0.0;
    }
}

// The muzzle lies length along the aim and side across it, with side mirrored when facing left.
// Aiming and firing both use this point, so the shot leaves from where it was computed.
double MuzzleX(const EnemyPart* p, double length, double side) {
    return RotatedOffsetX(p->x, length, FacesRight(p->facing) ? side : -side, p->aimAngle);
}
double MuzzleY(const EnemyPart* p, double length, double side) {
    return RotatedOffsetY(p->y + p->bodyOffsetY, length, FacesRight(p->facing) ? side : -side, p->aimAngle);
}

void DrawWeaponAngle(EnemyPart* p) {
    // Angles have 1024 steps to the turn, 0 to the right and 512 to the left. Facing left, the
    // picture is turned by half a turn more: an aim of 512 is drawn at 0.
    p->angle = FacesRight(p->facing) ? p->aimAngle : WrapAngle(p->aimAngle + 512.0);
}

// The rest pose: lowered ahead, or swung back while the boss charges.
void TurnToRest(EnemyPart* p, const Enemy* owner, double leftRest, double rightRest, double leftCharge,
                double rightCharge) {
    const bool charge = owner->phase == AttackSaw;
    // Left and right goals are mirror images, each pair adding up to 512: 448 and 64, 384 and 128,
    // 288 and 224. Keep this when changing one of them.
    const double goal = FacesRight(p->facing) ? (charge ? rightCharge : rightRest) : (charge ? leftCharge : leftRest);
    p->aimAngle = TurnToward(goal, p->aimAngle, 4.8);
}

constexpr double MortarLength = 114.0, MortarSide = 12.0;

// The lob that reaches the target, kept above the horizon on the side the boss faces.
short MortarAim(const EnemyPart* p) {
    const double mx = MuzzleX(p, MortarLength, MortarSide);
    const double my = MuzzleY(p, MortarLength, MortarSide);
    // Gravity 0.16 and speed 8.0 must equal the values RunMortar fires the bombs with, or the
    // solved arc misses the target.
    const short aim = BallisticAimAngle(p->real1, p->real2, mx, my, 0.16, 8.0);
    // Facing right the aim may run from 769 through 0 to 255, facing left from 257 to 767.
    // Straight up (768) and straight down (256) are shut out, so the barrel stays on its side.
    if (FacesRight(p->facing)) return static_cast<short>(ClampAngleToArc(0, 769, 255, aim));
    return static_cast<short>(ClampAngleToArc(0, 257, 767, aim));
}

void RunMortar(EnemyPart* p, Enemy* owner) {
    PlaceWeapon(p, owner);
    if (p->phase == 1) {
        p->work1 = MortarAim(p);
        p->phase = 2;
    }
    if (p->phase == 2) {
        owner->activeAge = 0;
        p->work1 = MirrorAngleToFacing(p, static_cast<short>(p->work1));
        p->aimAngle = TurnToward(p->work1, p->aimAngle, 16.0);
        // The exact comparison depends on TurnToward stopping on its goal. If it stepped past, the
        // mortar would stay in phase 2 and the boss would stand waiting.
        if (p->aimAngle == p->work1) {
            p->phase = 3;
            // Solved a second time because the muzzle has moved with the barrel since phase 1; the
            // frozen target is unchanged.
            const int aim = MortarAim(p);
            p->work2 = 0;
            const bool right = FacesRight(p->facing);
            // work1 now becomes the angle of the next bomb. Facing right, the four leave at aim
            // +60, +23, -14 and -51, sweeping upward; facing left the signs are reversed. The
            // barrel itself stays at the aim.
            p->work1 = WrapAngleInt(right ? aim + 60 : aim - 60);
            p->work3 = right ? -37 : 37;
        }
    } else if (p->phase >= 3) {
        owner->activeAge = 0;
        // From 3 on, phase is a frame counter. If BalanceFrames gave 8, bombs would leave at
        // phases 8, 16, 24 and 32, and the fourth ends the attack.
        if (p->phase % BalanceFrames(8, 2) == 0) {
            FireEnemyBullet(TimeBombKind, 0, 1, 0, 0, MuzzleX(p, MortarLength, MortarSide),
                            MuzzleY(p, MortarLength, MortarSide), 8.0, p->work1, 256.0, 0.16);
            p->work1 = WrapAngleInt(p->work1 + p->work3);
            ++p->work2;
            p->recoil = 12.0;
        }
        ++p->phase;
        if (p->work2 >= 4) p->phase = 0;
    }
    if (p->phase == 0) TurnToRest(p, owner, 448.0, 64.0, 384.0, 128.0);
    DrawWeaponAngle(p);
}

constexpr double GunLength = 78.0, GunSide = 23.0;

void RunGun(EnemyPart* p, Enemy* owner) {
    PlaceWeapon(p, owner);
    // The gun doesn't aim at the player: it levels out straight ahead, 0 or 512, and leaves the
    // drop to the grenade's own gravity.
    if (p->phase == 1) p->work1 = FacesRight(owner->facing) ? 0 : 512;
    if (p->phase >= 1) {
        owner->activeAge = 0;
        p->work1 = MirrorAngleToFacing(p, static_cast<short>(p->work1));
        p->aimAngle = TurnToward(p->work1, p->aimAngle, 8.0);
        const bool aimed = p->aimAngle == p->work1;
        if (aimed) p->frame = 1;   // barrel raised
        ++p->phase;
        if (p->phase == BalanceFrames(10, 2) && p->work2 == 0) {
            if (!aimed) {
                // Stepping back makes the same equality come true again next frame. Without it
                // phase would run past the firing frame, and the end test, which needs work2 at 1,
                // would not pass.
                --p->phase;   // it waits for the aim
            } else {
                // The first volley after the gun's setup fires nothing.
                if (++StageWork[GunVolleys] > 1) {
                    FireEnemyBullet(GrenadeKind, 1, 0, 0, 0, MuzzleX(p, GunLength, GunSide),
                                    MuzzleY(p, GunLength, GunSide), 5.6, p->work1, 256.0, 0.0);
                    p->recoil = 8.0;
                }
                // Set for the blank volley too, so that it takes as long as a real one and ends
                // the same way.
                p->work2 = 1;
            }
        }
        if (p->phase >= BalanceFrames(20, 2) && p->work2 == 1) {
            p->phase = 0;
            p->work2 = 0;
        }
    } else {
        TurnToRest(p, owner, 448.0, 64.0, 288.0, 224.0);
        p->frame = 0;
    }
    DrawWeaponAngle(p);
}

void LaunchSwarm(EnemyPart* p, const Enemy* owner) {
    // 7 drones on difficulty 1, 8 on 2 and 3.
    const int count = 7 + Difficulty / 2;
    const short side = FacesRight(owner->facing) ? 1 : -1;
    for (int i = 1; i <= count; ++i) {
        const bool odd = i % 2 == 1;
        // Kinds alternate along the swarm: with work3 at 0 the odd drones are the late ones, with
        // work3 at 1 the even ones. The flip below swaps the order for the next swarm.
        const int kind = odd == (p->work3 == 0) ? DroneKindLate : DroneKindEarly;
        // The signed number carries two things to the drone: its sign is the side it glides to,
        // its size sets how high it climbs.
        CreateMissile(kind, static_cast<short>(side * i), p->x, p->y - 32.0, 768.0);
    }
    p->work3 ^= 1;
}

// Phase 1 opens the bay one frame of animation every 4 ticks, waits, launches and stays open;
// phase 2 closes it. The bay is fully open at tick 12 and the swarm leaves at tick 27, when work2
// reaches 16.
void RunBay(EnemyPart* p, Enemy* owner) {
    p->facing = owner->facing;
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 2.0);
    if (p->phase == 1) {
        owner->activeAge = 0;
        ++p->work1;
        if (p->frame < 3 && p->work1 % 4 == 0) ++p->frame;
        if (p->frame == 3) ++p->work2;
        if (p->work2 == 16) {
            LaunchSwarm(p, owner);
            // Starts the open time: the clock rises from 2 and closes the bay when it passes 96,
            // 95 frames after the launch.
            StageWork[BayClock] = 2;
        } else if (StageWork[BayClock] >= 1) {
            ++StageWork[BayClock];
        }
        if (StageWork[BayClock] > 96) {
            p->phase = 2;
            p->work1 = 0;
        }
    } else if (p->phase == 2) {
        ++p->work1;
        if (p->work1 % 4 == 0) --p->frame;
        if (p->frame <= 0) {
            p->frame = 0;
            p->phase = 0;
            // Back to idle. A value left above 96 would close the bay at once on the next attack,
            // before it could launch.
            StageWork[BayClock] = -1;
        }
    } else {
        // Both counters must start from 0 at the next opening, and closing has left a count in
        // work1.
        p->work1 = 0;
        p->work2 = 0;
    }
}

// ---- Bullets ---------------------------------------------------------------------

// One move of a grenade or time bomb as a point box through the map toward its
// velocity (the x part scaled by the slope factor). The airborne flag, stand
// slot and ground angle stay in the bullet.
struct RollResult {
    bool crushed;
    bool blocked;
    double slope;
};

RollResult RollBullet(EnemyBullet* b, double slope) {
    unsigned char airborne = static_cast<unsigned char>(b->param != 0 ? 1 : 0);
    short standSlot = static_cast<short>(b->auxInt2);
    short wallSide = 0;
    short groundAngle = 0;
    double slopeOut = 1.0;
    const unsigned char crushed =
        MoveBoxWithCollision(&groundAngle, &slopeOut, &b->x, &b->y, &airborne, nullptr, 0, 8, 8, &standSlot,
                             &wallSide, &b->velocityX, &b->velocityY, 1, nullptr, b->x + b->velocityX * slope,
                             b->y + b->velocityY, 999.0);
    // Written back for the next frame's move, which needs to know what the bullet stood on and
    // whether it was in the air.
    b->auxInt2 = standSlot;
    b->moveAngle = groundAngle;
    b->param = airborne;
    return {crushed == 1, wallSide != 0, slopeOut};
}

}  // namespace

void StopBossSawLoop() {
    // A handle of 0 means there is no sound to stop. RunBossBuzzSaw calls this on every frame the
    // saw is not spinning, so it must do nothing when the loop is already silent.
    const int handle = SoundEffectHandles[SoundSawLoop];
    if (handle != 0 && IsSoundPlaying(handle) == 1) StopSoundHandle(handle);
}

void StartBossBuzzSaw(EnemyPart* p) {
    p->radius = 64.0;
    p->scalePercent = 60.0;
    p->auxInt = -1;
    p->hitPoints = -1;
    p->hitMode = HitNone;
    p->shotGuard = 0;   // player shots pass through it
    p->state = StateActive;
}

void RunBossBuzzSaw(EnemyPart* p, Enemy* owner, bool askSoundList) {
    p->facing = owner->facing;
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 2.0);
    if (p->phase == 1) {
        owner->activeAge = 0;
        // The hit circle follows the drawn size: 31 at the rest scale of 60%, 78 at the full 150%.
        p->circleRadius[0] = static_cast<short>(TruncToInt(p->scalePercent * 52.0 / 100.0));
        p->circleOffsetX[0] = 0;
        p->circleOffsetY[0] = 0;
        // hitMode is still HitNone just on the first frame of a spin, so the loop is started once
        // per attack and not retried every frame.
        if (p->hitMode != HitContactOnly) {
            const int handle = SoundEffectHandles[SoundSawLoop];
            const bool silent = !askSoundList || IsSoundEffectPlaying(SoundSawLoop) == 0;
            if (SoundVolume > 0 && handle != 0 && IsSoundPlaying(handle) == 0 && silent) {
                StartSound(handle, PlayLooping, 1);
            }
        }
        p->hitMode = HitContactOnly;
        p->contactDamage = 120;
        p->scalePercent = Approach(p->scalePercent, 4.0, 150.0);
        p->real1 = Approach(p->real1, 4.0, 32.0);
    } else {
        StopBossSawLoop();
        p->hitMode = HitNone;
        p->contactDamage = 0;
        p->scalePercent = Approach(p->scalePercent, 2.0, 60.0);
        p->real1 = Approach(p->real1, 2.0, 0.0);
        // Shrinking from 150 by 2 a frame takes 45 frames. BossActive waits for this 0 before it
        // ends the saw attack.
        if (p->scalePercent <= 60.0) p->phase = 0;
    }
    p->angle = WrapAngle(p->angle + p->real1);
}

void UnfoldAndSpinDrone(Missile* m, int side) {
    if (m->frame < 3) {
        if (m->age % 2 == 0) ++m->frame;   // unfolding
    } else {
        // 48 steps of 1024 per frame, a full spin in about 21 frames, in the direction of the
        // glide.
        m->rotation = WrapAngleInt(m->rotation + 48 * side);
    }
}

void EnemyStage111Boss(Enemy* enemy) {
    switch (enemy->state) {
        case StateNew: BossSetup(enemy); break;
        case StateActive: BossActive(enemy); break;
        case StateDying: BossStartDeath(enemy); break;
        case 4: BossFall(enemy); break;
        default: break;
    }
    FeedBossGauge(enemy);
}

void PartStage111BossLeg(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 64.0;
        // The legs are attached with angles 256 and 768, half a turn apart, which makes them
        // stride in opposition.
        part->rollAngle = static_cast<short>(WrapAngleInt(TruncToInt(part->angle)));
        part->state = StateActive;
        return;
    }
    // Brightness tells the legs apart, as both run this routine.
    const bool back = part->brightness < 255;
    if (part->state == StateActive) {
        // Sampled before UpdateLegPart changes it, so that the end of the lift, 1 to 0, can be
        // heard as a footstep below.
        const unsigned char liftedBefore = part->liftRaising;
        UpdateLegPart(part, owner, 7, 14, 2);
        if (back) {
            // The frame of landing. The stun value of 20 pushes the body down by half of it, 10 at
            // first.
            if (owner->airborne == 0 && owner->airborneAtFrameStart == 1) owner->stunTimer = 20;
            owner->bodyOffsetY = Turning(owner) ? 0
                                                : static_cast<short>(TruncToInt(std::fabs(12.0 * CosAt(part->rollAngle))) +
                                                                     owner->stunTimer / 2);
            owner->bobAngle = part->rollAngle;
        }
        // The crouch of a charge: up to 16 per leg.
        if (part->age % 3 == 0) owner->auxShort = ApproachShort(owner->auxShort, 1, owner->dashing == 1 ? 16 : 0);
        // The back leg assigns the body offset and both legs add to it, up to 32 in a full crouch.
        // The back leg has to run first, or its assignment would wipe out the front leg's share.
        owner->bodyOffsetY = static_cast<short>(owner->bodyOffsetY + owner->auxShort);
        if (liftedBefore == 1 && part->liftRaising == 0) RequestSoundEffect(SoundFootstep);
    } else if (part->state == StateDying && !back && part->age % 6 == 0) {
        const double a = NextRandom() % 33;
        const double b = NextRandom() % 33;
        const short rotation = static_cast<short>(NextRandom() % 1024);
        SpawnEffect(part->x + a - 16.0, part->y + b - 16.0, rotation, 0.0, 1.0, 1, EffectMediumPuff, 0);
    }
}

void PartStage111BossMortar(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 128.0;
        part->frame = 0;
        part->state = StateActive;
    } else if (part->state == StateActive) {
        RunMortar(part, owner);
    } else if (part->state == StateDying) {
        // The weapons vanish as soon as they are Dying; the legs have no such step and stay for
        // the fall.
        part->state = StateFree;
    }
}

void PartStage111BossGun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 96.0;
        part->frame = 0;
        StageWork[GunVolleys] = 0;
        part->state = StateActive;
    } else if (part->state == StateActive) {
        RunGun(part, owner);
    } else if (part->state == StateDying) {
        part->state = StateFree;
    }
}

void PartStage111BossSaw(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        StartBossBuzzSaw(part);
        part->frame = 0;
    } else if (part->state == StateActive) {
        RunBossBuzzSaw(part, owner, false);
    } else if (part->state == StateDying) {
        // Must come before the part is freed: the sound loops, and no later frame of this part
        // would stop it.
        StopBossSawLoop();
        part->state = StateFree;
    }
}

void PartStage111BossMissileBay(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    if (part->state == StateNew) {
        part->radius = 64.0;
        part->frame = 0;
        StageWork[BayClock] = -1;
        part->work1 = part->work2 = part->work3 = 0;
        part->state = StateActive;
    } else if (part->state == StateActive) {
        RunBay(part, owner);
    } else if (part->state == StateDying) {
        part->state = StateFree;
    }
}

void BulletStage111Grenade(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartAreaShot(b, {SoundGrenadeLaunch, 4, b->radius, 90, true});
        b->extra = 1.0;   // slope factor of the roll
        b->mapTest = 0;   // it does its own collision
        // Kept aside because the collision move receives velocityX by pointer and may change it.
        b->real1 = b->velocityX;
        b->param = 1;     // airborne
        b->auxInt2 = -1;  // stand slot
        b->angle = b->velocityX > 0 ? 0 : 512;
        b->margin = 192.0;
    } else if (b->state == StateActive) {
        AnimateAreaShotFlight(b);
        const RollResult roll = RollBullet(b, b->extra);
        // The slope found by this move scales the horizontal step of the next one.
        b->extra = roll.slope;
        b->velocityX = b->real1;   // it rolls on at its launch speed
        if (roll.crushed || roll.blocked) {
            b->state = StateDying;
            return;
        }
        if (b->param != 0) {
            b->velocityY = Approach(b->velocityY, 0.16, 6.4);
            b->moveAngle = AngleBetween(0, 0, b->velocityX, b->velocityY);
        }
    } else if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
    }
}

void BulletStage111TimeBomb(EnemyBullet* bullet) {
    EnemyBullet* b = bullet;
    if (b->state == StateNew) {
        StartAreaShot(b, {SoundGrenadeLaunch, 4, 24.0, 0, false});
        b->param = 1;     // airborne
        b->mapTest = 0;
        b->auxInt2 = -1;  // stand slot
        b->auxInt3 = 0;   // frames at rest
    } else if (b->state == StateActive) {
        b->frame = 4 + (b->age / 4) % 4;
        if (b->auxInt3 > 48 && (b->auxInt3 / 2) % 2 == 0) b->frame = 8;   // it blinks
        const RollResult roll = RollBullet(b, 1.0);
        if (roll.crushed) {
            b->state = StateDying;
            return;
        }
        // A wall takes away the sideways speed for good, so the bomb drops straight down beside
        // it.
        if (roll.blocked) b->velocityX = 0.0;
        const unsigned char airborne = static_cast<unsigned char>(b->param);
        if (airborne != 0) {
            b->velocityY = Approach(b->velocityY, b->extra, 6.4);   // the gravity it was fired with
            b->moveAngle = AngleBetween(0, 0, b->velocityX, b->velocityY);
        } else {
            // Fuse: counted on the ground alone. Blinking starts after 48 frames, two on and two
            // off, and the bomb goes off at 97.
            ++b->auxInt3;
            b->velocityX = 0.0;
            if (b->auxInt3 > 96) b->state = StateDying;
        }
    } else if (b->state == StateDying) {
        AnimateAreaShotDeath(b);
        // In flight param is 0 or 1. Setting it to 2 marks the blast as fired, since Dying can
        // last several frames and each would otherwise fire another.
        if (b->param < 2) {
            FireEnemyBullet(BlastKind, 0, 0, 0, 0, b->x, b->y, 0.0, 0.0, 64.0, 0.0);
            b->param = 2;
        }
    }
}

void MissileStage111Drone(Missile* missile) {
    Missile* m = missile;
    // Slows the drones on lower difficulties: 1.0 on 3, 1.8 on 1. It divides the movement and
    // multiplies the climbing time, so the climb reaches the same height, just more slowly.
    const double f = 1.0 + 0.4 * (3 - Difficulty);
    if (m->state == StateNew) {
        m->radius = 32.0;
        m->margin = -1.0;
        SetMissileBody(m, -1, 25, 0, 0, 0, 0, 0);
        m->contactDamage = 150;
        const int p = m->param < 0 ? -m->param : m->param;
        m->velocityX = 0.0;
        // Higher numbers climb faster and so higher. On difficulty 1, drone 1 gets 1.68 and rises
        // about 67; drone 7 gets 9.36 and rises about 374. This spreads the swarm into a column.
        m->velocityY = -(p * (1.28 - 0.16 * (Difficulty / 2))) - 0.4;
        m->timer2 = m->param >= 0 ? 1 : -1;   // the side it glides off to
        m->work0 = std::fabs(m->velocityY);
        // An eighth of the climbing speed, so braking at the top and speeding up sideways take 8
        // frames each, whatever the drone's number.
        m->work1 = std::fabs(m->velocityY) * 0.125;
        m->frame = 0;
        m->timer = 0;
        m->rotation = static_cast<short>(WrapAngleInt(TruncToInt(m->direction)));
        RequestSoundEffect(SoundMissile);
        m->state = StateActive;
    } else if (m->state == StateActive) {
        m->x += m->velocityX / f;
        m->y += m->velocityY / f;
        UnfoldAndSpinDrone(m, m->timer2);
        if (m->phase == 0) {
            if (++m->timer >= TruncToInt(40.0 * f)) {
                m->phase = 1;
                m->timer = 0;
            }
        } else if (m->phase == 1) {
            m->velocityY = Approach(m->velocityY, m->work1, 0.0);
            // The pause is counted from the moment the drone hangs still, not from the start of
            // braking.
            if (m->velocityY == 0.0) ++m->timer;
            if (m->timer >= (m->kind == DroneKindEarly ? 4 : 68)) {
                m->phase = 2;
                m->timer = 0;
            }
        } else if (m->phase == 2) {
            // The climbing speed is turned into sideways speed, so drones that rose higher also
            // glide off faster.
            const double goal = m->timer2 * m->work0;
            m->velocityX = Approach(m->velocityX, m->work1, goal);
            if (m->velocityX == goal) m->phase = 3;
        } else {
            // The glide fades by 1/256 of its top speed per frame while the fall builds up to 6.4,
            // which bends the path into a long downward arc.
            m->velocityX = Approach(m->velocityX, m->work1 / 32.0, 0.0);
            m->velocityY = Approach(m->velocityY, static_cast<double>(0.16f), static_cast<double>(6.4f));
        }
    } else if (m->state == StateDying) {
        BurstMissile(m, 1);
    }
}
