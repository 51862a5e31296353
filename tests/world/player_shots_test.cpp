/*
 * Places player shots straight into chosen slots and advances them group by group, checking speed,
 * power, size, lifetime and the order of their states. A new shot is in state 1, its first update
 * normally sets it up and moves it to state 2, and state 0 means the slot is free. Group 0 starts
 * at slot 0, group 1 at 1 and group 2 at 97, with 193 the last slot. Each group's end mark is one
 * past its last live shot after an update, and falls back to the group's first slot when it is
 * empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player_test_fixture.h"
#include "world/angles.h"
#include "world/effects.h"

namespace {

class PlayerShotsTest : public PlayerWorldTest {
protected:
    // Rising order matters: a shot that group 1 spawns into group 2 is updated in the same call,
    // as the rocket blast test expects.
    void UpdateAllGroups() {
        for (int g = 0; g < PlayerShotGroupCount; ++g) UpdatePlayerShots(g);
    }
    // Frames until the slot is free again (limit when it never is).
    int LifeOf(int slot, int limit) {
        int frames = 0;
        while (PlayerShots[slot].state != 0 && frames < limit) {
            UpdateAllGroups();
            ++frames;
        }
        return frames;
    }
};

TEST_F(PlayerShotsTest, SpawningRaisesTheGroupMarkAndIgnoresSlotsPastTheTable) {
    SpawnPlayerShot(194, 0, ShotSub, 0, 1, 2, 0, 0.0);
    SpawnPlayerShot(-1, 0, ShotSub, 0, 1, 2, 0, 0.0);
    EXPECT_EQ(PlayerShotEndMarks[1], 1);
    EXPECT_EQ(PlayerShotEndMarks[2], 97);
    // Angles wrap at 1024, so 1030 is stored as 6, and slot 40 raises the mark of group 1 to 41.
    SpawnPlayerShot(40, 1030, ShotSub, 2, 10, 20, 7, 1.5);
    EXPECT_EQ(PlayerShotEndMarks[1], 41);
    const PlayerShot& s = PlayerShots[40];
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.moveAngle, 6);
    EXPECT_EQ(s.drawAngle, 6);
    EXPECT_EQ(s.frame, 4);
    EXPECT_EQ(s.param, 7);
    EXPECT_DOUBLE_EQ(s.realParam, 1.5);
    EXPECT_DOUBLE_EQ(s.originX, 10);
    SpawnPlayerShot(150, 0, ShotDisrupterTrail, 0, 0, 0, 0, 0.0);
    EXPECT_EQ(PlayerShotEndMarks[2], 151);
    // The loop lowers the marks to one past the last live shot.
    ClearPlayerShot(40);
    UpdatePlayerShots(1);
    EXPECT_EQ(PlayerShotEndMarks[1], 1);
    // Slot 193 replaces whatever dash was there.
    SpawnPlayerShot(DashShotSlot, 0, ShotDash, 0, 0, 0, 0, 1.0);
    PlayerShots[DashShotSlot].param2 = 9;
    SpawnPlayerShot(DashShotSlot, 0, ShotDashAura, 0, 0, 0, 0, 1.0);
    EXPECT_EQ(PlayerShots[DashShotSlot].kind, ShotDashAura);
    EXPECT_EQ(PlayerShots[DashShotSlot].param2, 0);
}

TEST_F(PlayerShotsTest, TheResetPutsTheGroupMarksBack) {
    SpawnPlayerShot(0, 0, ShotSub, 0, 1, 2, 0, 0.0);
    SpawnPlayerShot(40, 0, ShotSub, 0, 1, 2, 0, 0.0);
    SpawnPlayerShot(150, 0, ShotSub, 0, 1, 2, 0, 0.0);
    ResetGameState();
    EXPECT_EQ(PlayerShotEndMarks[0], 0);
    EXPECT_EQ(PlayerShotEndMarks[1], 1);
    EXPECT_EQ(PlayerShotEndMarks[2], 97);
}

TEST_F(PlayerShotsTest, BulletKindsFlyAtTheirSpeedsWithTheirPower) {
    struct Case {
        int kind;
        short level;
        double speed;
        int power;
    };
    const Case cases[] = {
        {ShotMachineGun, 0, 15, 70}, {ShotMachineGun, 6, 15, 94}, {ShotShotgunPellet, 0, 12, 35},
        {ShotShotgunPellet, 3, 12, 42}, {ShotSub, 1, 13, 66},     {ShotRocket, 2, 9.0, 0},
        {ShotDisrupter, 1, 9, 264},
    };
    for (const Case& c : cases) {
        SetUp();
        // 256 + 512 = 768 points straight up, so the distance flown is y0 - y1, a positive number.
        SpawnPlayerShot(5, 256 + 512, c.kind, c.level, PlayerX, PlayerY - 100, 0, 0.0);   // straight up
        UpdateAllGroups();
        const PlayerShot& s = PlayerShots[5];
        ASSERT_EQ(s.state, 2) << c.kind;
        EXPECT_EQ(s.power, c.power) << c.kind;
        EXPECT_NEAR(s.speed, c.speed, 1e-9) << c.kind;
        // The disrupter weaves, so its advance is read from real2 rather than y.
        const double y0 = s.realParam != 0 && c.kind == ShotDisrupter ? s.real2 : s.y;
        UpdateAllGroups();
        const double y1 = c.kind == ShotDisrupter ? s.real2 : s.y;
        if (c.kind != ShotMachineGun) {
            // The wall sweep travels along the angle toward the new point, which reads 769 straight up.
            EXPECT_NEAR(y0 - y1, c.speed, 0.01) << c.kind;
        } else {
            // The spread tilts the flight, so the speed is taken from both components. Twelve
            // units of 1024 are about 4 degrees.
            EXPECT_NEAR(std::hypot(s.velocityX, s.velocityY), 15, 1e-9);
            EXPECT_LE(std::abs(AngleDiffInt(s.moveAngle, 768)), 12) << "the spread stays within 12";
        }
    }
}

TEST_F(PlayerShotsTest, ABulletLeavingTheViewEndsAndIsFreed) {
    SpawnPlayerShot(1, 0, ShotMachineGun, 0, PlayerX, PlayerY - 6, 0, 0.0);
    PlayerShots[1].moveAngle = 0;
    // From the middle of the view at 15 px per frame it passes 896 + 64 after about 35 frames.
    const int life = LifeOf(1, 200);
    // The shot has 960 - 448 = 512 px to go, and 512 / 15 = 34.1, so it is out in its 35th moving
    // frame; the range leaves room for set-up and removal.
    EXPECT_GE(life, 33);
    EXPECT_LE(life, 38);
}

TEST_F(PlayerShotsTest, AShotFiredIntoAWallShowsOnlyItsEndAnimation) {
    SpawnPlayerShot(1, 0, ShotSub, 0, PlayerX, PlayerY, 0, 0.0);
    PlayerShots[1].muzzleClear = 0;
    UpdateAllGroups();
    EXPECT_EQ(PlayerShots[1].state, 3);
    std::vector<int> frames;
    while (PlayerShots[1].state != 0 && frames.size() < 50) {
        UpdateAllGroups();
        if (PlayerShots[1].state != 0) frames.push_back(PlayerShots[1].frame);
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 5);
    EXPECT_EQ(frames.back(), 8);
    // Four cells of three frames would make 12; the frame of the set-up update above is not in the
    // list.
    EXPECT_EQ(frames.size(), 11u) << "cells 5-8, one per three frames";
}

TEST_F(PlayerShotsTest, BulletsStopAtWalls) {
    FillRows(0, MapHeight - 1, 14, 14, 1);
    SpawnPlayerShot(1, 0, ShotSub, 0, PlayerX, PlayerY - 6, 0, 0.0);
    for (int f = 0; f < 20 && PlayerShots[1].state == 2 + 0; ++f) UpdateAllGroups();
    for (int f = 0; f < 20 && PlayerShots[1].state != 0; ++f) {
        EXPECT_LE(PlayerShots[1].x, 14 * 32 + 1);
        UpdateAllGroups();
    }
}

TEST_F(PlayerShotsTest, RocketBlastHurtsEveryOtherFrameWeakerEachTime) {
    SpawnPlayerShot(3, 0, ShotRocket, 0, PlayerX, PlayerY, 0, 0.0);
    UpdateAllGroups();
    // Ends the rocket by request after its set-up update. Slot 3 leaves its blast in slot 3 + 96 =
    // 99, inside group 2.
    PlayerShots[3].endRequest = 3;
    UpdateAllGroups();
    const PlayerShot& blast = PlayerShots[3 + 96];
    ASSERT_EQ(blast.kind, ShotRocketBlast);
    EXPECT_EQ(PlayerShots[3].state, 4);
    EXPECT_EQ(blast.state, 2) << "group 2 runs after group 1, so the blast is set up in the same frame";
    EXPECT_EQ(blast.power, 0);
    std::vector<int> powers;
    while (blast.state != 0 && powers.size() < 60) {
        UpdateAllGroups();
        if (blast.state != 0) powers.push_back(blast.power);
    }
    ASSERT_GE(powers.size(), 5u);
    EXPECT_EQ(powers[0], 38);
    EXPECT_EQ(powers[1], 0);
    // The factor is the frames left out of 32, so the first hit is 32 * 38 / 32 = 38 and the next,
    // two frames later, 30 * 38 / 32 = 35 after integer division. The zeros between make it hurt
    // every other frame.
    EXPECT_EQ(powers[2], 30 * 38 / 32);
    EXPECT_EQ(powers[3], 0);
    EXPECT_EQ(powers.size(), 32u) << "32 active frames";
    EXPECT_EQ(blast.boxRadius[0], -1);
}

TEST_F(PlayerShotsTest, RocketBlastSizeGrowsWithTheLevel) {
    SpawnPlayerShot(100, 0, ShotRocketBlast, 6, PlayerX, PlayerY, 0, 1.0);
    UpdateAllGroups();
    EXPECT_EQ(PlayerShots[100].boxRadius[0], 167);
    SpawnPlayerShot(101, 0, ShotRocketBlast, 0, PlayerX, PlayerY, 0, 1.0);
    UpdateAllGroups();
    EXPECT_EQ(PlayerShots[101].boxRadius[0], 61);
}

TEST_F(PlayerShotsTest, DashBurstsThirtyTwoFramesThenItsAuraSixteen) {
    HasRolling = 1;
    Step(HoldJet, true);
    ASSERT_EQ(PlayerShots[DashShotSlot].kind, ShotDash);
    // The press frame is already a burst frame, so the count starts at 1, and it ends on the frame
    // that turns the same slot into the aura: 32 + 1 = 33.
    int burst = 1;
    while (PlayerShots[DashShotSlot].kind == ShotDash && burst < 100) {
        Step(0, true);
        ++burst;
    }
    int aura = 0;
    while (PlayerShots[DashShotSlot].state != 0 && aura < 100) {
        EXPECT_EQ(PlayerShots[DashShotSlot].power, 2000);
        Step(0, true);
        ++aura;
    }
    EXPECT_NEAR(burst, 33, 1);
    EXPECT_NEAR(aura, 16, 1);
    EXPECT_FALSE(IsDashAlive());
}

TEST_F(PlayerShotsTest, DisrupterPairWeavesInMirrorImageAndLeavesTrails) {
    SpawnPlayerShot(1, 1023, ShotDisrupter, 0, PlayerX, PlayerY - 50, 0, 0.0);
    PlayerShots[1].aimOffset = -1;
    SpawnPlayerShot(2, 1, ShotDisrupter, 0, PlayerX, PlayerY - 50, 0, 0.0);
    PlayerShots[2].aimOffset = 1;
    // Angles 1023 and 1 lie one unit either side of 0. Setting both to 0 gives the pair one common
    // axis, so the sign of aimOffset is what parts them.
    PlayerShots[1].moveAngle = PlayerShots[1].drawAngle = 0;
    PlayerShots[2].moveAngle = PlayerShots[2].drawAngle = 0;
    for (int f = 0; f < 6; ++f) UpdateAllGroups();
    const double base = PlayerY - 50;
    EXPECT_NEAR(PlayerShots[1].y - base, -(PlayerShots[2].y - base), 1e-9);
    EXPECT_NE(PlayerShots[1].y, base);
    int trails = 0;
    for (int s = BlastShotFirst; s <= BlastShotLast; ++s) trails += PlayerShots[s].kind == ShotDisrupterTrail ? 1 : 0;
    EXPECT_GE(trails, 8);
    EXPECT_EQ(PlayerShots[97].collides, 0);
}

TEST_F(PlayerShotsTest, HomingSpeedsUpAndSteersOnlyWithTheHomingWeaponInHand) {
    SpawnPlayerShot(1, 0, ShotHoming, 0, PlayerX, PlayerY - 100, 0, 0.0);
    UpdateAllGroups();
    EXPECT_DOUBLE_EQ(PlayerShots[1].speed, 5.6);
    UpdateAllGroups();
    // At 0.7 per frame the speed reaches 8.4 after four gains, 5.6 + 4 * 0.7, and the ten frames
    // below show that it stays near that.
    EXPECT_DOUBLE_EQ(PlayerShots[1].speed, 5.6 + 0.7);
    for (int f = 0; f < 10; ++f) UpdateAllGroups();
    EXPECT_NEAR(PlayerShots[1].speed, 8.4, 0.7);
    // A target above: it turns toward it only while the homing weapon is held.
    for (int held = 0; held < 2; ++held) {
        SetUp();
        CurrentWeapon = held == 1 ? WeaponHoming : WeaponSub;
        SpawnPlayerShot(1, 0, ShotHoming, 0, PlayerX, PlayerY - 100, 0, 0.0);
        for (int f = 0; f < 5; ++f) {
            UpdateAllGroups();
            // Recorded after the update, the target can be used by the next one, so five rounds
            // give four updates that can steer.
            RecordNearestTarget(1, PlayerX, PlayerY - 400);
        }
        if (held == 1) {
            EXPECT_NE(PlayerShots[1].moveAngle, 0);
        } else {
            EXPECT_EQ(PlayerShots[1].moveAngle, 0);
        }
    }
}

TEST_F(PlayerShotsTest, AHomingShotKeepsTheNearestTargetOfTheFrame) {
    SpawnPlayerShot(1, 0, ShotHoming, 0, 1000, 600, 0, 0.0);
    PlayerShot& s = PlayerShots[1];
    s.targetState = 0;
    RecordNearestTarget(1, 1200, 600);
    EXPECT_EQ(s.targetState, 0) << "a shot that is not looking records nothing";
    s.targetState = 1;
    RecordNearestTarget(1, 1300, 600);
    EXPECT_EQ(s.targetState, 2);
    EXPECT_EQ(s.targetX, 1300);
    RecordNearestTarget(1, 1000, 800);    // 200 away beats 300
    EXPECT_EQ(s.targetX, 1000);
    EXPECT_EQ(s.targetY, 800);
    RecordNearestTarget(1, 1150, 750);    // 212 away loses to 200
    EXPECT_EQ(s.targetX, 1000);
    EXPECT_EQ(s.targetY, 800);
    RecordNearestTarget(1, 1000, 400);    // as near: the first stays
    EXPECT_EQ(s.targetY, 800);
    RecordNearestTarget(1, 1010, 590);    // 14 away wins
    EXPECT_EQ(s.targetX, 1010);
    EXPECT_EQ(s.targetY, 590);
    // The same from a first target up and to the left of the shot.
    s.targetState = 1;
    RecordNearestTarget(1, 800, 500);
    RecordNearestTarget(1, 1200, 700);    // as near: the first stays
    EXPECT_EQ(s.targetX, 800);
    RecordNearestTarget(1, 990, 610);     // 14 away wins
    EXPECT_EQ(s.targetX, 990);
    EXPECT_EQ(s.targetY, 610);
}

TEST_F(PlayerShotsTest, WorldShiftMovesLiveShotsOnlyInAShiftedFrame) {
    SpawnPlayerShot(1, 0, ShotSub, 0, 100, 100, 0, 0.0);
    WorldShiftX = 50;
    WorldShiftY = -20;
    WorldShifted = 0;
    ShiftPlayerShots(1, PlayerShotEndMarks[1]);
    EXPECT_DOUBLE_EQ(PlayerShots[1].x, 100);
    WorldShifted = 1;
    // x becomes 100 + 50 = 150, and the origin moves along, 100 - 20 = 80 for y, which keeps its
    // offset from the shot.
    ShiftPlayerShots(1, PlayerShotEndMarks[1]);
    EXPECT_DOUBLE_EQ(PlayerShots[1].x, 150);
    EXPECT_DOUBLE_EQ(PlayerShots[1].originY, 80);
}

}  // namespace

namespace {

// A spark starts 32 px along its beam, runs 32 px per frame and dies 32 px short of the beam's end,
// or at once when the beam is too short or no longer active.
TEST_F(PlayerShotsTest, LightningSparkRunsAlongItsBeamAndDiesShortOfItsEnd) {
    struct Case {
        double beamLength;
        int beamState;
        std::vector<double> distances;  // distance along the beam after each moving frame, until freed
    };
    const std::vector<Case> cases = {
        {200, 2, {32, 64, 96, 128, 160}},
        {32, 2, {}},   // nothing left beyond the spark's start: freed at set-up
        {200, 3, {}},  // the beam is ending: the spark goes with it
    };
    for (const Case& c : cases) {
        SetUp();
        PlayerShot& beam = PlayerShots[1];
        beam.state = 2;
        beam.kind = ShotLightning;
        beam.x = 100;
        beam.y = 200;
        // Straight down, since y grows downwards: the distance along the beam is then simply y -
        // 200.
        beam.drawAngle = 256;
        beam.length = c.beamLength;
        SpawnPlayerShot(2, 256, ShotLightningSegment, 0, 100, 232, 1, 0.0);
        // Called directly instead of through the groups, so the hand-made beam in slot 1 is not
        // updated itself. This first call is the set-up, and the moving frames follow in the loop.
        PlayerShotLightningSegment(2);
        if (c.beamLength <= 32) {
            EXPECT_EQ(PlayerShots[2].state, 0) << "beam " << c.beamLength;
            continue;
        }
        ASSERT_EQ(PlayerShots[2].state, 2);
        EXPECT_EQ(PlayerShots[2].parentSlot, 1);
        // The state changes after the set-up, so the spark starts on an active beam and has to
        // notice the beam's end in its first moving frame.
        beam.state = c.beamState;
        std::vector<double> seen;
        for (int f = 0; f < 10 && PlayerShots[2].state != 0; ++f) {
            PlayerShotLightningSegment(2);
            if (PlayerShots[2].state == 0) break;
            EXPECT_DOUBLE_EQ(PlayerShots[2].x, 100);
            seen.push_back(PlayerShots[2].y - 200);
        }
        EXPECT_EQ(PlayerShots[2].state, 0);
        // On a 200 px beam the limit is 200 - 32 = 168: a spark at 160 is still inside, and the
        // next step to 192 is not.
        EXPECT_EQ(seen, c.distances) << "beam " << c.beamLength << " state " << c.beamState;
    }
}

}  // namespace
