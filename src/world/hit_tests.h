// Hit circles and every collision test between objects: shots against
// enemies, parts, missiles and bullets (circles, and swept lines for the
// lightning beam), enemy against enemy, objects against the player, and the
// damage that player shots do.
#pragma once

struct Enemy;
struct EnemyPart;
struct EnemyBullet;
struct Missile;

// The answer of the enemy, part and missile tests when nothing was hit.
// Callers count -1 or more as a hit: hit points of -1 stop shots without
// taking damage, lower ones let shots pass.
constexpr int HitNothing = -99;

// HitTestEnemy queries: a player shot, or any other value for a contact.
constexpr short HitQueryShot = 1;
constexpr short HitQueryContact = 0;

// Centre of a hit circle: offsets mirrored (x negated) when asked, then
// turned by the angle around the base point.
void HitCircleCentre(double baseX, double baseY, short offsetX, short offsetY, double angle, bool mirrored,
                     double* outX, double* outY);
// Strict overlap: touching circles do not hit.
bool HitCirclesOverlap(double x, double y, short queryRadius, double cx, double cy, short radius);

// Every output pointer may be null; it is written only when given.
int HitTestEnemy(Enemy* enemy, short query, double x, double y, short radius, short* outPartSlot,
                 double* outContactX, double* outContactY, short* outRadiusHit);
bool HitTestEnemyBody(Enemy* enemy, double x, double y, short radius, double* outContactX, double* outContactY,
                      short* outRadiusHit);
int HitTestPart(EnemyPart* part, double x, double y, short radius, double* outContactX, double* outContactY,
                short* outRadiusHit);
// A point moving from the start to *inOutEnd; on a hit the end becomes the entry point.
int HitTestEnemySwept(Enemy* enemy, double startX, double startY, short radius, double* inOutEndX,
                      double* inOutEndY);
int HitTestPartSwept(EnemyPart* part, double startX, double startY, short radius, double* inOutEndX,
                     double* inOutEndY);
int HitTestMissileSwept(Missile* missile, double startX, double startY, short radius, double* inOutEndX,
                        double* inOutEndY);
// The contact outputs receive each examined circle's centre and radius, then the contact point of a hit.
int HitTestMissile(Missile* missile, double x, double y, short radius, double* outContactX, double* outContactY,
                   short* outRadiusHit);
int HitTestEnemyPair(Enemy* a, Enemy* b);
// Contact damage of an enemy touching the player (-1 none); pushes the player away.
int HitTestEnemyPlayer(Enemy* enemy);
int HitTestPartPlayer(EnemyPart* part);
bool HitTestMissilePlayer(Missile* missile);
bool HitTestEnemyBullet(EnemyBullet* bullet, double x, double y, short radius);

void DamageEnemy(Enemy* enemy, int damage, short shotSlot);
void DamagePart(EnemyPart* part, int damage, short shotSlot);
void DamageMissile(Missile* missile, int damage, short shotSlot);

// The player's live shots against one target, with damage, the shots'
// consequences (ending, losing power, stopped beams), hit effects and target
// reports. Each checks the target's own conditions for being shot.
void TakePlayerShotsOnEnemy(Enemy* enemy);
void TakePlayerShotsOnPart(EnemyPart* part);
void TakePlayerShotsOnMissile(Missile* missile);
