// The mortar battery and the popup turret, with their guns, and the bomb that
// the dive bomber's carrier holds (a sub-kind of the battery gun part).
#include "enemies/regular/common_enemies.h"
#include "enemies/regular/common_parts.h"
#include "enemies/regular/common_turrets.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Parameters and sub-kinds.
constexpr short WallGunParam = 0;
constexpr short MortarBatteryParam = 1;
constexpr short AimedGunSub = 0;
// The pods' frame doubles as their sub-kind: the battery writes its opening count of 0 to 3 on top
// of FirstPodSub. The range 3 to 6 must therefore stay free of other sub-kinds, or
// PartCommonBatteryGun would take a half-open pod for something else.
constexpr short FirstPodSub = 3;
constexpr short LastPodSub = 6;
constexpr short CarrierBombSub = 7;
constexpr short TurretAimedGunSub = 0;
constexpr short SmallCoverSub = 1;
constexpr short TwinGunSub = 2;
constexpr short LargeCoverSub = 3;

constexpr int BatteryGunKind = 6;
constexpr int PopupTurretGunKind = 9;
constexpr int AimedShotKind = 1;
constexpr int TwinShotKind = 12;
constexpr int MortarBombKind = 1;
constexpr int FallingBombKind = 2;

constexpr double MuzzleDistance = 23.0;
constexpr double GunShotSpeed = 2.5;
constexpr double ShotMargin = 64.0;
constexpr double GunRecoil = 6.0;

// The point d pixels from (x, y) along the angle.
double AlongX(double x, double d, double angle) { return RotatedOffsetX(x, d, 0.0, angle); }
double AlongY(double y, double d, double angle) { return RotatedOffsetY(y, d, 0.0, angle); }

bool PlayerIsDying() { return PlayerDeathTimer != 0; }

// Current and full hit points change together, so a popup turret that comes back from state 4 is
// whole again.
void SetHitPoints(Enemy* e, int hp) {
    e->hitPoints = hp;
    e->maxHitPoints = hp;
}

