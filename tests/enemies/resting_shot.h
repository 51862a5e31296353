// A player shot of the sub weapon resting on a point, for routine tests that
// need something to shoot at their record.
#pragma once

#include "world/player_shots.h"

inline void PlaceRestingShot(int slot, double x, double y, int power, short radius) {
    PlayerShot& s = PlayerShots[slot];
    s = PlayerShot{};
    s.state = 2;
    s.kind = ShotSub;
    s.x = x;
    s.y = y;
    s.power = power;
    s.hitMode = 2;   // ends on the first hit
    s.collides = 1;
    s.boxRadius[0] = radius;
    const int group = PlayerShotGroupOf(slot);
    if (PlayerShotEndMarks[group] <= slot) PlayerShotEndMarks[group] = static_cast<short>(slot + 1);
}
