// Stage 412: the large floating boss that follows the player along the arena
// and bobs. Its gun fires fans of three, its hatch lets troopers out, and its
// attacks take turns between the two mine launchers and the two tentacle
// ends, which blow big bubbles; the attacks come faster as the fight goes on.
#include "enemies/stage/stage_412.h"

#include <cmath>

#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/bubble_mine.h"
#include "enemies/stage/stage_parts.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 4;
constexpr short BossMusicChannel = 1;
constexpr int BossHitPoints = 16000;
constexpr short PodKind = 30;
constexpr short TentacleKind = 32;
constexpr int MineKind = 8;
constexpr int BigBubbleKind = 9;
constexpr int GunBulletKind = 10;
constexpr int TrooperCode = 5 + 64;   // common kind 5 in band 1
constexpr int TrooperKind = 5;
constexpr int TrooperLimit = 4;
constexpr double FollowSpeed = 6.4;
constexpr double ArenaInset = 448;

// List entries of the pieces that take part in the attacks.
constexpr short HatchEntry = 2;       // list A
// These numbers have to match the entries in Pieces: the boss finds its pieces by them, and the
// launchers tell left from right by them.
constexpr short LeftLauncherEntry = 3;
constexpr short RightLauncherEntry = 4;
constexpr short LeftTipEntry = 8;
constexpr short RightTipEntry = 12;
constexpr short GunEntry = 0;         // list B

// Sub-kinds (first frames) of the pods.
enum PodRole : short { GlowPiece = 0, Gun = 2, Hatch = 6, Launcher = 10 };
// Each door runs through four frames, the gun from 2 to 5 and the hatch from 6 to 9.
constexpr int GunRestFrame = 2, GunOpenFrame = 5;
constexpr int HatchShutFrame = 6, HatchOpenFrame = 9;

struct PieceSpec {
    bool listB;
    short entry;
    short kind;
    short subKind;
    double offsetX, offsetY;
    int angle;
    short parentEntry;   // of list A, -1: on the boss
};
// A parent must stand before its child, because it is looked up while the child is attached.
// Entries 5 to 8 form the left tentacle and 9 to 12 the right one, each from root to end.
constexpr PieceSpec Pieces[] = {
    {false, 0, PodKind, 0, -127, 75, 64, -1},       {false, 1, PodKind, 0, 127, 75, 960, -1},
    {false, 2, PodKind, 6, 0, 123, 0, -1},          {false, 3, PodKind, 10, -60, 104, 320, -1},
    {false, 4, PodKind, 10, 60, 104, 192, -1},      {false, 5, TentacleKind, 0, -128, -32, 448, -1},
    {false, 6, TentacleKind, 0, 64, 0, 320, 5},     {false, 7, TentacleKind, 0, 64, 0, 192, 6},
    {false, 8, TentacleKind, 1, 64, 0, 64, 7},      {false, 9, TentacleKind, 2, 128, -32, 64, -1},
    {false, 10, TentacleKind, 2, 64, 0, 192, 9},    {false, 11, TentacleKind, 2, 64, 0, 320, 10},
    {false, 12, TentacleKind, 3, 64, 0, 448, 11},   {true, 0, PodKind, 2, 0, 10, 256, -1},
};

// A missing piece reads as phase 0, so the boss treats it as idle and does not wait for it.
short PhaseOf(const Enemy* boss, bool listB, short entry) {
    const EnemyPart* p = BossPart(boss, listB, entry);
    return p != nullptr ? p->phase : 0;
}

// Phase 1 is only the start signal; the piece counts on from there and returns to 0 by itself when
// done.
void StartPieceAttack(const Enemy* boss, short entry) {
    if (EnemyPart* p = BossPart(boss, false, entry)) p->phase = 1;
}

bool PlayerAlive() { return PlayerDeathTimer == 0; }

// A higher Difficulty shortens the wait: 48 gives 480 frames at 3 and 528 at 2.
int IntervalFrames(int perDifficulty) { return perDifficulty * (13 - Difficulty); }

