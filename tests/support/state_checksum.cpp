/*
 * Folds the game's global state into one 32-bit number, so that two runs can be compared frame by
 * frame without storing the state itself. ComputeGameStateChecksum starts a fresh Checksum and
 * feeds it globals one after another; Add, AddRecord and AddPool all end in Bytes, which carries
 * the running value from one byte to the next. The order of the calls is therefore part of the
 * result. Game state is only read: where a record has to be altered before it is fed, a local copy
 * is altered instead.
 */
#include "support/state_checksum.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "saves/save_slots.h"
#include "screens/hud.h"
#include "screens/message_window.h"
#include "screens/pause_menus.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_aim.h"
#include "world/player_shots.h"
#include "world/random.h"
#include "world/scene_background.h"
#include "world/stage_scripts.h"
#include "world/weapons.h"

namespace {

// FNV-1a. Scalars and arrays of scalars are fed as they are; records are fed
// whole with their padding cleared, so every field they have or will have
// counts and padding never does.
struct Checksum {
    std::uint32_t value = 2166136261u;

    // Each byte is mixed in by exclusive or and then spread by the multiplication, which wraps
    // modulo 2 to the 32nd because the type is unsigned. Position matters, so the same bytes in
    // another order normally give another value. Zero bytes count too, since the multiplication
    // still takes place. For example, the single byte 0x61 turns the starting value into
    // 0xE40C292C.
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * 16777619u;
        }
    }
    // An array binds by reference without decaying to a pointer, so sizeof covers all its
    // elements. Floating-point values are compared by their bits: a difference in the last place
    // changes the sum, and so does 0.0 against -0.0. The assertion keeps structs out because their
    // padding bytes are indeterminate.
    template <typename T>
    void Add(const T& item) {
        static_assert(std::is_scalar_v<std::remove_all_extents_t<T>>, "records go through AddRecord");
        Bytes(&item, sizeof item);
    }
    // The padding is cleared in a copy because the builtin writes through its pointer and the
    // source is const. The buffer needs the record's alignment for the cast to be valid, and both
    // the memcpy and the builtin rely on the type being trivially copyable. In a record with a
    // char followed by a four-byte int, the three bytes usually left between them become zero.
    template <typename Record>
    void AddRecord(const Record& record) {
        static_assert(std::is_trivially_copyable_v<Record>);
        alignas(Record) unsigned char copy[sizeof(Record)];
        std::memcpy(copy, &record, sizeof copy);
        __builtin_clear_padding(reinterpret_cast<Record*>(copy));
        Bytes(copy, sizeof copy);
    }
    // N comes from the array's type, so a pool that is resized stays fully covered. Records go in
    // by slot order, so the same record in a different slot changes the sum.
    template <typename Record, std::size_t N>
    void AddPool(const Record (&pool)[N]) {
        for (const Record& record : pool) {
            AddRecord(record);
        }
    }
};

}  // namespace

