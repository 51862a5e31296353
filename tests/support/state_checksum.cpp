#include "support/state_checksum.h"

#include <cstddef>

#include "shell/hud.h"
#include "shell/input.h"
#include "shell/message_window.h"
#include "shell/options.h"
#include "shell/pause_menus.h"
#include "shell/presentation.h"
#include "shell/progress.h"
#include "shell/save_slots.h"
#include "shell/stage_flow.h"
#include "world/camera.h"
#include "world/difficulty.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/weapons.h"

namespace {

// FNV-1a, fed value by value so that padding never enters the sum.
struct Checksum {
    std::uint32_t value = 2166136261u;

    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * 16777619u;
        }
    }
    template <typename T>
    void Add(const T& item) {
        Bytes(&item, sizeof item);
    }
    // What identifies a pool record's part in the play: state, kind and place.
    template <typename Record, std::size_t N>
    void AddPool(const Record (&pool)[N]) {
        for (const Record& record : pool) {
            Add(record.state);
            if (record.state != 0) {
                Add(record.kind);
                Add(record.x);
                Add(record.y);
            }
        }
    }
};

}  // namespace

std::uint32_t ComputeGameStateChecksum() {
    Checksum sum;
    // Stage flow.
    sum.Add(ContinueFlag);
    sum.Add(RestartFlag);
    sum.Add(CurrentStageId);
    sum.Add(PreviousStageId);
    sum.Add(NextStageId);
    sum.Add(StageEndFlag);
    sum.Add(StageExitReason);
    sum.Add(StageExitFlag);
    sum.Add(StageTransitionCounter);
    sum.Add(Paused);
    sum.Add(MenuState);
    sum.Add(MenuCursor);
    sum.Add(MenuSubCursor);
    sum.Add(FrameCounter);
    sum.Add(AutomapBlinkPhase);
    sum.Add(PlayTime);
    sum.Add(Difficulty);
    sum.Add(CurrentSaveSlot);
    sum.Add(MessageWindowOpen);
    sum.Add(StatusBlinkCounter);
    sum.Add(QuitDialogOpen);
    // Input.
    sum.Add(KeyHoldCounters);
    sum.Add(ButtonHoldCounters);
    sum.Add(KeyCodeOfAction);
    sum.Add(PadSlotOfAction);
    sum.Add(ScriptedInputMode);
    sum.Add(ScriptedButtons);
    // Options.
    sum.Add(SoundVolume);
    sum.Add(MusicVolume);
    sum.Add(ScreenMode);
    sum.Add(WindowedFlag);
    sum.Add(JapaneseText);
    // Presentation counters that do not depend on the clock.
    sum.Add(ScreenshotNumber);
    sum.Add(FramePeriodMs);
    // HUD and world values held so far.
    sum.Add(HudFlashTimers);
    sum.Add(HudBlinkLevels);
    sum.Add(HudHiddenFlag);
    sum.Add(FadeAlpha);
    sum.Add(PlayerDeathTimer);
    sum.Add(PlayerAnimCounter);
    sum.Add(ShootReleasedFlag);
    sum.Add(SelectedWeapon);
    // Player and camera.
    sum.Add(PlayerX);
    sum.Add(PlayerY);
    sum.Add(PlayerVelocityX);
    sum.Add(PlayerVelocityY);
    sum.Add(PlayerFacing);
    sum.Add(PlayerAirState);
    sum.Add(PlayerInvulnerableTimer);
    sum.Add(CameraX);
    sum.Add(CameraY);
    // Progress, the live copy.
    sum.Add(LiveProgress.areaEventFlags);
    sum.Add(LiveProgress.visitedCells);
    sum.Add(LiveProgress.itemsCollected);
    sum.Add(LiveProgress.playerMaxHp);
    sum.Add(LiveProgress.playerHp);
    sum.Add(LiveProgress.playerFuel);
    sum.Add(LiveProgress.currentWeapon);
    sum.Add(LiveProgress.weaponEnergy);
    sum.Add(LiveProgress.weaponLevel);
    sum.Add(LiveProgress.upgradePoints);
    sum.Add(LiveProgress.keyCount);
    // Pools and their end marks.
    sum.AddPool(EnemyPool);
    sum.AddPool(EnemyBulletPool);
    sum.AddPool(MissilePool);
    sum.AddPool(EffectPool);
    sum.AddPool(ItemPool);
    sum.AddPool(PlayerShots);
    sum.Add(EnemyEndMarks);
    sum.Add(EnemyBulletEndMarks);
    sum.Add(MissileEndMark);
    sum.Add(EffectEndMarks);
    sum.Add(ItemEndMark);
    sum.Add(PlayerShotEndMarks);
    for (const EnemyPart& part : EnemyPartPool) {
        sum.Add(part.state);
        if (part.state != 0) {
            sum.Add(part.x);
            sum.Add(part.y);
        }
    }
    // The rest of the player's motion, aim and weapon state.
    sum.Add(PlayerAimAngle);
    sum.Add(PlayerCrouch);
    sum.Add(PlayerJetActive);
    sum.Add(PlayerPose);
    sum.Add(PlayerKnockbackSpeed);
    sum.Add(PlayerDeathTimer);
    sum.Add(WeaponSwitchProgress);
    sum.Add(FireCooldown);
    sum.Add(FireRequestTimer);
    sum.Add(DrillTimer);
    sum.Add(LightningTimer);
    for (const PlayerShot& shot : PlayerShots) {
        if (shot.state == 0) continue;
        sum.Add(shot.age);
        sum.Add(shot.power);
        sum.Add(shot.frame);
    }
    return sum.value;
}
