/*
 * Holds the prompt's shared cursor, which starts on NO.
 */
#include "shell/choice_prompt.h"

short DialogCursor = 1;