void SetUpBoss(Enemy* boss) {
    if (FreeBeatenBoss(boss, BossFlag)) return;
    boss->radius = 160;
    boss->activationMarginX = -1;
    boss->activationMarginY = -1;
    boss->hitPoints = BossHitPoints;
    boss->maxHitPoints = BossHitPoints;
    SetEnemyCircle(boss, 0, 128, 0, 0);
    SetEnemyCircle(boss, 1, 40, -113, 44);
    SetEnemyCircle(boss, 2, 40, 113, 44);
    // The entry after the last of the three circles ends the list.
    boss->circleRadius[3] = -1;
    boss->speed = 0;
    SetEnemyBox(boss, 192, 64, 64);
    boss->airborne = 1;
    boss->state = StateActive;
    for (const PieceSpec& p : Pieces) {
        if (boss->state == StateFree) break;   // the part pool ran out
        if (p.listB) {
            AttachPartB(boss, p.entry, p.kind, p.offsetX, p.offsetY, p.angle, nullptr, p.subKind);
        } else {
            // Gives the tentacle links their parent; pieces with -1 hang directly on the boss.
            EnemyPart* parent = p.parentEntry >= 0 ? BossPart(boss, false, p.parentEntry) : nullptr;
            AttachPartA(boss, p.entry, p.kind, p.offsetX, p.offsetY, p.angle, parent, p.subKind);
        }
    }
    RegisterBoss(boss, BossMusicChannel);
    // StartNextAttack flips this value before it looks at it, so 1 leads to 0, the launchers.
    boss->timer = 1;   // the launchers come first
    boss->timer2 = IntervalFrames(48);
    boss->timer3 = 0;
}

// The speed the boss wants toward the player's x within the arena's inner part.
double WantedSpeed(const Enemy* boss) {
    // The boss stands still while the gun is firing its fans or the hatch is letting a trooper
    // out.
    if (PhaseOf(boss, true, GunEntry) != 0 || PhaseOf(boss, false, HatchEntry) != 0) return 0;
    double target = PlayerHeadX();
    // The target stays 448 px inside both camera limits, so a player near a wall is not followed
    // all the way.
    if (target < CameraLimitLeft + ArenaInset) target = CameraLimitLeft + ArenaInset;
    if (target > CameraLimitRight - ArenaInset) target = CameraLimitRight - ArenaInset;
    const double d = std::fabs(target - boss->x);
    if (d == 0) return 0;
    double w = target > boss->x ? FollowSpeed : -FollowSpeed;
    // Within 256 px the speed shrinks with the distance: 128 px away it is 3.2, half of the full
    // 6.4.
    if (d < 256) w *= d / 256;
    return w;
}

void StartNextAttack(Enemy* boss) {
    boss->timer = boss->timer == 1 ? 0 : 1;
    if (boss->timer == 0) {
        StartPieceAttack(boss, LeftLauncherEntry);
        StartPieceAttack(boss, RightLauncherEntry);
    } else {
        StartPieceAttack(boss, LeftTipEntry);
        StartPieceAttack(boss, RightTipEntry);
    }
    // timer3 goes 2, 4, 6, 8, 9 over the first five attacks and then rises by one each time. The
    // first attack keeps the interval of 48, the second and third set 40, and from the fourth on
    // it is 32.
    ++boss->timer3;
    if (boss->timer3 < 9) ++boss->timer3;
    if (boss->timer3 >= 8) {
        boss->timer2 = IntervalFrames(32);
    } else if (boss->timer3 >= 4) {
        boss->timer2 = IntervalFrames(40);
    }
}

// The wanted speed drives both the lean and the sideways motion. The pieces run their attacks
// themselves; the boss only starts them and watches their phases.
void RunBoss(Enemy* boss) {
    const double w = WantedSpeed(boss);
    // moveAngle serves as the lean here, not as a heading. At full speed it tends to 6 * 6.4 =
    // 38.4 units, about 13 degrees, and it keeps the fraction that the whole-number angle drops.
    boss->moveAngle = TurnToward(WrapAngle(6 * w), boss->moveAngle, 0.8);
    boss->angle = WrapAngleInt(TruncToInt(boss->moveAngle));
    boss->velocityX = Approach(boss->velocityX, 0.1, w);
    const bool sameWay = (w > 0 && boss->velocityX > 0) || (w < 0 && boss->velocityX < 0);
    // Speeding up and reversing go by 0.1 a frame, but a velocity above the wanted one in the same
    // direction, or any velocity when w is 0, is set to w at once. This keeps the boss from
    // gliding past its target.
    if (w == 0 || (sameWay && std::fabs(w) < std::fabs(boss->velocityX))) boss->velocityX = w;
    // One bob takes 1024 / 4 = 256 frames. The sine drives the velocity, not the position, which
    // makes about 33 px between the highest and lowest point.
    boss->velocityY = 0.4 * SinAt(WrapAngleInt(4 * FrameCounter % 1024));
    boss->x += boss->velocityX;
    boss->y += boss->velocityY;
    if (boss->activeAge >= boss->timer2) StartNextAttack(boss);
    // This comes after StartNextAttack, so an attack started in this frame already resets the
    // count.
    if (PhaseOf(boss, false, LeftLauncherEntry) > 0 || PhaseOf(boss, false, RightLauncherEntry) > 0 ||
        PhaseOf(boss, false, LeftTipEntry) > 0 || PhaseOf(boss, false, RightTipEntry) > 0) {
        boss->activeAge = 0;   // the interval counts from the end of an attack
    }
}

