// Creating enemies, parts, enemy bullets and missiles in their pools, and the
// small helpers that many behaviour routines share.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;
struct Missile;

// A new enemy of the kind code (kind + 64 x band; a negative code counts as its
// absolute value) in the first Free slot from its band's start + startOffset,
// or none when there is no such slot.
Enemy* CreateEnemy(int code, short param, double x, double y, int angle, int mapColumn, int mapRow,
                   unsigned char fromMap, short startOffset);
// A new missile; an angle with bit 15 set aims at the player's head circle.
Missile* CreateMissile(int kind, short param, double x, double y, double angle);
// A new part of the owner in the first Free part slot (in no list yet): its slot, or -1.
int CreatePart(Enemy* owner, short index, short kind, double offsetX, double offsetY, int angle, EnemyPart* parent,
               short frame);
// A part as entry n of the owner's list A (B). A full part pool frees the owner;
// an index past the list does nothing.
void AttachPartA(Enemy* owner, short n, short kind, double offsetX, double offsetY, int angle, EnemyPart* parent,
                 short frame);
void AttachPartB(Enemy* owner, short n, short kind, double offsetX, double offsetY, int angle, EnemyPart* parent,
                 short frame);
// A new bullet in the preferred band, else the other; none when both are full or
// the start lies off the view by more than a margin of 0 or more.
EnemyBullet* FireEnemyBullet(int kind, short preferBand1, unsigned char rawSpeed, int column, short param, double x,
                             double y, double speed, double angle, double margin, double extra);
// Makes the bullet follow the part and die with it; no bullet: nothing.
void LinkBulletToPart(EnemyBullet* bullet, EnemyPart* part, int param, double linkOffsetX, double linkOffsetY,
                      short relativeAngle);

// A random value in [-x, x) in steps of x / 5000.
double RandomSpread(double x);
// Turns a wheel of the radius by the distance the velocity covers this frame.
void RollWheelAngle(short& angle, short radius, double velocity);
// The leg picture for a leg angle and facing.
short GetLegFrame(short legAngle, short facing);
