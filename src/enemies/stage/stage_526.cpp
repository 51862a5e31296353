/*
 * Plays the ending as a relay between objects that talk through StageWork. The controller steps
 * through its phases and publishes the phase in slot 0 and a step count in slot 1. The closing
 * picture goes away on the phase, and the rising craft waits for the count, then creates the
 * flying craft, which sets slot 2 once it has left on the left side. That makes the controller lay
 * out the noise tiles and end the game. With the rescue flag set the craft free themselves, and
 * the game ends as soon as the last staff line is gone.
 */
#include "enemies/stage/stage_526.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

// The ending stage: a controller that runs the staff roll over the scene and
// ends the game, the scene's props, explosion flashes and smoke, the craft
// that flies at the viewer with its beam, and the static noise at the end.

namespace {

constexpr short RescueFlag = 6;    // area 6: the cargo was lifted out of the escape
constexpr int MessageSignCode = 15;
constexpr int FlashCode = 32 + 64;
constexpr int PuffCode = 33 + 64;
constexpr int FlyingCraftCode = 34 + 3 * 64;
constexpr int NoiseTileCode = 35 + 3 * 64;
constexpr short FlyingCraftParam = 1;
constexpr int RollStartMessageAge = 700;
constexpr int NoiseLastFrames = 32;
constexpr short SlashBeamBullet = 22;
constexpr int SoundBlade = 46;
constexpr int SoundDeath0 = 22;
constexpr int SoundDeath1 = 23;
constexpr int SoundDeath2 = 24;
constexpr short ShrineParam = 1;
constexpr short ClosingPictureParam = 5;

enum RollPhase : short {
    RollWaiting = 0,
    RollMessage = 1,
    RollRolling = 2,
    RollFadingOut = 3,
    RollWaitingForCraft = 4,
    RollNoise = 5,
    RollDone = 6,
};

// The cargo was saved: flag 6 of area 6.
bool RescueFlagSet() { return TestAreaEventFlagOf(6, RescueFlag) != 0; }

void ReadStaffLines() {
    const int file = OpenTextFile("data/txt/staff.txt");
    for (int line = 0; line < StaffRollLineCount; ++line) {
        if (file == 0) break;
        if (ReadTextLine(file, StaffRollLines[line], StaffRollLineSize) <= 0) break;
        ++StaffRollCount;
    }
    CloseTextFile(file);
}

void SetUpStaffRoll(Enemy* e) {
    e->radius = -1;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->hitMode = HitNone;
    e->phase = RollWaiting;
    e->timer = 0;
    e->timer2 = 0;
    e->state = StateActive;
    ScriptedInputMode = 2;
    ReadStaffLines();
    StaffRollScroll = -10;
    e->scalePercent = 4000;
    e->x = 448;
    e->y = 252;
    e->blendMode = BlendAlpha;
    e->blendAmount = 0;
    StopMusic();
    // Cleared before other objects read them: a leftover above 32 in StageWork[1] would start the
    // craft, and one above 0 in StageWork[2] would call up the noise too early.
    StageWork[0] = 0;
    StageWork[1] = 0;
    StageWork[2] = 0;
}

void CreateNoiseGrid(const Enemy* e) {
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 4; ++row) {
            // With the controller at 448, 252 the tiles run from x 288 to 2528 and from y 172 to
            // 652.
            CreateEnemy(NoiseTileCode, 0, e->x - 160 + 320 * column, e->y - 80 + 160 * row, 0, -1, -1, 0, 0);
        }
    }
}

void RunStaffRoll(Enemy* e) {
    if (e->phase < RollRolling || MessageWindowOpen != 0) StaffRollScroll = -10;
    bool ending = false;
    if (e->age == RollStartMessageAge) {
        e->phase = RollMessage;
        // This branch skips the switch, so the sign has until the next step to open its window; if
        // the window were still closed then, the roll would start at once.
        CreateEnemy(MessageSignCode, RescueFlagSet() ? 0 : 1, 0, 0, 0, -1, -1, 0, 0);
    } else {
        switch (e->phase) {
        case RollMessage:
            if (MessageWindowOpen == 0) e->phase = RollRolling;
            break;
        case RollFadingOut:
            e->blendAmount = static_cast<short>(ApproachInt(e->blendAmount, 2, 0));
            if (e->blendAmount == 0) e->phase = RollWaitingForCraft;
            break;
        case RollWaitingForCraft:
            ++e->timer2;
            if (StageWork[2] > 0) {
                e->timer2 = 0;
                e->phase = RollNoise;
                CreateNoiseGrid(e);
            }
            break;
        case RollNoise:
            ++e->timer2;
            if (e->timer2 > NoiseLastFrames) {
                e->phase = RollDone;
                ending = true;
            }
            break;
        default:
            break;
        }
    }
    // The timer still holds the line count of the step before, so a count falling from 1 to 0 is
    // seen here in exactly one step. The assignment below has to stay after this block.
    if (e->timer > 0) {
        if (StaffRollScroll > -5) PlayMusicChannel(0);
        if (StaffRollCount == 0) {
            if (RescueFlagSet()) ending = true;
            else if (e->phase < RollFadingOut) e->phase = RollFadingOut;
        }
        // One unit every fourth step: the picture takes about 1020 steps to fade in, against 128
        // for the fade-out by 2.
        if (e->phase == RollRolling && e->age % 4 == 0 && e->blendAmount < 255) ++e->blendAmount;
    }
    e->timer = StaffRollCount;
    if (ending) {
        StageTransitionCounter = 160;
        StageExitFlag = 1;
        NextStageId = GameCompleteStageId;
    }
    StageWork[0] = e->phase;
    StageWork[1] = e->timer2;
}

