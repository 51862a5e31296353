#include "enemies/regular/area6_parts.h"

#include "world/object_pools.h"

// PartArea6MechWalker lives with the mech walker it serves, in area1_mech_walker.cpp.

// PartArea6PopupTurretGun lives with its turret, in area6_popup_turret.cpp.

// PartArea6FanWalkerLeg lives with its walker, in area6_fan_walker.cpp.
