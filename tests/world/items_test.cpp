// Items: placed items and kill drops, their bob, growth, magnet flight,
// expiry and what each kind gives on pickup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "screens/hud.h"
#include "state/area_sprites.h"
#include "state/input.h"
#include "state/options.h"
#include "state/progress.h"
#include "state/sound.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/random.h"
#include "world/weapons.h"
#include "world_fixture.h"

namespace {

// Puts the player at (400, 300), where many tests also place their items, with the camera at zero.
// Each sound handle is made nonzero so that a pickup's sound request can be observed without
// loading audio.
class ItemsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CameraX = 0;
        CameraY = 0;
        PlayerX = 400;
        PlayerY = 300;
        PlayerDeathTimer = 0;
        SoundVolume = 100;
        for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = 1;
    }
    // Counts each slot that is not free, including items spawned but not yet updated, so it can be
    // used straight after a kill.
    static int LiveItems() {
        int n = 0;
        for (const Item& it : ItemPool) n += it.state != StateFree;
        return n;
    }
    // Frames until the item at slot 0 is taken (its phase turns to Shrink), or -1.
    static int RunUntilTaken(int frames) {
        // The update runs before the check and counting starts at 1, so a result of 1 means the
        // item was taken by the very first update. Other items in the pool advance as well.
        for (int f = 1; f <= frames; ++f) {
            UpdateItems();
            if (ItemPool[0].phase == ItemPhaseShrink) return f;
        }
        return -1;
    }
};

// One row of the pickup table. prepare runs after the state reset and before the item is spawned,
// check runs after the pickup. Lambdas without captures convert to these function pointers, so the
// rows work on the global state alone.
struct PickupCase {
    const char* name;
    short kind;
    void (*prepare)();
    void (*check)();
    short entry;   // the message entry shown, -1 none
};

// Stands in for rows where the reset state is already the right starting point.
void Nothing() {}