// ---- Scene props, flashes and smoke --------------------------------------------

void SetUpSceneProp(Enemy* e) {
    e->radius = 0;
    switch (e->frame) {
    case 1: e->x = 848; e->y = 304; break;
    case 3: e->x = 768; e->y = 380; break;
    case 5: e->x = 320; e->y = 464; break;
    default: e->x = 576; e->y = 380; break;
    }
    e->x += 128;
    e->y += 128;
    // The resting place and the shake offset are kept apart, and x and y are rebuilt from their
    // sum, so the shake does not add up over time.
    e->work0 = e->x;
    e->work1 = e->y;
    e->work2 = 0;
    e->work3 = 0;
    e->targetY = e->y + 160;
    e->speed = 0;
    e->timer4 = 0;
    // Restarts the random numbers, so the blasts that follow draw the same sequence as long as
    // nothing else draws in between.
    SeedRandom(1);
    e->state = StateActive;
}

// Steps 0 and 2 the middle explosion, 1 the small, 3 the big one.
void RequestShrineBlast(Enemy* e) {
    static constexpr int Sounds[4] = {SoundDeath1, SoundDeath0, SoundDeath1, SoundDeath2};
    RequestSoundEffect(Sounds[e->timer4 & 3]);
    e->timer4 = (e->timer4 + 1) % 4;
}

void SpawnShrineFlash(Enemy* e) {
    const int dy = NextRandom() % 193;
    const int dx = NextRandom() % 65;
    CreateEnemy(FlashCode, 0, e->x - 40 + dx, e->y - 128 + dy, 0, -1, -1, 0, 0);
}

void RunSceneProp(Enemy* e) {
    if (e->frame == ClosingPictureParam && StageWork[0] > RollRolling) {
        e->state = StateFree;
        return;
    }
    // Frame 1 is the prop before its collapse and 2 the prop once it has begun; both must pass
    // here, since the code below turns 1 into 2 at age 128.
    if (e->frame != 1 && e->frame != 2) return;
    if (e->age < 128) {
        if (e->age % 5 == 0) {
            SpawnShrineFlash(e);
            RequestShrineBlast(e);
        }
    } else {
        if (e->age == 128) {
            e->frame = 2;
            CreateEnemy(FlashCode, 0, e->x - 66, e->y + 120, 0, -1, -1, 0, 0);
        }
        e->work2 = RotatedOffsetX(0, 2, 0, WrapAngleInt(64 * e->age));
        e->work3 = RotatedOffsetY(0, 2, 0, WrapAngleInt(192 * e->age));
        // The sinking goes into the base height and gains 0.01 a step up to 0.8, so by age 630 the
        // prop has dropped about 370 units.
        e->work1 += e->speed;
        e->speed = Approach(e->speed, 0.01, 0.8);
        if (e->age % 2 == 0) {
            SpawnShrineFlash(e);
            const int dy = NextRandom() % 33;
            const int dx = NextRandom() % 81;
            // targetY was fixed 160 below the starting height, so the smoke keeps rising from the
            // same ground while the prop sinks.
            CreateEnemy(PuffCode, 0, e->x - 40 + dx, e->targetY - 16 + dy, 0, -1, -1, 0, 0);
            RequestShrineBlast(e);
        }
        if (e->age % 8 == 0) {
            ShakeActive = 1;
            ShakeCounter = 0;
            ShakeDuration = 4;
        }
    }
    e->x = e->work0 + e->work2;
    e->y = e->work1 + e->work3;
    if (e->age > 630) e->state = StateFree;
}

// A flash or a puff: 12 pictures of 5 frames each.
void RunBurst(Enemy* e) {
    if (e->age % 5 == 0) ++e->frame;
    if (e->frame >= 12) e->state = StateFree;
}

// ---- The fly-by craft ---------------------------------------------------------

void SetUpFlyBy(Enemy* e) {
    if (RescueFlagSet()) {
        e->state = StateFree;
        return;
    }
    e->radius = 160;
    e->state = StateActive;
    const short param = e->frame;
    if (param == 0) {
        e->x = 848;
        e->y = 304;
    }
    e->work0 = e->x;
    e->work1 = e->y;
    if (param == 0) {
        // Starts 180 below the height where RunRisingCraft begins to brake; at 3.2 a step it
        // covers that in 57 steps.
        e->y += 180;
        e->speed = 3.2;
        e->scalePercent = 5;
        e->frame = 0;
        return;
    }
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->moveAngle = AngleBetween(e->x, e->y, -160, 664);
    e->work0 = 0;
    e->work1 = 0;
    AttachPartB(e, 0, 30, 0, 0, 0, nullptr, 0);
    if (e->state == StateFree) return;
    // For this craft targetX is its speed, work0 the growth of that speed and work1 the growth of
    // the scale.
    e->targetX = 0;
    e->phase = 0;
    e->timer = 0;
    e->scalePercent = 5;
    e->frame = 1;
}

