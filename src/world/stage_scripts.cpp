/*
 * Advances a stage's camera limits, music and scripted events by one step per call of
 * RunStageScript. The camera spans are applied first, then the current area's script runs and may
 * replace the limit they chose. Fades are spread over calls: a call takes the channel one step
 * down, and the one that finds it silent stops it and goes on, so the progress lives in the shared
 * music levels. Stage 320's defeat keeps its phase in StageWork[0] in the same way. Tests for
 * FrameCounter == 1 pick out the stage's start.
 */
#include "world/stage_scripts.h"

#include "state/area_sprites.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"
#include "world/weapons.h"

// The scripts only switch this to 1; ResetStageScriptsState is what returns it to 0.
int CameraLookDownMode = 0;

namespace {

constexpr short StageMusicChannel = 0;
constexpr short AmbienceChannel = 2;
constexpr short MusicFadeStep = 4;
constexpr short FullFadeLevel = 255;

// Area event flags the scripts read and write.
constexpr short RainStormOverFlag = 15;      // area 1
constexpr short Stage119SceneFlag = 9;       // area 2
constexpr short Stage320EndFlag = 54;        // area 4

// Stage 307's bottom limit.
constexpr double Stage307LeadBelow = 96.0;
constexpr double Stage307LowestTop = 1024.0;
constexpr double Stage307DoubleFrom = 1184.0;
constexpr double Stage307Deepest = 1344.0;

// Stage 320's scripted defeat.
constexpr short DefeatHitPoints = 12;
constexpr short DefeatHeldDeathTimer = 32;
constexpr short DefeatLastHeldPhase = 128;
constexpr short DefeatLeavingPhase = 129;
constexpr short DefeatFadeStep = 8;
constexpr short DefeatNextStage = 419;

bool IsMusicChannel(int channel) {
    return channel >= 0 && channel < MusicChannelCount;
}

// One fade step of a channel toward silence; true once it is silent.
bool FadeChannelOut(short channel) {
    FadingMusicChannel = channel;
    FadeMusicChannel(channel, 0, MusicFadeStep);
    return MusicFadeLevels[channel] <= 0;
}

// The playing channel fades out; once silent the boss channel starts at full
// level. With nothing playing the boss channel starts at once.
void SwitchToBossMusic() {
    // BossFightActive is both the switch and the number of the boss's music channel, so equality
    // means that music is already playing.
    if (CurrentMusicChannel == BossFightActive) return;
    if (IsMusicChannel(CurrentMusicChannel) && !FadeChannelOut(CurrentMusicChannel)) return;
    StopMusic();
    ResetMusicFades();
    PlayMusicChannel(BossFightActive);
}

// Stage 523 and 524: whatever plays fades out and stops, leaving the stage
// music's level at 0.
void SilenceFinalBase(short channel) {
    if (!IsMusicChannel(channel) || !FadeChannelOut(channel)) return;
    StopMusic();
    ResetMusicFades();
    // Comes after the reset so that the 0 is what remains.
    MusicFadeLevels[StageMusicChannel] = 0;
}

void RunArea4Script() {
    switch (CurrentStageId) {
    case 307:
        SetStage307CameraLimit();
        break;
    case 318:
    case 323:
        CameraLookDownMode = 1;
        break;
    case 320:
        RunStage320DefeatScript();
        break;
    default:
        break;
    }
    SwitchStageMusic();
}

}  // namespace

bool ApplyCameraSpans(const CameraSpan (&spans)[CameraSpanSlots], double* limit) {
    bool changed = false;
    for (const CameraSpan& span : spans) {
        if (span.row < 0) continue;
        // Open on the left and closed on the right, so spans 10 to 20 and 20 to 30 do not both
        // match at x = 640. If spans overlap, the last match wins.
        if (!(span.startColumn * 32.0 < PlayerX && PlayerX <= span.endColumn * 32.0)) continue;
        const double value = span.row * 32.0;
        if (value != *limit) {
            *limit = value;
            changed = true;
        }
    }
    return changed;
}

void RunStageScript() {
    if (ApplyCameraSpans(CameraBottomSpans, &CameraLimitTargetBottom)) CameraLimitsChanged = 1;
    if (ApplyCameraSpans(CameraTopSpans, &CameraLimitTargetTop)) CameraLimitsChanged = 1;
    switch (CurrentArea) {
    case 1:
        RunArea1MusicScript();
        break;
    case 2:
        RunArea2MusicScript();
        break;
    case 3:
    case 5:
        SwitchStageMusic();
        break;
    case 4:
        RunArea4Script();
        break;
    case 6:
        RunArea6MusicScript();
        break;
    default:
        break;
    }
}

void SwitchStageMusic() {
    if (FrameCounter == 1) PlayMusicChannel(StageMusicChannel);
    // This comes before the boss check, so boss music replaces music in play but does not start
    // out of silence; only stage 523 calls SwitchToBossMusic without this test.
    if (!IsMusicChannel(CurrentMusicChannel)) return;
    if (BossFightActive > 0) {
        SwitchToBossMusic();
    } else if (CurrentMusicChannel != StageMusicChannel && FadeChannelOut(CurrentMusicChannel)) {
        // The stage music does not come back after a boss.
        StopMusic();
        ResetMusicFades();
    }
}

