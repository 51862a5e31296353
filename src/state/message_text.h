// The text of the message window: a stage message or the text of an item
// just picked up, read from its file when a routine or the world opens the
// window, and the reveal count that the window of src/screens/ advances and
// draws. Texts are Shift-JIS or ASCII.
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
// Closes the window and forgets its text (at every stage load).
void ClearMessageWindow();
void ResetMessageWindow();
