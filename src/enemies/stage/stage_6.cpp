// Stage 6: the flying machine that guards the arena, with its flames, turret,
// belly hatch and cannon arms, and the enemy hatches of the map (also used
// on stages 213 and 412).
#include "enemies/stage/stage_6.h"

#include "enemies/stage/boss_protocol.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Runs a boss as one body enemy and six attached parts that share a single part routine. The body
// steers toward the player and reads the phase of two parts through its part lists, standing still
// while either is at work. The parts take their place and lean from the body, and the range their
// frame lies in decides how each behaves. New objects spend their first call on setup, and a dying
// body passes into a fall that ends the boss. A separate routine runs the map hatches, whose door
// and release depend on the stage and a spawn parameter.
constexpr short BossFlag = 2;
constexpr short BossMusicChannel = 1;
constexpr int BossHitPoints = 9600;
constexpr short BossPartKind = 30;
constexpr short HatchDoorPartKind = 31;
constexpr int HopBombKind = 5;
// The bomb is created under this code, 5 + 64 = 69, but counted in EnemyCensus under kind 5, band
// 1, so the two must stay in step.
constexpr int HopBombCode = HopBombKind + 64;   // band 1
constexpr int TurretBulletKind = 10;
constexpr int RocketBulletKind = 7;

// Sub-kinds of the boss's pieces; the piece's frame stays inside its role's range.
constexpr int FlameFirst = 0;
constexpr int TurretFirst = 2;
constexpr int TurretOpen = 5;
constexpr int HatchFirst = 6;
constexpr int HatchOpen = 9;
constexpr int ArmFirst = 10;

// List entries of the pieces the body reads.
constexpr short BellyHatchEntry = 2;
// These entries must match the Pieces table; otherwise MoveBoss would wait on the wrong part and
// SetUpPiece would mirror the wrong arm.
constexpr short LeftArmEntry = 3;
constexpr short TurretEntry = 0;   // of list B

// Offsets are from the body's centre. Angles count 1024 to a turn, so 64 and 960 mirror each other
// and 256 points straight down.
struct PieceSpec {
    bool listB;
    short entry;
    double offsetX, offsetY;
    int angle;
    short subKind;
};
constexpr PieceSpec Pieces[] = {
    {false, 0, -127, 75, 64, FlameFirst},  {false, 1, 127, 75, 960, FlameFirst},
    {false, 2, 0, 123, 0, HatchFirst},     {false, 3, -48, 66, 256, ArmFirst},
    {false, 4, 48, 66, 256, ArmFirst},     {true, 0, 0, 10, 256, TurretFirst},
};

bool IsHardOrAbove() { return Difficulty >= 2; }

Enemy* OwnerOf(const EnemyPart* part) {
    return part->owner >= 0 && part->owner < EnemyPoolSize ? &EnemyPool[part->owner] : nullptr;
}

// The entry is checked against the list count before it is read, and the stored slot against the
// pool size, so a part that was not made gives null.
const EnemyPart* PieceAt(const Enemy* boss, bool listB, short entry) {
    const short count = listB ? boss->partCountB : boss->partCountA;
    if (entry >= count) return nullptr;
    const short slot = listB ? boss->partListB[entry] : boss->partListA[entry];
    return slot >= 0 && slot < EnemyPartPoolSize ? &EnemyPartPool[slot] : nullptr;
}

// A missing piece counts as idle, so it cannot hold the body in place.
short PiecePhase(const Enemy* boss, bool listB, short entry) {
    const EnemyPart* p = PieceAt(boss, listB, entry);
    return p != nullptr ? p->phase : 0;
}

void SetUpBoss(Enemy* boss) {
    if (FreeBeatenBoss(boss, BossFlag)) return;
    boss->radius = 160;
    boss->state = StateActive;
    boss->activationMarginX = -1;
    boss->activationMarginY = -1;
    boss->hitPoints = BossHitPoints;
    boss->maxHitPoints = BossHitPoints;
    constexpr short circles[][3] = {{128, 0, 0}, {40, -113, 44}, {40, 113, 44}};
    for (int i = 0; i < 3; ++i) {
        boss->circleRadius[i] = circles[i][0];
        boss->circleOffsetX[i] = circles[i][1];
        boss->circleOffsetY[i] = circles[i][2];
    }
    boss->circleRadius[3] = -1;
    boss->speed = 0;
    boss->boxHalfWidth = 192;
    boss->boxTop = 64;
    boss->boxBottom = 64;
    boss->airborne = 1;
    // A failed piece frees the boss; the others are still made and the boss still registers.
    for (const PieceSpec& p : Pieces) {
        if (p.listB) {
            AttachPartB(boss, p.entry, BossPartKind, p.offsetX, p.offsetY, p.angle, nullptr, p.subKind);
        } else {
            AttachPartA(boss, p.entry, BossPartKind, p.offsetX, p.offsetY, p.angle, nullptr, p.subKind);
        }
    }
    RegisterBoss(boss, BossMusicChannel);
}

