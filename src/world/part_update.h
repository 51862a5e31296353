// The part update that wraps a part's behaviour routine, and the placement of
// parts on their owner or parent.
#pragma once

struct EnemyPart;

// Once per frame for each part in its owner's lists, after the owner's routine.
void UpdatePart(EnemyPart* part);

// The part at its offsets from the owner, mirrored by the owner's facing,
// turned by its angle and scaled by its scale and depth; it becomes visible.
void PlacePartOnOwner(EnemyPart* part);
void PlacePartOnOwnerUnmirrored(EnemyPart* part);
// After its first frames the part closes 1/n of the way to its place each frame.
void PlacePartOnOwnerSmoothly(EnemyPart* part, short n);
// The same on the parent part, only once the parent is Active or later.
void PlacePartOnParent(EnemyPart* part);
void PlacePartOnParentUnmirrored(EnemyPart* part);
