#include "support/state_checksum.h"

#include <cstddef>

#include "shell/hud.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/message_window.h"
#include "shell/options.h"
#include "shell/pause_menus.h"
#include "shell/presentation.h"
#include "shell/progress.h"
#include "shell/save_slots.h"
#include "world/camera.h"
#include "world/difficulty.h"
#include "world/player.h"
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
    return sum.value;
}
