/*
 * Runs the logo and then the title, each in its own frame loop that ends in a return value.
 * RunTitleMenu clears the shared TitleScreen, loads the pictures and music, and repeats
 * RunTitleFrame until a handler or the frame itself sets finished. A frame reads input, draws the
 * background, moves the intro on, lets the handler of the current state act and draw, lays flash
 * and fade over it, and presents. Handlers steer the loop through TitleScreen alone: SetTitleState
 * switches menus, done with finished starts a game, and EndTitle leaves with result 0.
 */
#include "screens/title_screen.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "saves/result_files.h"
#include "saves/save_slots.h"
#include "screens/bitmap_text.h"
#include "screens/menu_buttons.h"
#include "screens/option_menus.h"
#include "screens/save_screens.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/options.h"
#include "state/presentation.h"
#include "state/sound.h"
#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "world/camera.h"
#include "world/numeric.h"

TitleScreenState TitleScreen;
TitlePictures TitleImages;

namespace {

constexpr int IntroStart = 240;
constexpr int FlashStart = 255;
// The main menu takes OK once the flash is down to this level. The flash runs 253, 251 ... 245,
// 243, so that is its sixth frame, and the press that cut the intro short cannot also pick a row.
constexpr int MenuUnlockFlash = 244;
// Both the frame a skip jumps to and the last frame before the logo fades out.
constexpr int LogoSkipFrame = 128;
constexpr int SoundTitleFlash = 25;
constexpr short TitleMusicSet = 0;

constexpr short MainRowNewGame = 0;
constexpr short MainRowLoad = 1;
constexpr short MainRowConfig = 2;
constexpr short MainRowQuit = 3;
constexpr const char* MainRowLabels[] = {"NEW GAME", "LOAD", "CONFIG", "QUIT"};
constexpr short DifficultyRowReturn = 4;
constexpr const char* DifficultyRowLabels[] = {"EASY", "NORMAL", "HARD", "INSANE", "RETURN"};
constexpr const char* EndingTitles[] = {" NORMAL END", " GOOD END", " PERFECT END"};

// Levels above 255 are clamped, and 0 or less draws nothing. Blending is switched back off so that
// later draws are not blended too.
void CoverView(int r, int g, int b, int level) {
    if (level <= 0) {
        return;
    }
    SetBlending(DrawBlendAlpha, level > 255 ? 255 : level);
    DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(r, g, b), 1);
    SetBlending(DrawBlendNone, 0);
}

void DrawCentred(int x, int y, int handle) {
    DrawImageRotated(x, y, 1.0, 0.0, handle, 1, 0);
}

// A failed load gives 0 whatever error value came back, so the release code needs to test only for
// 0.
int LoadPicture(const char* path) {
    const int handle = LoadImageFile(path);
    return handle > 0 ? handle : 0;
}

// On failure both handles go back to 0, even if the loader had already written one.
void LoadArrowCells(const char* path, int* handles) {
    handles[0] = 0;
    handles[1] = 0;
    if (LoadImageCells(path, 2, 2, 1, 32, 32, handles) != 0) {
        handles[0] = 0;
        handles[1] = 0;
    }
}

void LoadTitlePictures() {
    TitleImages.rowBackground = LoadPicture("data/menu_bg.png");
    TitleImages.cursorRowBackground = LoadPicture("data/menu_bg_.png");
    TitleImages.logo = LoadPicture("data/titlelogo.bmp");
    TitleImages.back = LoadPicture("data/titleback.bmp");
    TitleImages.back2 = LoadPicture("data/titleback_2.bmp");
    TitleImages.back3 = LoadPicture("data/titleback_3.bmp");
    TitleImages.front = LoadPicture("data/titleback2.bmp");
    TitleImages.ast = LoadPicture("data/ast.bmp");
    TitleImages.resultsBox = LoadPicture("data/dialog2.bmp");
    LoadArrowCells("data/select.png", TitleImages.leftArrow);
    LoadArrowCells("data/selectR.png", TitleImages.rightArrow);
}

// Walks TitlePictures as a row of ints, here 9 single handles and 2 pairs, 13 in all. The struct
// must therefore hold nothing but int handles, with rowBackground first. Zeroing each one keeps a
// second call from releasing it again.
void ReleaseTitlePictures() {
    int* handles = &TitleImages.rowBackground;
    const int count = static_cast<int>(sizeof TitleImages / sizeof(int));
    for (int i = 0; i < count; ++i) {
        if (handles[i] != 0) {
            ReleaseHandle(handles[i]);
        }
        handles[i] = 0;
    }
}

// With several buttons held the lowest slot wins: bits 5 and 6 set give 5. As slots start at 4, 0
// is free to mean none.
unsigned int FirstPadButtonHeld() {
    const int mask = ReadPadButtons(1);
    for (unsigned int slot = 4; slot <= 11; ++slot) {
        if ((mask >> slot) & 1) {
            return slot;
        }
    }
    return 0;
}

