// The waterfalls and the rain storm of area 1: harmless scenery placed on the
// map like enemies. The storm drives the rain, the storm clouds, lightning
// and the storm-lit map chips, and in stage 3 ends for good.
#include "enemies/regular/area1_enemies.h"
#include "enemies/regular/area1_parts.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

constexpr short SegmentKind = 25;
constexpr int MaxSegments = 40;
constexpr short StormOverFlag = 15;
constexpr int ThunderSound = 46;
constexpr double StormEndX = 3264.0;
constexpr int ChipStepStopped = 9999;

enum StormPhase : short { Storm = 0, RainFading = 1, ClearSkyFadingIn = 2, ClearSkyHeld = 3, Done = 4 };

// Cycles LightningFrame through 0, 1, 2, 3 and back to 0. The steady storm pace and the slowing
// run-out both step through here, so neither can push the frame past 3.
void StepChipFrame() {
    LightningFrame = static_cast<short>(LightningFrame + 1 > 3 ? 0 : LightningFrame + 1);
}

}  // namespace

// On arrival frame holds the height of the fall in 64 px pieces, not a picture. The enemy itself
// is the top piece and hangs n - 1 segments below it, at most 40; a frame of 1 or less gives none.
// With n = 5, i runs from 0 to 3 at offsets 64 to 256, and i = 3 (n - 2) gets base picture 4.
void EnemyArea1Waterfall(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->radius = 64.0;
        enemy->activationMarginX = -1.0;
        enemy->activationMarginY = -1.0;
        enemy->state = StateActive;
        enemy->y += 16.0;
        enemy->hitMode = HitNone;
        enemy->collidable = 0;
        const int n = enemy->frame;
        const int segments = n - 1 > MaxSegments ? MaxSegments : n - 1;
        for (int i = 0; i < segments; ++i) {
            AttachPartB(enemy, static_cast<short>(i), SegmentKind, 0.0, 64.0 * (i + 1), 0, nullptr,
                        static_cast<short>(i == n - 2 ? 4 : 0));
            // Attaching can leave the owner freed. The state was made active before the loop for
            // this reason: set afterwards, it would revive a freed enemy.
            if (enemy->state == StateFree) return;
        }
        // From here on frame is the animation picture, which the segments read as well, so the
        // height must be cleared out of it.
        enemy->frame = 0;
        return;
    }
    if (enemy->state == StateActive && enemy->age % 3 == 0) {
        enemy->frame = static_cast<short>(enemy->frame - 1 < 0 ? 3 : enemy->frame - 1);
    } else if (enemy->state == StateDying) {
        enemy->state = StateFree;
    }
}

void PartArea1WaterfallSegment(EnemyPart* part) {
    switch (part->state) {
    case StateNew:
        part->radius = 64.0;
        part->state = StateActive;
        part->work1 = part->frame;   // its first picture: 0, or 4 for the lowest
        break;
    case StateActive: {
        PlacePartOnOwner(part);
        const Enemy* owner = PartOwner(part);
        // With the owner at picture 2, an ordinary segment shows 2 and the lowest one 6, so the
        // whole fall moves in step.
        part->frame = (owner != nullptr ? owner->frame % 4 : 0) + part->work1;
        break;
    }
    case StateDying:
        part->state = StateFree;
        break;
    default:
        break;
    }
}

void EnemyArea1RainStorm(Enemy* enemy) {
    if (enemy->state == StateNew) {
        if (TestAreaEventFlag(StormOverFlag) == 1) {
            enemy->state = StateFree;   // the weather stays clear
            return;
        }
        enemy->activationMarginX = -1.0;
        enemy->activationMarginY = -1.0;
        enemy->state = StateActive;
        enemy->frame = -1;
        enemy->collidable = 0;
        enemy->hitMode = HitNone;
        enemy->timer3 = 0;
        // One signed value covers the whole change of weather: 255 down to 0 fades the rain out, 0
        // down to -255 fades the clear sky in.
        StormLevel = 255;
        StormCloudScrollX = 0;
        enemy->timer = 64;
        enemy->timer2 = 6;
        enemy->phase = Storm;
        return;
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state != StateActive) return;
    // The fade comes before the lightning below, so a new flash keeps its full 255 for one tick.
    // At 4 per tick it is gone after 64 ticks, well within the 255 ticks of RainFading, so none is
    // left over when this block stops running.
    if (enemy->phase == Storm || enemy->phase == RainFading) {
        StormCloudScrollX = static_cast<short>(StormCloudScrollX - 1 < -448 ? 0 : StormCloudScrollX - 1);
        LightningFlashLevel = ApproachShort(LightningFlashLevel, 4, 0);
    }
    if (enemy->phase == Storm) {
        if (--enemy->timer <= 0) {
            enemy->timer = 64 + NextRandom() % 192;
            LightningFlashLevel = 255;
            RequestSoundEffect(ThunderSound);
        }
        if (CurrentStageId == 3 && PlayerHeadX() >= StormEndX) {
            enemy->phase = RainFading;
            // The flag is set when the fade begins, not when it ends, so a storm set up again from
            // now on frees itself at once.
            SetAreaEventFlag(StormOverFlag);
        }
        if (enemy->age % 6 == 0) StepChipFrame();
    }
    if (enemy->phase == RainFading || enemy->phase == ClearSkyFadingIn) {
        // Each chip step takes a frame longer than the last, until the chips rest.
        ++enemy->timer3;
        if (enemy->timer2 < ChipStepStopped && enemy->timer3 >= enemy->timer2) {
            StepChipFrame();
            // The chips may rest only on frame 0 and only once the wait has reached 12. Starting
            // from frame 0, the waits run 6, 7, 8 and so on; frame 0 comes round at wait 9, too
            // early, and again at 13, where the steps end after 76 ticks. The increment below then
            // leaves 10000, which keeps the outer test false.
            if (LightningFrame == 0 && enemy->timer2 >= 12) enemy->timer2 = ChipStepStopped;
            ++enemy->timer2;
            enemy->timer3 = 0;
        }
    }
    switch (enemy->phase) {
    case RainFading:
        StormLevel = ApproachShort(StormLevel, 1, 0);
        if (StormLevel == 0) enemy->phase = ClearSkyFadingIn;
        break;
    case ClearSkyFadingIn:
        StormLevel = ApproachShort(StormLevel, 1, -255);
        if (StormLevel == -255) {
            // Until now timer was the thunder countdown; the next phase counts it upward from
            // zero.
            enemy->timer = 0;
            enemy->phase = ClearSkyHeld;
        }
        break;
    case ClearSkyHeld:
        ++enemy->timer;
        // The timer keeps rising past 640, so this stays true on each tick of the fade back to 0.
        // Done then matches no block above, and the weather values are left alone.
        if (enemy->timer > 640) {
            StormLevel = ApproachShort(StormLevel, 1, 0);
            if (StormLevel == 0) enemy->phase = Done;
        }
        break;
    default:
        break;
    }
}