// Many kinds appear twice, once below their limit and once at it. The tank grows by 30 up to 180
// and life by 60 up to 600, and both refill even at the limit: 120 becomes 150, while 180 stays
// and is filled. Weapon level -1 means not owned, so a first pickup gives level 0. The message can
// depend on the state too: keys show 12, 20 or 21 by how many are held.
const PickupCase PickupCases[] = {
    {"fuel tank raises the tank", ItemFuelTank, [] { PlayerMaxFuel = 120; PlayerFuel = 10; },
     [] { EXPECT_EQ(PlayerMaxFuel, 150); EXPECT_EQ(PlayerFuel, 150); }, 0},
    {"fuel tank at 180 only refills", ItemFuelTank, [] { PlayerMaxFuel = 180; PlayerFuel = 10; },
     [] { EXPECT_EQ(PlayerMaxFuel, 180); EXPECT_EQ(PlayerFuel, 180); }, 0},
    {"speed up", ItemSpeedUp, [] { PlayerSpeedLevel = 2; }, [] { EXPECT_EQ(PlayerSpeedLevel, 3); }, 1},
    {"speed up stops at 5", ItemSpeedUp, [] { PlayerSpeedLevel = 5; }, [] { EXPECT_EQ(PlayerSpeedLevel, 5); }, 1},
    {"life up", ItemLifeUp, [] { PlayerMaxHp = 300; PlayerHp = 20; },
     [] { EXPECT_EQ(PlayerMaxHp, 360); EXPECT_EQ(PlayerHp, 360); }, 2},
    {"life up at 600 only refills", ItemLifeUp, [] { PlayerMaxHp = 600; PlayerHp = 20; },
     [] { EXPECT_EQ(PlayerMaxHp, 600); EXPECT_EQ(PlayerHp, 600); }, 2},
    {"glasses", ItemGlasses, Nothing, [] { EXPECT_EQ(HasGlasses, 1); EXPECT_EQ(HasGlasses2, 0); }, 3},
    {"glasses after the second glasses", ItemGlasses, [] { HasGlasses2 = 1; }, [] { EXPECT_EQ(HasGlasses, 1); }, 14},
    {"drill has one level", ItemWeaponDrill, [] { WeaponLevel[WeaponDrill] = -1; },
     [] { EXPECT_EQ(WeaponLevel[WeaponDrill], 0); EXPECT_EQ(SelectedWeapon, WeaponDrill); }, 4},
    {"first machine gun", ItemWeaponMachineGun, [] { WeaponLevel[WeaponMachineGun] = -1; },
     [] {
         EXPECT_EQ(WeaponLevel[WeaponMachineGun], 0);
         EXPECT_EQ(WeaponEnergy[WeaponMachineGun], GetWeaponMaxEnergy(WeaponMachineGun));
         // Without this check the line above would also pass if both the energy and the maximum
         // were 0.
         EXPECT_GT(WeaponEnergy[WeaponMachineGun], 0);
         EXPECT_EQ(SelectedWeapon, WeaponMachineGun);
     },
     5},
    {"disrupter level rises", ItemWeaponDisrupter, [] { WeaponLevel[WeaponDisrupter] = 3; WeaponEnergy[WeaponDisrupter] = 1; },
     [] {
         EXPECT_EQ(WeaponLevel[WeaponDisrupter], 4);
         // The maximum is asked for after the pickup, so the refill must follow the new level 4,
         // not the old level 3.
         EXPECT_EQ(WeaponEnergy[WeaponDisrupter], GetWeaponMaxEnergy(WeaponDisrupter));
     },
     10},
    {"shotgun at 5 stays", ItemWeaponShotgun, [] { WeaponLevel[WeaponShotgun] = 5; },
     [] { EXPECT_EQ(WeaponLevel[WeaponShotgun], 5); EXPECT_EQ(SelectedWeapon, WeaponShotgun); }, 6},
    {"upgrade point", ItemUpgradePoint, [] { UpgradePoints = 4; }, [] { EXPECT_EQ(UpgradePoints, 5); }, 11},
    {"three upgrade points", ItemUpgradePoints3, [] { UpgradePoints = 4; }, [] { EXPECT_EQ(UpgradePoints, 7); }, 18},
    {"five upgrade points", ItemUpgradePoints5, [] { UpgradePoints = 4; }, [] { EXPECT_EQ(UpgradePoints, 9); }, 19},
    {"first key", ItemKey, [] { KeyCount = 0; }, [] { EXPECT_EQ(KeyCount, 1); }, 12},
    {"second key", ItemKey, [] { KeyCount = 1; }, [] { EXPECT_EQ(KeyCount, 2); }, 20},
    {"key at 3 keeps 3", ItemKey, [] { KeyCount = 3; }, [] { EXPECT_EQ(KeyCount, 3); }, 21},
    {"area map of the current area", ItemAreaMap, [] { CurrentArea = 4; },
     [] { EXPECT_EQ(AreaMapOwned[3], 1); EXPECT_EQ(AreaMapOwned[2], 0); }, 13},
    {"rolling", ItemRolling, [] { PlayerFuel = 5; PlayerMaxFuel = 60; },
     [] { EXPECT_EQ(HasRolling, 1); EXPECT_EQ(EffectEndMarks[2], 600) << "no aura with fuel missing"; }, 16},
    {"rolling at full fuel shows the aura", ItemRolling, [] { PlayerFuel = 60; PlayerMaxFuel = 60; },
     [] { EXPECT_EQ(EffectPool[600].kind, EffectDashAura); }, 16},
    {"second glasses", ItemGlasses2, Nothing, [] { EXPECT_EQ(HasGlasses, 1); EXPECT_EQ(HasGlasses2, 1); }, 17},
};

TEST_F(ItemsTest, EveryKindGivesItsPickupAndShowsItsMessage) {
    for (const PickupCase& c : PickupCases) {
        SCOPED_TRACE(c.name);
        // The resets come first because they would wipe what prepare sets up. Player position,
        // volume and sound handles are set again after them for the same reason.
        ResetGameState();
        ResetObjectPoolsState();
        PlayerX = 400;
        PlayerY = 300;
        SoundVolume = 100;
        for (int i = 0; i < SoundEffectCount; ++i) SoundEffectHandles[i] = 1;
        c.prepare();
        const short collected = ItemsCollected;
        // The item is placed right on the player. The last argument of 1 makes it a message item,
        // which is ready for pickup without the growth that kill drops go through.
        ASSERT_TRUE(SpawnItem(c.kind, 400, 300, nullptr, 1));
        EXPECT_EQ(RunUntilTaken(1), 1) << "taken in the frame it is set up";
        c.check();
        EXPECT_EQ(ItemsCollected, collected + 1);
        EXPECT_EQ(SoundRequestFlags[7], 1);
        // The message sign that shows the item's text.
        const Enemy* sign = nullptr;
        // The message is carried by an enemy-pool entry of kind 15, so the sign is found by
        // searching the pool rather than at a fixed slot.
        for (const Enemy& e : EnemyPool) {
            if (e.state != StateFree && e.kind == 15) sign = &e;
        }
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->frame, 100 + c.entry) << "the sign carries 100 + the entry";
        for (int f = 0; f < 10; ++f) UpdateItems();
        EXPECT_EQ(ItemPool[0].state, StateFree) << "shrunk out after ten frames";
    }
}

