// Angles in 1024 units per turn (0 right, 256 down, 512 left, 768 up), the
// sine and cosine lookup tables and the helpers every mover uses.
#pragma once

constexpr int AngleUnits = 1024;

extern double SineTable[AngleUnits];
extern double CosineTable[AngleUnits];

// Rebuilt at every graphics-mode pass; the quarter turns are exact zeros.
void BuildSinCosTables();
// The table entries for a real angle, truncated to a whole angle and wrapped.
double CosAt(double angle);
double SinAt(double angle);

// An arctangent angle moved into the quadrant of (dx, dy), wrapped to 0-1023.
short FixAngleQuadrant(int a, double dx, double dy);
// From (x1, y1) toward (x2, y2); straight down reads 255 and straight up 769.
short AngleBetween(double x1, double y1, double x2, double y2);
// Any int angle into 0-1023 by floor modulo (-1 gives 1023): the one wrap
// of table indices and stored angles.
short WrapAngleInt(int a);
double WrapAngle(double a);          // into [0, 1024)
// Shortest signed difference a - b; half a turn keeps its sign.
short AngleDiffInt(short a, short b);
double AngleDiff(double a, double b);
// The current angle turned toward the target by at most step.
double TurnToward(double target, double current, double step);
// The aim, or the nearer end of the arc base + from .. base + to (a tie gives the "to" end).
double ClampAngleToArc(short base, short from, short to, double aim);
// Launch angle of a lobbed shot through the target (the higher of the two solutions).
short BallisticAimAngle(double targetX, double targetY, double originX, double originY, double gravity,
                        double speed);
// Mode 1 mirrors the direction about the surface; other modes turn it to the
// perpendicular that lies farther from it.
short BounceDirection(short direction, short surface, short mode);
unsigned char CirclesOverlap(short r1, short r2, double x1, double y1, double x2, double y2);
// Steps toward the target by |step| without passing it.
double Approach(double current, double step, double target);
short ApproachShort(short current, short step, short target);
int ApproachInt(int current, int step, int target);
// A local offset (a along the angle, b across it) placed around an origin.
double RotatedOffsetX(double x, double a, double b, double angle);
double RotatedOffsetY(double y, double a, double b, double angle);

// The tables are derived data: a reset builds them, as every graphics-mode pass does.
void ResetAnglesState();
