// The ending screen after the game is completed.
#pragma once

// 0 when the window was closed, else 1.
int ShowEnding();
