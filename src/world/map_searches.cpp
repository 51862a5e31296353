/*
 * Answers geometry questions for things that move over the tile map. SearchSurface does the work
 * of both surface lookups: it picks a cell in the column of x, turns that cell's tile shape into a
 * height at x and fills the outputs the caller asked for. The left and right edge heights it
 * reports are the kind of values the two step checks compare through their shared helper
 * ColumnStep. The segment and circle tests work on plain coordinates and read no map. No state is
 * kept between calls, and y grows downward throughout.
 */
#include "world/map_searches.h"

#include <cmath>

#include "world/angles.h"
#include "world/map_layers.h"

namespace {

// Limit for each of the two walks in SearchSurface: a floor more than 5 rows below the point's own
// cell is not reached, and the walk back climbs at most 5 rows above its start.
constexpr int SearchRows = 6;

// The collision code of a cell; outside the map and markers read as empty.
int CodeAt(int column, int row) {
    if (!IsMapCellInside(column, row)) {
        return 0;
    }
    return DecodeTerrainTile(GetTerrainTile(static_cast<short>(column), static_cast<short>(row)));
}

// Codes 16 and 17 pass neither this test nor the ceiling one, yet they are not 0, so the walk back
// in SearchSurface goes through them as solid. Code 1 passes both.
bool IsFloorCode(int code) {
    return code >= 1 && code <= 15;
}

bool IsCeilingCode(int code) {
    return code == 1 || (code >= 18 && code <= 31);
}

struct Found {
    // Stays -1 until a surface cell is recorded, which SearchSurface reads as no answer.
    int row = -1;
    short left = 0;
    short right = 0;
};

void WriteResults(const Found& found, int column, double* outCosine, short* outAngle, double* outRatio,
                  double* outCellX, double* outLeftY, double* outRightY, short* outSurface,
                  unsigned char* outObjectFlag) {
    const short angle = SlopeAngle(found.left, found.right);
    const double cellTop = found.row * MapCellSize;
    // The mask folds a negative angle into the table's range, while outAngle gets the angle
    // unmasked.
    if (outCosine != nullptr) *outCosine = CosineTable[angle & (AngleUnits - 1)] * 1.0;
    if (outAngle != nullptr) *outAngle = angle;
    if (outRatio != nullptr) *outRatio = (found.right - found.left) / 32.0;
    if (outLeftY != nullptr) *outLeftY = cellTop + found.left;
    if (outRightY != nullptr) *outRightY = cellTop + found.right;
    if (outSurface != nullptr) {
        *outSurface = GetSurfaceAttribute(static_cast<short>(column), static_cast<short>(found.row));
    }
    // The indexes need no check here, because a row is recorded only after IsMapCellInside held
    // for it.
    if (outObjectFlag != nullptr) *outObjectFlag = TerrainMap[found.row][column] >= TerrainObjectFlag ? 1 : 0;
    if (outCellX != nullptr) *outCellX = column * MapCellSize;
}

void WriteDefaults(double none, double* outCosine, double* outRatio, double* outLeftY, double* outRightY,
                   short* outSurface) {
    if (outCosine != nullptr) *outCosine = 1.0;
    if (outRatio != nullptr) *outRatio = 0.0;
    if (outLeftY != nullptr) *outLeftY = none;
    if (outRightY != nullptr) *outRightY = none;
    if (outSurface != nullptr) *outSurface = 0;
}

// Interpolates between the edge heights of a cell 32 wide: with left 32 and right 0, an x 8 pixels
// into the cell gives top + 32 + 8 * -32 / 32, which is top + 24.
double SurfaceY(int column, int row, short left, short right, double x) {
    return row * MapCellSize + left + (x - column * MapCellSize) * (right - left) / 32.0;
}

// Truncates toward zero: 70 gives column 2, while -10 and 10 both give column 0.
int ColumnOfX(double x) {
    const double column = std::trunc(x / 32.0);
    // The negated form also catches NaN, which fails both comparisons and ends at the negative
    // limit. Casting such values to int would be undefined.
    if (!(column > -2147483648.0 && column < 2147483648.0)) {
        return column > 0 ? 0x7FFFFFFF : -0x7FFFFFFF;
    }
    return static_cast<int>(column);
}

// The floor below (floor true) or the ceiling above the point: the nearest
// surface cell in the search direction, then back along the solid column to
// its outermost surface, which wins.
double SearchSurface(bool floor, double* outCosine, short* outAngle, double* outRatio, double* outCellX,
                     double* outLeftY, double* outRightY, short* outSurface, unsigned char* outObjectFlag, double x,
                     double y) {
    const int column = MapCellOf(x);
    const int firstRow = MapCellOf(y);
    const double none = floor ? MapHeight * 64.0 : -(MapHeight * 64.0);
    const int step = floor ? 1 : -1;
    auto isSurface = [floor](int code) { return floor ? IsFloorCode(code) : IsCeilingCode(code); };
    WriteDefaults(none, outCosine, outRatio, outLeftY, outRightY, outSurface);

    // If the first walk meets no surface, the second starts from the point's own cell, so a point
    // inside solid can still get a surface that lies behind it.
    int startRow = firstRow;
    for (int i = 0; i < SearchRows; ++i) {
        const int row = firstRow + step * i;
        if (floor ? row >= MapHeight : row < 0) {
            break;
        }
        if (isSurface(CodeAt(column, row))) {
            startRow = row;
            break;
        }
    }
    Found found;
    double result = none;
    // Runs against the search direction and keeps the last hit. For a floor first met in row 10,
    // with floor codes in rows 9 and 8 and row 7 empty, the answer comes from row 8.
    for (int i = 0; i < SearchRows; ++i) {
        const int row = startRow - step * i;
        if (!IsMapCellInside(column, row)) {
            break;
        }
        const int code = CodeAt(column, row);
        if (code == 0) {
            break;
        }
        if (isSurface(code)) {
            short left = 0, right = 0;
            if (floor) {
                TileShape(code, &left, &right, nullptr, nullptr);
            } else {
                TileShape(code, nullptr, nullptr, &left, &right);
            }
            result = SurfaceY(column, row, left, right, x);
            found.row = row;
            found.left = left;
            found.right = right;
        }
    }
    if (found.row < 0) {
        return none;
    }
    WriteResults(found, column, outCosine, outAngle, outRatio, outCellX, outLeftY, outRightY, outSurface,
                 outObjectFlag);
    return result;
}

}  // namespace

