// The slime enemies of area 5. A hidden vent lets out three large bubbles at
// intervals; a bubble drifts under weak gravity, bounces off the map and
// bursts on the player, on a hazard or water, when shot or when wedged, a
// large one into two medium ones and a medium one into two small ones. A slime
// spawner lets out slimes that crawl along floors, walls and ceilings; one
// placed on a door-marker cell is a catcher that swallows the slimes reaching it.
#include "enemies/regular/area5_enemies.h"

#include <cmath>

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr int BubbleKind = 26;
constexpr int SlimeKind = 28;
constexpr int LargeBubbleCode = 128 + BubbleKind;   // band 2
constexpr int SplitBubbleCode = 64 + BubbleKind;    // band 1
// The catcher loop in EnemyArea5SlimeSpawner scans the band 2 slots and no others, so slimes have
// to be created in that band to be caught.
constexpr int SlimeCode = 128 + SlimeKind;          // band 2
constexpr int SoundBurst = 45;   // "data/se/area5/bubble_slime.wav"
constexpr int BurstDamage = -120;   // hurts the player and bursts the bubble or slime
constexpr int BubblesPerRun = 3;
constexpr int BubbleCensusLimit = 16;
constexpr int SlimeStage = 417;
const double SlimeSpeed = 1.067;
const double SlimeSpeedStage417 = 1.6;
const double BubbleGravity = 0.026666665;
const double BubbleFallLimit = 6.4;
constexpr int WedgedFrames = 8;
// Must stay above 98: the slime's shield countdown runs from 98 down, so 99 stays put and a caught
// slime can't be hit again.
constexpr int CaughtTimer = 99;
constexpr int SlimeShieldFrames = 12;

// A large bubble passes through all three in this order; medium and small ones start at Drifting.
enum BubblePhase : short { LeavingVent = -2, SpeedingUp = -1, Drifting = 0 };
// Both values are negative because EnemyArea5Slime reads a phase above 0 as a lost surface and
// bursts the slime.
enum SlimePhase : short { Caught = -2, LeavingSpawner = -1 };

struct BubbleSize {
    // The bases lie four apart to match the four animation frames: small 0 to 3, medium 4 to 7,
    // large 8 to 11. One number thus gives both size and picture.
    int base;         // lowest parameter and first frame
    int hitPoints;
    double radius;
    short circle;
    short box;
    short burstEffect;
};

constexpr BubbleSize Small = {0, 32, 32.0, 14, 10, EffectAreaKind32};
constexpr BubbleSize Medium = {4, 64, 48.0, 21, 15, EffectAreaKind31};
constexpr BubbleSize Large = {8, 128, 64.0, 28, 20, EffectAreaKind30};

// Takes a spawn parameter or a current frame, so 10 gives Large, 5 Medium and 0 Small. It returns
// a reference because callers compare addresses (&size == &Large); a copy would break those tests.
const BubbleSize& SizeOf(int valueFromEightDown) {
    if (valueFromEightDown >= Large.base) return Large;
    if (valueFromEightDown >= Medium.base) return Medium;
    return Small;
}

short RandomRotation() { return static_cast<short>(NextRandom() % 1024); }

void SetUpBubble(Enemy* e) {
    // The spawn parameter arrives in frame and has to be read before frame is overwritten with a
    // random starting picture below.
    const int p = e->frame;
    const BubbleSize& size = SizeOf(p);
    e->activationMarginX = 448.0;
    e->activationMarginY = 448.0;
    e->hitPoints = size.hitPoints;
    e->maxHitPoints = size.hitPoints;
    e->radius = size.radius;
    SetEnemyCircle(e, 0, size.circle, 0, 0);
    SetEnemyBox(e, size.box, size.box, size.box);
    e->timer3 = size.base + 3;   // its last frame
    e->timer2 = p - size.base;
    if (&size == &Large) {
        // Parameters 8, 9 and 10 give speeds 1.2, 1.8 and 2.4. Smaller bubbles keep the speed
        // BurstBubble wrote into them.
        e->speed = (p - 8) * 0.6 + 1.2;
        e->phase = LeavingVent;
        e->hitMode = HitNone;
    } else {
        e->phase = Drifting;
    }
    e->frame = static_cast<short>(size.base + NextRandom() % 4);
    e->work0 = 0.0;
    e->airborne = 1;
    e->timer = 0;
    e->timer4 = 0;
    e->work1 = CosAt(e->moveAngle) * e->speed;
    // One sixteenth of the full sideways speed. A large bubble starts at half speed, so SpeedingUp
    // takes about eight steps: at 1.2 sideways it goes from 0.6 up by 0.075 a frame.
    e->work2 = e->work1 / 16.0;
    e->velocityX = &size == &Large ? e->work1 / 2.0 : e->work1;
    e->velocityY = SinAt(e->moveAngle) * e->speed;
    e->contactDamage = BurstDamage;
    e->angle = 0;
    e->state = StateActive;
}