void RunRisingCraft(Enemy* e) {
    if (e->phase == 0) {
        // The count comes from the controller, which advances it after the scene has faded out.
        if (StageWork[1] > 32) {
            e->y -= e->speed;
            if (e->y <= 304) e->phase = 1;
        }
        return;
    }
    e->y -= e->speed;
    // Braking from 3.2 takes 20 steps and about 34 more units; the flying craft is then created at
    // this place and this one ends.
    e->speed = Approach(e->speed, 0.16, 0);
    if (e->speed == 0) {
        CreateEnemy(FlyingCraftCode, FlyingCraftParam, e->x, e->y, 0, -1, -1, 0, 0);
        e->state = StateDying;
    }
}

void RunFlyingCraft(Enemy* e) {
    const short a = WrapAngleInt(TruncToInt(e->moveAngle));
    e->velocityX = CosineTable[a] * e->targetX;
    e->velocityY = SineTable[a] * e->targetX;
    e->x += e->velocityX;
    e->y += e->velocityY;
    e->targetX += e->work0;
    e->scalePercent += e->work1;
    // The growth itself grows by 0.1 a step, so the speed is 0.1 after two steps and 12 after
    // sixteen.
    e->work0 += 0.1;
    e->work1 += 0.15;
    // Leaving past the left edge is the signal for which the controller waits in
    // RollWaitingForCraft.
    if (e->x < -160) StageWork[2] = 1;
    ++e->timer;
    if (e->timer == 16) e->phase = 1;
}

}  // namespace

void EnemyStage526StaffRoll(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpStaffRoll(enemy);
        return;
    }
    if (enemy->state == StateActive) RunStaffRoll(enemy);
    else if (enemy->state == StateDying) enemy->state = StateFree;
}

void EnemyStage526SceneProp(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpSceneProp(enemy);
        return;
    }
    if (enemy->state == StateActive) RunSceneProp(enemy);
    else if (enemy->state == StateDying) enemy->state = StateFree;
}

void EnemyStage526Flash(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->angle = NextRandom() & 1023;
        enemy->state = StateActive;
        return;
    }
    if (enemy->state == StateActive) RunBurst(enemy);
    else if (enemy->state == StateDying) enemy->state = StateFree;
}

void EnemyStage526RisingPuff(Enemy* enemy) {
    if (enemy->state == StateNew) {
        enemy->angle = NextRandom() & 1023;
        enemy->state = StateActive;
        return;
    }
    if (enemy->state == StateActive) {
        enemy->y -= 0.8;
        RunBurst(enemy);
    } else if (enemy->state == StateDying) {
        enemy->state = StateFree;
    }
}

void EnemyStage526FlyBy(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpFlyBy(enemy);
        return;
    }
    if (enemy->state == StateDying) {
        enemy->state = StateFree;
        return;
    }
    if (enemy->state != StateActive) return;
    if (enemy->frame == 0) RunRisingCraft(enemy);
    else RunFlyingCraft(enemy);
}

void EnemyStage526Blinker(Enemy* enemy) {
    if (enemy->state != StateActive) return;
    if (enemy->age % 2 == 0) enemy->frame = static_cast<short>((enemy->frame + 1) % 4);
}

void PartStage526BeamEmitter(EnemyPart* part) {
    if (part->state == StateNew) {
        part->radius = 64;
        part->blendMode = BlendAlpha;
        part->blendAmount = 0;
        part->state = StateActive;
        return;
    }
    if (part->state == StateDying) {
        part->state = StateFree;
        return;
    }
    if (part->state != StateActive) return;
    PlacePartOnOwner(part);
    const short ownerPhase = EnemyPool[part->owner].phase;
    // A beam goes off once per change of the owner's phase, because the phase is copied below; the
    // flying craft changes it in its sixteenth step.
    if (ownerPhase != part->phase) {
        EnemyBullet* beam = FireEnemyBullet(SlashBeamBullet, 1, 0, 0, 0, part->x, part->y, 0, part->angle, -1, 0);
        // With no beam to be had the links are skipped, but the sound still plays.
        if (beam != nullptr) {
            beam->linkOffsetX = 0;
            beam->linkOffsetY = 0;
            beam->param = 0;
            beam->moveAngle = 0;
            beam->ownerPart = PartSlotOf(part);
        }
        RequestSoundEffect(SoundBlade);
    }
    part->phase = ownerPhase;
    // Clamped at 255, which is reached on the 32nd step; the sum is tested before it is narrowed
    // to a short.
    part->blendAmount = static_cast<short>(part->blendAmount + 8 > 255 ? 255 : part->blendAmount + 8);
}
