/*
 * Runs the program from start to exit as nested loops: WinMain repeats a graphics-mode pass while
 * a restart is asked for, RunTitleCycles alternates title and game, RunStageLoop plays stage after
 * stage, and RunFrame makes one frame. The loops steer each other through shared globals:
 * StageEndFlag ends the frame loop, CurrentStageId 0 leads back to the title, and ContinueFlag 0
 * ends the title cycles as well. EndStage has to run between the last frame of a stage and the
 * next LoadStage, because it settles the checkpoint and asset flags that LoadStage reads.
 */
#include "shell/main_loop.h"

#include <cstdio>
#include <cstring>

#include "formats/data_streams.h"
#include "platform/platform.h"
#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "screens/area_title.h"
#include "screens/choice_prompt.h"
#include "screens/ending_screen.h"
#include "screens/hud.h"
#include "screens/message_window.h"
#include "screens/option_menus.h"
#include "screens/pause_menus.h"
#include "screens/title_screen.h"
#include "shell/common_sprites.h"
#include "shell/game_hooks.h"
#include "shell/stage_loading.h"
#include "state/area_sprites.h"
#include "state/decimal_text.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "state/stage_sprites.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/checkpoints.h"
#include "world/game_frame.h"
#include "world/object_drawing.h"
#include "world/player.h"
#include "world/random.h"
#include "world/stage_start.h"
#include "world/weapons.h"

TitleMenuFunction TitleMenuReplacement = nullptr;

