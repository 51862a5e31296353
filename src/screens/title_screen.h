// The logo and the title screen: the intro, the main menu, the difficulty
// choice with the best results, and (as further states of the same frame loop)
// the configuration menus.
#pragma once

enum TitleState : short {
    TitleMainMenu = 0,
    TitleDifficulty = 1,
    TitleConfigMenu = 3,
    TitleKeyConfig = 4,
    TitleSound = 5,
    TitleDisplay = 6,
    TitlePadConfig = 7,
    TitleConfigResetPrompt = 8,
    TitleEraseAllPrompt = 9,
};

// The title screen's state for the duration of one RunTitleMenu call.
struct TitleScreenState {
    short state;
    short cursor;                   // the row under the cursor of the current state
    short framesInState;            // 0 on the frame after a change, counted up to 8
    short introOffset;              // 240 down to 0, 2 per frame
    short flashLevel;               // 255 down to 0, 2 per frame once the intro is over
    unsigned char entryWindowed;    // the window mode and screen mode when DISPLAY was entered
    short entryScreenMode;
    unsigned char result;           // 1 until an exit path sets 0
    unsigned char done;             // a game is to start
    unsigned char finished;         // the loop ends after this frame
    unsigned int padButton;         // the first pad button held now, as slot 4-11; 0 none
    int scannedKey;                 // ScanPressedKey of this frame
};
extern TitleScreenState TitleScreen;

// Pictures of the title screen, loaded at entry and released at exit.
struct TitlePictures {
    int rowBackground;
    int cursorRowBackground;
    int logo;
    int back;
    int back2;
    int back3;
    int front;
    int ast;
    int resultsBox;
    int leftArrow[2];
    int rightArrow[2];
};
extern TitlePictures TitleImages;

// 0 when the window was closed, else 1.
int ShowLogo();
// 1 to start a game (CurrentStageId and Difficulty set, or a slot loaded), 0 to
// leave the title cycles (QUIT, ESC, a closed window, a display restart).
int RunTitleMenu();

// The lines of the difficulty menu's results box (at x 392): the heading,
// then per ending either its title, time, items and map, or " ?????" and four
// "  -" lines. 0 lines when the difficulty has no recorded time.
constexpr int MaxResultLines = 16;
struct ResultLine {
    int y;
    char text[40];
};
int ComposeResultLines(int difficulty, ResultLine* lines);

// Moves to another state with the cursor on a row; the new state's menu shows
// from its third frame on.
void SetTitleState(short state, short cursor);
// The row background and text of one menu row at (x, y) in the main menu layout.
void DrawTitleMenuRow(int row, const char* text, bool selected);

void ResetTitleScreenState();
