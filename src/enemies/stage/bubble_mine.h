// The bubble mines of area 5's bosses: launched at 1.5 + 1.5 x |parameter|,
// full speed for 12 frames, then braking to 0.5; a warning 18 frames before
// they burst by themselves (BalanceFrames(80, 2) frames after braking began),
// when they fire their own shots. They stick to walls; one shot down bursts
// without its shots. A falling kind is thrown at 2.4 + 2.4 x parameter instead
// and moves by its velocity alone, pulled down toward 6.4 by 0.16 a frame
// without braking; the map stops it only for the frame it meets a wall.
#pragma once

struct Missile;

struct BubbleMineKind {
    double radius;
    int hitPoints;
    short circleRadius;
    short sweepBox;         // half width, top and bottom of its map sweep
    short warningEffect;
    short burstEffect;
    void (*burstShots)(const Missile* mine);   // what a mine that burst by itself fires
    bool falls;
};

void RunBubbleMine(Missile* mine, const BubbleMineKind& kind);
