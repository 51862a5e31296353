// Stage 417: the sea serpent. Its body stays below the water line (y 512);
// a neck of fifteen segments, a weapon segment and a head with its jaw and
// three gill launchers rise from it. The neck sways and bends toward the
// player while three attacks take turns: a fan of shots from the weapon
// segment, a spray of falling bubbles while it swings, and torpedoes from the
// gills. After the serpent is gone a scaffold platform rises.
#include "enemies/stage/stage_417.h"

#include <algorithm>

#include "enemies/stage/boss_protocol.h"
#include "enemies/stage/bubble_mine.h"
#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// Runs a serpent boss built from separate objects: the boss record is the moving root, and its
// parts and missiles have routines of their own. The boss starts an attack by writing the phase of
// the weapon segment or the head, and that part sets its phase back to 0 when done, which lets the
// next pause begin. The bend travels the other way: the weapon segment picks an angle, hands
// shares of it down the neck and leaves the turn factor in boss->work0. StageWorkReal[1] keeps the
// weapon segment's last height. Angles run 1024 to a turn: 0 right, 256 down, 512 left, 768 up.
constexpr short BossFlag = 7;
constexpr short BossMusicChannel = 1;
constexpr int BossHitPoints = 28000;
constexpr short SegmentKind = 30;
constexpr short HeadKind = 31;
constexpr int BubbleKind = 8;
constexpr int TorpedoKind = 9;
constexpr int FanShotKind = 16;
constexpr int BurstShotKind = 18;
constexpr int SoundMissile = 29;
constexpr int SoundEnemyDeath2 = 24;
constexpr int SoundBossDeath = 25;
constexpr double TorpedoMargin = 320;
constexpr double TorpedoLaunchSpeed = 4.4;
constexpr double WaterLine = 512;
constexpr double UnderWater = 544;   // a neck segment below this straightens up
constexpr double Upward = 768;
const double SinkPull = double(0.16f);   // single precision as tuned
const double SinkLimit = double(6.4f);

enum BossPhase : short { Waiting = -2, Rising = -1, Fighting = 0 };
enum Attack : int { FanAttack = 0, BubbleAttack = 1, TorpedoAttack = 2 };
enum PlatformPhase : short { PlatformWaiting = 0, PlatformRising = 1, PlatformRaised = 2 };
enum TorpedoStep : short { FirstTurn = 0, SecondTurn = 1, Homing = 2 };

// The weapon segment's phases.
enum WeaponPhase : short { FanFire = -2, FanOpen = -1, Resting = 0, BubbleOpen = 1, BubbleSwing = 2 };

// Sub-kinds (first frames).
constexpr short LowerNeck = 0, UpperNeck = 1, WeaponSegment = 4;
constexpr short HeadBody = 0, Jaw = 1, Gill = 2;

// List A entries.
constexpr short WeaponEntry = 15;
constexpr short HeadEntry = 16;
constexpr short FirstGillEntry = 17;
constexpr short JawEntry = 20;
constexpr int OpenFrame = 7;

// One row of the attachment table. subKind arrives in the new part's frame, from which the part
// routines copy it into auxShort as the role. A parent has to stand in an earlier row than its
// children, because SetUpBoss looks it up by entry while the rows are still being attached.
struct PartSpec {
    short entry;
    short kind;
    short subKind;
    double offsetX, offsetY;
    short parentEntry;   // -1: on the boss
};
// In chain order: A0 on the boss, then each neck segment on the one before.
constexpr PartSpec Parts[] = {
    {0, SegmentKind, LowerNeck, 40, 0, -1},       {8, SegmentKind, UpperNeck, 40, 0, 0},
    {1, SegmentKind, LowerNeck, 40, 0, 8},        {9, SegmentKind, UpperNeck, 40, 0, 1},
    {2, SegmentKind, LowerNeck, 40, 0, 9},        {10, SegmentKind, UpperNeck, 40, 0, 2},
    {3, SegmentKind, LowerNeck, 40, 0, 10},       {11, SegmentKind, UpperNeck, 40, 0, 3},
    {4, SegmentKind, LowerNeck, 40, 0, 11},       {12, SegmentKind, UpperNeck, 40, 0, 4},
    {5, SegmentKind, LowerNeck, 40, 0, 12},       {13, SegmentKind, UpperNeck, 40, 0, 5},
    {6, SegmentKind, LowerNeck, 40, 0, 13},       {14, SegmentKind, UpperNeck, 40, 0, 6},
    {7, SegmentKind, LowerNeck, 40, 0, 14},       {WeaponEntry, SegmentKind, WeaponSegment, 48, 0, 7},
    {HeadEntry, HeadKind, HeadBody, 15, -25, WeaponEntry},
    {17, HeadKind, Gill, 59, -43, HeadEntry},     {18, HeadKind, Gill, 59, -28, HeadEntry},
    {19, HeadKind, Gill, 59, -13, HeadEntry},     {JawEntry, HeadKind, Jaw, 0, 0, HeadEntry},
};

