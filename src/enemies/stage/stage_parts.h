// Small steps that the stage bosses and set pieces share for their parts.
#pragma once

struct Enemy;
struct EnemyPart;

// Entry n of the owner's list A or B, or none when the entry or its slot is out of range.
EnemyPart* OwnerListPart(const Enemy* owner, bool listB, int n);

// A gun-like part on its owner: turned to the owner's side, placed with its
// recoil (and the sideways shift of the owner's stride), its angles mirrored
// to the facing, and the owner's body tilted by its aim unless it is turning.
void PlaceAimingPart(EnemyPart* part, Enemy* owner, double sideShift);

// The far leg of a two-legged walker bobs its owner's body with its stride
// (Enemy.bodyOffsetY, none while turning) and dips it for 16 frames after a
// landing; the owner's Enemy.bobAngle takes the leg's walk angle. The near
// leg (full brightness) does nothing here.
void BobOwnerOnBackLeg(const EnemyPart* leg, Enemy* owner);
