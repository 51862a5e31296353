// A small walled-in stage for the player tests: a flat floor, wide camera
// limits, a full progress state and input scripted through the play actions.
#pragma once

#include <cstring>

#include "state/input.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/camera.h"
#include "world/player.h"
#include "world/player_shots.h"
#include "world/weapons.h"
#include "world_fixture.h"

// Play-action bits of an input script.
enum : unsigned {
    HoldLeft = 1u << 0,
    HoldRight = 1u << 1,
    HoldUp = 1u << 2,
    HoldDown = 1u << 3,
    HoldShoot = 1u << 4,
    HoldJump = 1u << 5,
    HoldJet = 1u << 6,
};

struct ScriptStep {
    int frames;
    unsigned held;
};

class PlayerWorldTest : public WorldTest {
protected:
    static constexpr int FloorRow = 15;
    static constexpr double StandY = FloorRow * 32 - 32;   // the feet on the floor
    static constexpr double StartX = 320;

    void SetUp() override {
        WorldTest::SetUp();
        MapWidth = 64;
        MapHeight = 24;
        FillRows(FloorRow, MapHeight - 1, 0, MapWidth - 1, 1);
        CameraLimitLeft = CameraLimitTargetLeft = 0;
        CameraLimitRight = CameraLimitTargetRight = MapWidth * 32;
        CameraLimitTop = CameraLimitTargetTop = 0;
        CameraLimitBottom = CameraLimitTargetBottom = MapHeight * 32;
        PlayerHp = PlayerMaxHp = 300;
        PlayerMaxFuel = PlayerFuel = 200;
        FuelRechargeDelay = 0;
        PlayerSpeedLevel = 0;
        HasRolling = 0;
        for (int w = 0; w < WeaponCount; ++w) {
            WeaponLevel[w] = -1;
            WeaponEnergy[w] = -1;
            WeaponBoostTimer[w] = 0;
        }
        WeaponLevel[WeaponSub] = 0;
        CurrentWeapon = WeaponSub;
        InitPlayer(0);
        ResetPlayerShots();
        PlayerShotEndMarks[0] = 0;
        PlayerShotEndMarks[1] = 1;
        PlayerShotEndMarks[2] = 97;
        PlayerX = StartX;
        PlayerY = StandY;
        FadeAlpha = 0;
        FrameCounter = 0;
        ShootReleasedFlag = 1;
        ScriptedInputMode = 1;
        std::memset(counters, 0, sizeof counters);
        FollowCamera();
    }

    static void FillRows(int firstRow, int lastRow, int firstColumn, int lastColumn, short code) {
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = firstColumn; c <= lastColumn; ++c) TerrainMap[r][c] = code;
    }

    // Keeps the player in the middle of the view, so that nothing is culled.
    static void FollowCamera() {
        CameraX = 448 - PlayerX;
        CameraY = 224 - PlayerY;
    }

    // One frame of the player with these actions held (hold counters as the input poll keeps them).
    void Step(unsigned held, bool withShots = false) {
        for (int a = 0; a < PlayActionCount; ++a) {
            counters[a] = (held & (1u << a)) != 0 ? counters[a] + 1 : 0;
            ScriptedButtons[a] = static_cast<short>(counters[a]);
        }
        FrameCounter = (FrameCounter + 1) % FrameCounterModulus;
        UpdatePlayer();
        if (withShots) {
            for (int g = 0; g < PlayerShotGroupCount; ++g) UpdatePlayerShots(g);
        }
        FollowCamera();
    }

    void Run(const ScriptStep* steps, int count, bool withShots = false) {
        for (int i = 0; i < count; ++i)
            for (int f = 0; f < steps[i].frames; ++f) Step(steps[i].held, withShots);
    }

    int counters[PlayActionCount] = {};
};

// Walking speeds of the speed levels, as single-precision constants widened.
inline double WalkSpeedOfLevel(int level) {
    return double(2.4f) + double(0.4f) * level;
}