EnemyPart* PartAt(const Enemy* boss, short entry) { return BossPart(boss, false, entry); }

bool PlayerAlive() { return PlayerDeathTimer == 0; }

// Whether y went across the water line between two frames, by a half height of 48.
bool CrossedWaterLine(double previousY, double y) {
    // True on first contact with the surface, from either side. Sinking from y 460 to 466 takes
    // the lower edge from 508 to 514, past 512; rising from 564 to 558 takes the upper edge from
    // 516 to 510. The strict test on the old position keeps a segment that already touches the
    // line from splashing again while it passes through.
    return (previousY + 48 < WaterLine && WaterLine <= y + 48) || (previousY - 48 > WaterLine && WaterLine >= y - 48);
}

void Splash(double x) { SpawnEffect(x, WaterLine, 6, 0, 1.0, 1, EffectAreaKind33, 0); }

// Builds the whole serpent in one call. If the boss was beaten before, it returns before any part
// is attached.
void SetUpBoss(Enemy* boss) {
    if (FreeBeatenBoss(boss, BossFlag)) return;
    boss->radius = 64;
    boss->activationMarginX = -1;
    boss->activationMarginY = -1;
    boss->hitPoints = BossHitPoints;
    boss->maxHitPoints = BossHitPoints;
    SetEnemyCircle(boss, 0, 30, 0, 0);
    // The slot after the last hit circle in use gets radius -1.
    boss->circleRadius[1] = -1;
    boss->speed = 0;
    boss->y += 656;   // deep under water
    SetEnemyBox(boss, 32, 32, 32);
    boss->airborne = 1;
    boss->state = StateActive;
    for (const PartSpec& p : Parts) {
        if (boss->state == StateFree) break;   // the part pool ran out
        EnemyPart* parent = p.parentEntry >= 0 ? PartAt(boss, p.parentEntry) : nullptr;
        AttachPartA(boss, p.entry, p.kind, p.offsetX, p.offsetY, 768, parent, p.subKind);
    }
    RegisterBoss(boss, BossMusicChannel);
    boss->work0 = 0;
    boss->work1 = 0;
    boss->work2 = 0;
    boss->work3 = 0;
    boss->phase = Waiting;
    boss->timer = 0;
    boss->timer2 = 0;
    // timer3 is the pause between attacks, before balance scaling; StartNextAttack shortens it as
    // the fight goes on. timer4 is the attack whose turn comes next.
    boss->timer3 = 64;
    boss->timer4 = FanAttack;
    boss->frame = 1;
    boss->angle = 768;
    // 0 means that no earlier height is known, so the first pass of SplashAtTheSurface records one
    // without comparing.
    StageWorkReal[1] = 0;
}

// A splash where the weapon segment, or else any upper neck segment, went
// across the water line since the last frame.
void SplashAtTheSurface(const Enemy* boss) {
    const EnemyPart* weapon = PartAt(boss, WeaponEntry);
    if (weapon == nullptr) return;
    if (StageWorkReal[1] > 0) {
        if (CrossedWaterLine(StageWorkReal[1], weapon->y)) {
            Splash(weapon->x);
        } else {
            // The upper neck segments are entries 8 to 14. Their old height is real2, which
            // RunNeckSegment saves before it moves the segment. They are looked at when the weapon
            // segment itself did not cross, so the two kinds of splash do not fall in the same
            // frame.
            for (short entry = 8; entry <= 14; ++entry) {
                const EnemyPart* s = PartAt(boss, entry);
                if (s != nullptr && CrossedWaterLine(s->real2, s->y)) Splash(s->x);
            }
        }
    }
    StageWorkReal[1] = weapon->y;
}