namespace {

constexpr unsigned int PlayTimeLimit = 268435455;   // 2^28 - 1
constexpr short StageWithoutMenus = EndingStageId;
constexpr short StageStoppingMusicAtExit = 523;

// The hundreds of a stage id give the area, counted from 1: stage 523 is in area 6.
int AreaOfStage(int stageId) {
    return stageId / 100 + 1;
}

// FreeMapChips also releases this image, so the zero handle prevents a second release. The -1
// makes LoadSky load again even when the same picture is wanted.
void ReleaseSky() {
    if (SkyImage != 0) {
        ReleaseHandle(SkyImage);
        SkyImage = 0;
    }
    LoadedSkyPicture = -1;
}

void ReleaseView() {
    if (ViewTarget != 0) {
        ReleaseHandle(ViewTarget);
    }
    if (ViewCopyTarget != 0) {
        ReleaseHandle(ViewCopyTarget);
    }
    ViewTarget = 0;
    ViewCopyTarget = 0;
}

// A missing file leaves the names of its area as they were, and a file with fewer than three lines
// fills only the lines it has.
void ReadAreaNames() {
    for (int area = 1; area <= 6; ++area) {
        char path[32];
        FormatText(path, sizeof path, "data/txt/area%02d.txt", area);
        const int file = OpenTextFile(path);
        if (file == 0) {
            continue;
        }
        for (int line = 0; line < 3; ++line) {
            if (ReadTextLine(file, AreaNames[area - 1][line], 64) < 0) {
                break;
            }
        }
        CloseTextFile(file);
    }
}

// Tests for 1 and not for nonzero, so that holding the button does not toggle the menus again in
// each frame.
bool JustPressedSlot(std::uint32_t slot) {
    return PadCounterOf(slot) == 1;
}

// Runs after the input poll and before RunFrame chooses between a running and a frozen frame, so a
// press takes effect in the same frame. Scripted input blocks the status button but not the pause
// button.
void ToggleMenus() {
    if (CurrentStageId == StageWithoutMenus || MessageWindowOpen != 0) {
        return;
    }
    const bool statusPressed = JustPressedSlot(PadSlotOfAction[PadActionStatus]);
    const bool pausePressed = JustPressedSlot(PadSlotOfAction[PadActionPause]) || KeyHoldCounters[KeyEscape] == 1;
    if (!((statusPressed && ScriptedInputMode == 0) || pausePressed)) {
        return;
    }
    Paused = Paused != 1 ? 1 : 0;
    // The menus cannot open during the end of a stage exit or a deep fade; a press closes them.
    if (StageTransitionCounter >= StageExitBlackStart || FadeAlpha >= 128) {
        Paused = 0;
    }
    if (Paused == 1) {
        StopAllSoundEffects();
        // MenuState selects the first screen; when both buttons go down in one frame, the status
        // screen wins.
        MenuState = statusPressed ? 1 : 0;
        MenuCursor = 0;
        MenuSubCursor = SelectedWeapon;
        StatusBlinkCounter = 0;
        KeysReleasedLatch = 0;
    }
}

// Returns true when the quit fired.
bool TestQuit(unsigned char presented) {
    if (KeyCounterOf(KeyCodeOfAction[KeyActionReset]) == 0 && presented != 0) {
        return false;
    }
    StageEndFlag = 1;
    CurrentStageId = 0;
    if (presented == 0) {
        ContinueFlag = 0;
    }
    return true;
}

void RunRunningFrame() {
    FrameCounter = (FrameCounter + 1) % FrameCounterModulus;
    for (short& timer : HudFlashTimers) {
        if (timer > 0) {
            --timer;
        }
    }
    // Levels move towards 0 by 8 a frame from either sign and stop there without crossing it: 20,
    // 12, 4, 0 or -20, -12, -4, 0.
    for (short& level : HudBlinkLevels) {
        if (level > 0) {
            level = static_cast<short>(level > 8 ? level - 8 : 0);
        } else if (level < 0) {
            level = static_cast<short>(level < -8 ? level + 8 : 0);
        }
    }
    // Counts running frames only, since menus and messages go through RunFrozenFrame, and stops at
    // the limit.
    if (PlayTime < PlayTimeLimit) {
        ++PlayTime;
    }
    if (ShootReleasedFlag == 0 && PadCounterOf(PadSlotOfAction[PadActionShoot]) == 0) {
        ShootReleasedFlag = 1;
    }
    SetClipRect(0, 0, ViewWidth, PlayViewHeight());
    // The world still runs at exactly StageExitBlackStart and stands still beyond it, while the
    // overlay is drawn to the end of the exit.
    if (StageTransitionCounter <= StageExitBlackStart) {
        UpdateScreenShake();
        RunGameFrame();
    }
    DrawLetterbox();
    DrawHudAndMessage();
    FlushSoundRequests();
    const unsigned char presented = PresentFrame();

    // The exit counter advances only while no death is running; otherwise it falls back to 0, and
    // a negative value is left alone. The equality test below makes the sounds stop once per exit.
    if (StageExitFlag == 1 && PlayerDeathTimer == 0) {
        ++StageTransitionCounter;
        if (StageTransitionCounter == StageExitBlackStart) {
            StopAllSoundEffects();
            if (CurrentStageId == StageStoppingMusicAtExit) {
                StopMusic();
            }
        }
    } else if (StageTransitionCounter >= 0) {
        StageTransitionCounter = 0;
    }

    // A quit in the same frame as the stage change wins: the player asked for the title.
    if (TestQuit(presented)) {
        return;
    }
    // DrawHudAndMessage can move this counter forward in one jump, so the test is for reaching the
    // count, not for equalling it.
    if (StageTransitionCounter >= StageChangeCount) {
        StageEndFlag = 1;
        PreviousStageId = CurrentStageId;
        // Without a chosen next stage the following id is taken: 107 leads to 108. PreviousStageId
        // has to be saved first, as this overwrites the current id.
        CurrentStageId = NextStageId > 0 ? NextStageId : static_cast<short>(CurrentStageId + 1);
        // The completed game has no stage to load, so the id becomes 0 and the exit reason tells
        // EndStage to show the ending.
        if (CurrentStageId == GameCompleteStageId) {
            CurrentStageId = 0;
            StageExitReason = ExitReasonGameComplete;
        }
    }
}

// Neither play time nor the exit counter moves here. The scene is drawn first so that the menu or
// message lies over it, and an open message keeps the menu from updating.
void RunFrozenFrame() {
    StatusBlinkCounter = static_cast<short>((StatusBlinkCounter + 1) % 12);
    DrawFrozenScene();
    if (Paused == 1 && MessageWindowOpen == 0) {
        UpdateMenuScreen();
    } else if (MessageWindowOpen == 1) {
        UpdateMessageWindow();
    }
    FlushSoundRequests();
    TestQuit(PresentFrame());
}

void RunFrame() {
    PollInput(1);
    ToggleMenus();
    // Advances in frozen frames too, and repeats after 32 frames (1024 / 32).
    AutomapBlinkPhase = static_cast<short>((AutomapBlinkPhase + 32) % 1024);
    if (Paused == 0 && MessageWindowOpen == 0) {
        RunRunningFrame();
    } else {
        RunFrozenFrame();
    }
}

// Decides what follows the stage and what stays in memory. It takes the id of the stage that was
// entered because CurrentStageId may already name the next one.
void EndStage(short enteredStageId) {
    FramePeriodMs = 17;
    SetClipRect(0, 0, ViewWidth, ViewHeight);
    // A death becomes a retry only while the program is to go on, so closing the window does not
    // restore a checkpoint.
    if (StageExitReason == ExitReasonDeath && ContinueFlag == 1) {
        StageExitReason = ExitReasonRetry;
    } else if (StageExitReason == ExitReasonGameComplete && ContinueFlag == 1) {
        ContinueFlag = static_cast<unsigned char>(ShowEnding());
    }
    if (ContinueFlag == 0 || CurrentStageId == 0) {
        CurrentStageId = 0;
    } else if (StageExitReason == ExitReasonSlotLoaded || StageExitReason == ExitReasonRetry) {
        if (StageExitReason == ExitReasonRetry) {
            RestoreCheckpoint();
        }
        // DecodeStageMap then keeps the checkpoint number instead of choosing one from the arrival
        // door. The assets stay only if the same stage is entered again, and PreviousStageId 0
        // suppresses the area title.
        KeepCheckpointFlag = 1;
        KeepStageAssets = CurrentStageId == enteredStageId ? 1 : 0;
        PreviousStageId = 0;
        StageExitReason = ExitReasonNone;
    }
    if (KeepStageAssets == 0 && StageAssetsLoaded == 1) {
        FreeStageSprites();
        FreeStageSounds();
        StageAssetsLoaded = 0;
    }
}

void RunStageLoop() {
    while (CurrentStageId > 0) {
        StageEndFlag = 0;
        if (ContinueFlag == 0) {
            break;
        }
        // A stage that cannot be loaded ends the title cycles too; LoadStage has set
        // GameDataUnreadable by then, which gives WinMain its failing exit code.
        if (LoadStage() == 0) {
            ContinueFlag = 0;
            break;
        }
        PlayerAnimCounter = 0;
        StartStageAtCheckpoint();
        const short enteredStageId = CurrentStageId;
        // Going from stage 112 to 201 shows the title of area 3, while 112 to 113 shows none.
        if (PreviousStageId > 0 && AreaOfStage(PreviousStageId) != AreaOfStage(CurrentStageId)) {
            ShowAreaTitle(AreaOfStage(CurrentStageId));
        }
        while (StageEndFlag == 0) {
            RunFrame();
        }
        EndStage(enteredStageId);
    }
}

void FreeStageAssetsIfLoaded() {
    if (StageAssetsLoaded) {
        FreeStageSprites();
        FreeStageSounds();
        StageAssetsLoaded = 0;
    }
}

// Each cycle first clears the state and the stage resources of the last game, then shows the title
// and plays until the stage loop ends. It returns once ContinueFlag is no longer 1.
void RunTitleCycles() {
    while (ContinueFlag == 1) {
        MenuCursor = 0;
        MenuSubCursor = 0;
        MenuState = 0;
        Paused = 0;
        FadeAlpha = 0;
        FrameCounter = 0;
        AutomapBlinkPhase = 0;
        PreviousStageId = 0;
        NextStageId = 0;
        StatusBlinkCounter = 0;
        AutomapScrollX = 0;
        QuitDialogOpen = 0;
        DialogCursor = 1;
        FramePeriodMs = 17;
        SetClipRect(0, 0, ViewWidth, ViewHeight);
        FreeMapChips();
        ReleaseSky();
        FreeAreaSprites();
        FreeStageAssetsIfLoaded();
        InitNewGame();
        StopMusic();
        if (TitleMenuReplacement != nullptr) {
            ContinueFlag = static_cast<unsigned char>(TitleMenuReplacement());
        } else {
            // Any nonzero RestartFlag skips the logo, so a display restart goes straight to the
            // title menu.
            if (RestartFlag == 0) {
                ContinueFlag = static_cast<unsigned char>(ShowLogo());
                if (ContinueFlag == 0) {
                    break;
                }
            }
            ContinueFlag = static_cast<unsigned char>(RunTitleMenu());
        }
        if (ContinueFlag == 0) {
            break;
        }
        // The fixed seed gives each game started here the same starting point for its random
        // numbers.
        SeedRandom(1);
        RunStageLoop();
        UpdateSavePlayTime();
        StageEndFlag = 0;
        StopAllSoundEffects();
        FramePeriodMs = 17;
    }
}

}  // namespace

