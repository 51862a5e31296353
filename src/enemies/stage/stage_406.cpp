// Stage 406: the flying boss that drops in from above, hovers over the player
// and takes turns with two attacks: a dive at the player followed by the
// sweeping beam of its beam head, and a dive to a fixed point followed by a
// fan of bubble mines from its wing launchers. Its side guns fire while it
// hovers. The bubble mine is launched on stage 412 too.
#include "enemies/stage/stage_406.h"

#include <cmath>

#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/bubble_mine.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short BossFlag = 1;
constexpr short BossMusicChannel = 1;
constexpr int BossHitPoints = 14000;
constexpr short PodKind = 30;
constexpr int MineKind = 8;
constexpr int SideGunBulletKind = 0;
constexpr int BeamBulletKind = 9;
constexpr int MineBulletKind = 16;
constexpr int SoundBossDeath = 25;
constexpr int SoundCharge = 32;
constexpr int SoundBeam = 35;
// Compared with activeAge, which Dive keeps at 0, so the interval runs from the end of the last
// dive.
constexpr int AttackEveryActiveFrames = 750;
constexpr int HoldBeforeDive = 65;
constexpr double DiveSpeed = 12.8;
constexpr int BounceRecovery = 64;
constexpr int DeathFrames = 120;

// The order of the values matters: pods treat everything up to Hovering as calm, the tilt code
// treats everything below FanBrake as free to lean, and Hover computes 1 or 11 as the start of an
// attack.
enum BossPhase : short {
    DroppingIn = -2,
    Settling = -1,
    Hovering = 0,
    BeamBrake = 1,
    BeamDive = 2,
    BeamWait = 3,
    FanBrake = 11,
    FanDive = 12,
    FanWait = 13,
};

// Sub-kinds of the pods: their first frame.
enum PodSubKind : short { RightGun = 0, LeftGun = 1, RightWing = 2, LeftWing = 3, LowerPiece = 4, BeamHead = 5 };

constexpr short BeamHeadEntry = 3;   // of list A
constexpr short BeamHeadOpen = 8;
// The head's phase counts down from here: 132 frames of charging from 312 to 181, then 180 frames
// of beam from 180 to 1.
constexpr short BeamChargeStart = 312;
constexpr short BeamFireAt = 180;

// The sub-kind reaches the pod as its first frame and the angle as its starting angle;
// PartStage406WeaponPod reads both on its first run.
struct PodSpec {
    bool listB;
    short entry;
    double offsetX, offsetY;
    int angle;
    short subKind;
};
constexpr PodSpec Pods[] = {
    {false, 0, 0, 32, 0, LowerPiece}, {false, 1, -32, 0, 256, LeftGun},  {false, 2, 32, 0, 256, RightGun},
    {false, 3, 0, 0, 0, BeamHead},    {true, 0, -12, -37, 256, LeftWing}, {true, 1, 12, -37, 256, RightWing},
};

// True while a wing opens, fires or closes. A fan that is requested but still counting down has
// phase 0 and is not seen here; FanWait covers that time through work3.
bool LauncherAttacking(const Enemy* boss) {
    for (short entry = 0; entry < 2; ++entry) {
        const EnemyPart* wing = BossPart(boss, true, entry);
        if (wing != nullptr && wing->phase > 0) return true;
    }
    return false;
}

bool PlayerAlive() { return PlayerDeathTimer == 0; }

void SetUpBoss(Enemy* boss) {
    // A boss already beaten is freed here, and nothing may be set up on it afterwards.
    if (FreeBeatenBoss(boss, BossFlag)) return;
    boss->radius = 64;
    boss->activationMarginX = -1;
    boss->activationMarginY = -1;
    boss->hitPoints = BossHitPoints;
    boss->maxHitPoints = BossHitPoints;
    SetEnemyCircle(boss, 0, 49, 0, 0);
    // A radius of -1 marks the end of the hit circles, so only circle 0 counts.
    boss->circleRadius[1] = -1;
    boss->speed = 0;
    boss->x += 16;
    SetEnemyBox(boss, 50, 50, 50);
    boss->airborne = 1;
    boss->state = StateActive;
    for (const PodSpec& p : Pods) {
        if (p.listB) {
            AttachPartB(boss, p.entry, PodKind, p.offsetX, p.offsetY, p.angle, nullptr, p.subKind);
        } else {
            AttachPartA(boss, p.entry, PodKind, p.offsetX, p.offsetY, p.angle, nullptr, p.subKind);
        }
    }
    RegisterBoss(boss, BossMusicChannel);
    boss->work0 = 0;
    boss->phase = DroppingIn;
    // timer counts down the recovery from a bounce, timer2 the rest before a dive, and timer4 the
    // pause of the side guns. timer3 selects the next attack, 0 for the beam and 1 for the fan.
    boss->timer = 0;
    boss->timer2 = 0;
    boss->timer3 = 0;
    boss->timer4 = 0;
}