// Adding, removing or moving a line below changes the result for the same game state, so checksums
// stored earlier no longer match and have to be recorded again. New state that can affect play
// needs its own line here, except for new fields of records already fed whole.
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
    sum.Add(ForceInsaneBalance);
    sum.Add(CurrentSaveSlot);
    sum.Add(MessageWindowOpen);
    sum.Add(StatusBlinkCounter);
    sum.Add(QuitDialogOpen);
    // The random generator.
    sum.Add(RandomState);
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
    // Music: which channel plays and how far each has faded (the handles are the platform's).
    sum.Add(CurrentMusicSet);
    sum.Add(CurrentMusicChannel);
    sum.Add(FadingMusicChannel);
    sum.Add(MusicFadeLevels);
    // Presentation counters that do not depend on the clock.
    sum.Add(ScreenshotNumber);
    sum.Add(FramePeriodMs);
    // HUD.
    sum.Add(HudFlashTimers);
    sum.Add(HudBlinkLevels);
    sum.Add(HudHiddenFlag);
    // Progress: the live copy and the checkpoint's copy.
    sum.AddRecord(LiveProgress);
    sum.AddRecord(CheckpointProgress);
    sum.Add(CheckpointStageId);
    sum.Add(CheckpointNumber);
    sum.Add(SaveMarks);
    // Player.
    sum.Add(PlayerDeathTimer);
    sum.Add(PlayerAnimCounter);
    sum.Add(ShootReleasedFlag);
    sum.Add(PlayerFacing);
    sum.Add(PlayerCircleRadius);
    sum.Add(PlayerCircleDx);
    sum.Add(PlayerCircleDy);
    sum.Add(PlayerDrawRadius);
    sum.Add(PlayerX);
    sum.Add(PlayerY);
    sum.Add(PlayerPrevX);
    sum.Add(PlayerPrevY);
    sum.Add(PlayerVelocityX);
    sum.Add(PlayerVelocityY);
    sum.Add(PlayerSlopeCos);
    sum.Add(PlayerGroundAngle);
    sum.Add(PlayerBoxHalfWidth);
    sum.Add(PlayerBoxTop);
    sum.Add(PlayerBoxBottom);
    sum.Add(PlayerAirState);
    sum.Add(PlayerJetActive);
    sum.Add(PlayerPlatformSlot);
    sum.Add(PlayerCrouch);
    sum.Add(PlayerInvulnerableTimer);
    sum.Add(PlayerAimAngle);
    sum.Add(PlayerAimFloorLimit);
    sum.Add(PlayerAimCeilingLimit);
    sum.Add(PlayerAimLimitTimer);
    sum.Add(JetAimDeflection);
    sum.Add(JetTargetVelocityX);
    sum.Add(JetTargetVelocityY);
    sum.Add(JetRefusedTimer);
    sum.Add(PlayerTurnCounter);
    sum.Add(PlayerPose);
    sum.Add(PlayerBodyAngle);
    sum.Add(PlayerJetFlameFrame);
    sum.Add(PlayerKnockedBack);
    sum.Add(PlayerKnockbackSpeed);
    sum.Add(PlayerKnockbackAngle);
    sum.Add(PlayerKnockbackVelocityY);
    sum.Add(PlayerDrawnBehind);
    sum.Add(FuelWarningLevel);
    sum.Add(PlayerHeat);
    sum.Add(PlayerArmFacing);
    sum.Add(PlayerArmOffsetX);
    sum.Add(PlayerArmOffsetY);
    sum.Add(PlayerMuzzleX);
    sum.Add(PlayerMuzzleY);
    // Weapons.
    sum.Add(SelectedWeapon);
    sum.Add(WeaponSwitchProgress);
    sum.Add(FireCooldown);
    sum.Add(FireRequestTimer);
    sum.Add(WeaponOutBannerTimer);
    sum.Add(WeaponRecoil);
    sum.Add(WeaponBarrelLength);
    sum.Add(WeaponBarrelSide);
    sum.Add(DrillReach);
    sum.Add(DrillSide);
    sum.Add(LightningReach);
    sum.Add(LightningSide);
    sum.Add(DrillTimer);
    sum.Add(LightningTimer);
    sum.Add(DrillAimAngle);
    sum.Add(LightningAimAngle);
    sum.Add(MuzzleClear);
    // Camera, world shift, parallax and shake.
    sum.Add(FadeAlpha);
    sum.Add(CameraX);
    sum.Add(CameraY);
    sum.Add(CameraLimitLeft);
    sum.Add(CameraLimitRight);
    sum.Add(CameraLimitTop);
    sum.Add(CameraLimitBottom);
    sum.Add(CameraLimitTargetLeft);
    sum.Add(CameraLimitTargetRight);
    sum.Add(CameraLimitTargetTop);
    sum.Add(CameraLimitTargetBottom);
    sum.Add(CameraLimitsChanged);
    sum.Add(CameraLocked);
    sum.Add(CameraLookDownMode);
    sum.Add(CameraLeadX);
    sum.Add(CameraLeadY);
    sum.Add(ExitWalkDirection);
    sum.Add(WrapActive);
    sum.Add(WorldShiftX);
    sum.Add(WorldShiftY);
    sum.Add(WorldShifted);
    sum.Add(ParallaxDivisors);
    sum.Add(ParallaxOffsetX);
    sum.Add(ParallaxOffsetY);
    sum.Add(RainOffsetY);
    sum.Add(RainActive);
    sum.Add(ShakeActive);
    sum.Add(ShakeCounter);
    sum.Add(ShakeDuration);
    sum.Add(ShakeAmplitude);
    sum.Add(ShakeOffsetX);
    sum.Add(ShakeOffsetY);
    sum.Add(StormLevel);
    sum.Add(StormCloudScrollX);
    sum.Add(LightningFlashLevel);
    sum.Add(LightningFrame);
    // Every record of every pool, free or not, and the pools' shared values.
    sum.AddPool(EnemyPool);
    sum.AddPool(EnemyPartPool);
    sum.AddPool(EnemyBulletPool);
    sum.AddPool(MissilePool);
    sum.AddPool(EffectPool);
    // An item's owner is a pointer into the enemy pool, which moves from one
    // run of the program to the next: its slot counts instead (slot + 1 in the
    // pointer's bytes, so an item without an owner adds the same zeros as before).
    for (const Item& item : ItemPool) {
        // The owner field is overwritten below, and the live item must keep its real pointer.
        Item copy = item;
        static_assert(sizeof(std::intptr_t) == sizeof item.owner);
        // The subtraction counts whole Enemy records, so an owner in slot 0 gives 1 and one in
        // slot 4 gives 5, while 0 is kept for no owner.
        const std::intptr_t slot = item.owner != nullptr ? item.owner - EnemyPool + 1 : 0;
        // The number is written as raw bytes and is no longer a usable pointer, so copy.owner must
        // not be followed from here on.
        std::memcpy(static_cast<void*>(&copy.owner), &slot, sizeof slot);
        sum.AddRecord(copy);
    }
    sum.AddPool(PlayerShots);
    sum.Add(EnemyEndMarks);
    sum.Add(EnemyBulletEndMarks);
    sum.Add(MissileEndMark);
    sum.Add(EffectEndMarks);
    sum.Add(ItemEndMark);
    sum.Add(PlayerShotEndMarks);
    sum.Add(StageWork);
    sum.Add(StageWorkReal);
    sum.Add(WaterSurfaceSlot);
    sum.Add(BossCounter);
    sum.Add(BossFightActive);
    sum.Add(BossGaugeHp);
    sum.Add(BossGaugeMax);
    sum.Add(EnemyCensus);
    sum.Add(SolidEnemyList);
    sum.Add(SolidEnemyCount);
    sum.Add(WindAngle);
    sum.Add(WindSpeed);
    sum.Add(WindVelocityX);
    sum.Add(WindVelocityY);
    // Different sums prove that the states differ; equal sums make a match very likely but cannot
    // prove it, as many states share each 32-bit value.
    return sum.value;
}
