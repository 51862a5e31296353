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

extern Item ItemPool[ItemPoolSize];
extern short ItemEndMark;

// Runs and draws the items below the end mark.
void UpdateItems();
// Adds the world shift to every live item of slots first..end-1.
void ShiftItems(int first, int end);
// Every item Free and the end mark at 0.
void ResetItemPool();