// Fixes the heading and length of the dive once, so a player who moves afterwards is not followed.
// work1 is the length of the path, work3 the distance covered and work2 the full speed from which
// Dive slows down.
void StartDive(Enemy* boss, double targetX, double targetY) {
    boss->targetX = targetX;
    boss->targetY = targetY;
    boss->moveAngle = AngleBetween(boss->x, boss->y, targetX, targetY);
    boss->speed = DiveSpeed;
    const double dx = targetX - boss->x, dy = targetY - boss->y;
    boss->work1 = std::sqrt(dx * dx + dy * dy);
    boss->work3 = 0;
    boss->work2 = DiveSpeed;
}

// Steers toward a point 224 px above the player's aim point but never above y 672: an aim point at
// y 800 would give 576, so 672 is used. The heading turns by at most 6.4 a frame, which makes the
// boss fly curves.
void Hover(Enemy* boss, bool launcherAttacking) {
    const double tx = PlayerHeadX();
    double ty = PlayerHeadAimY() - 224;
    if (ty < 672) ty = 672;
    boss->targetX = tx;
    boss->targetY = ty;
    const short toTarget = AngleBetween(boss->x, boss->y, tx, ty);
    boss->moveAngle = TurnToward(toTarget, boss->moveAngle, 6.4);
    const double dx = tx - boss->x, dy = ty - boss->y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    double limit = distance < 32 ? 1.0 : 4.0;
    // The speed limit is 4 from 32 px outward, 1 below that and 0.25 within 16 px, so the boss
    // settles over the point instead of shooting past it.
    if (distance < 16) limit /= 4;
    const int off = std::abs(AngleDiffInt(toTarget, static_cast<short>(WrapAngleInt(TruncToInt(boss->moveAngle)))));
    // Flying the wrong way costs speed: from a limit of 4, a heading 272 units off gives 2, and
    // one 512 off, straight away from the target, still gives about 0.24, so the boss can turn
    // round.
    double wanted = launcherAttacking ? 0.0 : limit * (544 - off) / 544;
    if (!launcherAttacking && boss->activeAge >= AttackEveryActiveFrames) {
        // timer3 0 gives phase 1, BeamBrake, and timer3 1 gives phase 11, FanBrake. The flip makes
        // the attacks alternate. An attack waits until both wings are idle.
        boss->phase = static_cast<short>(10 * boss->timer3 + 1);
        boss->timer2 = 0;
        boss->timer3 = boss->timer3 == 0 ? 1 : 0;
    }
    boss->speed = Approach(boss->speed, 0.2, wanted);
}

// Slows by 0.16 a frame to a standstill, then dives on the 65th frame at rest. The target is read
// only then, so the player's movement during the pause still counts.
void Brake(Enemy* boss) {
    boss->speed = Approach(boss->speed, 0.16, 0);
    if (boss->speed > 0) return;
    if (++boss->timer2 < HoldBeforeDive) return;
    if (boss->phase == BeamBrake) {
        double x = PlayerHeadX();
        if (x < 352) x = 352;
        if (x > 800) x = 800;
        StartDive(boss, x, 736);
        boss->phase = BeamDive;
        // Asks the head to open while the dive is still under way. RunBeamHead counts work1 up
        // from 1 and returns it to 0 after the beam, which is what BeamWait looks for.
        if (EnemyPart* head = BossPart(boss, false, BeamHeadEntry)) head->work1 = 1;
    } else {
        StartDive(boss, 576, 896);
        boss->phase = FanDive;
    }
}

