// The message window over the frozen scene: a stage message or the text of an
// item just picked up, revealed a character at a time and closed on OK or
// CANCEL once all of it is shown. Texts are Shift-JIS or ASCII and drawn with
// the default font.
#pragma once

constexpr int MessageLineCount = 64;
constexpr int MessageLineSize = 87;          // 86 bytes and the terminator
constexpr int MessageCharsPerLine = 86;      // every line counts as 86 characters
constexpr int MessageHoldChars = 64;         // counted on past the text before the window can close
constexpr short ItemTextBase = 100;          // message numbers from here on are item text entries

extern char MessageLines[MessageLineCount][MessageLineSize];
// Lines read x 86.
extern int MessageTotalChars;
// Characters revealed (line x 86 + column); runs on to MessageTotalChars + 64. 0 while closed.
extern int MessageShownChars;
extern short RevealTick;
// 1 while a message window is open.
extern unsigned char MessageWindowOpen;
// 0 a stage message, 1 an item text.
extern unsigned char MessageStyle;

// "data/txt/jp/item.txt" or "data/txt/en/item.txt", by JapaneseText.
const char* ItemTextFile();

// Opens message n: below 100 stage message n of the current stage, else item text entry n - 100.
void ShowMessageText(short n);
// One frozen frame of the open window: reveal and close.
void UpdateMessageWindow();
// The lines the window shows: first .. current (at most 16, older lines scroll
// off the top) and the bytes of the current line revealed so far (-1 for the
// whole line). False while no text is revealed.
bool GetShownMessageLines(int* first, int* current, int* revealedBytes);
// Draws the window and the revealed text (inside DrawHudAndMessage).
void DrawMessageWindow();

// Closes the window and forgets its text (at every stage load).
void ClearMessageWindow();
void ResetMessageWindow();
