/*
 * Plays the player's weapons through whole frames of scripted input and checks when shots leave,
 * which slots they take, how a weapon runs out and how one weapon replaces another. Each test puts
 * a weapon in the player's hand, steps frames with chosen actions held, then reads the shot table,
 * cooldown, recoil and banner state directly. All of that state is global, so a test that tries
 * several weapons or levels in turn either calls SetUp again between them or runs enough frames
 * for the previous round to finish. Shot records move only in steps that ask for it; elsewhere
 * they stay as they were spawned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "player_test_fixture.h"
#include "world/angles.h"
#include "world/player_damage.h"

namespace {

class PlayerWeaponsTest : public PlayerWorldTest {
protected:
    // Sets the current and the selected weapon together, because a difference between the two
    // starts the switch animation, during which nothing fires. Call it after SetUp, which puts
    // every weapon but the sub weapon back to level -1.
    void Hold(short weapon, short level, bool boosted) {
        WeaponLevel[weapon] = level;
        WeaponEnergy[weapon] = static_cast<short>(WeaponMaxEnergyTable[weapon]);
        WeaponBoostTimer[weapon] = boosted ? 2000 : 0;
        CurrentWeapon = SelectedWeapon = weapon;
    }
    // Frames between the shots of a held trigger.
    std::vector<int> ShotFrames(int frames) {
        // A shot is recognised by the recoil standing at exactly 4.0 after the step, so the result
        // holds frame numbers counted from 0. Shots are updated too, so that those which end give
        // their slots back during a long burst.
        std::vector<int> shots;
        for (int f = 0; f < frames; ++f) {
            Step(HoldShoot, true);
            if (WeaponRecoil == 4.0) shots.push_back(f);
        }
        return shots;
    }
    static int CountLive(int first, int last, int kind) {
        int n = 0;
        // Both ends of the slot range are included, and any state but 0 counts, so a shot that is
        // just ending is still live here.
        for (int s = first; s <= last; ++s) n += PlayerShots[s].state != 0 && PlayerShots[s].kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(PlayerWeaponsTest, EveryWeaponFiresAtTheIntervalOfItsEffectiveLevel) {
    // Frames between shots at effective levels 0 to 6.
    struct Row {
        short weapon;
        int kind;
        int interval[7];
    };
    const Row rows[] = {
        {WeaponSub, ShotSub, {18, 12, 12, 12, 12, 12, 12}},
        {WeaponMachineGun, ShotMachineGun, {6, 6, 5, 5, 4, 4, 3}},
        {WeaponShotgun, ShotShotgunPellet, {21, 21, 21, 21, 21, 21, 21}},
        {WeaponRocket, ShotRocket, {27, 26, 25, 24, 23, 22, 21}},
        {WeaponHoming, ShotHoming, {9, 9, 8, 8, 7, 7, 6}},
        {WeaponDisrupter, ShotDisrupter, {38, 36, 34, 32, 30, 28, 26}},
    };
    for (const Row& r : rows) {
        for (int effective = 0; effective <= 6; ++effective) {
            // Each effective level as a plain level and as the level below it with a boost.
            for (const bool boosted : {false, true}) {
                // A boost adds one level: effective level 3 is tried as plain 3 and as boosted 2.
                // Stored levels run from 0 to 5, so effective 0 exists only without a boost and
                // effective 6 only with one, which leaves twelve cases per weapon.
                const short level = static_cast<short>(boosted ? effective - 1 : effective);
                if (level < 0 || level > 5) continue;
                SCOPED_TRACE(testing::Message() << "weapon " << r.weapon << " level " << level
                                                << (boosted ? " boosted" : ""));
                const int interval = r.interval[effective];
                // Clears the shots, hold counters and weapon tables of the previous case; without
                // it the first shot could not be expected on frame 0.
                SetUp();
                Hold(r.weapon, level, boosted);
                EXPECT_EQ(GetFireInterval(r.weapon), interval);
                const std::vector<int> shots = ShotFrames(100);
                // The slowest row, 38 frames, fires at frames 0, 38 and 76 of the 100, so three
                // shots are the fewest a correct run can give.
                ASSERT_GE(shots.size(), 3u);
                EXPECT_EQ(shots[0], 0) << "the first shot leaves at once";
                for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], interval);
                EXPECT_GT(CountLive(FiredShotFirst, FiredShotLast, r.kind), 0);
                EXPECT_EQ(WeaponEnergy[r.weapon], WeaponMaxEnergyTable[r.weapon]) << "firing costs nothing";
            }
        }
    }
}

TEST_F(PlayerWeaponsTest, ShotgunAndDisrupterFillTheirSlotBlocks) {
    for (short level = 0; level <= 6; ++level) {
        SetUp();
        Hold(WeaponShotgun, level > 5 ? 5 : level, level > 5);
        // With the aim at 0 a pellet's angle is its table offset alone, wrapped into the angle
        // range.
        PlayerAimAngle = 0;
        Step(HoldShoot);
        // Level 0 fires 5 pellets and level 6 fires 11, which exactly fills the block of slots 1
        // to 11. Level 6 is reached as a boosted level 5.
        const int pellets = 5 + level;
        for (int i = 0; i < 11; ++i) {
            const PlayerShot& s = PlayerShots[1 + i];
            if (i < pellets) {
                EXPECT_EQ(s.state, 1) << "level " << level << " pellet " << i;
                EXPECT_EQ(s.moveAngle, WrapAngleInt(ShotgunPelletOffsets[level][i])) << "level " << level;
                EXPECT_EQ(s.level, level);
            } else {
                EXPECT_EQ(s.state, 0) << "level " << level << " slot " << 1 + i;
            }
        }
    }
    // A single pellet left in the first block moves the next volley to the second one.
    SetUp();
    Hold(WeaponShotgun, 0, false);
    // Slot 5 is the last one a five-pellet volley would need in the first block. The block is
    // refused as a whole, so slot 1 stays empty although it was free.
    SpawnPlayerShot(5, 0, ShotShotgunPellet, 0, PlayerX, PlayerY, 0, 0.0);
    Step(HoldShoot);
    EXPECT_EQ(PlayerShots[12].state, 1);
    EXPECT_EQ(PlayerShots[1].state, 0);
    // The disrupter pair takes two neighbouring slots starting at 1, 11, 21...
    SetUp();
    Hold(WeaponDisrupter, 0, false);
    // Occupying slot 2 spoils the pair 1 and 2, so the next pair tried is 11 and 12.
    SpawnPlayerShot(2, 0, ShotSub, 0, PlayerX, PlayerY, 0, 0.0);
    Step(HoldShoot);
    EXPECT_EQ(PlayerShots[11].kind, ShotDisrupter);
    EXPECT_EQ(PlayerShots[12].kind, ShotDisrupter);
    EXPECT_EQ(PlayerShots[11].aimOffset, -1);
    EXPECT_EQ(PlayerShots[12].aimOffset, 1);
}

TEST_F(PlayerWeaponsTest, FullShotTableFiresNothingAndKeepsTheCooldownFree) {
    Hold(WeaponMachineGun, 0, false);
    for (int s = FiredShotFirst; s <= FiredShotLast; ++s) PlayerShots[s].state = 2;
    // Shots are not updated here, so the filler records keep their slots occupied. A refused shot
    // must leave both cooldown and recoil at 0, or the slot freed below would have to wait.
    Step(HoldShoot);
    EXPECT_EQ(FireCooldown, 0);
    EXPECT_EQ(WeaponRecoil, 0.0);
    PlayerShots[40].state = 0;
    Step(HoldShoot);
    EXPECT_EQ(PlayerShots[40].state, 1) << "the next free slot fires at once";
    EXPECT_EQ(FireCooldown, 6);
}

TEST_F(PlayerWeaponsTest, AnEmptiedWeaponSwitchesToTheSubWeaponWithTheBanner) {
    Hold(WeaponRocket, 2, false);
    WeaponLevel[WeaponMachineGun] = 0;
    WeaponEnergy[WeaponMachineGun] = 280;
    WeaponEnergy[WeaponRocket] = 20;
    DamagePlayer(0, 30, 0);
    // The energy of the weapon in hand may drop below zero instead of stopping there.
    EXPECT_EQ(WeaponEnergy[WeaponRocket], -90);
    // Ends the effects of the hit, so that the following frames run as ordinary ones.
    PlayerInvulnerableTimer = 0;
    PlayerKnockedBack = 0;
    PlayerKnockbackSpeed = 0;
    Step(0);
    EXPECT_EQ(SelectedWeapon, WeaponSub);
    EXPECT_EQ(WeaponOutBannerTimer, WeaponRocket * 1000 + 192 - 0);
    // Forty frames outlast the switch, which takes 16 frames to change the weapon and 16 more to
    // finish.
    for (int f = 0; f < 40; ++f) Step(0);
    EXPECT_EQ(CurrentWeapon, WeaponSub) << "the switch animation brought up the sub weapon";
    EXPECT_EQ(WeaponSwitchProgress, 0.0);
    // Cycling skips the out weapon: sub -> machine gun -> (rocket skipped) -> sub.
    PadSlotOfAction[PadActionNextWeapon] = 11;
    // The hold counter is written by hand: 1 means pressed this frame, 2 means still held, and a
    // later 1 is a new press.
    ButtonHoldCounters[11] = 1;
    Step(0);
    EXPECT_EQ(SelectedWeapon, WeaponMachineGun);
    ButtonHoldCounters[11] = 2;
    Step(0);   // held: not a new press
    EXPECT_EQ(SelectedWeapon, WeaponMachineGun);
    ButtonHoldCounters[11] = 1;
    Step(0);
    EXPECT_EQ(SelectedWeapon, WeaponSub);
}

// The banner of an emptied weapon counts its 192 frames down to the weapon's
// own thousand (still drawn with the weapon's icon) and is gone on the frame after.
TEST_F(PlayerWeaponsTest, TheOutBannerCountsDownItsFramesAndEndsTheFrameAfter) {
    for (int w : {WeaponMachineGun, WeaponRocket}) {
        Hold(w, 2, false);
        // Exactly zero already counts as empty. The second weapon needs no SetUp, since the 194
        // frames of the first round outlast both its banner and its switch.
        WeaponEnergy[w] = 0;
        Step(HoldShoot);
        ASSERT_EQ(WeaponOutBannerTimer, w * 1000 + 192) << w;
        for (int k = 1; k <= 192; ++k) {
            Step(0);
            ASSERT_EQ(WeaponOutBannerTimer, w * 1000 + 192 - k) << "weapon " << w << ", frame " << k;
        }
        Step(0);
        EXPECT_EQ(WeaponOutBannerTimer, 0) << w;
    }
}

TEST_F(PlayerWeaponsTest, SwitchTakesSixteenFramesEachWayAndThenAFullInterval) {
    Hold(WeaponSub, 0, false);
    WeaponLevel[WeaponMachineGun] = 0;
    WeaponEnergy[WeaponMachineGun] = 280;
    // Changing only the selected weapon is what starts the switch.
    SelectedWeapon = WeaponMachineGun;
    int changed = -1, raised = -1, firstShot = -1;
    for (int f = 1; f <= 40; ++f) {
        Step(HoldShoot);
        if (changed < 0 && CurrentWeapon == WeaponMachineGun) changed = f;
        // Progress is also 0 before a switch begins, so the end is looked for only once the weapon
        // has changed.
        if (raised < 0 && changed > 0 && WeaponSwitchProgress == 0.0) raised = f;
        if (firstShot < 0 && WeaponRecoil == 4.0) firstShot = f;
    }
    EXPECT_EQ(changed, 16);
    EXPECT_EQ(raised, 32);
    // Nothing leaves during the switch; the first shot waits a full interval after it.
    EXPECT_EQ(firstShot, 32 + 6);
    // Slot 1 is the first one a shot takes, so finding a machine gun shot there also shows that
    // the sub weapon did not fire earlier.
    EXPECT_EQ(PlayerShots[1].kind, ShotMachineGun);
}

TEST_F(PlayerWeaponsTest, DrillHoldsWhileShootIsHeldAndEndsFourteenFramesAfterTheRequest) {
    Hold(WeaponDrill, 0, false);
    for (int f = 0; f < 20; ++f) Step(HoldShoot, true);
    EXPECT_EQ(DrillTimer, 128);
    EXPECT_EQ(PlayerShots[DrillShotSlot].kind, ShotDrill);
    EXPECT_EQ(PlayerShots[DrillShotSlot].state, 2);
    EXPECT_EQ(PlayerShots[DrillShotSlot].power, 28);
    int released = 0;
    // The limit of 60 turns a drill that never ends into a failed check instead of an endless
    // loop.
    while (PlayerShots[DrillShotSlot].state != 0 && released < 60) {
        Step(0, true);
        ++released;
    }
    // 12 frames of pending request, then 30 -> 2 by 2 per frame.
    EXPECT_GE(released, 12 + 14);
    EXPECT_LE(released, 12 + 15);
}

TEST_F(PlayerWeaponsTest, LightningBeamGrowsByThirtyTwoUpToTheFirstWall) {
    Hold(WeaponLightning, 0, false);
    FillRows(0, MapHeight - 1, 20, 20, 1);   // a wall at column 20
    Step(HoldShoot, true);
    ASSERT_EQ(PlayerShots[1].kind, ShotLightning);
    std::vector<double> lengths;
    // The beam was created in the step before, so the first length recorded is its first growth.
    // The wall face is 320 from the player's x, ten growths of 32, which twelve frames cover.
    for (int f = 0; f < 12; ++f) {
        Step(HoldShoot, true);
        lengths.push_back(PlayerShots[1].length);
    }
    EXPECT_DOUBLE_EQ(lengths[0], 32);
    EXPECT_DOUBLE_EQ(lengths[1], 64);
    EXPECT_DOUBLE_EQ(lengths[2], 96);
    const double wallX = 20 * 32;
    EXPECT_LE(PlayerShots[1].impactX, wallX + 2);
    EXPECT_GT(PlayerShots[1].impactX, wallX - 20);
    EXPECT_EQ(PlayerShots[1].isLine, 1);
    EXPECT_GT(CountLive(2, FiredShotLast, ShotLightningSegment), 0) << "sparks run along the beam";
}

TEST_F(PlayerWeaponsTest, ShootDoesNothingDuringTheDash) {
    HasRolling = 1;
    Hold(WeaponMachineGun, 0, false);
    Step(HoldJet);
    ASSERT_TRUE(IsDashAlive());
    // The jet action is released here, so the dash has to outlast its button. The request timer
    // must stay 0 as well, or a shot could still follow once the dash is over.
    Step(HoldShoot);
    EXPECT_EQ(CountLive(FiredShotFirst, FiredShotLast, ShotMachineGun), 0);
    EXPECT_EQ(FireRequestTimer, 0);
}

TEST_F(PlayerWeaponsTest, DamagedSaveValuesNeverIndexOutsideTheTables) {
    EXPECT_EQ(GetFireInterval(8), 64);
    EXPECT_EQ(GetFireInterval(-1), 64);
    EXPECT_EQ(GetWeaponMaxEnergy(12), -1);
    WeaponLevel[WeaponMachineGun] = 40;
    EXPECT_EQ(GetEffectiveWeaponLevel(WeaponMachineGun), 6);
    WeaponLevel[WeaponMachineGun] = -7;
    EXPECT_EQ(GetEffectiveWeaponLevel(WeaponMachineGun), 0);
    // Neither index names a weapon; one frame must bring both back to the sub weapon.
    CurrentWeapon = 99;
    SelectedWeapon = -3;
    Step(HoldShoot, true);
    EXPECT_EQ(CurrentWeapon, WeaponSub);
    EXPECT_EQ(SelectedWeapon, WeaponSub);
    DamagePlayer(0, 10, 0);   // the weapon in hand is checked before its energy is touched
    // A shot record of an unknown kind or sprite row is ended, not run or drawn out of range.
    SpawnPlayerShot(50, 0, 77, 9, PlayerX, PlayerY, 0, 0.0);
    PlayerShots[50].state = 2;
    PlayerShots[50].spriteLevel = 40;
    // Drawn while the record is still live, because the update after it ends the shot.
    DrawPlayerShot(50);
    UpdatePlayerShots(1);
    EXPECT_EQ(PlayerShots[50].state, 0);
}

}  // namespace