void Dive(Enemy* boss) {
    boss->activeAge = 0;
    // RunBoss has already turned this same speed into the velocity of the frame, so work3 includes
    // the move made at the end of the frame.
    boss->work3 += boss->speed;
    const double remaining = boss->work1 - boss->work3;
    if (remaining < 16) {
        // With 8 px left the speed is 8 * 12.8 / 16 = 6.4. The floor of 1 makes sure that work3
        // reaches work1 and the dive ends.
        boss->speed = remaining * boss->work2 / 16;
        if (boss->speed < 1) boss->speed = 1;
    }
    if (boss->work3 >= boss->work1) {
        boss->speed = 0;
        if (boss->phase == BeamDive) {
            boss->phase = BeamWait;
        } else {
            boss->phase = FanWait;
            for (short entry = 0; entry < 2; ++entry) {
                // Each wing clears its own work3 after its fan; FanWait holds the boss until both
                // are 0 again.
                if (EnemyPart* wing = BossPart(boss, true, entry)) wing->work3 = 1;
            }
        }
    }
}

// The two entry phases move the boss directly and return early. In the later phases the velocity
// comes from the speed and heading left by the previous frame, the phase code chooses the next
// speed, and the sweep at the end makes the move.
void RunBoss(Enemy* boss) {
    const bool launcherAttacking = LauncherAttacking(boss);
    if (boss->timer4 > 0) --boss->timer4;
    // The pause is renewed in every frame that is not calm hovering, so the side guns start only
    // after a full stretch without any wing or dive action.
    if (launcherAttacking || boss->phase != Hovering) boss->timer4 = BalanceFrames(64, 2);
    if (boss->phase == DroppingIn) {
        boss->y += boss->velocityY;
        boss->velocityY = Approach(boss->velocityY, 0.1, 6.4);
        if (boss->y >= 544) boss->phase = Settling;
        return;
    }
    if (boss->phase == Settling) {
        boss->y += boss->velocityY;
        // Brakes by 0.1 a frame, so a fall at the full 6.4 takes 64 frames to stop.
        boss->velocityY = Approach(boss->velocityY, 0.1, 0);
        if (boss->velocityY <= 0) boss->phase = Hovering;
        return;
    }
    boss->velocityX = boss->speed * CosAt(boss->moveAngle);
    boss->velocityY = boss->speed * SinAt(boss->moveAngle);
    if (boss->timer > 0) {
        // Recovering from a bounce: any attack in progress is dropped.
        --boss->timer;
        boss->speed = Approach(boss->speed, 0.2, launcherAttacking ? 0.0 : 1.0);
        // The phase can return to Hovering early when the speed is under 1, but steering resumes
        // only once timer has run out.
        if (boss->timer == 0 || boss->speed < 1) boss->phase = Hovering;
    } else {
        switch (boss->phase) {
        case Hovering: Hover(boss, launcherAttacking); break;
        case BeamBrake:
        case FanBrake: Brake(boss); break;
        case BeamDive:
        case FanDive: Dive(boss); break;
        case BeamWait: {
            const EnemyPart* head = BossPart(boss, false, BeamHeadEntry);
            // A missing head counts as finished, otherwise the boss would wait for it forever.
            if (head == nullptr || head->work1 == 0) boss->phase = Hovering;
            break;
        }
        case FanWait: {
            const EnemyPart* a = BossPart(boss, true, 0);
            const EnemyPart* b = BossPart(boss, true, 1);
            if ((a == nullptr || a->work3 == 0) && (b == nullptr || b->work3 == 0)) boss->phase = Hovering;
            break;
        }
        default: break;
        }
    }
    short direction = static_cast<short>(WrapAngleInt(TruncToInt(boss->moveAngle)));
    // The sweep carries out the move: it gets the position by address together with the end point.
    // On a hit, direction holds the new heading, and half the speed is kept for the recovery.
    const short hit = SweepPoint(&boss->x, boss->boxHalfWidth, boss->boxTop, boss->boxBottom, 0, 1,
                                 boss->x + boss->velocityX, boss->y + boss->velocityY, 33, &boss->y, &direction);
    if (hit == SweepBlocked || hit >= 0) {
        boss->moveAngle = direction;
        boss->auxShort = direction;   // the last bounce
        boss->timer = BounceRecovery;
        boss->speed /= 2;
    }
    double tilt = 0;
    if (boss->phase < FanBrake) {
        const short toPlayer = AngleBetween(boss->x, boss->y, PlayerHeadX(), PlayerHeadAimY());
        // Straight below is 256, so subtracting it gives a lean of 0 for a player directly
        // underneath. The lean stops at 128 units, 45 degrees, to either side; during the fan
        // attack the boss levels out.
        tilt = ClampAngleToArc(0, -128, 128, WrapAngleInt(toPlayer - 256));
    }
    // work0 keeps the fraction of the 3.2 step, which would be lost if the whole-number angle were
    // turned directly.
    boss->work0 = TurnToward(tilt, boss->work0, 3.2);
    boss->angle = static_cast<short>(WrapAngleInt(TruncToInt(boss->work0)));
}

