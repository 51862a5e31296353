/*
 * Runs the base's destruction on stage 523 and the scripted escape on stage 524 from one invisible
 * enemy. On 523 a counter starts when BossCounter is 1, then shakes, fades to full and sends the
 * player to 524. There the counter is pinned at the shaking stage, so no fade starts, and a wave
 * of explosions sweeps left while scripted input moves the player. Setup has to run first, since
 * the later frames depend on the timers, wave position and random seed it leaves.
 */
#include "enemies/stage/stage_523.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// ---- The base collapse and the escape run -----------------------------------
//
// Work: phase the collapse counter (frames since the last boss went; held at
// 96 on the escape stage; 9999 once the exit is under way), timer the red
// pulse 64-128 with its step in timer2, timer4 the explosion sound step,
// work0/work1 the escape wave's front x and speed.

constexpr short EscapeStageId = 524;
constexpr int ActionLeft = 0;   // the play actions of ScriptedButtons
constexpr int ActionJet = 6;
constexpr short CollapseShakeStart = 96;
constexpr short CollapseFadeStart = 128;
constexpr short CollapseExitUnderWay = 9999;
constexpr int SoundDeath0 = 22;
constexpr int SoundDeath1 = 23;
constexpr int SoundDeath2 = 24;
constexpr short ExplosionHugeEffect = 0;
constexpr short ExplosionLargeEffect = 1;
constexpr short ExplosionMediumEffect = 2;

// Steps 0 and 2 the middle explosion, 1 the big one, 3 the small one.
void RequestCollapseBlast(Enemy* e) {
    static constexpr int Sounds[4] = {SoundDeath1, SoundDeath2, SoundDeath1, SoundDeath0};
    RequestSoundEffect(Sounds[e->timer4 & 3]);
    e->timer4 = (e->timer4 + 1) % 4;
}

// Draws four random numbers in a fixed order: direction, rotation, y, x. Stage 524 starts from a
// fixed seed, so reordering the draws changes its explosion pattern.
void SpawnCollapseBurst(short kind, double left, int width, double top, int height) {
    const short direction = static_cast<short>(NextRandom() & 1023);
    const short rotation = static_cast<short>(NextRandom() & 1023);
    const int dy = NextRandom() % height;
    const int dx = NextRandom() % width;
    SpawnEffect(left + dx, top + dy, rotation, 0.8, 1, 0, kind, direction);
}

void SetUpCollapse(Enemy* e) {
    e->state = StateActive;
    e->radius = 0;
    e->activationMarginX = -1;
    e->activationMarginY = -1;
    e->timer = 0;
    e->timer3 = 0;
    e->timer4 = 0;
    e->hitMode = HitNone;
    e->frame = -1;
    e->active = 1;
    e->timer2 = 1;
    if (CurrentStageId == EscapeStageId) {
        ScriptedInputMode = 1;
        SeedRandom(1);
        PlayerX += 96;
        // Each speed level puts the wave 192 further right but also makes it faster: level 0 moves
        // 2.95 a frame, level 2 moves 6.49.
        e->work0 = 1952 + 192 * PlayerSpeedLevel;
        e->work1 = (1.5 * PlayerSpeedLevel + 2.5) * 1.18;
    }
    PlayerFuel = PlayerMaxFuel;
}

void RunEscapeRun(Enemy* e) {
    if (StageWork[0] >= 2) {
        ScriptedButtons[ActionLeft] = 999;
        // The more fuel the player carries, the earlier it takes off.
        const double takeOff = 32.0 * (5 * (PlayerMaxFuel / 30) + 4);
        // The player runs left, so a larger take-off x is reached sooner: a maximum fuel of 30
        // gives 288, 60 gives 448. The jet entry counts up while he is left of that point.
        if (PlayerX + PlayerCircleDx[2] < takeOff && ScriptedButtons[ActionJet] < 9999) ++ScriptedButtons[ActionJet];
        e->work0 -= e->work1;
        if (e->age % 2 == 0) {
            static constexpr short Kinds[4] = {ExplosionHugeEffect, ExplosionLargeEffect, ExplosionMediumEffect,
                                               ExplosionHugeEffect};
            for (short kind : Kinds) SpawnCollapseBurst(kind, e->work0, 800, 352, 192);
            RequestCollapseBlast(e);
        }
    }
    StageWorkReal[2] = e->work0 + 200;
}

void RunCollapse(Enemy* e) {
    e->x = -CameraX;
    e->y = -CameraY;
    if (CurrentStageId == EscapeStageId) {
        e->phase = CollapseShakeStart;
    } else if (BossCounter == 1 && e->phase < CollapseExitUnderWay) {
        ++e->phase;
    }
    // The first counted frame lifts timer from 0 to 64, then it swings between 64 and 128. Before
    // that it stays 0, so the heat written below is 0 too.
    if (e->phase > 0) {
        e->timer += e->timer2;
        if (e->timer > 128) {
            e->timer = 128;
            e->timer2 = -1;
        } else if (e->timer < 64) {
            e->timer = 64;
            e->timer2 = 1;
        }
    }
    if (e->phase >= CollapseShakeStart && e->phase < CollapseExitUnderWay) {
        ShakeActive = 1;
        // Restarting the counter every frame keeps the four-frame shake from running out.
        ShakeCounter = 0;
        ShakeDuration = 4;
        if (e->age % 3 == 0) {
            SpawnCollapseBurst(ExplosionLargeEffect, e->x, 896, e->y, 448);
            RequestCollapseBlast(e);
        }
        if (e->phase >= CollapseFadeStart) {
            if (StageTransitionCounter < 159) StageTransitionCounter = -1;
            FadeAlpha = ApproachShort(FadeAlpha, 4, 255);
            // 255 is no multiple of 4, so this test relies on ApproachShort stopping exactly on
            // its target. From 0 the fade takes 64 frames.
            if (FadeAlpha == 255) {
                PlayerDeathTimer = 0;
                StageTransitionCounter = 159;
                StageExitFlag = 1;
                NextStageId = EscapeStageId;
                // Lies outside both range checks above, so the counter stops and the exit values
                // are written once.
                e->phase = CollapseExitUnderWay;
            }
        }
    }
    PlayerHeat = e->timer;
    if (CurrentStageId == EscapeStageId) RunEscapeRun(e);
}

}  // namespace

void EnemyStage523Collapse(Enemy* enemy) {
    if (enemy->state == StateNew) {
        SetUpCollapse(enemy);
        return;
    }
    if (enemy->state == StateActive) RunCollapse(enemy);
    else if (enemy->state == StateDying) enemy->state = StateFree;
}
