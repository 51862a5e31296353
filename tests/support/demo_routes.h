// Routes of the route driver through the demo stages that more than one test
// walks.
#pragma once

#include "support/route_driver.h"

// The hub 102 of area 2 from its stage start: up through the gap onto the
// upper floor, left over the hill along the pedestals of its armoury, back
// right and down through the gap, and right along the lower floor, firing,
// out through door 4 into the arena of stage 115.
inline constexpr RouteStep HubToStage115[] = {
    {RouteAction::Walk, 690},
    {RouteAction::Fly, 560, 240},
    {RouteAction::Walk, 60, 0, 0, RouteKeyShoot},
    {RouteAction::Walk, 700},
    {RouteAction::Leave, 1, 0, 0, RouteKeyShoot},
};
// The arena of stage 115: the gate drops behind the player, the fight, the gate rises,
// and out the way he came.
inline constexpr RouteStep Stage115FightAndBack[] = {
    {RouteAction::UntilFree},
    {RouteAction::Fight},
    {RouteAction::Wait, 0, 0, 100},
    {RouteAction::Leave, -1},
};

// ---- Area 1: the opening stage, the hub 2 and the stage 10 shaft --------------------

// Stage 1: the opening scene holds the player until the truck lets him out;
// then right, shooting, to the exit into the hub.
inline constexpr RouteStep Stage1ToHub[] = {
    {RouteAction::UntilFree},
    {RouteAction::Leave, 1, 0, 0, RouteKeyShoot},
};

// The hub from stage 1: along the bottom to the gap, up through it onto the
// middle floor, left past the save point and up onto the ledge of the door to
// stage 13.
inline constexpr RouteStep HubToStage13[] = {
    {RouteAction::Walk, 704, 0, 0, RouteKeyShoot},
    {RouteAction::Fly, 640, 280, 400},
    {RouteAction::Walk, 150, 0, 0, RouteKeyShoot},
    {RouteAction::Fly, 80, 140, 64},
    {RouteAction::Leave, -1},
};

// Stage 13 from the hub: up beside the blocks under the right ceiling slopes,
// onto them, and up to the ledge of the door to stage 8.
inline constexpr RouteStep Stage13ToStage8[] = {
    {RouteAction::Walk, 1235, 0, 0, RouteKeyShoot},
    {RouteAction::Fly, 1345, 170, 40},
    {RouteAction::Fly, 1450, 100, 64},
    {RouteAction::Leave, 1},
};

// Stage 8: under the crusher as it comes down, and past the wall that goes up
// and down across the way while it is high.
inline constexpr RouteStep Stage8ToStage15[] = {
    {RouteAction::Walk, 980},
    {RouteAction::WaitWall, 1120, 300},
    {RouteAction::Leave, 1},
};

inline constexpr RouteStep Stage15ToStage10[] = {
    {RouteAction::Walk, 720},
    {RouteAction::WaitWall, 848, 300},
    {RouteAction::Leave, 1},
};

// The stage 10 shaft, entered at its start: the machine gun from its pedestal
// in the corridor, the gate drops, the fight, and out through the door at the
// bottom of the shaft that the beaten boss leaves him at.
inline constexpr RouteStep ShaftFromItsStart[] = {
    {RouteAction::Walk, 100},
    {RouteAction::UntilFree},
    {RouteAction::Fight},
    {RouteAction::Wait, 0, 0, 100},
    {RouteAction::Leave, -1},
};

// Stage 15 from the shaft: wait for the wall that goes up and down across
// the way to rise, then on under the crusher to stage 8.
inline constexpr RouteStep Stage15ToStage8[] = {
    {RouteAction::Walk, 980},
    {RouteAction::WaitWall, 848, 300},
    {RouteAction::Leave, -1},
};

// Stage 8 the same way, to stage 13.
inline constexpr RouteStep Stage8ToStage13[] = {
    {RouteAction::Walk, 1260},
    {RouteAction::WaitWall, 1120, 300},
    {RouteAction::Leave, -1},
};

// Stage 13 from its ledge door: off the ledge onto the blocks below, down to
// the floor and out through the door into area 2.
inline constexpr RouteStep Stage13ToArea2[] = {
    {RouteAction::Walk, 1380},
    {RouteAction::Walk, 1440},
    {RouteAction::Leave, 1},
};

// ---- Area 1: back to the hub, and the stage 6 arena on the way to area 3 ------------

// Stage 13 from its ledge door: off the ledge onto the blocks below, down to
// the floor and left, over the hills, out through the door to the hub.
inline constexpr RouteStep Stage13ToHub[] = {
    {RouteAction::Walk, 1380},
    {RouteAction::Walk, 1300},
    {RouteAction::Leave, -1, 0, 0, RouteKeyShoot},
};

// The hub from stage 13: off the ledge down onto the middle floor, right over
// the hill, and high over the gap (where the shells of the mech walker below
// come up) onto the upper floor, where the rifle trooper is shot down before
// he can knock the player off, and onto the ledge of the door to stage 20.
inline constexpr RouteStep HubToStage20[] = {
    {RouteAction::Walk, 200, 0, 0, RouteKeyShoot},
    {RouteAction::Walk, 600, 0, 0, RouteKeyShoot},
    {RouteAction::Fly, 1000, 220, 400},
    {RouteAction::ShootDown, 400, 0, 1},
    {RouteAction::Walk, 1400, 0, 0, RouteKeyShoot},
    {RouteAction::Fly, 1460, 150},
    {RouteAction::Leave, 1},
};

// Stage 20 from the hub: over the step of the hill onto it, up onto the
// blocks under the ceiling slopes, and from there to the ledge of the door
// to stage 7.
inline constexpr RouteStep Stage20ToStage7[] = {
    {RouteAction::Walk, 490, 0, 0, RouteKeyShoot},
    {RouteAction::Fly, 560, 370},
    {RouteAction::Fly, 350, 170, 96},
    {RouteAction::Walk, 330},
    {RouteAction::Fly, 120, 100},
    {RouteAction::Leave, -1},
};

// Stage 7: along the floor, shooting, past the machine gun's pedestal to the
// door to stage 6. Its emplacements and bombers cover the whole floor, so he
// runs on through their fire rather than stepping aside and staying in it.
inline constexpr RouteStep Stage7ToStage6[] = {
    {RouteAction::Leave, 1, 0, 0, RouteKeyShoot | RouteKeyRush},
};

// The stage 6 arena: the gate drops behind the player, the fight, the gate
// rises, and out the way he came.
inline constexpr RouteStep Stage6Boss[] = {
    {RouteAction::UntilFree},
    {RouteAction::Fight},
    {RouteAction::Wait, 0, 0, 100},
    {RouteAction::Leave, -1},
};

inline constexpr RouteStep Stage7ToStage20[] = {
    {RouteAction::Leave, -1, 0, 0, RouteKeyShoot | RouteKeyRush},
};

// Stage 20 again, from its ledge door down to the floor and right, over the
// hills, out through the door into area 3.
inline constexpr RouteStep Stage20ToArea3[] = {
    {RouteAction::Walk, 230},
    {RouteAction::Leave, 1, 0, 0, RouteKeyShoot},
};