// Two independent swings, each with its direction in a timer: -1 for left or up, 1 for right or
// down. Passing a bound flips the direction at once, but the velocity has to work its way round,
// 0.02 or 0.01 a frame, so the body overshoots and turns softly. From -0.64 to 0.64 takes 64
// frames, from -0.8 to 0.8 takes 160.
void Sway(Enemy* boss) {
    if (boss->timer == -1) {
        boss->velocityX = Approach(boss->velocityX, 0.02, -0.64);
        if (boss->x < 864) boss->timer = 1;
    } else {
        boss->velocityX = Approach(boss->velocityX, 0.02, 0.64);
        if (boss->x > 880) boss->timer = -1;
    }
    if (boss->timer2 == -1) {
        boss->velocityY = Approach(boss->velocityY, 0.01, -0.8);
        if (boss->y < 816) boss->timer2 = 1;
    } else {
        boss->velocityY = Approach(boss->velocityY, 0.01, 0.8);
        if (boss->y > 864) boss->timer2 = -1;
    }
    boss->x += boss->velocityX;
    boss->y += boss->velocityY;
    if (!PlayerAlive()) --boss->activeAge;   // held while the player is dead
}

// Once the pause is over, starts the attack named by timer4 and moves on to the next in the ring
// 0, 1, 2, 0. The turn passes on even if the part for it is absent, so the ring cannot stall on
// one attack.
void StartNextAttack(Enemy* boss) {
    EnemyPart* weapon = PartAt(boss, WeaponEntry);
    EnemyPart* head = PartAt(boss, HeadEntry);
    if (boss->activeAge >= BalanceFrames(boss->timer3, 2)) {
        // Each attack takes one frame off the pause, down to 32. At half health or less a pause
        // above 48 drops straight to 48: from 60 it goes to 59 and then to 48, and later attacks
        // wear it down from there.
        if (boss->timer3 > 32) --boss->timer3;
        if (boss->hitPoints <= boss->maxHitPoints / 2 && boss->timer3 > 48) boss->timer3 = 48;
        if (boss->timer4 == FanAttack) {
            if (weapon != nullptr && weapon->phase == Resting) weapon->phase = FanOpen;
        } else if (boss->timer4 == BubbleAttack) {
            if (weapon != nullptr && weapon->phase == Resting) weapon->phase = BubbleOpen;
        } else if (head != nullptr && head->phase == 0) {
            head->phase = 1;
        }
        boss->activeAge = 0;
        boss->timer4 = (boss->timer4 + 1) % 3;
    }
    // Restarting the count while either part is busy makes the pause run from the end of an
    // attack, not from its start, and keeps two attacks from overlapping.
    if ((weapon != nullptr && weapon->phase != Resting) || (head != nullptr && head->phase != 0)) boss->activeAge = 0;
}

void RunBoss(Enemy* boss) {
    SplashAtTheSurface(boss);
    // The wait ends on the 129th pass. The rise then starts at 6.4 px a frame and loses 0.04 a
    // frame, so it lasts about 160 frames and lifts the root some 515 of the 656 px it was lowered
    // by.
    if (boss->phase == Waiting) {
        if (++boss->timer > 128) {
            boss->velocityY = -6.4;
            boss->phase = Rising;
            boss->timer = 0;
        }
    } else if (boss->phase == Rising) {
        boss->y += boss->velocityY;
        boss->velocityY = Approach(boss->velocityY, 0.04, 0);
        // The test for exactly 0 works because Approach stops on its target instead of stepping
        // past it.
        if (boss->velocityY == 0) {
            boss->velocityX = 0;
            boss->phase = Fighting;
            boss->timer = -1;
            boss->timer2 = -1;
        }
    } else {
        Sway(boss);
        StartNextAttack(boss);
    }
}

