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

// A point `length` px out along the part's aim from its position.
double AlongAimX(const EnemyPart* part, double length);
double AlongAimY(const EnemyPart* part, double length);

// The door of a boss's gun or hatch part. Opening: a frame every third count
// of EnemyPart.work1 up to its open frame, then work3 counts the frames it
// has stood open; true while it is open. Idle: work3 counts, and from 8 on
// the door closes a frame every third count of work1, down to its shut frame.
bool OpenPartDoor(EnemyPart* part, int openFrame);
void ClosePartDoor(EnemyPart* part, int shutFrame);