// No fall: large bursts around the boss every 6 frames for 120 frames.
void RunDeath(Enemy* boss) {
    // The first dying frame only makes one burst and restarts age; state 4 then uses age as the
    // clock for the bursts and for the end.
    if (boss->state == StateDying) {
        SpawnExplosionLarge(1, 0, 0, boss->x, boss->y);
        boss->state = 4;
        boss->age = 0;
        return;
    }
    if (boss->age % 6 == 0) {
        // Drawing into two variables fixes the order of the random numbers, which C++ leaves open
        // between the arguments of one call.
        const int r1 = NextRandom();
        const int r2 = NextRandom();
        SpawnExplosionLarge(1, 0, 0, boss->x + r2 % 241 - 120, boss->y + r1 % 101 - 50);
    }
    if (boss->age >= DeathFrames) {
        boss->age = 0;
        boss->state = StateFree;
        boss->frame = -1;
        SpawnExplosionLarge(1, 1, 1, boss->x, boss->y);
        SpawnEffect(boss->x, boss->y, 0, 0, 1.0, 0, EffectShockRing, 0);
        RequestSoundEffect(SoundBossDeath);
        ShakeActive = 1;
        ShakeCounter = 0;
        ShakeDuration = 64;
        BossFightActive = 0;
        RewardKill(32, 128, 1, boss->x, boss->y);
    }
}

// ---- Pods -----------------------------------------------------------------------

void RunSideGun(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    ApplyPartRecoil(p, 0);
    // real1 is the gun's angle relative to the boss, so the gun leans with the boss and 256 means
    // straight out of its underside.
    p->aimAngle = WrapAngle(boss->angle + p->real1);
    p->angle = p->aimAngle;
    const bool left = p->auxShort == LeftGun;
    if (boss->phase <= Hovering) {
        p->real1 = TurnToward(256, p->real1, 8.0);
    } else {
        // During an attack the left gun turns to 0 and the right one to 512, so both fold inward
        // across the body.
        p->real1 = TurnToward(left ? 0 : 512, p->real1, 4.0);
    }
    const double side = left ? 17 : -17;
    const double mx = RotatedOffsetX(p->x, 54, side, p->aimAngle);
    const double my = RotatedOffsetY(p->y, 54, side, p->aimAngle);
    // TurnToward has to land exactly on 256 for this test to pass, so a gun that is still
    // unfolding does not fire.
    if (PlayerAlive() && p->real1 == 256 && boss->timer4 <= 0) {
        if (p->timer >= BalanceFrames(96, 2)) {
            p->timer = 0;
            p->phase = 1;
        }
    } else {
        // Nothing here raises timer; the decrement works against the count kept outside, so
        // blocked time brings the next shot no nearer.
        --p->timer;
    }
    if (p->phase == 1) {
        static constexpr double Spreads[] = {-80.0, 80.0, 0.0};
        for (double spread : Spreads) {
            FireEnemyBullet(SideGunBulletKind, 1, 0, 0, 0, mx, my, 3.3, WrapAngle(p->aimAngle + spread), 64, 0);
        }
        p->recoil = 6;
        p->phase = 0;
    }
}

// count is the frame of the salvo, before BalanceFrames scales it, at which the mine leaves.
// parameter and angle are multiplied by the launcher's side, so one table serves both wings.
struct MineShot {
    int count;
    short parameter;
    short angle;   // from the base angle, on the launcher's side
};
constexpr MineShot NormalSalvo[] = {{10, 5, 256}, {20, 3, 192}, {30, 1, 128}};
// Sorted by time, the shots leave at 10, 20 and so on to 90, with angles going from 256 to 128 and
// back. The order of the entries has no effect, as the whole table is checked each frame.
constexpr MineShot BigFan[] = {{10, 5, 256}, {90, 5, 256}, {20, 4, 224}, {80, 4, 224}, {30, 3, 192},
                               {70, 3, 192}, {40, 2, 160}, {60, 2, 160}, {50, 1, 128}};