// The serpent sinks back into the water with large bursts around its weapon
// segment; it ends when that segment reaches the water line.
void RunDeath(Enemy* boss) {
    // The position is read before the root moves, and the root stands in if the weapon segment is
    // absent, so the bursts and the end test still have a point to work from.
    const EnemyPart* weapon = PartAt(boss, WeaponEntry);
    const double wx = weapon != nullptr ? weapon->x : boss->x;
    const double wy = weapon != nullptr ? weapon->y : boss->y;
    if (boss->state == StateDying) {
        SpawnExplosionLarge(1, 0, 0, wx, wy);
        boss->velocityY = 0;
        // State 4 is the sinking stage. RunDyingSegment uses the same number: its weapon segment
        // follows the boss until the boss is freed or goes beyond 4.
        boss->state = 4;
        boss->age = 0;
        return;
    }
    boss->y += boss->velocityY;
    // The fall gains about 0.16 px a frame and levels off near 6.4 after some 40 frames.
    boss->velocityY = Approach(boss->velocityY, SinkPull, SinkLimit);
    if (boss->age % 6 == 0) {
        // Two separate statements fix the order of the draws; as arguments of one call their order
        // would be up to the compiler. The burst lands up to 120 px to a side and 50 px up or
        // down.
        const int r1 = NextRandom();
        const int r2 = NextRandom();
        SpawnExplosionLarge(1, 0, 0, wx + r2 % 241 - 120, wy + r1 % 101 - 50);
    }
    if (wy >= WaterLine) {
        boss->age = 0;
        boss->state = StateFree;
        boss->frame = -1;
        SpawnExplosionLarge(1, 1, 1, wx, wy);
        SpawnEffect(wx, wy, 0, 0, 1.0, 0, EffectShockRing, 0);
        RequestSoundEffect(SoundBossDeath);
        // Clears the remembered height, so that no later pass compares against this fight's last
        // position.
        StageWorkReal[1] = 0;
        BossFightActive = 0;
        ShakeActive = 1;
        ShakeCounter = 0;
        ShakeDuration = 64;
        // wy is at least 512 here, so the smaller value is 384: the reward is placed 128 px above
        // the water line and not at the sunken segment.
        RewardKill(32, 128, 1, wx, std::min(wy, 384.0));
    }
}

// ---- The neck ---------------------------------------------------------------------

void PlaceOnChain(EnemyPart* p) {
    if (PartParent(p) != nullptr) {
        PlacePartOnParent(p);
    } else {
        PlacePartOnOwner(p);
    }
    ApplyPartRecoil(p, 0);
}

// Turns toward the angle that BendTheNeck left in real1, at a rate of the segment's weight times
// the turn factor in boss->work0. That factor starts at 0, so the neck holds its angle until the
// weapon segment has run once. Below y 544 the wanted angle is straight up, whatever the bend asks
// for.
void RunNeckSegment(EnemyPart* p, Enemy* boss) {
    p->real2 = p->y;   // where it was, for the splashes
    PlaceOnChain(p);
    const double wanted = p->y > UnderWater ? Upward : p->real1;
    p->angle = TurnToward(wanted, p->angle, p->work1 * boss->work0);
    p->aimAngle = p->angle;
}

// How much of the weapon segment's bend each segment below it takes, from its
// parent down: the 6th keeps its own, the 7th bends back a little.
struct BendShare {
    int sixths;
    int weight;
    bool keeps;
};
constexpr BendShare Bend[] = {{5, 5, false}, {4, 4, false}, {3, 3, false}, {2, 2, false},
                              {1, 1, false}, {0, 0, true},  {-1, 1, false}};

// Walks from the weapon segment's parent down the chain, one row of Bend a segment, and stops
// early if the chain ends. For a bend of -320 the nearest segment wants 768 - 5 * 320 / 6, about
// 501, and the seventh wants about 821. Each weight matches the size of its share, so segments
// that start upright arrive at about the same time; at speed 2.4 the rates run from 2 down to 0.4.
void BendTheNeck(const EnemyPart* weapon) {
    const double d = AngleDiff(weapon->real1, Upward);
    EnemyPart* s = PartParent(weapon);
    for (const BendShare& b : Bend) {
        if (s == nullptr) return;
        if (!b.keeps) {
            s->real1 = WrapAngle(Upward + b.sixths * d / 6);
            s->work1 = b.weight;
        }
        s = PartParent(s);
    }
}

// The fan: one shot a step at these offsets from the segment's angle.
constexpr int FanPattern[] = {0, 1, 2, 3, 4, 1, 2, 0, 1, 2, 3, 4, 1, 2};
constexpr int FanSteps = sizeof FanPattern / sizeof FanPattern[0];
constexpr double FanOffset[] = {0, -50, 50, -100, 100};

