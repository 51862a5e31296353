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