void RunDeath(Enemy* boss) {
    if (boss->state == StateDying) {
        StartBossFall(boss);
        return;
    }
    // The boss may have been freed by this call, so the fall and the ending must not run after it.
    if (FreeBossFallenOutOfStage(boss, BossRelease::Arena)) return;
    FallAndBurst(boss, 0.5, PuffDraws::RotationFirst);
    // The ending needs both a boss on the ground and a timer beyond 64.
    if (boss->airborne == 0 && boss->timer > 64) {
        EndBoss(boss, 0, boss->y - 64, BossRelease::Arena, boss->y - 128, false);
    }
}

// ---- Pods -----------------------------------------------------------------------


void RunGlowPiece(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    // aimAngle holds the angle the piece was attached with, so it keeps its place in the boss's
    // lean.
    p->angle = WrapAngle(boss->angle + p->aimAngle);
    p->frame = (FrameCounter / 2) % 2;   // a two-frame flicker
}


// The gun follows the player only in phase 0. Once it opens, aimAngle stays fixed, so all fans of
// a burst share one centre line and the player can move out of it.
void RunGun(EnemyPart* p) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0);
    const double mx = AlongAimX(p, 32), my = AlongAimY(p, 32);
    const short target = AngleBetween(mx, my, PlayerHeadX(), PlayerHeadAimY());
    if (PlayerAlive()) {
        if (p->timer >= BalanceFrames(960, 2)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            p->work2 = 144;   // the spread
            p->work3 = 0;
        }
    } else {
        // Works against the count kept outside this function, so the interval stands still while
        // the player is dead.
        --p->timer;
    }
    if (p->phase == 0) {
        ClosePartDoor(p, GunRestFrame);
        p->aimAngle = TurnToward(target, p->aimAngle, 4.4);
    } else if (OpenPartDoor(p, GunOpenFrame) && p->work3 >= 8 && p->work1 % BalanceFrames(32, 2) == 0) {
        // Each fan has two outer shots and one along the aim. The spread narrows from 144 to 96 to
        // 48; the next step gives 0, which is below 48 and ends the burst after three fans.
        const double aims[3] = {p->aimAngle + p->work2, p->aimAngle - p->work2, p->aimAngle};
        for (double aim : aims) FireEnemyBullet(GunBulletKind, 1, 0, 0, 0, mx, my, 2.1, WrapAngle(aim), 64, 0);
        p->work2 -= 48;
        if (p->work2 < 48) {
            p->phase = 0;
            p->work1 = 0;
            p->work3 = 0;
        }
    }
    p->angle = p->aimAngle;
}

void RunHatch(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    p->angle = boss->angle;
    // While four troopers are alive the timer is held back, so the hatch does not open until one
    // is gone.
    if (PlayerAlive() && EnemyCensus[TrooperKind][1] < TrooperLimit) {
        if (p->timer >= BalanceFrames(Difficulty <= 1 ? 160 : 320, 2)) {
            p->timer = 0;
            p->phase = 1;
            p->work1 = 0;
            p->work3 = 0;
        }
    } else {
        --p->timer;
    }
    if (p->phase == 0) {
        ClosePartDoor(p, HatchShutFrame);
    } else if (OpenPartDoor(p, HatchOpenFrame) && p->work3 == BalanceFrames(32, 2)) {
        CreateEnemy(TrooperCode, 0, p->x, p->y, 0, boss->mapColumn, boss->mapRow, 0, 0);
        p->phase = 0;
        p->work1 = 0;
        p->work3 = 0;
    }
}