// Gives null for an entry past the list and for a stored slot outside the pool, so callers test
// the result before use. n must not be negative.
EnemyPart* ListBPart(Enemy* e, int n) {
    if (n >= e->partCountB) return nullptr;
    const int slot = e->partListB[n];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

// The aimed gun of the wall gun and of the small popup turret: it turns within
// the half turn its owner faces, and fires one shot per attack.
void RunAimedGun(EnemyPart* part, Enemy* owner, bool onTurret) {
    PlacePartOnOwner(part);
    ApplyPartRecoil(part, 0.0);
    if (onTurret && owner->phase != 0) {
        // Sliding out of the wall: it points straight out and waits.
        part->timer = 0;
        // Setting the aim here makes the gun start its search from straight out once the slide has
        // ended.
        part->aimAngle = owner->angle;
        part->angle = part->aimAngle;
        return;
    }
    if (owner->phase != 0) return;
    // 768 and 256 are a quarter turn to either side of the owner's angle, in units of 1024 a turn.
    // A player behind the wall gives an angle at the edge of that arc instead of one through the
    // wall.
    const double wanted = ClampAngleToArc(owner->angle, 768, 256,
                                          AngleBetween(part->x, part->y, PlayerHeadX(), PlayerHeadAimY()));
    // The muzzle is worked out from the aim before this frame's turn. The sight test and the
    // bullet below read that same angle, so the three agree within one call; turning first would
    // break that.
    const double muzzleX = AlongX(part->x, MuzzleDistance, part->aimAngle);
    const double muzzleY = AlongY(part->y, MuzzleDistance, part->aimAngle);
    if (part->phase == 0) {
        // A shot is barred while the player is dying, while the barrel is more than 64 units (22.5
        // degrees) off the wanted angle, while the muzzle is off screen or its sight is blocked,
        // and for a turret that isn't Active.
        const bool held = PlayerIsDying() || std::fabs(AngleDiff(wanted, part->aimAngle)) > 64.0 ||
                          IsOffScreen(muzzleX, muzzleY, 16.0, 1.0) ||
                          IsSightBlocked(part->aimAngle, muzzleX, muzzleY) == 1 ||
                          (onTurret && owner->state != StateActive);
        if (held) {
            // The wait is held back, not reset, so the frames already waited still count when the
            // shot is no longer barred.
            part->timer -= 1;
        } else if (part->timer >= FifthSlotFrames(owner, 48, 24, 32)) {
            part->timer = 0;
            part->phase = 1;
        }
    }
    // Phase 1 set above is raised to 2 in the same call, so the shot at 16 comes 14 calls after
    // the attack began and the return to 0 comes 30 calls after. The held test isn't consulted
    // again on the way: a begun attack goes on even if the player moves out of sight.
    if (part->phase >= 1) {
        part->timer = 0;
        ++part->phase;
        if (part->phase == 16) {
            FireEnemyBullet(AimedShotKind, 1, 0, 0, 0, muzzleX, muzzleY, GunShotSpeed, part->aimAngle, ShotMargin,
                            0.0);
            part->recoil = GunRecoil;
        }
        if (part->phase >= 32) part->phase = 0;
    }
    // The gun goes on turning during an attack too. At 4.8 units a call a quarter turn takes 54
    // calls, so a quick player can get ahead of it.
    part->aimAngle = TurnToward(wanted, part->aimAngle, 4.8);
    part->angle = part->aimAngle;
}

// The carrier's bomb: it hangs under the carrier, holds it still over the
// player, and drops as a falling bomb that keeps its hit points.
void RunCarrierBomb(EnemyPart* part, Enemy* owner) {
    if (part->state == StateNew) {
        part->state = StateActive;
        part->radius = 32.0;
        part->auxInt = 10;
        part->aimAngle = 256.0;
        part->hitPoints = 10;
        part->angle = 0.0;
        part->circleRadius[0] = 11;
        part->circleOffsetX[0] = 0;
        part->circleOffsetY[0] = 0;
        part->hitMode = HitContactAndShots;
        part->shotGuard = 1;
        return;
    }
    if (part->state == StateActive) {
        // The bomb doesn't mirror with its carrier: its facing is put back to 0 before it is
        // placed.
        part->facing = 0;
        PlacePartOnOwner(part);
        ApplyPartRecoil(part, 0.0);
        if (part->phase == 0) {
            // The lower end of the bomb is 26 px below its centre. It arms when that point is on
            // screen and above the player's head and the player is within 16 px to either side.
            if (!PlayerIsDying() && !IsOffScreen(part->x, part->y + 26.0, 16.0, 1.0) &&
                std::fabs(PlayerHeadX() - part->x) <= 16.0 && part->y + 26.0 < PlayerHeadAimY()) {
                part->phase = 1;
                // The bomb talks to its carrier through two fields: timer2 is 1 from arming and 2
                // once the bomb has gone, and timer becomes 1 when the delay has run out.
                if (owner != nullptr) owner->timer2 = 1;
            }
        } else {
            ++part->phase;
            // With a balanced delay of 7 frames, phase goes from 1 at arming to 8 on the seventh
            // call after it, which is the release. A higher Difficulty passes a smaller number in.
            if (part->phase > BalanceFrames(7 - Difficulty, 0)) {
                if (owner != nullptr) owner->timer = 1;
                part->state = StateDying;
            }
        }
        return;
    }
    if (part->state == StateDying) {
        part->state = StateFree;
        if (owner != nullptr) {
            owner->timer2 = 2;
            owner->activationMarginX = owner->radius;
            owner->activationMarginY = owner->radius;
        }
        // A released bomb still has hit points and hands them to the missile that replaces it.
        // With none left, or when no missile could be made, a tiny explosion takes its place.
        Missile* bomb = part->hitPoints > 0 ? CreateMissile(FallingBombKind, 0, part->x, part->y, 0.0) : nullptr;
        if (bomb != nullptr) {
            bomb->hitPoints = part->hitPoints;
        } else {
            SpawnExplosionTiny(0, part->x, part->y);
        }
    }
}

void MortarBatterySetup(Enemy* e) {
    SetHitPoints(e, 750);
    e->state = StateActive;
    SetEnemyCircle(e, 0, 18, -32, -28);
    SetEnemyCircle(e, 1, 18, 32, -28);
    SetEnemyCircle(e, 2, 33, 0, 15);
    e->radius = 64.0;
    e->x += 16.0;
    e->y -= 32.0;
    SetEnemyBox(e, 8, 16, 16);
    AttachPartB(e, 0, BatteryGunKind, -32.0, -41.0, e->angle, nullptr, FirstPodSub);
    // An attach can leave the battery in StateFree, so the state is tested before another part is
    // hung on it.
    if (e->state == StateFree) return;
    AttachPartB(e, 1, BatteryGunKind, 32.0, -41.0, e->angle, nullptr, FirstPodSub);
    if (e->state == StateFree) return;
    e->timer = e->timer2 = e->timer3 = e->timer4 = 0;
}

// Phase 0 waits, 1 opens the pods, 2 fires and 3 closes them. timer2 is how far the pods are open
// (0 to 3), timer3 counts the salvos, work0 is the spread of the next one and timer4 latches the
// fall.
void MortarBatteryActive(Enemy* e) {
    // It stands on the map cell below its own; when that cell is gone it falls
    // and bursts on whatever it lands on.
    if (e->timer4 == 0 && DecodeTerrainTile(GetTerrainTile(static_cast<short>(e->mapColumn),
                                                           static_cast<short>(e->mapRow + 1))) == 0) {
        // The flag isn't cleared while the battery is Active, so a fall once begun goes on even
        // past a solid cell.
        e->timer4 = 1;
    }
    if (e->timer4 == 1) {
        e->velocityY += static_cast<double>(0.16f);
        double x = e->x;
        double y = e->y;
        short direction = -1;
        const short hit = SweepPoint(&x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 0, e->x + e->velocityX,
                                     e->y + e->velocityY, 33.0, &y, &direction);
        e->x = x;
        e->y = y;
        // A sweep that hits nothing leaves the state alone and control goes on below, so the
        // battery can still fire while it drops.
        if (hit >= 0) {
            e->state = StateDying;
            return;
        }
    }
    if (e->phase > 0) {
        e->activeAge = 0;
    } else if (PlayerIsDying() || IsOffScreen(e->x, e->y, e->radius, 1.0)) {
        e->activeAge -= 1;
    } else if (e->activeAge >= FifthSlotFrames(e, 96, 48, 64)) {
        // The spread shrinks by 24 a salvo. The first pair leaves at 600 and 936, the eighth would
        // leave at 768 on both sides, straight up.
        e->work0 = 168.0;
        e->activeAge = 0;
        e->phase = 1;
        e->timer = e->timer2 = e->timer3 = 0;
    }
    switch (e->phase) {
    case 1:
        ++e->timer;
        if (e->timer % 4 == 0) ++e->timer2;
        // timer2 rises at timer 4, 8 and 12, so the pods are fully open on the twelfth call of
        // this phase.
        if (e->timer2 >= 3) {
            e->timer = 0;
            e->phase = 2;
        }
        break;
    case 2: {
        ++e->timer;
        const int beat = BalanceFrames(16, 0);
        if (e->timer >= 9 && e->timer % beat != 0) {
            // Below Difficulty 2 the odd salvos are counted but not fired, which leaves four pairs
            // with spreads of 168, 120, 72 and 24.
            if (Difficulty >= 2 || e->timer3 % 2 == 0) {
                const EnemyPart* left = ListBPart(e, 0);
                const EnemyPart* right = ListBPart(e, 1);
                if (left != nullptr) CreateMissile(MortarBombKind, 0, left->x, left->y, 768.0 - e->work0);
                if (right != nullptr) CreateMissile(MortarBombKind, 0, right->x, right->y, 768.0 + e->work0);
            }
            e->work0 -= 24.0;
            ++e->timer3;
            if (e->timer3 >= 8) {
                e->phase = 3;
                e->timer = 0;
            }
        }
        break;
    }
    case 3:
        ++e->timer;
        // The pods close at timer 8, 12 and 16: the first four frames are a pause with the pods
        // still open.
        if (e->timer > 4 && e->timer % 4 == 0) --e->timer2;
        if (e->timer2 <= 0) {
            e->timer2 = 0;
            e->phase = 0;
        }
        break;
    default:
        break;
    }
    // The pods have no animation of their own and take their frame from timer2 here, which must
    // stay within 0 to 3.
    for (int n = 0; n < 2; ++n) {
        if (EnemyPart* pod = ListBPart(e, n)) pod->frame = e->timer2 + FirstPodSub;
    }
}

// Popup turret: out and retracted positions by the direction it faces out of the wall.
void PopupTurretSetup(Enemy* e) {
    const bool large = e->frame != 0;
    e->state = StateActive;
    SetHitPoints(e, large ? 270 : 90);
    if (large) {
        SetEnemyCircle(e, 0, 19, -13, 0);
    } else {
        SetEnemyCircle(e, 0, 14, -2, 0);
    }
    SetEnemyBox(e, 8, 16, 16);
    e->radius = large ? 32.0 : 16.0;
    if (large) {
        AttachPartA(e, 0, PopupTurretGunKind, 0.0, -8.0, e->angle, nullptr, TwinGunSub);
        if (e->state == StateFree) return;
        AttachPartA(e, 1, PopupTurretGunKind, 0.0, 8.0, e->angle, nullptr, TwinGunSub);
        if (e->state == StateFree) return;
        AttachPartB(e, 0, PopupTurretGunKind, 0.0, 0.0, e->angle, nullptr, LargeCoverSub);
    } else {
        AttachPartA(e, 0, PopupTurretGunKind, 0.0, 0.0, e->angle, nullptr, TurretAimedGunSub);
        if (e->state == StateFree) return;
        AttachPartB(e, 0, PopupTurretGunKind, 0.0, 0.0, e->angle, nullptr, SmallCoverSub);
    }
    if (e->state == StateFree) return;
    // Both sizes end up retracted 32 px behind the spot they were placed at: 24 - 56 and 8 - 40
    // are both -32.
    SetPopupTurretPositions(e, large ? 24.0 : 8.0, large ? 56.0 : 40.0);
}

void PopupTurretActive(Enemy* e) {
    if (e->phase == -1) {
        e->x = Approach(e->x, 2.4, e->work0);
        e->y = Approach(e->y, 2.4, e->work1);
        e->activeAge = 0;
        // The exact comparison works because Approach ends on its target. The slide takes 24 calls
        // for the large turret (56 px at 2.4) and 17 for the small one (40 px). Shots can hit the
        // turret only from here on after a return.
        if (e->x == e->work0 && e->y == e->work1) {
            e->hitMode = HitContactAndShots;
            e->phase = 0;
        }
        return;
    }
    // timer is a fire signal that lasts one frame. Both twin guns read it, so it is cleared here
    // on the next call and not by the gun that fires first, which would silence the other.
    e->timer = 0;
    if (PlayerIsDying() || IsOffScreen(e->x, e->y, 32.0, 1.0)) {
        e->activeAge -= 1;
    } else if (e->activeAge >= FifthSlotFrames(e, 32, 16, 24)) {
        e->timer = 1;
        e->activeAge = 0;
    }
}

// The two guns of the popup turret follow its state, so they wait in the wall with it.
void FollowTurretState(EnemyPart* part, const Enemy* owner) {
    // Owner states below StateActive aren't copied. Dying and the waiting state 4 are, and a later
    // Active brings the guns back without a new setup.
    if (owner->state >= StateActive) part->state = owner->state;
}

void RunTwinGun(EnemyPart* part, Enemy* owner) {
    if (part->state == StateNew) {
        part->radius = 32.0;
        const double base = owner->angle;
        const double side = part->indexInOwner == 0 ? -1.0 : 1.0;
        part->real1 = base;
        part->real2 = WrapAngle(base + side * 64.0);
        // The guns fan out to opposite sides. On a turret facing 256 gun 0 gets 256, 192 and 128,
        // the other 256, 320 and 384.
        part->real3 = WrapAngle(base + side * 128.0);
        part->work1 = 0;
        part->aimAngle = base;
        part->angle = base;
        part->state = StateActive;
        return;
    }
    PlacePartOnOwner(part);
    if (part->state != StateActive) {
        // Going back to step 0 makes the pattern start straight out again after the turret
        // returns.
        part->work1 = 0;
        part->phase = 0;
        part->timer = 0;
        owner->timer = 0;
        part->aimAngle = part->real1;
        part->angle = part->aimAngle;
        FollowTurretState(part, owner);
        return;
    }
    ApplyPartRecoil(part, 0.0);
    // The steps 0, 1, 2, 3 aim at 0, 64, 128 and 64 units from straight out, so the gun swings out
    // and back over four shots.
    const double wanted = part->work1 == 0 ? part->real1 : part->work1 == 2 ? part->real3 : part->real2;
    if (owner->timer == 1 && owner->state == StateActive) {
        FireEnemyBullet(TwinShotKind, 1, 0, 0, 0, AlongX(part->x, MuzzleDistance, part->aimAngle),
                        AlongY(part->y, MuzzleDistance, part->aimAngle), GunShotSpeed, part->aimAngle, ShotMargin,
                        0.0);
        // The step moves on after the shot, so the gun spends the pause turning to its next angle:
        // 64 units at 8 a call, 8 calls.
        part->work1 = (part->work1 + 1) % 4;
        part->recoil = GunRecoil;
    }
    part->aimAngle = owner->phase != 0 ? static_cast<double>(owner->angle) : TurnToward(wanted, part->aimAngle, 8.0);
    part->angle = part->aimAngle;
    FollowTurretState(part, owner);
}

void RunTurretAimedGun(EnemyPart* part, Enemy* owner) {
    if (part->state == StateNew) {
        part->radius = 32.0;
        part->state = StateActive;
        return;
    }
    if (part->state != StateActive) {
        PlacePartOnOwner(part);
        part->timer = 0;
        part->phase = 0;
        FollowTurretState(part, owner);
        return;
    }
    RunAimedGun(part, owner, true);
    FollowTurretState(part, owner);
}

void RunCoverPlate(EnemyPart* part, const Enemy* owner) {
    if (part->state != StateNew) return;
    part->radius = 48.0;
    part->state = StateActive;
    part->visible = 1;
    // The plate is placed once, 8 px behind the turret, and not moved again here, so it stays put
    // while the turret slides.
    part->x = AlongX(owner->x, -8.0, part->angle);
    part->y = AlongY(owner->y, -8.0, part->angle);
}

}  // namespace