void MoveBoss(Enemy* boss) {
    double target = PlayerHeadX();
    // The 192 margin equals the half width of the body's box, which keeps the whole box inside the
    // camera limits.
    if (target < CameraLimitLeft + 192) target = CameraLimitLeft + 192;
    if (target > CameraLimitRight - 192) target = CameraLimitRight - 192;
    double v = 0;
    // Both phases are 0 or 1, so the sum is zero only when hatch and turret are both idle.
    // Otherwise v stays 0 and the body stops.
    if (PiecePhase(boss, false, BellyHatchEntry) + PiecePhase(boss, true, TurretEntry) == 0) {
        const double distance = target - boss->x;
        if (distance < 0) v = -6.4;
        if (distance > 0) v = 6.4;
        const double d = distance < 0 ? -distance : distance;
        // Eases in near the target: at a distance of 64 the speed is 6.4 * 64 / 256 = 1.6.
        if (d < 256) v *= d / 256;
    }
    // The body leans into its motion.
    boss->moveAngle = TurnToward(6 * v, boss->moveAngle, 0.8);
    boss->angle = static_cast<short>(TruncToInt(boss->moveAngle));
    // Speeds up by 0.1 a frame, but slows down or stops at once.
    boss->velocityX = Approach(boss->velocityX, 0.1, v);
    const double vx = boss->velocityX;
    // The sign test leaves reversals gradual: going from 6.4 to -6.4 gives a negative product, so
    // the body first sheds speed by 0.1 a frame. With v at 0 the product is 0 and the body halts
    // at once.
    if (vx * v >= 0 && (vx < 0 ? -vx : vx) > (v < 0 ? -v : v)) boss->velocityX = v;
    // One bob takes 1024 / 4 = 256 frames. The velocity sums to zero over it, so the body does not
    // drift up or down.
    boss->velocityY = 0.4 * SineTable[WrapAngleInt(4 * FrameCounter)];
    boss->x += boss->velocityX;
    boss->y += boss->velocityY;
}

void Fall(Enemy* boss) {
    if (FreeBossFallenOutOfStage(boss, BossRelease::Arena)) return;
    FallAndBurst(boss, 0.5);
    // Landing alone does not end the boss; the timer must also have passed 64.
    if (boss->airborne == 0 && boss->timer > 64) {
        EndBoss(boss, 1, boss->y - 64, BossRelease::Arena, boss->y - 128, false);
    }
}

// ---- The pieces ----------------------------------------------------------------

double MuzzleX(const EnemyPart* p, double length) { return RotatedOffsetX(p->x, length, 0, p->aimAngle); }
double MuzzleY(const EnemyPart* p, double length) { return RotatedOffsetY(p->y, length, 0, p->aimAngle); }

// The frame still holds the sub-kind from the Pieces table, which picks the role. The tests rely
// on the ranges rising in order.
void SetUpPiece(EnemyPart* p) {
    if (p->frame < TurretFirst) {
        p->radius = 96;
        p->blendMode = BlendAdditive;
        p->blendAmount = 255;
        p->scalePercent = 200;
        p->brightnessOverride = 255;
    } else if (p->frame < HatchFirst) {
        p->radius = 64;
        // Starts halfway to the 960 threshold in RunTurret, so the first attack comes sooner than
        // later ones.
        p->timer = BalanceFrames(480, 2);
    } else if (p->frame < ArmFirst) {
        p->radius = 32;
    } else {
        p->radius = 64;
        p->work1 = 0;
        // work2 is the attack interval, work3 the number of attacks begun, and work1 the step: 0
        // folded or swinging out, 1 aiming, 2 folding back.
        p->work2 = (13 - Difficulty) * 48;
        p->work3 = 0;
        const double side = p->indexInOwner == LeftArmEntry ? -1 : 1;
        // real1 and real2 are the swung-out offset, real3 and real4 the folded one. The folded
        // pair repeats the arm's offsets in Pieces, so the arm returns to where it was attached.
        p->real1 = side * 80;
        p->real2 = 98;
        p->real3 = side * 48;
        p->real4 = 66;
    }
    p->state = StateActive;
}

