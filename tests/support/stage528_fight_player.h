// A scripted player for the gun platform of stage 528, shared by the fight
// test and the walk replay: he keeps under the platform and fires up at it,
// jumps and dashes up into its belly whenever his fuel is full, keeps the
// dash during the arms' sweep for a shot about to reach him, and keeps to
// the strip of floor by the gate, where the ground fires of the firebombs
// stop, while they burn. His key changes can be kept as scripted events.
#pragma once

#include <cmath>
#include <vector>

#include "platform/test_seams.h"
#include "support/headless_runner.h"
#include "support/scripted_player.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace stage528 {

constexpr int BossKind = 30;
constexpr int GateKind = 32;
constexpr int ArmShotKind = 1;
constexpr int FirebombKind = 20;
constexpr int GroundFireKind = 21;
constexpr int FlamePillarKind = 22;
constexpr int BellyGunPattern = 1;
constexpr int ArmsPattern = 3;
constexpr short BossFlag = 10;                    // area 6
constexpr double LastPedestalX = 13 * 32 + 16;   // the rolling dash, at the end of the armoury
constexpr double ShelterX = 104;                 // left of where the ground fires stop (x 160)

// The jump key beside the keys of scripted_player.h.
constexpr int Jump = 32;
constexpr int KeyJump = 80;

struct FightPlayer {
    int held = 0;
    int dashes = 0;
    std::vector<ScriptedKeyEvent>* record = nullptr;   // the key changes as events, when set
};

// Holds exactly these keys from the next frame on.
inline void Hold(FightPlayer* p, int keys, int frame) {
    for (int i = 0; i < 6; ++i) {
        const int mask = 1 << i;
        if ((keys & mask) == (p->held & mask)) continue;
        const int code = i < 5 ? scripted::KeyCodes[i] : KeyJump;
        const bool down = (keys & mask) != 0;
        InjectKey(code, down);
        if (p->record != nullptr) p->record->push_back(ScriptedKeyEvent{frame + 1, code, down});
    }
    p->held = keys;
}

inline int Steer(double targetX, double within) {
    const double dx = targetX - PlayerX;
    if (std::fabs(dx) <= within) return 0;
    return dx < 0 ? scripted::Left : scripted::Right;
}

// A firebomb, a ground fire or a burning pillar.
inline bool FloorBurning() {
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state == StateFree) continue;
        if (b.kind == GroundFireKind || b.kind == FlamePillarKind || b.kind == FirebombKind) return true;
    }
    return false;
}

// An arm shot that will pass within reach of the player's body in the next frames.
inline bool ShotComing(int frames, double reach) {
    for (const EnemyBullet& b : EnemyBulletPool) {
        if (b.state != StateActive || b.kind != ArmShotKind) continue;
        for (int t = 0; t <= frames; ++t) {
            const double dx = b.x + b.velocityX * t - PlayerX;
            const double dy = b.y + b.velocityY * t - (PlayerY - 16);
            if (dx * dx + dy * dy < reach * reach) return true;
        }
    }
    return false;
}

inline bool FuelFull(const FightPlayer& p) {
    return HasRolling != 0 && PlayerFuel >= PlayerMaxFuel && PlayerKnockedBack == 0 && (p.held & scripted::Jet) == 0;
}

// The keys for this frame against the live boss.
inline int FightKeys(FightPlayer* p, const Enemy* boss) {
    using scripted::Jet;
    using scripted::Shoot;
    using scripted::Up;
    if (boss->timer == BellyGunPattern || FloorBurning()) return Steer(ShelterX, 6) | Up | Shoot;
    int keys = Steer(boss->x, 10) | Up | Shoot;
    const bool under = std::fabs(boss->x - PlayerX) < 40;
    if (boss->timer == ArmsPattern) {
        // The fans of the arms sweep the whole floor: the dash carries him
        // through a shot that is about to reach him, unhurt, and into the belly.
        if (FuelFull(*p) && PlayerInvulnerableTimer == 0 && ShotComing(4, 40)) {
            keys |= Jet;
            ++p->dashes;
        }
        return keys;
    }
    // Otherwise a jump and, at its top, a dash straight up into the belly.
    if (!FuelFull(*p) || PlayerAimAngle != 768 || !under) return keys;
    if (PlayerAirState == 0) return keys | Jump;
    if (PlayerVelocityY >= 0) {
        ++p->dashes;
        return keys | Jet;
    }
    return keys;
}

}  // namespace stage528