// Result 0 together with finished is what RunTitleFrame looks for after a handler to drop the rest
// of the frame.
void EndTitle() {
    TitleScreen.result = 0;
    TitleScreen.finished = 1;
    CurrentStageId = 0;
}

// The layers slide at different speeds and meet at their resting places when the offset reaches 0.
// At 240 the front layer is 456 down and the logo is centred at y -112, so the logo comes from
// above and the rest from below.
void DrawBackground() {
    const int t = TitleScreen.introOffset;
    DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(165, 145, 166), 1);
    DrawImage(0, t, TitleImages.back, 1);
    DrawImage(480, TruncToInt(1.3 * t), TitleImages.back2, 1);
    DrawImage(0, TruncToInt(1.6 * t), TitleImages.back3, 1);
    DrawCentred(ViewWidth / 2, 128 - t, TitleImages.logo);
    DrawImage(0, TruncToInt(1.9 * t), TitleImages.front, 1);
}

void RunIntro() {
    if (TitleScreen.introOffset > 0) {
        TitleScreen.introOffset = static_cast<short>(TitleScreen.introOffset > 2 ? TitleScreen.introOffset - 2 : 0);
        // The fade is 255, 247, then 239 at this point in the first three frames, so the intro can
        // be skipped from the third frame on.
        if (FadeAlpha < 244 && IsMenuOk()) {
            TitleScreen.introOffset = 0;
        }
    }
    if (TitleScreen.introOffset != 0) {
        return;
    }
    DrawImage(0, 0, TitleImages.ast, 1);
    // True for one frame only, because the flash is lowered at the end of this same call. The
    // sound and the music start are thus requested once.
    if (TitleScreen.flashLevel == FlashStart) {
        RequestSoundEffect(SoundTitleFlash);
        if (MusicVolume > 0 && CurrentMusicChannel != 0) {
            PlayMusicChannel(0);
        }
    }
    TitleScreen.flashLevel = static_cast<short>(TitleScreen.flashLevel > 2 ? TitleScreen.flashLevel - 2 : 0);
}

void DrawResultsBox(int difficulty) {
    ResultLine lines[MaxResultLines];
    const int count = ComposeResultLines(difficulty, lines);
    if (count == 0) {
        return;
    }
    DrawImage(384, 96, TitleImages.resultsBox, 1);
    for (int i = 0; i < count; ++i) {
        DrawFontText(392, lines[i].y, lines[i].text, 1);
    }
}

// The cursor can move while the flash still blocks OK. The rows are drawn last, and only if this
// menu is still the current one.
void UpdateMainMenu() {
    TitleScreen.cursor = MoveMenuCursor(TitleScreen.cursor, 4);
    if (TitleScreen.flashLevel <= MenuUnlockFlash && IsMenuOk()) {
        RequestSoundEffect(SoundMenuOk);
        switch (TitleScreen.cursor) {
        case MainRowNewGame:
            // Opens on the difficulty in use; a value outside 0 to 3 falls back to row 1, NORMAL.
            SetTitleState(TitleDifficulty, Difficulty >= 0 && Difficulty <= 3 ? Difficulty : 1);
            break;
        case MainRowLoad: {
            unsigned char cancelled = 1;
            // The load screen runs its own frame loop inside this call, so the title frame stands
            // still until it returns.
            if (RunLoadScreen(&cancelled) == 0) {
                EndTitle();
                return;
            }
            // Result stays 1 here, so RunTitleMenu reports a start. CurrentStageId is left alone,
            // unlike in a new game, which sets it to 1.
            if (cancelled == 0) {
                TitleScreen.done = 1;
                TitleScreen.finished = 1;
                KeepCheckpointFlag = 1;
                PreviousStageId = 0;
            }
            break;
        }
        case MainRowConfig:
            SetTitleState(TitleConfigMenu, 0);
            break;
        case MainRowQuit:
            EndTitle();
            return;
        default:
            break;
        }
    }
    // After a switch the cursor already belongs to the new state and would highlight the wrong row
    // here.
    if (TitleScreen.state != TitleMainMenu || TitleScreen.finished) {
        return;
    }
    for (int row = 0; row < 4; ++row) {
        DrawTitleMenuRow(row, MainRowLabels[row], row == TitleScreen.cursor);
    }
}

