// The logo and the title screen.
#pragma once

// 0 when the window was closed, else 1.
int ShowLogo();
// 1 to start a game (stage and difficulty set), 0 to leave the title cycles.
int RunTitleMenu();