double FindFloorBelow(double* outCosine, short* outAngle, double* outRatio, double* outCellX, double* outLeftY,
                      double* outRightY, short* outSurface, unsigned char* outObjectFlag, double x, double y) {
    return SearchSurface(true, outCosine, outAngle, outRatio, outCellX, outLeftY, outRightY, outSurface,
                         outObjectFlag, x, y);
}

double FindCeilingAbove(double* outCosine, short* outAngle, double* outRatio, double* outCellX, double* outLeftY,
                        double* outRightY, short* outSurface, unsigned char* outObjectFlag, double x, double y) {
    return SearchSurface(false, outCosine, outAngle, outRatio, outCellX, outLeftY, outRightY, outSurface,
                         outObjectFlag, x, y);
}

// The offset is also added when there is no ceiling, so that answer is then -MapHeight x 64 +
// offset.
double FindCeilingWithOffset(short offset, double x, double y) {
    return FindCeilingAbove(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x, y) + offset;
}

namespace {

// first and second: the surface y the mover leaves and the one it enters.
bool ColumnStep(double x1, double leftY1, double rightY1, double x2, double leftY2, double rightY2, double* outStep,
                double* first, double* second) {
    const int column1 = ColumnOfX(x1);
    const int column2 = ColumnOfX(x2);
    // Within one column no boundary is crossed; first and second stay untouched, so a caller must
    // check the result before using them.
    if (column1 == column2) {
        if (outStep != nullptr) *outStep = 0.0;
        return false;
    }
    // Moving right leaves over the right edge of the old surface and enters at the left edge of
    // the new one; moving left is the reverse.
    if (column1 < column2) {
        *first = rightY1;
        *second = leftY2;
    } else {
        *first = leftY1;
        *second = rightY2;
    }
    // Going right from rightY1 100 to leftY2 84 gives -16. A negative step is a rise, the case
    // CheckColumnStepDown reports with 1.
    if (outStep != nullptr) *outStep = *second - *first;
    return true;
}

}  // namespace

unsigned char CheckColumnStepDown(double x1, double leftY1, double rightY1, double x2, double leftY2, double rightY2,
                                  double* outStep) {
    double first = 0.0, second = 0.0;
    if (!ColumnStep(x1, leftY1, rightY1, x2, leftY2, rightY2, outStep, &first, &second)) {
        return 0;
    }
    return first > second ? 1 : 0;
}

