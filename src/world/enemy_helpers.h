// Small services the behaviour routines share: facing and turning, frame
// animation, the solid enemy list, the knock-down of a trooper, gravity and
// snapping, special surfaces, homing steering and the helpers of parts.
// None keeps state of its own.
#pragma once

struct Enemy;
struct EnemyPart;
struct Missile;

// The x of the player's head circle, the point enemies turn to.
double PlayerHeadX();
// The y of the head circle as enemies aim at it, lowered while crouching.
double PlayerHeadAimY();

// Facing and turning (facing 0 left, 3 right, 1 and 2 the turning frames).
void FaceEnemyToPlayer(Enemy* enemy);
bool IsFacingPlayer(const Enemy* enemy);
void SetTurnTowardPlayer(Enemy* enemy);
void SetTurnTowardPlayer6(Enemy* enemy);
void SetTurnByVelocity(Enemy* enemy);
void SetTurnByVelocity6(Enemy* enemy);
void UpdateEnemyTurn(Enemy* enemy, unsigned char towardPlayer, unsigned char byVelocity);
void UpdateEnemyTurn6(Enemy* enemy, unsigned char towardPlayer, unsigned char byVelocity);
void ResetEnemyTurn6(Enemy* enemy);

// Setup values: hit circle i, and the collision box.
void SetEnemyCircle(Enemy* enemy, int i, short radius, short dx, short dy);
void SetEnemyBox(Enemy* enemy, short halfWidth, short top, short bottom);
// An attack interval scaled by the balance (column 0), shortened for the fifth
// slot of every five (one value below INSANE, another on INSANE).
int FifthSlotFrames(const Enemy* enemy, int frames, int fifthBelowInsane, int fifthOnInsane);
// One facing step toward the turn target (none while it has no target).
void StepEnemyFacing(Enemy* enemy);
// Animation; the routine advances Enemy.timer, these only step on it.
void AnimateEnemyWalk(Enemy* enemy);
void AnimateEnemyFrames(Enemy* enemy, short firstFrame, short lastFrame, short stepFrames);
void AnimateEnemyIdle(Enemy* enemy, unsigned char facePlayer);

// Takes the first free entry of SolidEnemyList; a full list frees the enemy.
void RegisterSolidEnemy(Enemy* enemy, short solidType);

// The death of a trooper, run every frame of its dying states 3 to 5.
void KnockDownEnemy(Enemy* enemy, short hopFrame, short lieFrame);

void ApplyEnemyGravity(Enemy* enemy);
void ApplyEnemyGravityHeavy(Enemy* enemy);
// Puts the enemy on the floor below when it lies close enough; otherwise it
// becomes airborne (markAirborne 1) or is freed.
void SnapEnemyToFloor(Enemy* enemy, double maxGap, unsigned char markAirborne);
void SnapEnemyToCeiling(Enemy* enemy, double maxGap);

// Water kills at once; other special tiles hurt every fourth frame.
void ProbeEnemySurface(Enemy* enemy);

// Turns the missile toward the player's head and moves it; the angle to the player.
short SteerMissileTowardPlayer(Missile* missile, double turnRate);

// Parts.
void SpawnExhaustSpark(EnemyPart* part);
void ApplyPartRecoil(EnemyPart* part, double sideShift);
void MirrorPartAnglesToFacing(EnemyPart* part);
short MirrorAngleToFacing(EnemyPart* part, short angle);
void TiltOwnerToPartAim(EnemyPart* part);
// A New wheel or leg part becomes Active with its age, phase, work1 and work2
// cleared, and does nothing else that frame: true when it was New.
bool StartWheelPart(EnemyPart* part);
void UpdateWheelPart(EnemyPart* part, Enemy* owner, short radius, unsigned char unmirrored);
// The same, and a swinging leg stops exactly at the vertical (0 and 512).
void UpdateWheelPartSnapped(EnemyPart* part, Enemy* owner, short radius, unsigned char unmirrored);