// The refill goes to the disrupter whichever weapon is in hand, while the boost goes to the weapon
// in hand. With the disrupter itself in hand, the boost is given when it was already full. Healing
// is capped: 280 + 60 stops at 300.
TEST_F(ItemsTest, LifeDropsHealRefillAndBoost) {
    struct Case {
        const char* name;
        short kind;
        short hpBefore;
        short weapon;        // the weapon in hand
        short energyBefore;  // of the disrupter (maximum 100)
        short hpAfter, energyAfter, boostAfter;
        bool flash;
    };
    const Case cases[] = {
        {"small: 30 hp and 1/20 energy, no boost while not full", ItemLifeDropSmall, 100, WeaponDisrupter, 50, 130, 55,
         0, false},
        {"large: 60 hp and 1/10 energy", ItemLifeDropLarge, 100, WeaponDisrupter, 50, 160, 60, 0, false},
        {"small with a full weapon boosts by 240", ItemLifeDropSmall, 100, WeaponDisrupter, 100, 130, 100, 240, false},
        {"large with the drill in hand boosts to 480", ItemLifeDropLarge, 100, WeaponDrill, 50, 160, 60, 480, false},
        {"heals no further than the maximum", ItemLifeDropLarge, 280, WeaponSub, 100, 300, 100, 480, false},
        {"an empty weapon lifted above 0 flashes", ItemLifeDropSmall, 100, WeaponSub, 0, 130, 5, 240, true},
        {"a weapon still out only blinks", ItemLifeDropSmall, 100, WeaponSub, -20, 130, -15, 240, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        ResetObjectPoolsState();
        PlayerX = 400;
        PlayerY = 300;
        PlayerMaxHp = 300;
        PlayerHp = c.hpBefore;
        CurrentWeapon = c.weapon;
        WeaponLevel[WeaponDisrupter] = 0;
        WeaponLevel[WeaponDrill] = 0;
        // The expected energies rest on this maximum: 1/20 of 100 is 5 and 1/10 is 10. If the
        // weapon table changes, the test stops here instead of failing in every row.
        ASSERT_EQ(GetWeaponMaxEnergy(WeaponDisrupter), 100);
        WeaponEnergy[WeaponDisrupter] = c.energyBefore;
        const short boostHolder = c.weapon;
        WeaponBoostTimer[boostHolder] = 0;
        HudBlinkLevels[5] = 0;
        HudFlashTimers[5] = 0;
        const short collected = ItemsCollected;
        DropRate = 30;
        // 5 units at a rate of 30 make 150, the price of exactly one drop.
        RewardKill(5, 0, 0, 400, 300);
        ASSERT_EQ(LiveItems(), 1);
        // The kind is replaced after the drop is made, so both sizes go through the same growth
        // and pickup path without arranging the drop counter.
        ItemPool[0].kind = c.kind;
        EXPECT_EQ(RunUntilTaken(20), 10) << "taken in the frame its growth ends";
        EXPECT_EQ(PlayerHp, c.hpAfter);
        EXPECT_EQ(WeaponEnergy[WeaponDisrupter], c.energyAfter);
        EXPECT_EQ(WeaponBoostTimer[boostHolder], c.boostAfter);
        // The blink follows the energy actually gained, so a disrupter that was full before the
        // pickup does not blink.
        EXPECT_EQ(HudBlinkLevels[5], c.energyBefore < 100 ? 255 : 0);
        EXPECT_EQ(HudFlashTimers[5], c.flash ? 192 : 0);
        EXPECT_EQ(ItemsCollected, collected) << "drops are not counted";
        EXPECT_EQ(EffectPool[600].kind, EffectItemSparkle);
    }
}

// A kill adds its value times the rate to the accumulator, and each drop takes 150 out of it. What
// is left stays for later kills.
TEST_F(ItemsTest, KillRewardsFillTheAccumulatorAndDrop) {
    SeedRandom(1);
    DropRate = 0;
    DropAccumulator = 0;
    // With the third argument at 1 the units count 30 each even though the rate is 0: 32 * 30 =
    // 960, which pays six drops for 900 and leaves 60.
    RewardKill(32, 128, 1, 400, 300);
    EXPECT_EQ(LiveItems(), 6);
    EXPECT_EQ(DropAccumulator, 60);
    EXPECT_EQ(DropRate, 45);
    for (int i = 0; i < 6; ++i) {
        EXPECT_LT(std::hypot(ItemPool[i].x - 400, ItemPool[i].y - 300), 128.0);
        // The bob swings about baseY, so a scattered drop must take its own final height, not that
        // of the kill.
        EXPECT_EQ(ItemPool[i].baseY, ItemPool[i].y);
        EXPECT_EQ(ItemPool[i].state, StateNew);
    }

    ResetItemPool();
    DropAccumulator = 0;
    DropRate = 0;
    RewardKill(3, 0, 0, 0, 0);
    EXPECT_EQ(DropAccumulator, 0) << "a rate of 0 adds nothing";
    DropRate = 12;
    RewardKill(2, 0, 0, 0, 0);
    EXPECT_EQ(DropAccumulator, 24);

    DropRate = 40;
    DropAccumulator = 0;
    // 10 * 40 = 400 pays for two drops. A spread of 0 puts them exactly on the given point.
    RewardKill(10, 0, 0, 50, 60);
    EXPECT_EQ(LiveItems(), 2);
    EXPECT_EQ(DropRate, 39) << "two drops in one call lower the rate once";
    EXPECT_EQ(ItemPool[0].x, 50);

    ScriptedInputMode = 1;
    DropRate = 7;
    RewardKill(32, 128, 1, 0, 0);
    EXPECT_EQ(LiveItems(), 2) << "no drops during scripted scenes";
    EXPECT_EQ(DropRate, 7);
    ScriptedInputMode = 0;
}

TEST_F(ItemsTest, ABossRewardScattersItsDropsUpTo127PxAroundThePoint) {
    // The fixed seed makes the 60 distances repeatable, which the limits on nearest and farthest
    // below depend on.
    SeedRandom(3);
    double nearest = 1e9, farthest = 0.0;
    for (int kill = 0; kill < 10; ++kill) {
        ResetItemPool();
        // The 60 left by each kill would otherwise add up: the third kill would start with 120,
        // reach 1080 and make seven drops instead of six.
        DropAccumulator = 0;
        RewardKill(32, 128, 1, 400, 300);
        ASSERT_EQ(LiveItems(), 6);
        for (int i = 0; i < 6; ++i) {
            const double d = std::hypot(ItemPool[i].x - 400, ItemPool[i].y - 300);
            EXPECT_NEAR(d, std::round(d), 1e-6) << "a whole number of pixels away";
            EXPECT_LE(d, 127.0 + 1e-6);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
    }
    // Together these two show that the distances fill the range, rather than gathering at the
    // centre or on a ring.
    EXPECT_LT(nearest, 20.0);
    EXPECT_GT(farthest, 110.0);
}

TEST_F(ItemsTest, EveryEighthDropIsLarge) {
    DropCounter = 0;
    DropAccumulator = 0;
    // 7680 / 150 gives 51 drops with 30 left over. The counter starts at 0, so the drop in slot 7
    // is the eighth and the first large one. The pool has to have room for all 51.
    RewardKill(32 * 8, 0, 1, 0, 0);   // 7680: 51 drops
    ASSERT_EQ(LiveItems(), 51);
    for (int i = 0; i < 51; ++i) {
        EXPECT_EQ(ItemPool[i].kind, (i + 1) % 8 == 0 ? ItemLifeDropLarge : ItemLifeDropSmall) << "drop " << i + 1;
    }
}

TEST_F(ItemsTest, AFullPoolKeepsTheSurplusForALaterKill) {
    for (int i = 0; i < ItemPoolSize; ++i) ASSERT_TRUE(SpawnItem(ItemKey, 0, 0, nullptr, 1));
    EXPECT_FALSE(SpawnItem(ItemKey, 0, 0, nullptr, 1));
    EXPECT_FALSE(SpawnItem(20, 0, 0, nullptr, 1)) << "no kind 20";
    DropAccumulator = 0;
    DropRate = 30;
    // The 150 would pay for one drop, but no slot is free, so the amount is kept instead of being
    // lost.
    RewardKill(5, 0, 0, 0, 0);
    EXPECT_EQ(DropAccumulator, 150);
    EXPECT_EQ(DropRate, 30) << "no drop, no change of rate";
    ItemPool[9].state = StateFree;
    // A kill worth 0 adds nothing, yet it still pays out the kept 150 now that slot 9 is free.
    RewardKill(0, 0, 0, 0, 0);
    EXPECT_EQ(DropAccumulator, 0);
    EXPECT_EQ(ItemPool[9].kind, ItemLifeDropSmall);
}

TEST_F(ItemsTest, TheMagnetPullsADropIntoThePlayer) {
    PlayerX = 400;
    PlayerY = 300;
    DropRate = 30;
    RewardKill(5, 0, 0, 460, 280);   // 60 px off: inside the magnet's reach, outside the pickup
    // Ten updates cover the growth, during which the drop is not drawn in; by the eleventh it has
    // to be in flight.
    for (int f = 0; f < 11; ++f) UpdateItems();
    EXPECT_EQ(ItemPool[0].phase, ItemPhaseMagnet);
    const double startX = ItemPool[0].x;
    const int taken = RunUntilTaken(60);
    // A result of 1 would mean an instant pickup and -1 that it was not taken within 60 frames;
    // this check rejects both.
    EXPECT_GT(taken, 1);
    EXPECT_LT(ItemPool[0].x, startX) << "it flew toward the player";
}

TEST_F(ItemsTest, AFlightTowardADyingPlayerSlowsToAStopWithoutBobbing) {
    DropRate = 30;
    RewardKill(5, 0, 0, 460, 280);
    // Five updates more than the magnet needs to start give the item some speed to lose.
    for (int f = 0; f < 16; ++f) UpdateItems();
    ASSERT_EQ(ItemPool[0].phase, ItemPhaseMagnet);
    const double speed = ItemPool[0].magnetSpeed;
    PlayerDeathTimer = 1;
    UpdateItems();
    // Each update takes 1.6 off the speed and stops at 0, so the item does not begin to fly
    // backwards.
    EXPECT_NEAR(ItemPool[0].magnetSpeed, std::max(0.0, speed - 1.6), 1e-12);
    for (int f = 0; f < 10; ++f) UpdateItems();
    const double x = ItemPool[0].x;
    const double y = ItemPool[0].y;
    // Fifty further updates are enough for a bob to show in y, so an unchanged position proves
    // that it is switched off in this phase.
    for (int f = 0; f < 50; ++f) UpdateItems();
    EXPECT_EQ(ItemPool[0].x, x);
    EXPECT_EQ(ItemPool[0].y, y) << "it floats still";
    EXPECT_EQ(ItemPool[0].phase, ItemPhaseMagnet) << "and is not taken";
}

TEST_F(ItemsTest, UntouchedItemsExpireButMessageItemsStay) {
    // The player is moved far away so that neither magnet nor pickup can end the wait before the
    // age does.
    PlayerX = 5000;
    Enemy* pedestal = PlaceEnemy(4, 1, 400, 300);
    pedestal->phase = 0;
    // The last argument separates the two items: 0 lets this one expire, 1 keeps the next one. The
    // pedestal's phase starts at 0 so that the change to 1 can be seen when the item is gone.
    ASSERT_TRUE(SpawnItem(ItemSpeedUp, 400, 300, pedestal, 0));
    ASSERT_TRUE(SpawnItem(ItemSpeedUp, 450, 300, nullptr, 1));
    // The first update sees age 0, so after 896 updates the highest age seen is 895 and the item
    // still waits. One more update sees 896 and starts the shrinking.
    for (int f = 0; f < 896; ++f) UpdateItems();
    EXPECT_EQ(ItemPool[0].phase, ItemPhaseWait);
    UpdateItems();   // age 896
    EXPECT_EQ(ItemPool[0].phase, ItemPhaseShrink);
    for (int f = 0; f < 10; ++f) UpdateItems();
    EXPECT_EQ(ItemPool[0].state, StateFree);
    EXPECT_EQ(pedestal->phase, 1) << "the pedestal learns its item is gone";
    for (int f = 0; f < 2000; ++f) UpdateItems();
    EXPECT_EQ(ItemPool[1].state, StateActive);
    EXPECT_EQ(ItemPool[1].phase, ItemPhaseWait);
    EXPECT_NEAR(ItemPool[1].y, 300.0, 6.4 + 1e-9) << "it bobs about its place";
    // The mark stays one past the highest live slot: slot 0 is free again, but slot 1 is still in
    // use.
    EXPECT_EQ(ItemEndMark, 2);
}

}  // namespace