// phase tells the boss whether an attack is running, while work1 holds the mechanical step: 0
// moving out, 1 firing, 2 moving back in.
void RunLauncher(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0);
    const bool left = p->indexInOwner == LeftLauncherEntry;
    const double mx = AlongAimX(p, 40), my = AlongAimY(p, 40);
    const double rest = WrapAngle(boss->angle + (left ? 320 : 192));
    double target = rest;
    if (p->phase > 0) {
        // Relative to the boss, the left launcher can aim from 320 to 384 and the right one from
        // 128 to 192, a sector of 22.5 degrees each. Both the target and the current aim are
        // clamped, so the aim enters the sector at once.
        const short from = left ? 320 : 128, to = left ? 384 : 192;
        target = ClampAngleToArc(boss->angle, from, to, AngleBetween(mx, my, PlayerHeadX(), PlayerHeadAimY()));
        p->aimAngle = ClampAngleToArc(boss->angle, from, to, p->aimAngle);
        p->timer = 0;
        if (p->work1 == 0) {
            p->offsetX = Approach(p->offsetX, 2, p->real1);
            p->offsetY = Approach(p->offsetY, 2, p->real2);
            // Testing y is enough, because x is the same out and at rest. The way from 72 to 104
            // at 2 a frame takes 16 frames.
            if (p->offsetY == p->real2) p->work1 = 1;
        } else if (p->work1 == 1) {
            ++p->phase;
            const int step = BalanceFrames(24, 2);
            for (int k = 2; k <= 4; ++k) {
                // Mines leave at two, three and four steps with the parameters 3, 2 and 1, and the
                // attack ends at five. With a step of 24 frames these are 48, 72, 96 and 120.
                if (p->phase == k * step) {
                    CreateMissile(MineKind, static_cast<short>(5 - k), mx, my, p->aimAngle);
                    p->recoil = 24;
                }
            }
            if (p->phase == 5 * step) {
                // Phase 0 lets the boss start counting to its next attack while the launcher is
                // still moving back in.
                p->phase = 0;
                p->work1 = 2;
            }
        }
    } else if (p->work1 == 2) {
        p->offsetX = Approach(p->offsetX, 2, p->real3);
        p->offsetY = Approach(p->offsetY, 2, p->real4);
        if (p->offsetY == p->real4) p->work1 = 0;
    }
    p->aimAngle = TurnToward(target, p->aimAngle, 6.4);
    p->angle = p->aimAngle;
}

// ---- Tentacles ------------------------------------------------------------------

bool LeftTentacle(const EnemyPart* p) { return p->auxShort < 2; }
bool TentacleTip(const EnemyPart* p) { return p->auxShort % 2 == 1; }

// Sets only real1, the wanted angle; PartStage412Tentacle does the turning and passes the angle on
// toward the root.
void RunTentacleTip(EnemyPart* p, const Enemy* boss) {
    const bool left = LeftTentacle(p);
    const double mx = AlongAimX(p, 42), my = AlongAimY(p, 42);
    if (p->phase <= 0) {
        // Without an attack the end returns to its attached angle, 64 on the left and 448 on the
        // right, plus the boss's lean.
        p->real1 = WrapAngle(boss->angle + (left ? 64 : 448));
        return;
    }
    ++p->phase;
    const short from = left ? 64 : 192, to = left ? 320 : 448;
    p->real1 = ClampAngleToArc(boss->angle, from, to, AngleBetween(mx, my, PlayerHeadX(), PlayerHeadAimY()));
    const int step = BalanceFrames(24, 2);
    for (int k = 1; k <= 3; ++k) {
        if (p->phase == k * step) {
            // Bubbles leave at one, two and three steps along the actual aim, not the wanted one,
            // with the parameters 3, 2 and 1. The attack ends at four steps.
            CreateMissile(BigBubbleKind, static_cast<short>(4 - k), mx, my, p->aimAngle);
            p->recoil = 12;
            p->timer = 0;
        }
    }
    if (p->phase == 4 * step) p->phase = 0;
}


constexpr int RingShotKind = 17;

// Eight shots at 64, 192, ... 960, each from 16 px (x) and 12 px (y) along its way.
void FireRing(const Missile* m) {
    for (int i = 0; i < 8; ++i) {
        // Starting half a step in keeps all eight shots off the straight lines at 0, 256, 512 and
        // 768.
        const int angle = 64 + 128 * i;
        FireEnemyBullet(RingShotKind, 1, 0, 0, 0, m->x + 16 * CosAt(angle), m->y + 12 * SinAt(angle), 1.2, angle,
                        256, 0);
    }
}


}  // namespace

void EnemyStage412Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SetUpBoss(enemy); break;
    case StateActive: RunBoss(enemy); break;
    case StateDying:
    case 4: RunDeath(enemy); break;
    default: break;
    }
    FeedBossGauge(enemy);
}

