/*
 * Keeps its value between passes, because WinMain clears it only once.
 */
#include "shell/option_menus.h"

short DisplayMenuCursor = 0;