// Opening its mouth: the frame rises every 3rd count up to the open frame.
bool OpenMouth(EnemyPart* p) {
    if (p->work2 % 3 == 0 && p->frame < OpenFrame) ++p->frame;
    return p->frame >= OpenFrame;
}

// Picks a wanted angle in real1 according to the phase, fires if it is time, then turns and
// publishes its speed for the neck. BendTheNeck runs before the phase is handled, so the neck
// works from the angle wanted one frame earlier. Muzzle and shots use the angle from before the
// turn, which keeps them in line with each other.
void RunWeaponSegment(EnemyPart* p, Enemy* boss) {
    PlaceOnChain(p);
    if (boss->phase == Rising || boss->phase == Fighting) BendTheNeck(p);
    const double muzzleX = RotatedOffsetX(p->x, 40, 0, p->angle);
    const double muzzleY = RotatedOffsetY(p->y, 40, 0, p->angle);
    double speed = 2.4;
    switch (p->phase) {
    case BubbleOpen:
        ++p->work2;
        // Held at 0 during the opening, so that the interval between bubbles is counted from the
        // start of the swing. FanOpen does the same for its shots.
        p->timer = 0;
        p->real1 = 320;
        // Three conditions in order: the segment has reached 320, more than 64 counts have passed,
        // and the mouth is open. As && stops at the first false one, the mouth begins to open
        // after the other two are met.
        if (p->angle == 320 && p->work2 > 64 && OpenMouth(p)) {
            p->real1 = 512;
            p->phase = BubbleSwing;
            p->work3 = 0;
            p->work2 = 0;
        }
        break;
    case BubbleSwing:
        speed = BalanceSpeed(4.8, 2);
        // The swing covers 192 units, from 320 to 512, which is 40 frames at an unscaled 4.8.
        // Reaching the end rests the segment, though a bubble due in that frame still leaves.
        if (p->angle == p->real1) p->phase = Resting;
        if (p->timer % BalanceFrames(10, 2) == 0) {
            CreateMissile(BubbleKind, static_cast<short>(p->work3), muzzleX, muzzleY, p->angle);
            // The second argument runs 0, 1, 2 and then stays at 2 for the rest of the swing.
            if (p->work3 < 2) ++p->work3;
        }
        break;
    case FanOpen:
        ++p->work2;
        p->timer = 0;
        if (p->work2 > 64 && OpenMouth(p)) {
            p->phase = FanFire;
            p->work2 = 0;
            p->work3 = 0;
        }
        break;
    case FanFire:
        if (p->timer % BalanceFrames(6, 2) == 0) {
            // The bounds test keeps the table index valid and also ends the attack. After the 14th
            // shot one more interval passes before the segment rests. At angle 448 the first five
            // shots go out at 448, 398, 498, 348 and 548.
            if (p->work2 >= 0 && p->work2 < FanSteps) {
                const double aim = WrapAngle(p->angle + FanOffset[FanPattern[p->work2]]);
                FireEnemyBullet(FanShotKind, 1, 0, 0, 0, muzzleX, muzzleY, 3.2, aim, 64, 0);
                ++p->work2;
            } else {
                p->phase = Resting;
            }
        }
        break;
    default:
        // Closes the mouth to frame 4, one frame at a time. Clearing work2 gives the next opening
        // a full count.
        if (p->frame >= 5 && p->age % 3 == 0) --p->frame;
        p->work2 = 0;
        break;
    }
    if (p->phase == FanOpen || p->phase == FanFire) {
        // Aims 64 px above the player's aim height and keeps the result between 320, steeply down
        // and a little left, and 512, level left. The segment follows the player through the
        // opening and the firing alike.
        const short toPlayer = AngleBetween(p->x, p->y, PlayerHeadX(), PlayerHeadAimY() - 64);
        p->real1 = ClampAngleToArc(0, 320, 512, toPlayer);
    } else if (p->phase == Resting) {
        p->real1 = 448;
    }
    p->angle = TurnToward(p->real1, p->angle, speed);
    p->aimAngle = p->angle;
    // A sixth of the speed, because the weights in Bend are sixths of the full turn.
    boss->work0 = speed / 6;   // the neck's turn factor
}

