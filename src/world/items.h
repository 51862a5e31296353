// Items: pickups dropped by enemies or placed by map fixtures.
#pragma once

struct Enemy;

struct Item {
    int state;
    int age;
    int kind;            // 0-19
    int frame;           // 0-3
    double x, y;
    double baseY;
    double scalePercent;
    short pickupRadius;
    short phase;
    short halfWidth, halfHeight;
    Enemy* owner;
    unsigned char showMessage;
    short magnetAngle;
    double magnetSpeed;
};

constexpr int ItemPoolSize = 64;
constexpr int ItemKindCount = 20;

enum ItemKind : short {
    ItemFuelTank = 0,
    ItemSpeedUp = 1,
    ItemLifeUp = 2,
    ItemGlasses = 3,
    ItemWeaponDrill = 4,
    ItemWeaponMachineGun = 5,
    ItemWeaponShotgun = 6,
    ItemWeaponRocket = 7,
    ItemWeaponHoming = 8,
    ItemWeaponLightning = 9,
    ItemWeaponDisrupter = 10,
    ItemUpgradePoint = 11,
    ItemKey = 12,
    ItemAreaMap = 13,
    ItemLifeDropSmall = 14,
    ItemRolling = 15,
    ItemGlasses2 = 16,
    ItemUpgradePoints3 = 17,
    ItemUpgradePoints5 = 18,
    ItemLifeDropLarge = 19,
};

enum ItemPhase : short {
    ItemPhaseGrow = -1,
    ItemPhaseWait = 0,
    ItemPhaseShrink = 1,
    ItemPhaseMagnet = 2,
};

extern Item ItemPool[ItemPoolSize];
extern short ItemEndMark;

// The first Free slot, raising the end mark; -1 when all are in use.
short FindFreeItemSlot();
// A placed item; false for a kind outside 0-19 or a full pool.
bool SpawnItem(short kind, double x, double y, Enemy* owner, unsigned char showMessage);
// Life drops for a killed enemy: its value, scaled by the drop rate, fills an
// accumulator that pays out one drop per 150.
void RewardKill(int value, int spread, unsigned char bossFlag, double x, double y);
// One item's frame: setup, bob, grow, magnet flight, expiry, pickup.
void UpdateItem(short slot);
// Runs and draws the items below the end mark.
void UpdateItems();
// Adds the world shift to every live item (only while the world shifted).
void ShiftItems();
// Every item Free and the end mark at 0.
void ResetItemPool();