// Runs once in each graphics pass, before anything is loaded. It overwrites handles without
// releasing them, so the resources of an earlier pass must be gone already, as the end of the pass
// in WinMain ensures.
void InitGame() {
    BuildSinCosTables();
    std::memset(DifficultyNames, 0, sizeof DifficultyNames);
    // Leading spaces bring the shorter names to the same six characters as the others.
    std::strcpy(DifficultyNames[0], "  EASY");
    std::strcpy(DifficultyNames[1], "NORMAL");
    std::strcpy(DifficultyNames[2], "  HARD");
    std::strcpy(DifficultyNames[3], "INSANE");
    Difficulty = 1;
    CurrentSaveSlot = -1;
    ScreenshotsBlocked = 0;
    CurrentStageId = 0;
    LastFrameTime = 0;
    FpsFrameTally = 0;
    FpsWindowStart = 0;
    FpsCount = 0;
    ViewTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
    ViewCopyTarget = CreateRenderTarget(ViewWidth, ViewHeight, 0);
    ViewReady = 0;
    StageAssetsLoaded = 0;
    KeepStageAssets = 0;
    KeepCheckpointFlag = 0;
    LoadedChipArea = -1;
    LoadedSkyPicture = -1;
    StageSpritesLoaded = 0;
    std::memset(SoundEffectHandles, 0, sizeof SoundEffectHandles);
    CurrentMusicChannel = -1;
    CurrentMusicSet = -1;
    std::memset(MusicHandles, 0, sizeof MusicHandles);
    ReadAreaNames();
    std::memset(KeyHoldCounters, 0, sizeof KeyHoldCounters);
}

