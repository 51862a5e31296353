// Sweeping a point (or a small box around it) toward a target through the
// solid enemies and the terrain, sight lines, the ray march of beams, and the
// special tiles (pushing strips, half blocks, water).
#pragma once

// Sweep answers: -1 free, 1024 blocked without a usable surface, else the
// direction code of the surface met.
constexpr short SweepFree = -1;
constexpr short SweepBlocked = 1024;

// Moves (*inOutX, *inOutY) toward the target in steps of maxStep (one step
// when maxStep is above 32). A box of half width a, extent above b and below c.
// enemyMode 1 lets the sweep pass solid enemies that player shots can hit.
// A given direction of 0 or more is the travel direction; a negative one is
// first set to the angle toward the target. Contacts bounce it when bounceMode is nonzero.
short SweepPoint(double* inOutX, short a, short b, short c, unsigned char enemyMode, short bounceMode,
                 double targetX, double targetY, double maxStep, double* inOutY, short* inOutDirection);
short SweepStep(double* inOutX, short a, short b, short* inOutDirection, unsigned char enemyMode,
                short bounceMode, double targetX, double targetY, short c, double* inOutY);
short SweepStepSolidEnemies(double* inOutTargetX, double* inOutTargetY, unsigned char enemyMode, short a, short b,
                            short c, short bounceMode, double currentX, double currentY);
short SweepStepTerrain(short a, short b, short c, short bounceMode, double currentX, double currentY,
                       double* inOutTargetX, double* inOutTargetY);

// 1 when terrain or a solid enemy lies between (x, y) and the player's head.
unsigned char IsSightBlocked(double direction, double x, double y);

// Marches a point along the angle until it is blocked, leaves the view's
// surroundings or has gone *inOutLength; the distance travelled is written back.
void MarchRay(double* inOutX, double* inOutY, unsigned char sweepMode, double* inOutLength, short angle, double step);

// Special tile types.
constexpr short SpecialNone = 0;
constexpr short SpecialStrip = 1;
constexpr short SpecialHalfBlock = 2;
constexpr short SpecialWater = 3;

// Push direction of the special tile at a point, -1 none; the type goes to outType (may be null).
short GetSpecialTileAt(double x, double y, unsigned char stripsToo, short* outType);
// Push direction of the first special tile (or the water) inside a box, -1 none.
short ProbeSpecialSurface(short above, unsigned char stripsToo, double x, double y, short below, short halfWidth,
                          short* outType);
