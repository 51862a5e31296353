// The button and cursor rules that every menu of the game shares.
#pragma once

// Menu sound effects.
constexpr int SoundMenuCursor = 0;
constexpr int SoundMenuOk = 1;
constexpr int SoundMenuCancel = 2;

// A held direction repeats every frame once it has been held longer than this.
constexpr int MenuRepeatDelay = 16;

// OK: the shoot/OK action's pad counter or the RETURN key's counter at 1.
bool IsMenuOk();
// OK through the pad counter only (the automap ignores RETURN).
bool IsMenuOkPad();
// CANCEL: the jump/cancel action's pad counter at 1.
bool IsMenuCancel();
// A direction action's pad counter at 1 or held longer than MenuRepeatDelay.
bool IsMenuDirectionRepeat(int padAction);
// A direction action's pad counter at 1.
bool IsMenuDirectionPressed(int padAction);
// -1 when left was just pressed, else 1 when right was, else 0.
int MenuHorizontalStep();
// A direction action's pad counter above 0.
bool IsMenuDirectionHeld(int padAction);

// Up moves the cursor one row up, else down one row down (with repeat); each
// move requests the cursor sound; the result wraps into 0 .. rows - 1.
short MoveMenuCursor(short cursor, int rows);
// The same with left and right over the six columns of MenuSubCursor (a value
// of 6 or more is first taken as 5); returns the new column.
short MoveRowCursor();