// Dying with the boss: the upper segments burst, all hide and wait for the
// boss to be cleared; the weapon segment sinks with the boss.
void RunDyingSegment(EnemyPart* p, const Enemy* boss) {
    // The first pass stores the weapon segment's offset from the boss, and later passes rebuild
    // its position from it. That keeps the segment above the sinking root, where RunDeath reads it
    // to place bursts and to find the water line.
    if (p->state == StateDying) {
        if (p->auxShort == WeaponSegment) {
            p->real3 = p->x - boss->x;
            p->real4 = p->y - boss->y;
        } else {
            if (p->auxShort == UpperNeck) SpawnExplosionMedium(0, 0, p->x, p->y);
            p->frame = -1;
        }
        p->state = 4;
        return;
    }
    if (p->auxShort != WeaponSegment) return;
    if (boss->state == StateFree || boss->state > 4) {
        p->state = StateFree;
        return;
    }
    p->x = boss->x + p->real3;
    p->y = boss->y + p->real4;
}

// ---- The head ---------------------------------------------------------------------

void RunHeadBody(EnemyPart* p, const Enemy* boss) {
    PlacePartOnParent(p);
    const EnemyPart* weapon = PartAt(boss, WeaponEntry);
    const short base = static_cast<short>(WrapAngleInt(TruncToInt(weapon != nullptr ? weapon->angle : Upward)));
    double target = WrapAngle(base - 64);   // at rest
    if (p->phase > 0) {
        // StartNextAttack sets the phase to 1 and it rises by one a frame, since the gills compare
        // it for equality and would miss their moment if it skipped. With an unscaled step of 16
        // the attack ends at 80.
        ++p->phase;
        p->timer = 0;
        if (p->phase == 5 * BalanceFrames(16, 2)) p->phase = 0;
        // The head follows the player by up to 128 units to either side of the weapon segment's
        // angle, so it cannot turn back against its own neck.
        target = ClampAngleToArc(base, -128, 128, AngleBetween(p->x, p->y, PlayerHeadX(), PlayerHeadAimY()));
    }
    p->aimAngle = TurnToward(target, p->aimAngle, 6.4);
    p->angle = p->aimAngle;
}

// Jaw and gills copy the head's angles and phase, so one counter on the head times them all.
// Without a head they are placed and nothing more.
void RunJawOrGill(EnemyPart* p) {
    PlacePartOnParent(p);
    const EnemyPart* head = PartParent(p);
    if (head == nullptr) return;
    p->angle = head->angle;
    p->aimAngle = head->aimAngle;
    ApplyPartRecoil(p, 0);
    p->phase = head->phase;
    // work2 is 1, 2 or 3, so with a step of 16 the gills fire at phases 32, 48 and 64, one after
    // another. The head's attack ends at 80, after the last of them.
    if (p->auxShort == Gill && p->phase > 0 && p->phase == (p->work2 + 1) * BalanceFrames(16, 2)) {
        const double mx = RotatedOffsetX(p->x, 24, 0, p->aimAngle);
        const double my = RotatedOffsetY(p->y, 24, 0, p->aimAngle);
        CreateMissile(TorpedoKind, 5, mx, my, p->aimAngle);
        p->recoil = 16;
    }
}

// ---- The bubble -------------------------------------------------------------------

constexpr short BurstAngles[] = {672, 864, 720, 816, 768};

// Five grenades up and to both sides, each from 10 px along its way.
void FireGrenades(const Missile* m) {
    for (short angle : BurstAngles) {
        FireEnemyBullet(BurstShotKind, 1, 1, 0, 0, m->x + 10 * CosAt(angle), m->y + 10 * SinAt(angle), 6.4, angle,
                        240, 0);
    }
}

}  // namespace

void EnemyStage417Boss(Enemy* enemy) {
    switch (enemy->state) {
    case StateNew: SetUpBoss(enemy); break;
    case StateActive: RunBoss(enemy); break;
    case StateDying:
    case 4: RunDeath(enemy); break;
    default: break;
    }
    // Runs after the state has been handled, in every state, so the gauge is fed from this frame's
    // result.
    FeedBossGauge(enemy);
}

