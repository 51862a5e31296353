// The keys of a scripted player in fights through the real game loop: the
// left, right, up, shoot and jet pack keys as bits, each pressed or let go
// through the input seam only when it changes; and the first live enemy of
// a kind.
#pragma once

#include "platform/test_seams.h"
#include "world/object_pools.h"

namespace scripted {

constexpr int Left = 1, Right = 2, Up = 4, Shoot = 8, Jet = 16;

// The DirectInput codes of the bits, in order.
constexpr int KeyCodes[] = {30, 32, 17, 79, 81};

inline void HoldKeys(int* held, int keys) {
    for (int i = 0; i < 5; ++i) {
        const bool want = (keys >> i & 1) != 0;
        if (want != ((*held >> i & 1) != 0)) InjectKey(KeyCodes[i], want);
    }
    *held = keys;
}

inline Enemy* FindEnemyKind(int kind) {
    for (Enemy& e : EnemyPool) {
        if (e.state != StateFree && e.kind == kind) return &e;
    }
    return nullptr;
}

}  // namespace scripted