void RunArea1MusicScript() {
    const short stage = CurrentStageId;
    if (stage < 1 || stage > 3) {
        SwitchStageMusic();
        return;
    }
    if (TestAreaEventFlag(RainStormOverFlag) == 0) {
        FadingMusicChannel = AmbienceChannel;
        // Stage 2 entered from stage 1 keeps the rain that is already
        // falling and lets it die away; every other start begins silent.
        if (FrameCounter == 1 && !(stage == 2 && CheckpointNumber != 2)) {
            MusicFadeLevels[AmbienceChannel] = 0;
            StopMusic();
        }
        // Stage 2 fades the rain toward 0 while stages 1 and 3 raise it to full level, for as long
        // as the flag is clear.
        FadeMusicChannel(AmbienceChannel, stage == 2 ? 0 : FullFadeLevel, MusicFadeStep);
        PlayMusicChannel(AmbienceChannel);
        return;
    }
    if (stage == 3 && CurrentMusicChannel == AmbienceChannel) {
        // The storm is over: the rain dies away and the stage music takes over.
        if (FadeChannelOut(AmbienceChannel)) {
            StopMusic();
            ResetMusicFades();
            PlayMusicChannel(StageMusicChannel);
        }
        // Without this return SwitchStageMusic would fade the same channel a second time in this
        // call.
        return;
    }
    SwitchStageMusic();
}

void RunArea2MusicScript() {
    const short stage = CurrentStageId;
    if (stage == 119) {
        if (TestAreaEventFlag(Stage119SceneFlag) == 0) {
            // The arrival scene plays in silence.
            if (FadeChannelOut(StageMusicChannel)) StopMusic();
            return;
        }
        // Has to precede SwitchStageMusic, which starts the music on this same frame; the silent
        // scene may have left the channel's level at 0.
        if (FrameCounter == 1) ResetMusicFades();
    } else if ((stage == 109 || stage == 113) && FrameCounter == 1) {
        ResetMusicFades();
    } else if (stage == 104) {
        CameraLookDownMode = 1;
    }
    SwitchStageMusic();
}

void RunArea6MusicScript() {
    const short stage = CurrentStageId;
    if (stage == 523) {
        // The boss music waits for StageWork[0] as well as the fight; until both are set, whatever
        // plays is faded out.
        if (BossFightActive > 0 && StageWork[0] >= 1) {
            SwitchToBossMusic();
        } else {
            SilenceFinalBase(CurrentMusicChannel);
        }
        return;
    }
    if (stage == 524) {
        if (FrameCounter == 1) StopMusic();
        // Goes by the channel last faded, not the one playing, so a fade begun before the stage is
        // carried on.
        SilenceFinalBase(FadingMusicChannel);
        return;
    }
    if (stage == 504) CameraLookDownMode = 1;
    SwitchStageMusic();
}

void SetStage307CameraLimit() {
    // PlayerY 900 gives 996, raised to 1024. 1100 gives 1196, 12 past the doubling point, so 1208.
    // 1200 gives 1296, doubled to 1408 and held at 1344.
    double target = PlayerY + Stage307LeadBelow;
    if (target < Stage307LowestTop) target = Stage307LowestTop;
    if (target >= Stage307DoubleFrom) target = Stage307DoubleFrom + 2.0 * (target - Stage307DoubleFrom);
    if (target > Stage307Deepest) target = Stage307Deepest;
    CameraLimitTargetBottom = target;
    CameraLimitsChanged = 1;
}

void RunStage320DefeatScript() {
    // A reference into StageWork, so the phase survives from one call to the next: 0 waits for low
    // health, 1 for the death timer, 2 to 127 hold, 128 fades out and 129 leaves.
    short& phase = StageWork[0];
    if (phase <= 0) {
        if (PlayerHp > DefeatHitPoints) return;
        KillPlayer();
        for (int weapon = WeaponMachineGun; weapon < WeaponKindCount; ++weapon) {
            if (WeaponLevel[weapon] < 0) continue;
            WeaponEnergy[weapon] = static_cast<short>(-WeaponHalfEnergyTable[weapon]);
            WeaponBoostTimer[weapon] = 0;
        }
        phase = 1;
    } else if (phase == 1) {
        if (PlayerDeathTimer > 0) {
            PlayerDeathTimer = 1;
            phase = 2;
        }
    } else if (phase <= DefeatLastHeldPhase) {
        // The player lies defeated: the retry never starts.
        StageTransitionCounter = -1;
        PlayerDeathTimer = DefeatHeldDeathTimer;
        // Going from 2 to 128 takes 126 calls, and each one pins the two counters above again.
        if (phase < DefeatLastHeldPhase) {
            ++phase;
            return;
        }
        FadeAlpha = ApproachShort(FadeAlpha, DefeatFadeStep, FullFadeLevel);
        if (FadeAlpha < FullFadeLevel) return;
        // The fade is already complete, so the transition is entered just short of
        // StageExitBlackStart instead of at its beginning.
        StageTransitionCounter = StageExitBlackStart - 1;
        PlayerDeathTimer = 0;
        StageExitFlag = 1;
        NextStageId = DefeatNextStage;
        phase = DefeatLeavingPhase;
    } else {
        // Repeated on each further call in this phase; the end flag is first set here, one call
        // after the exit was requested.
        PlayerDeathTimer = 0;
        StageExitFlag = 1;
        SetAreaEventFlag(Stage320EndFlag);
    }
}

void ResetStageScriptsState() {
    CameraLookDownMode = 0;
}
