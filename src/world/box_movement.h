// Moving an axis-aligned box through the map and against the solid enemies:
// slopes, steps, ledges, ceilings, walls, riding platforms and crushing.
#pragma once

// Moves the box from (*x, *y) toward (newX, newY). The airborne flag, stand
// slot and velocities are the caller's and are updated; the head-clear flag,
// wall side and clearance outputs may be null. A negative gravity sign
// mirrors every rule (the box clings to ceilings). Returns 1 when the box was
// crushed between opposite contacts.
unsigned char MoveBoxWithCollision(short* outGroundAngle, double* outSlopeCosine, double* x, double* y,
                                   unsigned char* airborne, unsigned char* outHeadClear, short halfWidth, short above,
                                   short below, short* standSlot, short* outWallSide, double* velocityX,
                                   double* velocityY, short gravitySign, double* outClearance, double newX,
                                   double newY, double maximumSlopeDrop);

// Against the enemies of SolidEnemyList: -1 landed on a box top, +1 ceiling contact, 0 none.
short CollideBoxWithSolidEnemies(double* newX, double* newY, unsigned char airborne, double* outCarrySpeed,
                                 unsigned char* outCrushed, short* standSlot, short gravitySign,
                                 double* outClearance, short halfWidth, short above, short below, double oldX,
                                 double oldY, unsigned char* outCarried, short* outWallSide);

// Against the terrain: -1 on a floor, +1 against a ceiling, 0 in the air (signs
// exchanged for a box that clings to ceilings).
short ResolveBoxTerrain(double* newY, unsigned char airborne, double* outSlopeCosine, short* outWallSide,
                        short gravitySign, short halfWidth, short above, short below, double oldX, double oldY,
                        double velocityX, double velocityY, double maximumSlopeDrop, short* outGroundAngle,
                        double* outClearance, double* newX);

// Walls and small steps at the leading edge: the wall side (-1 blocked on the
// right, +1 on the left) or 0. Ducks under or steps onto differences of up to 10 pixels.
short ResolveBoxTerrainStep(double* newX, double* newY, short direction, short insetTop, short insetBottom,
                            double* outClearance, short halfWidth, short above, short below,
                            double leadCeilingLeftY, double leadCeilingRightY, double leadFloorLeftY,
                            double leadFloorRightY, double* oldY, double* oldX);
