// The message window over the frozen scene: the text of state/message_text.h
// revealed a character at a time and closed on OK or CANCEL once all of it is
// shown, drawn with the default font.
#pragma once

#include "state/message_text.h"

// One frozen frame of the open window: reveal and close.
void UpdateMessageWindow();
// The lines the window shows: first .. current (at most 16, older lines scroll
// off the top) and the bytes of the current line revealed so far (-1 for the
// whole line). False while no text is revealed.
bool GetShownMessageLines(int* first, int* current, int* revealedBytes);
// Draws the window and the revealed text (inside DrawHudAndMessage).
void DrawMessageWindow();