void UpdateDifficultyMenu() {
    TitleScreen.cursor = MoveMenuCursor(TitleScreen.cursor, 5);
    const short cursor = TitleScreen.cursor;
    // Cancel is tested before OK, so it wins when both arrive in one frame.
    if (IsMenuCancel() || KeyHoldCounters[KeyEscape] == 1) {
        RequestSoundEffect(SoundMenuCancel);
        SetTitleState(TitleMainMenu, MainRowNewGame);
        return;
    }
    if (IsMenuOk()) {
        RequestSoundEffect(SoundMenuOk);
        if (cursor == DifficultyRowReturn) {
            SetTitleState(TitleMainMenu, MainRowNewGame);
            return;
        }
        // The row number is the difficulty number, so the order of DifficultyRowLabels must match
        // it, with RETURN last.
        Difficulty = cursor;
        CurrentStageId = 1;
        TitleScreen.done = 1;
        TitleScreen.finished = 1;
        return;
    }
    for (int row = 0; row < 5; ++row) {
        DrawTitleMenuRow(row, DifficultyRowLabels[row], row == cursor);
    }
    if (cursor < DifficultyRowReturn) {
        DrawResultsBox(cursor);
    }
}

void RunStateStep() {
    switch (TitleScreen.state) {
    case TitleMainMenu:
        UpdateMainMenu();
        break;
    case TitleDifficulty:
        UpdateDifficultyMenu();
        break;
    case TitleConfigMenu:
        UpdateConfigMenu();
        break;
    case TitleKeyConfig:
        UpdateKeyConfig();
        break;
    case TitleSound:
        UpdateSoundMenu();
        break;
    case TitleDisplay:
        UpdateDisplayMenu();
        break;
    case TitlePadConfig:
        UpdatePadConfig();
        break;
    case TitleConfigResetPrompt:
        UpdateConfigResetPrompt();
        break;
    case TitleEraseAllPrompt:
        UpdateEraseAllPrompt();
        break;
    default:
        SetTitleState(TitleMainMenu, 0);
        break;
    }
}

void RunTitleFrame() {
    const short stateAtStart = TitleScreen.state;
    ScreenshotsBlocked = 0;
    TitleScreen.padButton = FirstPadButtonHeld();
    TitleScreen.scannedKey = ScanPressedKey();
    PollInput(TitleScreen.state == TitleKeyConfig ? 0 : 1);

    DrawBackground();
    RunIntro();
    // Relies on the enum order: every configuration state is numbered from TitleConfigMenu up.
    // They get a black view, while the difficulty menu keeps the title picture, dimmed by the half
    // cover below.
    if (TitleScreen.state >= TitleConfigMenu) {
        DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
    }
    if (TitleScreen.state != TitleMainMenu) {
        CoverView(0, 0, 0, 128);
    }
    // No handler runs during the intro or in the first two frames after a state change; only the
    // background shows then.
    if (TitleScreen.framesInState >= 2 && TitleScreen.introOffset == 0) {
        RunStateStep();
        if (TitleScreen.finished == 1 && TitleScreen.result == 0) {
            return;   // QUIT, or the window closed in the load screen: no further frame
        }
    }
    if (TitleScreen.flashLevel > 0 && TitleScreen.introOffset == 0) {
        CoverView(255, 255, 255, TitleScreen.flashLevel);
    }
    // Drawn before it is lowered, so a fade from 255 covers 32 frames, the last one at level 7.
    if (FadeAlpha > 0) {
        CoverView(0, 0, 0, FadeAlpha);
        FadeAlpha = static_cast<short>(FadeAlpha > 8 ? FadeAlpha - 8 : 0);
    }
    FlushSoundRequests();
    const unsigned char presented = PresentFrame();
    // This also overrides a start chosen earlier in the frame: done may be set, but the result
    // becomes 0.
    if (presented == 0 || KeyHoldCounters[KeyEscape] != 0 || RestartFlag == 1) {
        EndTitle();
        return;
    }
    FrameCounter = (FrameCounter + 1) % FrameCounterModulus;
    // SetTitleState leaves framesInState alone; the change is noticed here by comparison. Setting
    // the state it already has does not restart the wait.
    if (TitleScreen.state != stateAtStart) {
        TitleScreen.framesInState = 0;
    } else if (TitleScreen.framesInState < 8) {
        ++TitleScreen.framesInState;
    }
}

}  // namespace

