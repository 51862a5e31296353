// The message window over the frozen scene.
#pragma once

// 1 while a message window is open.
extern unsigned char MessageWindowOpen;

// One frozen frame of the open window: reveal and close.
void UpdateMessageWindow();

// Closes the window and forgets its text (at every stage load).
void ClearMessageWindow();
