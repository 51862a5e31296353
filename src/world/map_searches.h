// Floor and ceiling searches through the terrain table, the column-step tests
// that movers use at cell boundaries, and the segment and circle tests.
#pragma once

// The floor surface at x below or around (x, y), or MapHeight x 64 when there is
// none within reach. Every output may be null. Without a floor only the
// cosine (1), ratio (0), left and right y (the none answer) and surface (0)
// are written.
double FindFloorBelow(double* outCosine, short* outAngle, double* outRatio, double* outCellX, double* outLeftY,
                      double* outRightY, short* outSurface, unsigned char* outObjectFlag, double x, double y);
// The mirror image: the ceiling surface at x above or around the point, or
// -MapHeight x 64 when there is none.
double FindCeilingAbove(double* outCosine, short* outAngle, double* outRatio, double* outCellX, double* outLeftY,
                        double* outRightY, short* outSurface, unsigned char* outObjectFlag, double x, double y);
double FindCeilingWithOffset(short offset, double x, double y);

// Where a mover crosses from the column of x1 into that of x2: 1 when the next
// surface lies higher (StepDown) or lower (StepUp) than the one it leaves.
unsigned char CheckColumnStepDown(double x1, double leftY1, double rightY1, double x2, double leftY2, double rightY2,
                                  double* outStep);
unsigned char CheckColumnStepUp(double x1, double leftY1, double rightY1, double x2, double leftY2, double rightY2,
                                double* outStep);

unsigned char SegmentsIntersect(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                                double by2);
unsigned char PointNearSegment(double x1, double y1, double x2, double y2, double px, double py, double radius);
// On a hit the new position becomes the point of entry (or the old point when
// that already lay inside the circle).
unsigned char MovingPointHitsCircle(double oldX, double oldY, double centreX, double centreY, double radius,
                                    double* inOutX, double* inOutY);