// Phase 0 is folded, 1 opening, 2 firing and 3 closing. work1 counts the frames of the salvo,
// work2 is the interval and work3 above 0 marks the coming or running salvo as the big fan.
void RunWingLauncher(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwner(p);
    p->aimAngle = WrapAngle(boss->angle + p->real1);
    p->angle = p->aimAngle;
    const bool allowed = PlayerAlive() && p->real1 == 256 && boss->phase == Hovering;
    if (p->phase == 0 && p->work3 > 0) {
        // The big fan after the dive, 31 frames after the request.
        p->timer = 0;
        // This branch comes before the timed one and needs neither a living player nor a hovering
        // boss, so a requested fan always starts.
        if (++p->work3 == 32) p->phase = 1;
    } else if (allowed) {
        if (p->timer >= BalanceFrames(p->work2, 2)) {
            p->timer = 0;
            p->phase = 1;
            if (p->work2 > 96) p->work2 -= 8;
        }
    } else {
        --p->timer;
    }
    const int s = p->auxShort == RightWing ? 1 : -1;
    if (p->phase == 1) {
        p->real1 = TurnToward(p->real2, p->real1, 8.0);
        if (p->real1 == p->real2) {
            p->phase = 2;
            p->work1 = 0;
        }
    } else if (p->phase == 2) {
        ++p->work1;
        const double lx = RotatedOffsetX(boss->x, 32.0 * s, -8, boss->angle);
        const double ly = RotatedOffsetY(boss->y, 32.0 * s, -8, boss->angle);
        // The base angle points out of the top of the boss. With the boss level it is 768: an
        // entry of 256 sends a right-hand mine to 0, due right, and a left-hand one to 512, due
        // left.
        const int u = WrapAngleInt(boss->angle - 256);
        const bool fan = p->work3 > 0;
        const MineShot* shots = fan ? BigFan : NormalSalvo;
        const int count = fan ? 9 : 3;
        for (int i = 0; i < count; ++i) {
            if (p->work1 == BalanceFrames(shots[i].count, 2)) {
                CreateMissile(MineKind, static_cast<short>(shots[i].parameter * s), lx, ly,
                              WrapAngleInt(u + shots[i].angle * s));
            }
        }
        // The wing stays open for 10 more counts after the last mine.
        if (p->work1 == BalanceFrames(fan ? 100 : 40, 2)) p->phase = 3;
    } else if (p->phase == 3) {
        p->timer = 0;
        // Clearing the request here lets the boss leave FanWait before the wing has closed. The
        // phase is still above 0, so Hover keeps a wanted speed of 0 until the wing is folded.
        p->work3 = 0;
        p->real1 = TurnToward(256, p->real1, 8.0);
        if (p->real1 == 256) p->phase = 0;
    }
}

void RunLowerPiece(EnemyPart* p, const Enemy* boss) {
    PlacePartOnOwnerSmoothly(p, 3);
    ApplyPartRecoil(p, 0);
    // Turns at half the boss's rate of 3.2, so the piece trails behind when the boss leans.
    p->angle = TurnToward(boss->angle, p->angle, 1.6);
    p->offsetY = Approach(p->offsetY, 3.2, boss->phase <= Hovering ? 32 : 0);   // drawn in during attacks
}