// Each ending has three ints in BestResults: time, items, map. A time of 0 or less means not
// reached. The caller's array must hold MaxResultLines, as nothing is checked here; with one
// ending reached, 1 + 4 + 5 + 5 = 15 lines are written.
int ComposeResultLines(int difficulty, ResultLine* lines) {
    if (difficulty < 0 || difficulty > 3) {
        return 0;
    }
    const int* results = BestResults[difficulty];
    if (results[0] <= 0 && results[3] <= 0 && results[6] <= 0) {
        return 0;
    }
    int count = 0;
    // Three numbers are passed every time; printf formatting ignores those the format does not
    // use.
    const auto add = [&](int y, const char* format, int a, int b, int c) {
        lines[count].y = y;
        std::snprintf(lines[count].text, sizeof lines[count].text, format, a, b, c);
        ++count;
    };
    add(104, "RESULTS", 0, 0, 0);
    int line = 2;
    for (int ending = 0; ending < 3; ++ending) {
        const int time = results[3 * ending];
        if (time > 0) {
            add(16 * line + 100, EndingTitles[ending], 0, 0, 0);
            // Times count sixtieths of a second, 216000 to the hour: 223530 gives 1, 62 % 60 = 2
            // and 3725 % 60 = 5, shown as 1:02:05.
            add(16 * (line + 1) + 104, "  BEST TIME: %d:%02d:%02d", time / 216000, (time / 3600) % 60, (time / 60) % 60);
            add(16 * (line + 2) + 104, "  ITEMS: %d%%", results[3 * ending + 1], 0, 0);
            add(16 * (line + 3) + 104, "  MAP: %d%%", results[3 * ending + 2], 0, 0);
            // A reached ending fills 4 rows and an unreached one 5, so steps of 5 and 6 both leave
            // one row free.
            line += 5;
        } else {
            add(16 * line + 100, " ?????", 0, 0, 0);
            for (int i = 1; i <= 4; ++i) {
                add(16 * (line + i) + 100, "  -", 0, 0, 0);
            }
            line += 6;
        }
    }
    return count;
}

void SetTitleState(short state, short cursor) {
    TitleScreen.state = state;
    TitleScreen.cursor = cursor;
}

void DrawTitleMenuRow(int row, const char* text, bool selected) {
    DrawImage(42, 277 + 24 * row, selected ? TitleImages.cursorRowBackground : TitleImages.rowBackground, 1);
    DrawFontText(96, 280 + 24 * row, text, selected ? 1 : 0);
}

int ShowLogo() {
    FrameCounter = 0;
    FadeAlpha = 0;
    const int logo = LoadPicture("data/demo/logo.bmp");
    int result = 1;
    for (;;) {
        PollInput(1);
        // Later presses are ignored, since they would set the fade-out back to its start.
        if (FrameCounter < LogoSkipFrame &&
            (KeyHoldCounters[KeyEscape] == 1 || IsMenuOkPad() || KeyHoldCounters[KeyReturn] == 1)) {
            FrameCounter = LogoSkipFrame;
        }
        const int f = FrameCounter;
        int cover = 0;
        // Frame 0 is black, 16 half covered, 32 to 128 clear, 144 half covered again and 160
        // black.
        if (f < 32) {
            cover = (32 - f) * 8;
        } else if (f > LogoSkipFrame) {
            cover = f * 8 - 1024;
        }
        if (cover > 255) {
            cover = 255;
        }
        DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
        DrawCentred(ViewWidth / 2, ViewHeight / 2, logo);
        CoverView(0, 0, 0, cover);
        FlushSoundRequests();
        if (PresentFrame() == 0) {
            result = 0;
            break;
        }
        // The frame test is needed because frame 0 is fully covered too and would end the loop at
        // once.
        if (f > LogoSkipFrame && cover >= 255) {
            break;
        }
        FrameCounter = f + 1;
    }
    if (logo != 0) {
        ReleaseHandle(logo);
    }
    FadeAlpha = 255;
    return result;
}

int RunTitleMenu() {
    TitleScreen = TitleScreenState{};
    TitleScreen.state = TitleMainMenu;
    // CONFIG RESET restarts the display too; it reopens on the CONFIG menu.
    if (ConfigResetPending == 1) {
        TitleScreen.state = TitleConfigMenu;
    } else if (RestartFlag != 0) {
        TitleScreen.state = TitleDisplay;
    }
    // Cleared only after choosing the state from them. A RestartFlag still at 1 would end the new
    // loop after its first frame.
    RestartFlag = 0;
    ConfigResetPending = 0;
    FrameCounter = 0;
    CurrentSaveSlot = -1;
    LoadTitlePictures();
    FadeAlpha = 255;
    LoadMusicSet(TitleMusicSet);
    TitleScreen.introOffset = IntroStart;
    TitleScreen.flashLevel = FlashStart;
    TitleScreen.entryWindowed = WindowedFlag;
    TitleScreen.entryScreenMode = ScreenMode;
    // The reset above left this at 0, and the exit paths only ever set 0, so a start depends on
    // this line.
    TitleScreen.result = 1;

    while (TitleScreen.finished == 0) {
        RunTitleFrame();
    }

    ReleaseTitlePictures();
    FadeAlpha = 0;
    if (MusicVolume > 0) {
        StopMusic();
    }
    return TitleScreen.result;
}

// Forgets the picture handles without releasing them, so it belongs outside RunTitleMenu, which
// releases its own.
void ResetTitleScreenState() {
    TitleScreen = TitleScreenState{};
    TitleImages = TitlePictures{};
}