// The scaffold that rises 32 px once the serpent is beaten, so that the player can go on.
void EnemyStage417Platform(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->state = StateActive;
        e->radius = 96;
        e->activationMarginX = -1;
        e->activationMarginY = -1;
        e->hitMode = HitNone;
        e->hitPoints = -1;
        SetEnemyBox(e, 112, 32, 12);
        RegisterSolidEnemy(e, SolidBlock);
        // Registration can free the platform; the rest of the set-up is then skipped.
        if (e->state == StateFree) return;
        e->frame = 0;
        e->speed = 0;
        e->moveAngle = 256;
        e->velocityX = 0;
        e->velocityY = 0;
        e->angle = 0;
        e->active = 1;
        e->y += 16;
        e->work0 = e->y - 32;   // raised
        if (TestAreaEventFlag(BossFlag) != 0) {
            e->y = e->work0;   // the serpent is long beaten
            e->phase = PlatformRaised;
        }
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    // The position before this frame's move goes to targetX and targetY, so it has to be stored
    // before x and y change.
    e->targetX = e->x;
    e->targetY = e->y;
    e->x += e->velocityX;
    e->y += e->velocityY;
    if (e->phase == PlatformWaiting) {
        if (BossCounter <= 1) {
            e->phase = PlatformRising;
            e->moveAngle = 768;
        }
    } else if (e->phase == PlatformRising) {
        // The velocity set here takes effect in the next frame, because the move comes first. 32
        // px at 1.6 is 20 steps; the clamp to work0 removes any rounding error or overshoot.
        e->speed = 1.6;
        e->velocityX = e->speed * CosAt(e->moveAngle);
        e->velocityY = e->speed * SinAt(e->moveAngle);
        if (e->y <= e->work0) {
            e->y = e->work0;
            e->speed = 0;
            e->velocityX = 0;
            e->velocityY = 0;
            e->phase = PlatformRaised;
        }
    }
}

void PartStage417BodySegment(EnemyPart* part) {
    EnemyPart* p = part;
    Enemy* boss = PartOwner(p);
    if (boss == nullptr) return;
    if (p->state == StateNew) {
        p->state = StateActive;
        // This has to be read during set-up, because the weapon segment's frame later moves with
        // its mouth and no longer tells the role.
        p->auxShort = static_cast<short>(p->frame);   // its role
        p->hitMode = HitContactAndShots;
        p->angle = 768;
        p->aimAngle = 768;
        p->brightnessOverride = 255;
        p->shotGuard = 0;   // a shot that touches it hurts the serpent
        p->circleOffsetX[0] = 0;
        p->circleOffsetY[0] = 0;
        p->real1 = Upward;   // the wanted angle
        if (p->auxShort == WeaponSegment) {
            p->circleRadius[0] = 40;
            p->real2 = 2.4;   // the turn speed
            p->work1 = 32;
            p->work2 = 0;
            p->work3 = 0;
            p->timer = 0;
            p->radius = 32;
        } else {
            p->radius = 64;
            p->circleRadius[0] = 30;
        }
        return;
    }
    // Tested ahead of the active state, so a dying segment is no longer placed on the chain or
    // turned.
    if (p->state >= StateDying) {
        RunDyingSegment(p, boss);
        return;
    }
    if (p->state != StateActive) return;
    if (p->auxShort == WeaponSegment) {
        RunWeaponSegment(p, boss);
    } else {
        RunNeckSegment(p, boss);
    }
}

void PartStage417Head(EnemyPart* part) {
    EnemyPart* p = part;
    const Enemy* boss = PartOwner(p);
    if (boss == nullptr) return;
    if (p->state == StateNew) {
        p->state = StateActive;
        p->auxShort = static_cast<short>(p->frame);   // its role
        p->work1 = 32;                                // its weight
        if (p->auxShort == Jaw) {
            p->hitMode = HitContactAndShots;
            p->radius = 64;
            p->shotGuard = 0;
            p->circleRadius[0] = 24;
            p->circleOffsetX[0] = 37;
            p->circleOffsetY[0] = -27;
        } else if (p->auxShort == Gill) {
            p->radius = 32;
            p->work2 = p->indexInOwner - 16;   // gill 1, 2 or 3
        } else {
            p->radius = 0;
        }
        return;
    }
    if (p->state >= StateDying) {
        p->state = StateFree;
        return;
    }
    if (p->state != StateActive) return;
    if (p->auxShort == HeadBody) {
        RunHeadBody(p, boss);
    } else {
        RunJawOrGill(p);
    }
}

// The bubble mine, heavier: thrown along its direction, it arcs and falls.
void MissileStage417Bubble(Missile* missile) {
    static constexpr BubbleMineKind Bubble = {40, 300, 19, 4, EffectStageKind35, EffectAreaKind32, FireGrenades, true};
    RunBubbleMine(missile, Bubble);
}