void PartStage412WeaponPod(EnemyPart* part) {
    EnemyPart* p = part;
    const Enemy* boss = PartOwner(p);
    if (boss == nullptr) return;
    if (p->state == StateNew) {
        p->state = StateActive;
        const int first = p->frame;
        // Frames 0 and 1 give the glow piece, 2 to 5 the gun, 6 to 9 the hatch and 10 upward the
        // launcher. The role is stored because the animation changes frame later.
        p->auxShort = first < Gun ? GlowPiece : first < Hatch ? Gun : first < Launcher ? Hatch : Launcher;
        if (p->auxShort == GlowPiece) {
            p->radius = 96;
            p->blendMode = 1;
            p->blendAmount = 255;
            p->scalePercent = 200;
            p->brightnessOverride = 255;
            p->aimAngle = p->angle;
        } else if (p->auxShort == Gun) {
            p->radius = 64;
            p->timer = BalanceFrames(480, 2);   // the first fan after half an interval
        } else if (p->auxShort == Hatch) {
            p->radius = 32;
        } else {
            const double side = p->indexInOwner == LeftLauncherEntry ? -60 : 60;
            p->radius = 64;
            // The launcher slides between these two points; only y differs, 104 when out and 72 at
            // rest.
            p->real1 = side;   // out
            p->real2 = 104;
            p->real3 = side;   // at rest
            p->real4 = 72;
            p->work1 = 0;
            p->aimAngle = p->angle;
        }
        return;
    }
    if (p->state != StateActive) {
        if (p->state >= StateDying) {
            if (p->auxShort == Launcher) SpawnExplosionTiny(1, p->x, p->y);
            p->state = StateFree;
        }
        return;
    }
    switch (p->auxShort) {
    case GlowPiece: RunGlowPiece(p, boss); break;
    case Gun: RunGun(p); break;
    case Hatch: RunHatch(p, boss); break;
    case Launcher: RunLauncher(p, boss); break;
    default: break;
    }
}

void PartStage412Tentacle(EnemyPart* part) {
    EnemyPart* p = part;
    const Enemy* boss = PartOwner(p);
    if (boss == nullptr) return;
    if (p->state == StateNew) {
        p->state = StateActive;
        p->auxShort = static_cast<short>(p->frame);   // 0-1 left, 2-3 right; odd: the end
        p->radius = 128;
        p->hitPoints = -1;
        p->auxInt = -1;
        p->hitMode = 2;   // it hurts by contact and stops shots, but takes no damage
        p->circleRadius[0] = 24;
        p->circleOffsetX[0] = 12;
        p->circleOffsetY[0] = 0;
        // The end has one hit circle and the other links two; the entry after the last one gets -1
        // to close the list.
        int next = 1;
        if (!TentacleTip(p)) {
            p->circleRadius[1] = 24;
            p->circleOffsetX[1] = 59;
            p->circleOffsetY[1] = 0;
            next = 2;
        }
        p->circleRadius[next] = -1;
        p->phase = 0;
        p->work1 = p->indexInOwner - (LeftTentacle(p) ? 4 : 8);   // 1 at the root, 4 at the end
        p->real1 = 0;
        p->aimAngle = p->angle;
        return;
    }
    if (p->state != StateActive) {
        if (p->state >= StateDying) {
            SpawnExplosionSmall(0, 0, p->x, p->y);
            p->state = StateFree;
        }
        return;
    }
    if (EnemyPart* parent = PartParent(p)) {
        PlacePartOnParent(p);
        // Each link sets the wanted angle of its parent 128 units from its own, so the bend
        // spreads from the end to the root. On the left an idle end at 64 gives 192, 320 and 448,
        // the angles in the Pieces table.
        parent->real1 = WrapAngle(p->real1 + (LeftTentacle(p) ? 128 : -128));
    } else {
        PlacePartOnOwner(p);
    }
    ApplyPartRecoil(p, 0);
    // Runs before the turn so that the end uses its new wanted angle in the same frame; its parent
    // gets that angle on the next call.
    if (TentacleTip(p)) RunTentacleTip(p, boss);
    // The root turns by 1.6 a frame and the end by 6.4, so the end whips ahead and the rest
    // follows.
    p->aimAngle = TurnToward(p->real1, p->aimAngle, 1.6 * p->work1);
    p->angle = p->aimAngle;
}

// The big bubble of the tentacle ends: a bigger, tougher bubble mine that
// bursts into a ring of eight small shots.
void MissileStage412BigBubble(Missile* missile) {
    // FireRing is handed over as the burst action, the place where the smaller mine of stage 406
    // passes its single aimed shot.
    static constexpr BubbleMineKind BigBubble = {48, 400, 24, 5, EffectStageKind35, EffectAreaKind31, FireRing, false};
    RunBubbleMine(missile, BigBubble);
}