// work1 above 0 means an attack is requested or running, phase above 0 that the head is charging
// or firing. Boss and head communicate only through work1.
void RunBeamHead(EnemyPart* p, const Enemy* boss) {
    (void)boss;
    PlacePartOnOwner(p);
    const short c = AngleBetween(p->x, p->y, PlayerHeadX(), PlayerHeadAimY());
    if (p->work1 > 0 && p->frame < BeamHeadOpen) {
        ++p->work1;
        // work1 starts at 1, so the frame steps at 3, 6 and 9 and goes from 5 to 8 in eight calls;
        // the charge begins in the last of them.
        if (p->work1 % 3 == 0) ++p->frame;
        if (p->frame == BeamHeadOpen) p->phase = BeamChargeStart;
    }
    if (p->phase > 0) {
        p->timer = 0;
        if (p->phase == BeamChargeStart) {
            RequestSoundEffect(SoundCharge);
            EnemyBullet* charge = FireEnemyBullet(BeamBulletKind, 0, 1, 0, 0, 0, 0, 15, p->aimAngle, -1, 0);
            LinkBulletToPart(charge, p, 0, 60, 0, 0);
        } else if (p->phase == BeamFireAt) {
            // The side of the sweep is picked once, from where the player stands as the beam
            // starts. real1 is the turn per frame and grows by 0.1, so it needs 80 frames to reach
            // 8.
            p->real2 = AngleDiff(c, p->aimAngle) > 0 ? 8 : -8;
            p->work4 = 1;
            // real1 also drifts toward the last real2 while the head is closed, so it must start
            // again from 0 for the beam to begin slowly.
            p->real1 = 0;
            RequestSoundEffect(SoundBeam);
            EnemyBullet* beam = FireEnemyBullet(BeamBulletKind, 0, 1, 0, 0, 0, 0, 15, p->aimAngle, -1, 0);
            LinkBulletToPart(beam, p, 48, 60, 0, 0);
            p->recoil = 16;
        }
        if (p->phase > BeamFireAt) {
            p->aimAngle = TurnToward(c, p->aimAngle, 0.8);   // the charge tracks the player
        } else {
            p->aimAngle = WrapAngle(p->aimAngle + p->real1);   // the beam sweeps
        }
        // The end of the countdown releases the boss from BeamWait and lets the head close.
        if (--p->phase == 0) p->work1 = 0;
    } else if (p->work1 == 0) {
        p->work4 = 0;
        if (p->frame > BeamHead) {
            if (p->age % 3 == 0) --p->frame;
            p->aimAngle = WrapAngle(p->aimAngle + p->real1);
            p->real1 = Approach(p->real1, 8, 0);
        }
    }
    p->real1 = Approach(p->real1, 0.1, p->real2);
    if (p->frame == BeamHead) p->aimAngle = c;   // closed, it follows the player
    p->angle = p->aimAngle;
}

// A mine that burst by itself fires one shot at the player.
void FireAtPlayer(const Missile* m) {
    const short aim = AngleBetween(m->x, m->y, PlayerHeadX(), PlayerHeadAimY());
    FireEnemyBullet(MineBulletKind, 1, 0, 0, 0, m->x, m->y, 6.4, aim, 256, 0);
}

}  // namespace

void EnemyStage406Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SetUpBoss(enemy); break;
    case StateActive: RunBoss(enemy); break;
    case StateDying:
    case 4: RunDeath(enemy); break;
    default: break;
    }
    // Runs after the state code, in every state, so the gauge sees the result of this frame.
    FeedBossGauge(enemy);
}

void PartStage406WeaponPod(EnemyPart* part) {
    EnemyPart* p = part;
    const Enemy* boss = PartOwner(p);
    if (boss == nullptr) return;
    if (p->state == StateNew) {
        p->state = StateActive;
        // The role is saved because the beam head animates frame, which then no longer tells the
        // pods apart.
        p->auxShort = static_cast<short>(p->frame);   // its role
        p->radius = p->auxShort == LowerPiece ? 64 : 96;
        p->real1 = p->angle;   // its own angle
        if (p->auxShort == RightWing || p->auxShort == LeftWing) {
            p->real2 = p->auxShort == RightWing ? 0 : 512;   // open
            p->work1 = 0;
            p->work2 = 192;   // the interval, shrinking by 8 a salvo down to 96
            p->work3 = 0;     // a salvo request after the dive
        } else if (p->auxShort == BeamHead) {
            p->work1 = 0;
            p->real1 = 0;
            p->real2 = 0;
            p->work4 = 0;
        }
        return;
    }
    if (p->state != StateActive) {
        if (p->state >= StateDying) p->state = StateFree;   // no explosion
        return;
    }
    switch (p->auxShort) {
    case RightGun:
    case LeftGun: RunSideGun(p, boss); break;
    case RightWing:
    case LeftWing: RunWingLauncher(p, boss); break;
    case LowerPiece: RunLowerPiece(p, boss); break;
    case BeamHead: RunBeamHead(p, boss); break;
    default: break;
    }
}

void MissileStage406BubbleMine(Missile* missile) {
    // The shared mine code takes its numbers and its burst action from this table; stage 412
    // passes another one to the same routine.
    static constexpr BubbleMineKind Mine = {32, 200, 14, 3, EffectStageKind34, EffectAreaKind32, FireAtPlayer, false};
    RunBubbleMine(missile, Mine);
}