// Out of the gills it swings one way and the other at 4.4, then homes on the
// player with a turn that fades away while it speeds toward its top speed.
void MissileStage417Torpedo(Missile* missile) {
    Missile* m = missile;
    if (m->state == StateNew) {
        m->radius = 16;
        m->margin = TorpedoMargin;
        if (IsOffScreen(m->x, m->y, TorpedoMargin, 1.0)) {
            m->state = StateFree;
            return;
        }
        m->hitPoints = 128;
        m->velocityX = 0;
        m->velocityY = 0;
        m->state = StateActive;
        m->circleRadius[0] = 8;
        m->circleOffsetX[0] = 0;
        m->circleOffsetY[0] = 0;
        m->circleRadius[1] = 8;
        m->circleOffsetX[1] = 8;
        m->circleOffsetY[1] = 0;
        m->speed = TorpedoLaunchSpeed;
        m->rotation = static_cast<short>(WrapAngleInt(TruncToInt(m->direction)));
        // A random side decides whether the first swing goes to the lower or the higher angle; the
        // second swing goes the opposite way, 128 units in all.
        const int side = NextRandom() % 2 == 1 ? 1 : -1;
        m->work0 = WrapAngle(m->direction - 64 * side);   // the first swing
        m->work1 = WrapAngle(m->direction + 64 * side);   // and the second
        m->frame = 0;
        // Rounds the direction down to a multiple of 64, as 450 becomes 448. The swing targets
        // were taken from the exact direction before that, so this line must stay after them.
        // Masking keeps the value non-negative for the integer division.
        m->direction = ((TruncToInt(m->direction) & 0xFFFF) / 64) * 64;
        m->phase = FirstTurn;
        RequestSoundEffect(SoundMissile);
        return;
    }
    if (m->state == StateActive) {
        if (m->age % 3 == 0) {
            ++m->frame;
            // Frames 0 to 3 play once after the launch, then 4 to 7 repeat.
            if (m->frame > 7) m->frame = 4;
        }
        if (m->phase == FirstTurn || m->phase == SecondTurn) {
            const double target = m->phase == FirstTurn ? m->work0 : m->work1;
            m->direction = TurnToward(target, m->direction, 8);
            // At 8 a frame the first swing takes about 8 frames and the second 16. TurnToward has
            // to land exactly on the target for this test to end a swing.
            if (m->direction == target) {
                if (m->phase == FirstTurn) {
                    m->phase = SecondTurn;
                } else {
                    m->phase = Homing;
                    m->work2 = BalanceSpeed(12.8, 2);   // the turn rate
                    m->work3 = m->work2 / 240;          // its decay
                }
            }
            m->velocityX = CosAt(m->direction) * TorpedoLaunchSpeed;
            m->velocityY = SinAt(m->direction) * TorpedoLaunchSpeed;
            m->x += m->velocityX;
            m->y += m->velocityY;
        } else {
            const double top = BalanceBulletSpeed(2.8, 1);
            // Half of work3 is taken off a frame, so the turn rate reaches 0 after about 480
            // frames and the torpedo then flies straight.
            m->work2 = Approach(m->work2, m->work3 / 2, 0);
            // Starts from the launch speed of 4.4 and moves by an eightieth of the top speed a
            // frame, up or down, depending on which side of 4.4 the scaled top speed lies.
            m->speed = Approach(m->speed, top / 80, top);
            SteerMissileTowardPlayer(m, m->work2);
            if (m->work2 == 0) m->margin = m->radius;   // gone soon after it leaves the view
        }
        m->rotation = static_cast<short>(WrapAngleInt(TruncToInt(m->direction)));
        // The trail starts 16 px behind the centre and is left out while the torpedo is outside
        // the view.
        if (m->age % 3 == 0 && !IsOffScreen(m->x, m->y, 0, 1.0)) {
            SpawnEffect(m->x - 16 * CosAt(m->direction), m->y - 16 * SinAt(m->direction), m->rotation, 0, 1.0, 1,
                        EffectHomingTrail, 0);
        }
        return;
    }
    if (m->state == StateDying) {
        SpawnExplosionTiny(1, m->x, m->y);   // shot down
        RequestSoundEffect(SoundEnemyDeath2);
        m->state = StateFree;
    }
}
