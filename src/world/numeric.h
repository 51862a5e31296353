// Conversions whose exact meaning the game's arithmetic depends on: every mover,
// probe and drawing routine uses this one copy.
#pragma once

// Truncation toward zero (-2.7 gives -2), defined for every double: NaN gives 0
// and values beyond the int range give the nearest int.
inline int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