void SetPopupTurretPositions(Enemy* e, double out, double back) {
    int dx = 0;
    int dy = 0;
    switch (e->angle) {
    case 0: dx = 1; break;
    case 256: dy = 1; break;
    case 512: dx = -1; break;
    case 768: dy = -1; break;
    default: break;
    }
    e->x += dx * out;
    e->y += dy * out;
    // With x at 100, angle 0, out 8 and back 40, the turret stands at 108 and retracts to 68.
    e->work0 = e->x;
    e->work1 = e->y;
    // A turret placed at another angle has no way into the wall: it stays where it is.
    e->work2 = e->x - dx * back;
    e->work3 = e->y - dy * back;
}

void EnemyCommonMortarBattery(Enemy* enemy) {
    const short param = enemy->frame;
    if (enemy->state == StateNew) {
        if (param == 2 || param == 3 || param == 6 || param == 7) {
            enemy->state = StateFree;
        } else if (param == WallGunParam) {
            enemy->state = StateActive;
            SetHitPoints(enemy, 90);
            SetEnemyCircle(enemy, 0, 14, -2, 0);
            enemy->radius = 16.0;
            SetEnemyBox(enemy, 8, 16, 16);
            AttachPartA(enemy, 0, BatteryGunKind, 0.0, 0.0, enemy->angle, nullptr, AimedGunSub);
        } else if (param == MortarBatteryParam) {
            MortarBatterySetup(enemy);
        }
        // Any other parameter names no emplacement: the record stays as it is.
        return;
    }
    if (enemy->state == StateActive) {
        if (param == MortarBatteryParam) MortarBatteryActive(enemy);
        return;
    }
    if (enemy->state == StateDying) {
        if (param == MortarBatteryParam) {
            SpawnExplosionLarge(1, 1, 1, enemy->x, enemy->y);
            enemy->state = StateFree;
            RewardKill(2, 0, 0, enemy->x, enemy->y);
        } else {
            SpawnExplosionSmall(0, 0, enemy->x, enemy->y);
            enemy->state = StateFree;
            RewardKill(1, 0, 0, enemy->x, enemy->y);
        }
    }
}