void RunFlame(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    // aimAngle is not changed here and acts as a fixed tilt, so both flames keep their splay as
    // the body leans.
    p->angle = WrapAngle(owner->angle + p->aimAngle);
    p->frame = FlameFirst + (FrameCounter / 2) % 2;
}

// Tracks the player; on HARD and INSANE it opens and fires three fans of
// three big shots, each fan narrower, then closes again.
void RunTurret(EnemyPart* p) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0);
    const double mx = MuzzleX(p, 32);
    const double my = MuzzleY(p, 32);
    const short aim = AngleBetween(mx, my, PlayerHeadX(), PlayerHeadAimY());
    if (PlayerDeathTimer == 0 && IsHardOrAbove()) {
        // During an attack work1 counts frames, work2 holds the half width of the next fan and
        // work3 counts frames spent fully open.
        if (p->timer >= BalanceFrames(960, 2)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            p->work2 = 144;
            p->work3 = 0;
        }
    } else {
        // Keeps the timer from building up to an attack while the player is dying or the
        // difficulty is below HARD.
        --p->timer;
    }
    if (p->phase > 0) {
        ++p->work1;
        if (p->frame < TurretOpen && p->work1 % 3 == 0) ++p->frame;
        if (p->frame == TurretOpen) ++p->work3;
        // The fans go out at 144, 96 and 48 units to each side of the aim. The next step brings
        // work2 to 0, below 48, which ends the attack.
        if (p->work3 >= 8 && p->work1 % BalanceFrames(32, 2) == 0) {
            const int spread = p->work2;
            FireEnemyBullet(TurretBulletKind, 1, 0, 0, 0, mx, my, 2.1, WrapAngle(p->aimAngle + spread), 96, 0);
            FireEnemyBullet(TurretBulletKind, 1, 0, 0, 0, mx, my, 2.1, WrapAngle(p->aimAngle - spread), 96, 0);
            FireEnemyBullet(TurretBulletKind, 1, 0, 0, 0, mx, my, 2.1, p->aimAngle, 64, 0);
            p->work2 -= 48;
        }
        if (p->work2 < 48) {
            p->angle = p->aimAngle;
            p->phase = 0;
            p->work1 = 0;
            p->work3 = 0;
        }
        // Leaving here skips the turning below, so the aim stays fixed for the whole attack.
        return;
    }
    ++p->work3;
    // The attack leaves work1 at 0, so the modulo test holds on each idle frame. After a wait of 8
    // frames the turret closes one step per frame, against one step in three while opening.
    if (p->work3 >= 8 && p->frame > TurretFirst && p->work1 % 3 == 0) --p->frame;
    p->aimAngle = TurnToward(aim, p->aimAngle, 4.4);
    p->angle = p->aimAngle;
}

// Opens and lets a hop bomb drop while fewer than four of them are about.
void RunBellyHatch(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    p->angle = owner->angle;
    // The limit of four only gates the start. Once the hatch is opening it finishes and drops its
    // bomb, even if the player dies meanwhile.
    if (PlayerDeathTimer == 0 && EnemyCensus[HopBombKind][1] < 4) {
        // On HARD and above, where the turret attacks too, the hatch waits twice as long.
        if (p->timer >= BalanceFrames(IsHardOrAbove() ? 320 : 160, 2)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            p->work3 = 0;
        }
    } else {
        --p->timer;
    }
    if (p->phase > 0) {
        ++p->work1;
        if (p->frame < HatchOpen && p->work1 % 3 == 0) ++p->frame;
        if (p->frame == HatchOpen) {
            ++p->work3;
            if (p->work3 == BalanceFrames(IsHardOrAbove() ? 32 : 24, 2)) {
                CreateEnemy(HopBombCode, 0, p->x, p->y, 0, owner->mapColumn, owner->mapRow, 0, 0);
                p->phase = 0;
                p->work1 = 0;
                p->work3 = 0;
            }
        }
        return;
    }
    ++p->work3;
    if (p->work3 >= 8 && p->frame > HatchFirst && p->work1 % 3 == 0) --p->frame;
}

double StepToward(double value, double target) { return Approach(value, 2, target); }

