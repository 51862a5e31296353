// The YES/NO prompt of the quit, overwrite, reset and erase questions.
#pragma once

// 0 YES, 1 NO.
extern short DialogCursor;

constexpr short ChoiceUndecided = -1;
constexpr short ChoiceCancelled = -2;

// One frame of the prompt: the answer under the cursor (0 YES, 1 NO) when OK
// was pressed, -2 for CANCEL or ESC, -1 while undecided. The caller draws the
// dialog and starts the prompt with DialogCursor 1 and KeysReleasedLatch 0.
short UpdateChoicePrompt();

void ResetChoicePrompt();