void EnemyCommonPopupTurret(Enemy* enemy) {
    const bool large = enemy->frame != 0;
    switch (enemy->state) {
    case StateNew:
        PopupTurretSetup(enemy);
        break;
    case StateActive:
        PopupTurretActive(enemy);
        break;
    case StateDying:
        if (large) {
            SpawnExplosionMedium(0, 0, enemy->x, enemy->y);
        } else {
            SpawnExplosionSmall(0, 0, enemy->x, enemy->y);
        }
        // A turret that has come back and is shot again passes here again, so this call is made
        // for each destruction.
        RewardKill(1, 0, 0, enemy->x, enemy->y);
        enemy->x = enemy->work2;
        enemy->y = enemy->work3;
        enemy->age = 0;
        enemy->state = 4;
        break;
    case 4:
        // Back in the wall; it slides out again, whole, after the scaled wait.
        if (enemy->age >= BalanceFrames(160, 1)) {
            SetHitPoints(enemy, large ? 270 : 90);
            // Hits stay off until PopupTurretActive has finished the slide that phase -1 starts.
            enemy->hitMode = HitNone;
            enemy->phase = -1;
            enemy->timer = 0;
            enemy->activeAge = 0;
            enemy->state = StateActive;
        }
        break;
    default:
        break;
    }
}