// Rests folded in; at its interval it swings out, tracks the player within its
// arc, fires one rocket and folds back. The interval shortens after the 4th
// and the 8th attack.
void RunArm(EnemyPart* p, const Enemy* owner) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0);
    const bool left = p->indexInOwner == LeftArmEntry;
    const double mx = MuzzleX(p, 48);
    const double my = MuzzleY(p, 48);
    // The resting aim points diagonally down and outward, relative to the body's lean.
    double aim = owner->angle + (left ? 384 : 128);
    if (p->work1 == 1) {
        const short toPlayer = AngleBetween(mx, my, PlayerHeadX(), PlayerHeadAimY());
        // Each arm covers the eighth of a turn between straight down and its outward diagonal, so
        // it does not aim across the body.
        aim = left ? ClampAngleToArc(owner->angle, 256, 384, toPlayer) : ClampAngleToArc(owner->angle, 128, 256, toPlayer);
    }
    if (PlayerDeathTimer == 0) {
        if (p->timer >= p->work2) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            // Counted as the attack starts. At Difficulty 2 the interval is 11 * 48 = 528, then
            // 440 from the 4th attack and 352 from the 8th. The cap at 9 stops the count while
            // keeping it past the last threshold.
            if (p->work3 < 9) ++p->work3;
            if (p->work3 >= 8) {
                p->work2 = (13 - Difficulty) * 32;
            } else if (p->work3 >= 4) {
                p->work2 = (13 - Difficulty) * 40;
            }
        }
    } else {
        --p->timer;
    }
    if (p->phase > 0) {
        if (p->work1 == 0) {
            p->offsetX = StepToward(p->offsetX, p->real1);
            p->offsetY = StepToward(p->offsetY, p->real2);
            // Testing x is enough: both axes have 32 units to cover at 2 a frame, so they arrive
            // together after 16 frames.
            if (p->offsetX == p->real1) p->work1 = 1;
        } else if (p->work1 == 1) {
            // While aiming, phase doubles as a frame count. It enters at 1, fires at 64 and starts
            // folding at 80, so the arm stays out for 16 frames after the shot.
            ++p->phase;
            if (p->phase == 64) {
                FireEnemyBullet(RocketBulletKind, 1, 0, 2, 0, mx, my, IsHardOrAbove() ? 3.6 : 2.1, p->aimAngle, 128, 0);
                p->recoil = 24;
            }
            if (p->phase == 80) {
                p->phase = 0;
                p->work1 = 2;
            }
        }
    } else if (p->work1 == 2) {
        p->offsetX = StepToward(p->offsetX, p->real3);
        p->offsetY = StepToward(p->offsetY, p->real4);
        if (p->offsetX == p->real3) p->work1 = 0;
    }
    // Turning comes after the shot, so a rocket leaves along the angle reached on the previous
    // frame.
    p->aimAngle = TurnToward(aim, p->aimAngle, 6.4);
    p->angle = p->aimAngle;
}

// Door sub-kind and released kind of a map hatch, by stage and parameter.
struct HatchRelease {
    short doorSubKind;
    short releasedKind;
};

// A nonzero parameter matters only on stages 213 and 412; elsewhere the hatch falls back to the
// default pair.
HatchRelease HatchReleaseOf(short parameter) {
    if (parameter != 0 && (CurrentStageId == 213 || CurrentStageId == 412)) return {7, 2};
    return {6, 0};
}

}  // namespace

void EnemyStage6Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew:
        SetUpBoss(enemy);
        break;
    case StateActive:
        MoveBoss(enemy);
        break;
    case StateDying:
        StartBossFall(enemy);
        break;
    // Fall runs here on each call until the boss is freed or ended.
    case 4:
        Fall(enemy);
        break;
    default:
        break;
    }
    FeedBossGauge(enemy);
}

void EnemyStage6Hatch(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->timer = 0;
        // The spawn parameter arrives in frame and must be saved before frame is cleared. It stays
        // in timer2 because the release is looked up again on each call.
        enemy->timer2 = enemy->frame;
        enemy->timer3 = 0;
        enemy->frame = 0;
        if (CurrentStageId != 412 && enemy->timer2 == 0) enemy->y += 16;
    }
    const HatchRelease r = HatchReleaseOf(static_cast<short>(enemy->timer2));
    RunEnemyHatch(HatchDoorPartKind, enemy, 1, r.doorSubKind, r.releasedKind);
}

void PartStage6Boss(EnemyPart* part) {
    if (part->state == StateNew) {
        SetUpPiece(part);
        return;
    }
    if (part->state == StateDying) {
        // Of the pieces, just the arms leave an explosion; the others vanish.
        if (part->frame >= ArmFirst) SpawnExplosionTiny(1, part->x, part->y);
        part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    const Enemy* owner = OwnerOf(part);
    if (owner == nullptr) return;
    if (part->frame < TurretFirst) {
        RunFlame(part, owner);
    } else if (part->frame < HatchFirst) {
        RunTurret(part);
    } else if (part->frame < ArmFirst) {
        RunBellyHatch(part, owner);
    } else {
        RunArm(part, owner);
    }
}