unsigned char CheckColumnStepUp(double x1, double leftY1, double rightY1, double x2, double leftY2, double rightY2,
                                double* outStep) {
    double first = 0.0, second = 0.0;
    if (!ColumnStep(x1, leftY1, rightY1, x2, leftY2, rightY2, outStep, &first, &second)) {
        return 0;
    }
    return first < second ? 1 : 0;
}

unsigned char SegmentsIntersect(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                                double by2) {
    // Bounding ranges first; touching ranges go on to the side tests.
    auto rangesApart = [](double a1, double a2, double b1, double b2) {
        const double low = a1 < a2 ? a1 : a2;
        const double high = a1 < a2 ? a2 : a1;
        return (high < b1 && high < b2) || (b1 < low && b2 < low);
    };
    // This also decides for segments on one common line, where both products below are 0: it alone
    // rejects (0,0)-(1,1) against (2,2)-(3,3).
    if (rangesApart(ax1, ax2, bx1, bx2) || rangesApart(ay1, ay2, by1, by2)) {
        return 0;
    }
    // Each factor tells on which side of the first segment's line one end of the second lies. A
    // product above 0 puts both ends on the same side; 0 means an end touches the line and still
    // counts. The second product repeats this with the segments swapped.
    const double d1 = ((by1 - ay1) * (ax1 - ax2) + (ax1 - bx1) * (ay1 - ay2)) *
                      ((ax1 - bx2) * (ay1 - ay2) + (by2 - ay1) * (ax1 - ax2));
    if (d1 > 0) {
        return 0;
    }
    const double d2 = ((ay2 - by1) * (bx1 - bx2) + (bx1 - ax2) * (by1 - by2)) *
                      ((bx1 - ax1) * (by1 - by2) + (ay1 - by1) * (bx1 - bx2));
    return d2 <= 0 ? 1 : 0;
}

unsigned char PointNearSegment(double x1, double y1, double x2, double y2, double px, double py, double radius) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    // The projection below divides by this. MovingPointHitsCircle deals with a resting point
    // itself before it calls.
    if (lengthSquared == 0.0) {
        return 0;
    }
    // Position along the segment of the point's projection, clamped to the two ends. For
    // (0,0)-(10,0) and the point (4,3), t is 0.4, the nearest point is (4,0) and the distance 3,
    // so a radius of 3 still hits.
    double t = -(dx * (x1 - px) + dy * (y1 - py)) / lengthSquared;
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    const double nearX = x1 + dx * t - px;
    const double nearY = y1 + dy * t - py;
    return std::sqrt(nearX * nearX + nearY * nearY) <= radius ? 1 : 0;
}

unsigned char MovingPointHitsCircle(double oldX, double oldY, double centreX, double centreY, double radius,
                                    double* inOutX, double* inOutY) {
    if (radius < 0.0) {
        return 0;
    }
    const double newX = *inOutX;
    const double newY = *inOutY;
    const double ox = oldX - centreX;
    const double oy = oldY - centreY;
    // Must come before the unit vector, whose length would be 0 here. The position is left as it
    // is.
    if (newX == oldX && newY == oldY) {
        return ox * ox + oy * oy <= radius * radius ? 1 : 0;
    }
    if (PointNearSegment(oldX, oldY, newX, newY, centreX, centreY, radius) == 0) {
        return 0;
    }
    const double length = std::sqrt((newX - oldX) * (newX - oldX) + (newY - oldY) * (newY - oldY));
    const double ux = (newX - oldX) / length;
    const double uy = (newY - oldY) / length;
    const double b = ux * ox + uy * oy;
    // Solves for the distances along the path at which it meets the circle. From (0,0) to (20,0)
    // with centre (10,0) and radius 3, b is -10, disc 9, t1 7 and t2 13, so the point ends at x 7.
    const double disc = radius * radius + b * b - (ox * ox + oy * oy);
    if (disc < 0.0) {
        return 0;
    }
    const double s = std::sqrt(disc);
    const double t1 = -b - s;
    const double t2 = s - b;
    // The near test has shown that the path reaches the circle, so a negative t1 means the start
    // already lay inside.
    if (t1 >= 0.0 && t2 >= 0.0) {
        *inOutX = oldX + ux * t1;
        *inOutY = oldY + uy * t1;
    } else {
        *inOutX = oldX;
        *inOutY = oldY;
    }
    return 1;
}