int WinMain() {
    InstallGameHooks();
    RestartFlag = 0;
    DisplayMenuCursor = 0;
    ConfigResetPending = 0;
    // Options are read ahead of InitPlatform because the window mode they hold is set before it.
    // The first pass therefore skips this step, and later passes repeat it.
    ReadOptions();
    ChangeWindowMode(WindowedFlag);
    EnableLogFile(0);
    if (InitPlatform() == -1) {
        return -1;
    }
    if (!CheckGameData()) {
        ShutdownPlatform();
        return 1;
    }
    SetWindowTitle("QUELVARIS");

    // Lives outside the loop, so a failed write in one pass still counts after a restart.
    bool settingsLost = false;
    for (bool firstPass = true;; firstPass = false) {
        if (!firstPass) {
            ReadOptions();
            ChangeWindowMode(WindowedFlag);
            EnableLogFile(0);
        }
        int width = 0;
        int height = 0;
        ScreenSizeOfMode(ScreenMode, &width, &height);
        SetScreenMode(width, height, 32, 60);
        InitGame();
        SetTransparentColor(255, 0, 255);
        SetDefaultFontSize(16);
        SetDefaultFontWeight(3);
        SetDefaultFontStyle(2);
        ReadScreenshotCounter();
        LoadBalance();
        ReadResults();
        LoadCommonSounds();
        std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
        std::memset(SoundRequestFlags, 0, sizeof SoundRequestFlags);
        LoadCommonSprites();
        LoadStandardEnemySprites();
        ShowMouseCursor(0);
        SetRenderTarget(BackBufferTarget);

        RunTitleCycles();

        ReleaseView();
        FreeMapChips();
        ReleaseSky();
        // A settings file that could not be written has been named; the
        // program still ends as usual, with a failing exit code.
        settingsLost |= !WriteOptions();
        settingsLost |= !WriteScreenshotCounter();
        FreeCommonSprites();
        FreeStandardEnemySprites();
        FreeAreaSprites();
        FreeStageAssetsIfLoaded();
        ReleaseAllSounds();

        if (RestartFlag != 1) {
            break;
        }
        // The value 2 still skips the logo but does not ask for another pass; only a new 1 does.
        // ContinueFlag must be set again because the title cycles ended with it cleared.
        RestartFlag = 2;
        ContinueFlag = 1;
    }
    ShutdownPlatform();
    return GameDataUnreadable != 0 || settingsLost ? 1 : 0;
}

void ResetMainLoopState() {
    TitleMenuReplacement = nullptr;
}
