// The scripted player of the final base 523 on the demo data, from the foot of
// the base to the end of the base boss: he rides the wide lift up to the
// middle level, walks left along the armoury (tapping shoot takes each item
// and closes its message) onto the final lift by the left wall, rides it into
// the arena, whose arrival starts the fight, and shoots the core from beside
// it. Whenever his jet pack is full he rolls into the core (the rolling dash
// from the pedestal at the foot of the base: 2000 a roll, and no harm while it
// lasts), on every difficulty: a player who comes up the whole game with his
// gun drained by hits needs it. Between rolls, on EASY to HARD he hops when a
// shot comes at him; on INSANE, whose shots come too fast to wait for, he
// hops in a steady rhythm.
//
// Use: one FinalBaseRoute per run; call Step() once in every frame of stage
// 523 whose assets are loaded (from the stage's first frame on). It presses
// and lets go of the keys of that frame through the input seam and says
// whether the fight is still on; once the base boss has started to die it
// lets go of every key and returns false. Release() lets go of whatever is
// still held (before the window is closed, say).
#pragma once

#include <cmath>
#include <vector>

#include "platform/test_seams.h"
#include "state/difficulty.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "support/headless_runner.h"
#include "world/object_pools.h"
#include "world/player.h"

struct FinalBaseRoute {
    // The keys as bits, in the order of Codes.
    static constexpr int Left = 1, Right = 2, Up = 4, Shoot = 8, Jump = 16, Jet = 32;
    static constexpr int Codes[] = {30, 32, 17, 79, 80, 81};
    static constexpr int BossKind = 30;
    static constexpr double LiftX = 672;          // the wide lift's middle, at the foot of the base
    static constexpr double FinalLiftX = 112;     // the final lift's middle, by the left wall
    static constexpr double MiddleLevelY = 1100;  // above this the player is past the first ride
    static constexpr double FiringX = 440;        // where he stands to shoot the core
    static constexpr double DodgeRange = 160;     // a shot this near and closing makes him hop
    static constexpr int HopPeriod = 64, HopFrames = 12;   // the rhythm of hops on INSANE
    static constexpr int HopPhase = 30;                    // where in it the fight starts

    int stageFrame = 0;   // frames of stage 523 seen by Step
    int fightFrame = 0;   // frames since the final lift's arrival
    int held = 0;
    // When given, every key change is kept as a scripted event of the frame
    // whose poll sees it (the run frame `frame` plus one), for a replay.
    std::vector<ScriptedKeyEvent>* events = nullptr;
    int frame = 0;

    void Hold(int keys) {
        for (int i = 0; i < 6; ++i) {
            const bool want = (keys >> i & 1) != 0;
            if (want == ((held >> i & 1) != 0)) continue;
            InjectKey(Codes[i], want);
            if (events != nullptr) events->push_back(ScriptedKeyEvent{frame + 1, Codes[i], want});
        }
        held = keys;
    }

    void Release() { Hold(0); }

    static bool BossBreaking() {
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateFree && e.kind == BossKind) return e.state >= StateDying;
        }
        return false;
    }

    static int Steer(double targetX) {
        const double dx = targetX - PlayerX;
        if (std::fabs(dx) <= 8) return 0;
        return dx < 0 ? Left : Right;
    }

    // A harmful bullet near the middle of his body and moving toward it.
    static bool ShotClosing() {
        for (const EnemyBullet& b : EnemyBulletPool) {
            if (b.state != StateActive || b.damage <= 0) continue;
            const double dx = b.x - PlayerX;
            const double dy = b.y - (PlayerY - 16);
            if (dx * dx + dy * dy < DodgeRange * DodgeRange && dx * b.velocityX + dy * b.velocityY < 0) return true;
        }
        return false;
    }

    // Tapping shoot also closes the message of each item taken.
    int Tap() const { return stageFrame / 5 % 2 == 0 ? Shoot : 0; }

    int Keys() const {
        if (StageWork[0] != 1) {
            if (PlayerY > MiddleLevelY) return Steer(LiftX) | Tap();
            return Steer(FinalLiftX) | Tap();
        }
        const int keys = Steer(FiringX);
        if (keys != 0) return keys | Tap();
        if (HasRolling == 1 && PlayerFuel >= PlayerMaxFuel && (held & Jet) == 0) return Shoot | Jet;
        if (Difficulty != 3) return Shoot | (ShotClosing() ? Jump : 0);
        return Shoot | ((fightFrame + HopPhase) % HopPeriod < HopFrames ? Jump : 0);
    }

    bool Step() {
        ++stageFrame;
        if (StageWork[0] == 1) ++fightFrame;
        const bool fighting = !BossBreaking();
        Hold(fighting ? Keys() : 0);
        return fighting;
    }
};
