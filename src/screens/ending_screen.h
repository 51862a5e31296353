// The ending screen after the game is completed: decides the ending, records
// a best result and shows the totals.
#pragma once

enum EndingKind : short {
    NormalEnd = 0,
    GoodEnd = 1,
    PerfectEnd = 2,
};

// Items collected in percent (of 60, or of 63 on HARD and INSANE), 0-100.
short ItemsPercentOf(short itemsCollected, short difficulty);
// PerfectEnd for 100 % items and map, else GoodEnd once area 6's event flag 6 is set, else NormalEnd.
EndingKind DecideEnding(short itemsPercent, short mapPercent);

// 0 when the window was closed, else 1 (becomes ContinueFlag).
int ShowEnding();