void DriftBubble(Enemy* e) {
    e->velocityY = Approach(e->velocityY, BubbleGravity, BubbleFallLimit);
    // The sweep below may replace this direction with the one after a bounce. moveAngle is kept
    // current because BurstBubble aims the two halves from it.
    short direction = AngleBetween(0.0, 0.0, e->velocityX, e->velocityY);
    e->moveAngle = direction;
    // Taken after gravity but before the sweep, so a bounce turns the bubble without changing its
    // speed.
    const double speed = std::sqrt(e->velocityX * e->velocityX + e->velocityY * e->velocityY);
    const short hit = SweepPoint(&e->x, e->boxHalfWidth, e->boxTop, e->boxBottom, 0, 1, e->x + e->velocityX,
                                 e->y + e->velocityY, 33.0, &e->y, &direction);
    if (hit == SweepBlocked) {
        e->state = StateDying;
    } else if (hit != SweepFree) {
        e->moveAngle = direction;
        e->velocityX = CosAt(direction) * speed;
        e->velocityY = SinAt(direction) * speed;
    }
}

// The burst: two bubbles of the next size down at +-128 from its way and at its speed.
void BurstBubble(Enemy* e) {
    const double speed = std::sqrt(e->velocityX * e->velocityX + e->velocityY * e->velocityY);
    const BubbleSize& size = SizeOf(e->frame);
    if (&size != &Small) {
        // A large bubble passes on 4 and a medium one 0, which SetUpBubble reads back as the
        // child's size.
        const short childParam = static_cast<short>(&size == &Large ? Medium.base : Small.base);
        for (int side = -1; side <= 1; side += 2) {
            const int angle = WrapAngleInt(TruncToInt(e->moveAngle) + 128 * side);
            Enemy* child = CreateEnemy(SplitBubbleCode, childParam, e->x, e->y, angle, e->mapColumn, e->mapRow, 1, 0);
            // Set before the child's setup runs, since SetUpBubble turns speed into velocity. If
            // no child was created, that half is left out.
            if (child != nullptr) child->speed = speed;
        }
    }
    SpawnEffect(e->x, e->y, RandomRotation(), 0.0, 1.0, 1, size.burstEffect, 0);
    RequestSoundEffect(SoundBurst);
    e->state = StateFree;
}

void RunBubble(Enemy* e) {
    const double startX = e->x;
    const double startY = e->y;
    e->work0 += std::abs(e->velocityX);
    if (e->frame >= Large.base) {
        // With a half width of 20, a large bubble can be hit once it has travelled more than 41
        // px, just before it starts speeding up at more than 44.
        e->hitMode = e->work0 > e->boxHalfWidth + 21 ? HitContactAndShots : HitNone;   // not while leaving the vent
    }
    if (e->phase == LeavingVent) {
        e->x += e->velocityX;
        if (e->work0 > e->boxHalfWidth + 24) e->phase = SpeedingUp;
    } else if (e->phase == SpeedingUp) {
        e->x += e->velocityX;
        e->velocityX = Approach(e->velocityX, e->work2, e->work1);
        // The exact comparison relies on Approach ending on the target value itself and not beside
        // it.
        if (e->velocityX == e->work1) e->phase = Drifting;
    } else if (e->phase == Drifting) {
        DriftBubble(e);
    }
    if (e->age % 5 == 0) {
        ++e->frame;
        // Wraps to the size's first frame, so a large bubble runs 8, 9, 10, 11, 8. Leaving this
        // range would make BurstBubble pick the wrong size.
        if (e->frame > e->timer3) e->frame = static_cast<short>(e->timer3 - 3);
    }
    if (e->x == startX && e->y == startY) {
        // The ninth frame in a row without any movement bursts the bubble; a single moving frame
        // restarts the count.
        if (++e->timer4 > WedgedFrames) e->state = StateDying;
    } else {
        e->timer4 = 0;
    }
    short type = SpecialNone;
    if (ProbeSpecialSurface(e->boxTop, 1, e->x, e->y, e->boxBottom, e->boxHalfWidth, &type) != -1) {
        e->state = StateDying;
    }
}

}  // namespace