void PartCommonBatteryGun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    const int sub = part->frame;
    // The bomb is handled before the owner test because it copes with a null owner in its own
    // code; a gun or pod without an owner is freed.
    if (sub == CarrierBombSub) {
        RunCarrierBomb(part, owner);
        return;
    }
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    if (sub >= FirstPodSub && sub <= LastPodSub) {
        if (part->state == StateNew) {
            part->radius = 32.0;
            part->state = StateActive;
        } else if (part->state == StateDying) {
            part->state = StateFree;
            return;
        }
        PlacePartOnOwner(part);
        return;
    }
    if (sub != AimedGunSub) {
        // Sub-kinds 1, 2, 8, 9 and any unknown one have no gun to run.
        part->state = StateFree;
        return;
    }
    switch (part->state) {
    case StateNew:
        part->radius = 32.0;
        part->state = StateActive;
        break;
    case StateActive:
        RunAimedGun(part, owner, false);
        break;
    case StateDying:
        part->state = StateFree;
        break;
    default:
        break;
    }
}

void PartCommonPopupTurretGun(EnemyPart* part) {
    Enemy* owner = PartOwner(part);
    if (owner == nullptr) {
        part->state = StateFree;
        return;
    }
    switch (part->frame) {
    case TurretAimedGunSub: RunTurretAimedGun(part, owner); break;
    case TwinGunSub: RunTwinGun(part, owner); break;
    case SmallCoverSub:
    case LargeCoverSub: RunCoverPlate(part, owner); break;
    default: part->state = StateFree; break;
    }
}
