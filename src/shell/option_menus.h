// The configuration menus of the title screen.
#pragma once

// The DISPLAY cursor remembered across a display restart, 0 none.
extern short DisplayMenuCursor;