void EnemyArea5BubbleVent(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->radius = 32.0;
        e->hitMode = HitNone;
        e->timer = 0;
        e->timer3 = BalanceFrames(280, 0);
        e->activationMarginX = -1.0;
        e->activationMarginY = -1.0;
        e->age = e->timer3 / 2;   // the first run comes after half an interval
        e->frame = -1;
        e->x += e->angle != 0 ? 16.0 : -16.0;
        e->y += 16.0;
        e->state = StateActive;
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    // phase is 0 between runs and counts frames during one. At a spacing of 48 the bubbles come
    // out at phase 48, 96 and 144.
    if (e->phase > 0) {
        ++e->phase;
        const int spacing = BalanceFrames(48, 0);
        if (spacing > 0 && e->phase % spacing == 0) {
            // 10, 9, 8: three large bubbles, the first the fastest.
            CreateEnemy(LargeBubbleCode, static_cast<short>(10 - e->timer), e->x, e->y, e->angle, e->mapColumn,
                        e->mapRow, 1, 0);
            if (++e->timer >= BubblesPerRun) e->phase = 0;
        }
    }
    if (e->age >= e->timer3) {
        // Reset even when no run starts, so a vent that is off screen or over the limit waits
        // another full interval. The census is checked here and not per bubble, so a run begun at
        // 16 still lets out all three.
        e->age = 0;
        if (!IsOffScreen(e->x, e->y, 448.0, 1.0) && EnemyCensus[BubbleKind][1] <= BubbleCensusLimit) {
            e->phase = 1;
            e->timer = 0;
        }
    }
}

void EnemyArea5SplittingBubble(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpBubble(enemy);
    } else if (enemy->state == StateActive) {
        RunBubble(enemy);
    } else if (enemy->state == StateDying) {
        BurstBubble(enemy);   // no reward
    }
}

void EnemyArea5SlimeSpawner(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->state = StateActive;
        e->radius = 32.0;
        e->hitMode = HitNone;
        // -1 means no door marker and makes this a spawner; any other value makes it a catcher,
        // which returns before the spawning code.
        e->timer = GetDoorMarker(static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
        e->timer2 = 0;
        e->timer3 = BalanceFrames(28, 1) * 3 / 2;
        if (CurrentStageId == SlimeStage) {
            e->timer2 = 192;
            e->timer3 = BalanceFrames(160, 2);
        }
        e->activationMarginX = -1.0;
        e->activationMarginY = -1.0;
        e->frame = -1;
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    if (e->timer != -1) {
        // A catcher: slimes that reach it slip inside.
        for (int slot = EnemyBandStart[2]; slot < EnemyEndMarks[2] && slot < EnemyBandEnd[2]; ++slot) {
            Enemy* s = &EnemyPool[slot];
            if (s->kind != SlimeKind || s->state != StateActive) continue;
            if (HitTestEnemy(s, HitQueryContact, e->x, e->y, -8, nullptr, nullptr, nullptr, nullptr) >= -1) {
                s->phase = Caught;
                s->timer4 = CaughtTimer;
            }
        }
        return;
    }
    if (e->phase == 1) {
        CreateEnemy(SlimeCode, 0, e->x, e->y, e->angle, e->mapColumn, e->mapRow, 1, 0);
        e->phase = 0;
    }
    if (e->timer2 > 0) --e->timer2;
    // Holds back the first slime on stage 417. age isn't reset meanwhile, so if it has already
    // reached the interval, a slime is due as soon as the delay ends.
    if (e->timer2 > 0) return;
    if (e->age >= e->timer3) {
        e->age = 0;
        if (!IsOffScreen(e->x, e->y, 896.0, 1.0)) e->phase = 1;   // the slime comes out next frame
    }
}

void EnemyArea5Slime(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->radius = 40.0;
        e->state = StateActive;
        e->activationMarginX = -1.0;
        e->activationMarginY = -1.0;
        e->hitPoints = 40;
        e->maxHitPoints = 40;
        SetEnemyCircle(e, 0, 14, 0, -11);
        e->speed = CurrentStageId == SlimeStage ? SlimeSpeedStage417 : SlimeSpeed;
        SetEnemyBox(e, 16, 16, 16);
        InitWallCrawler(e);
        // InitWallCrawler can free the slime, and a freed slot must not be written to any further.
        if (e->state == StateFree) return;
        e->phase = LeavingSpawner;
        e->active = 1;
        e->contactDamage = BurstDamage;
        e->timer4 = SlimeShieldFrames;
        e->hitMode = HitNone;
        return;
    }
    if (e->state == StateActive) {
        MoveWallCrawler(e, SlimeSpeed, SlimeSpeed, SlimeSpeed, SlimeSpeed);
        if (e->state == StateFree) return;   // slipped into a catcher: no burst, no sound
        if (e->phase > 0) e->state = StateDying;   // it lost its surface
        if (e->age % 3 == 0) e->frame = static_cast<short>((e->frame + 1) % 6);
        // Counts the starting shield from 12 to 0, and the slime can be hit from the frame it
        // reaches 0. The upper bound leaves CaughtTimer untouched.
        if (e->timer4 >= 1 && e->timer4 <= 98) --e->timer4;
        e->hitMode = e->timer4 == 0 ? HitContactAndShots : HitNone;
    } else if (e->state == StateDying) {
        SpawnEffect(e->x, e->y, RandomRotation(), 0.0, 1.0, 1, EffectAreaKind32, 0);
        e->state = StateFree;
        RequestSoundEffect(SoundBurst);   // no reward
    }
}
