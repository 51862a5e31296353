/*
 * Moves a point, or a box sampled as points, through solid enemies and terrain, and looks up tiles
 * that push. SweepPoint cuts a journey into steps for SweepStep, which tries the enemies first and
 * then the terrain, using the target the enemies left. The first answer other than free ends the
 * sweep. IsSightBlocked and MarchRay sweep without bouncing, so they see just free or blocked.
 * GetSpecialTileAt and ProbeSpecialSurface stand apart and move nothing.
 */
#include "world/point_sweeps.h"

#include <cmath>

#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/map_searches.h"
#include "world/numeric.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// Offsets -from, -from + 32, ... up to `to`, the last one clamped; one offset when the range is empty.
template <typename F>
bool ForEachOffset(int from, int to, F&& visit) {
    if (to <= -from) return visit(-from);
    // Steps of one cell leave no cell between two offsets untested: from 20 and to 20 visits -20,
    // 12 and 20.
    for (int o = -from;; o += 32) {
        if (o > to) o = to;
        if (visit(o)) return true;
        if (o >= to) return false;
    }
}

// Points from, from + 32, ... and finally `to` itself; nothing when from > to.
// Each point comes from a whole step count: snapping a fractional end back by
// a cell and stepping forward again can land an ulp short of it for ever.
template <typename F>
bool ForEachCellStep(double from, double to, F&& visit) {
    // An infinite end would never be reached, so such a range visits nothing. From 10 to 50 the
    // points are 10, 42 and 50.
    if (!std::isfinite(from) || !std::isfinite(to) || from > to) return false;
    for (long long step = 0;; ++step) {
        double p = from + 32.0 * static_cast<double>(step);
        const bool last = !(p < to);
        if (last) p = to;
        if (visit(p)) return true;
        if (last) return false;
    }
}

// Equality counts, so a point lying exactly on a ceiling or floor line is already inside.
bool InsideTerrain(double x, double y) {
    const double ceiling = FindCeilingAbove(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x, y);
    if (ceiling >= y) return true;
    const double floor = FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x, y);
    return floor <= y;
}

// The direction code of the surface of the cell holding b that the move a -> b met.
short TerrainBounceAnswer(double ax, double ay, double bx, double by) {
    const int column = MapCellOf(bx);
    const int row = MapCellOf(by);
    const double left = column * 32.0;
    const double right = left + 32.0;
    const double top = row * 32.0;
    // Outside the map the code stays 0, which has neither floor nor ceiling, so only the side test
    // at the end can name a surface.
    int code = 0;
    if (IsMapCellInside(column, row)) code = DecodeTerrainTile(GetTerrainTile(static_cast<short>(column), static_cast<short>(row)));
    short floorLeft = 0, floorRight = 0, ceilingLeft = 0, ceilingRight = 0;
    bool hasFloor = false, hasCeiling = false;
    if (code == 1 || (code >= 2 && code <= 15)) hasFloor = true;
    if (code == 1 || (code >= 18 && code <= 31)) hasCeiling = true;
    TileShape(code, &floorLeft, &floorRight, &ceilingLeft, &ceilingRight);
    if (code == 1) {
        floorLeft = floorRight = 0;
        ceilingLeft = ceilingRight = 32;
    }
    // A ceiling is met by crossing its line from below, or by coming from beside the cell at or
    // under the line's near end. In a full cell with left 64 and top 96 the line is at 128, so a
    // move from (80, 140) to (80, 120) meets it.
    if (hasCeiling) {
        const double cl = top + ceilingLeft, cr = top + ceilingRight;
        const double cAtB = cl + (cr - cl) * (bx - left) / 32.0;
        if ((ax < left && ay >= cl) || (ax > right && ay >= cr) ||
            (by <= cAtB && SegmentsIntersect(ax, ay, bx, by, left, cl, right, cr))) {
            return SlopeAngle(ceilingLeft, ceilingRight);
        }
    }
    // The mirror case for floors. In the same cell the line is at 96, so a move from (60, 90) to
    // (70, 100) counts as floor although it enters past the left edge.
    if (hasFloor) {
        const double fl = top + floorLeft, fr = top + floorRight;
        const double fAtB = fl + (fr - fl) * (bx - left) / 32.0;
        if ((ax < left && ay <= fl) || (ax > right && ay <= fr) ||
            (by >= fAtB && SegmentsIntersect(ax, ay, bx, by, left, fl, right, fr))) {
            return SlopeAngle(floorLeft, floorRight);
        }
    }
    // A move from (60, 100) to (70, 100) passes between both lines and gets 768, the code of an
    // upright side. A start within the cell's own column that crossed no line has no usable
    // surface.
    if (ax < left || ax >= right) return 768;
    return SweepBlocked;
}

}  // namespace

// Growing each enemy box by a, b and c lets the mover be tested as a single point; b extends the
// bottom because it is the mover's reach above that point. A contact pulls the target back to the
// face met, and later enemies are tested against the moved target.
short SweepStepSolidEnemies(double* inOutTargetX, double* inOutTargetY, unsigned char enemyMode, short a, short b,
                            short c, short bounceMode, double currentX, double currentY) {
    short answer = SweepFree;
    int side = 0;      // -1 left contact, +1 right contact
    int vertical = 0;  // -1 top contact, +1 bottom contact
    for (int i = 0; i < SolidEnemyCount && i < SolidEnemyListSize; ++i) {
        const int slot = SolidEnemyList[i];
        if (slot < 0 || slot >= EnemyPoolSize) continue;
        const Enemy& e = EnemyPool[slot];
        if (e.solidType != SolidBlock || e.state != StateActive) continue;
        if (e.boxHalfWidth == 0 || e.boxTop == 0 || e.boxBottom == 0 || !e.active || !e.collidable) continue;
        if (enemyMode == 1 && e.hitMode >= 2) continue;
        const double left = e.x - e.boxHalfWidth - a, right = e.x + e.boxHalfWidth + a;
        const double top = e.y - e.boxTop - c, bottom = e.y + e.boxBottom + b;
        const double pLeft = e.targetX - e.boxHalfWidth - a, pRight = e.targetX + e.boxHalfWidth + a;
        const double pTop = e.targetY - e.boxTop - c, pBottom = e.targetY + e.boxBottom + b;
        const double tx = *inOutTargetX, ty = *inOutTargetY;
        if (!(left <= tx && tx <= right && top <= ty && ty <= bottom)) continue;
        if (bounceMode == 0) {
            *inOutTargetX = currentX;
            *inOutTargetY = currentY;
            return SweepBlocked;
        }
        // The box around targetX and targetY, not the one around x and y, tells which side the
        // start lies on. A start strictly within it has no side, so the step is refused.
        if (pLeft < currentX && currentX < pRight && pTop < currentY && currentY < pBottom) {
            *inOutTargetX = currentX;
            *inOutTargetY = currentY;
            return SweepBlocked;
        }
        // Sides come before top and bottom, so a diagonal move onto a corner is a side hit when
        // the target height is strictly between the edges. With the left face at 100 in both
        // boxes, a move from 90 to 110 is cut to 100.
        if (currentX <= pLeft && top < ty && ty < bottom) {
            // Touching the left face of one enemy and the right face of another in one step means
            // the mover is squeezed, with no single face to bounce from.
            if (side == 1) return SweepBlocked;
            *inOutTargetX = left;
            answer = 768;
            side = -1;
        } else if (currentX >= pRight && top < ty && ty < bottom) {
            if (side == -1) return SweepBlocked;
            *inOutTargetX = right;
            answer = 768;
            side = 1;
        } else if (currentY <= pTop) {
            if (vertical == 1) return SweepBlocked;
            *inOutTargetY = top;
            answer = 0;
            vertical = -1;
        } else if (currentY >= pBottom) {
            if (vertical == -1) return SweepBlocked;
            *inOutTargetY = bottom;
            answer = 0;
            vertical = 1;
        } else {
            return SweepBlocked;
        }
    }
    return answer;
}

// Stops at the first sample point inside terrain. Unlike an enemy contact, a hit gives up the
// whole step and puts the target back at the start.
short SweepStepTerrain(short a, short b, short c, short bounceMode, double currentX, double currentY,
                       double* inOutTargetX, double* inOutTargetY) {
    const double tx = *inOutTargetX, ty = *inOutTargetY;
    // Standing still is free even inside terrain, since there is no move whose surface could be
    // named.
    if (tx == currentX && ty == currentY) return SweepFree;
    short answer = SweepFree;
    ForEachOffset(a, a, [&](int ox) {
        return ForEachOffset(b, c, [&](int oy) {
            const double px = tx + ox, py = ty + oy;
            if (!InsideTerrain(px, py)) return false;
            answer = bounceMode == 0 ? SweepBlocked : TerrainBounceAnswer(currentX + ox, currentY + oy, px, py);
            return true;
        });
    });
    if (answer != SweepFree) {
        *inOutTargetX = currentX;
        *inOutTargetY = currentY;
    }
    return answer;
}

short SweepStep(double* inOutX, short a, short b, short* inOutDirection, unsigned char enemyMode,
                short bounceMode, double targetX, double targetY, short c, double* inOutY) {
    double tx = targetX, ty = targetY;
    const short enemies = SweepStepSolidEnemies(&tx, &ty, enemyMode, a, b, c, bounceMode, *inOutX, *inOutY);
    // Returning before the write-back keeps the caller's point at the start of the step, although
    // tx and ty may already have been shifted.
    if (enemies >= SweepBlocked) return SweepBlocked;
    const short terrain = SweepStepTerrain(a, b, c, bounceMode, *inOutX, *inOutY, &tx, &ty);
    *inOutX = tx;
    *inOutY = ty;
    if (terrain >= SweepBlocked) return SweepBlocked;
    if (terrain < 0 && enemies < 0) return SweepFree;
    short answer;
    // Code 0 is a real surface, hence the tests for 0 or more. Two different surfaces in one step,
    // such as 0 from an enemy's top and 768 from a wall, give no single bounce.
    if (terrain >= 0 && enemies >= 0 && terrain != enemies) return SweepBlocked;
    answer = terrain >= 0 ? terrain : enemies;
    if (inOutDirection != nullptr) *inOutDirection = BounceDirection(*inOutDirection, answer, bounceMode);
    return answer;
}

short SweepPoint(double* inOutX, short a, short b, short c, unsigned char enemyMode, short bounceMode,
                 double targetX, double targetY, double maxStep, double* inOutY, short* inOutDirection) {
    // This is a single jump: only its end is tested, not the way there.
    if (maxStep > 32) return SweepStep(inOutX, a, b, inOutDirection, enemyMode, bounceMode, targetX, targetY, c, inOutY);
    const double startX = *inOutX, startY = *inOutY;
    short direction;
    if (inOutDirection != nullptr && *inOutDirection >= 0) {
        direction = *inOutDirection;
    } else {
        direction = AngleBetween(startX, startY, targetX, targetY);
        if (inOutDirection != nullptr) *inOutDirection = direction;
    }
    // The distance comes from the target but the steps follow direction, so a given direction that
    // points elsewhere ends this far along its own line.
    const double distance = std::sqrt((targetX - startX) * (targetX - startX) + (targetY - startY) * (targetY - startY));
    // A step that cannot advance, or a distance that is not a number, is one step
    // straight to the target: stepping toward it would never arrive.
    if (!(maxStep > 0) || !std::isfinite(distance) || maxStep >= distance) {
        return SweepStep(inOutX, a, b, inOutDirection, enemyMode, bounceMode, targetX, targetY, c, inOutY);
    }
    // Each position is computed from the start, so rounding errors do not add up. A distance of 80
    // with maxStep 32 is tested at 32, 64 and 80.
    for (long long step = 1;; ++step) {
        double t = maxStep * static_cast<double>(step);
        if (t > distance) t = distance;
        const int d = WrapAngleInt(direction);
        const short answer = SweepStep(inOutX, a, b, inOutDirection, enemyMode, bounceMode,
                                       startX + CosineTable[d] * t, startY + SineTable[d] * t, c, inOutY);
        if (answer >= 0) return answer;
        if (t >= distance) return SweepFree;
    }
}

// The zero extents shrink the box to one point. A direction of 0 or more steers the line itself,
// so it has to point at the target for the result to hold.
unsigned char IsSightBlocked(double direction, double x, double y) {
    const double targetX = PlayerX + PlayerCircleDx[2];
    const double targetY = PlayerY + PlayerCircleDy[2] + PlayerCrouch * 30 / 32;
    double px = x, py = y;
    short dir = static_cast<short>(TruncToInt(direction));
    return SweepPoint(&px, 0, 0, 0, 0, 0, targetX, targetY, 32, &py, &dir) == SweepBlocked ? 1 : 0;
}

void MarchRay(double* inOutX, double* inOutY, unsigned char sweepMode, double* inOutLength, short angle, double step) {
    const double maximum = *inOutLength;
    if (maximum <= 0) {
        *inOutLength = 0;
        return;
    }
    const double leftLimit = -CameraX - 128;
    // The right limit lies 576 pixels beyond the view's right edge, not 128.
    const double rightLimit = ViewWidth - CameraX + 448 + 128;
    const double topLimit = -CameraY - 128;
    const double bottomLimit = PlayfieldHeight - CameraY + 128;
    const int a = WrapAngleInt(angle);
    const double cx = CosineTable[a], sy = SineTable[a];
    // A step that cannot advance marches the whole length at once.
    const double stride = step > 0 ? step : maximum;
    double travelled = 0;
    for (long long count = 1;; ++count) {
        double thisStep;
        // A length of 100 with step 30 gives strides of 30, 30, 30 and 10, the last one cut to
        // land on the maximum.
        const double next = stride * static_cast<double>(count);
        if (next >= maximum) {
            thisStep = maximum - travelled;
            travelled = maximum;
        } else {
            thisStep = next - travelled;
            travelled = next;
        }
        // The null direction makes SweepPoint take the angle from the stride itself when it needs
        // one. A blocked stride leaves the point where the stride began, while travelled already
        // includes that stride.
        const short answer = SweepPoint(inOutX, 2, 2, 2, sweepMode, 0, *inOutX + cx * thisStep,
                                        *inOutY + sy * thisStep, thisStep, inOutY, nullptr);
        if (answer == SweepBlocked) break;
        // Each limit is tested only in the direction of travel, so a ray that starts outside the
        // view can still march into it.
        if (cx < 0 && *inOutX < leftLimit) break;
        if (cx > 0 && *inOutX > rightLimit) break;
        if (sy < 0 && *inOutY < topLimit) break;
        if (sy > 0 && *inOutY > bottomLimit) break;
        if (!(travelled < maximum)) break;
    }
    *inOutLength = travelled;
}

short GetSpecialTileAt(double x, double y, unsigned char stripsToo, short* outType) {
    if (outType != nullptr) *outType = SpecialNone;
    const int ix = TruncToInt(x), iy = TruncToInt(y);
    const int column = MapCellOf(ix), row = MapCellOf(iy);
    if (!IsMapCellInside(column, row)) return -1;
    const int code = TerrainMap[row][column];
    const int lx = ix - column * 32, ly = iy - row * 32;
    auto inside = [&](int x1, int x2, int y1, int y2) { return x1 <= lx && lx <= x2 && y1 <= ly && ly <= y2; };
    short direction = -1;
    short type = SpecialNone;
    switch (code) {
        case 72: if (stripsToo == 1 && inside(0, 32, 24, 32)) { direction = 768; type = SpecialStrip; } break;
        case 73: if (stripsToo == 1 && inside(0, 32, 0, 16)) { direction = 256; type = SpecialStrip; } break;
        case 74: if (stripsToo == 1 && inside(24, 32, 0, 32)) { direction = 512; type = SpecialStrip; } break;
        case 75: if (stripsToo == 1 && inside(0, 8, 0, 32)) { direction = 0; type = SpecialStrip; } break;
        case 76:
        case 78:
            if (inside(0, 32, 8, 24)) {
                // The push leads away from the cell's middle line: ly 20 gives 256, down, and ly
                // 10 gives 768, up.
                direction = ly > 16 ? 256 : 768;
                type = code == 76 ? SpecialHalfBlock : SpecialWater;
            }
            break;
        case 77:
        case 79:
            if (inside(8, 24, 0, 32)) {
                direction = lx > 16 ? 0 : 512;
                type = code == 77 ? SpecialHalfBlock : SpecialWater;
            }
            break;
        default: break;
    }
    if (outType != nullptr) *outType = type;
    return direction;
}

short ProbeSpecialSurface(short above, unsigned char stripsToo, double x, double y, short below, short halfWidth,
                          short* outType) {
    if (outType != nullptr) *outType = SpecialNone;
    // No x is compared, so the water is one level across the whole map, and it wins over the
    // tiles.
    if (WaterSurfaceSlot >= 0 && WaterSurfaceSlot < EnemyPoolSize && y + below > EnemyPool[WaterSurfaceSlot].y) {
        if (outType != nullptr) *outType = SpecialWater;
        return 768;
    }
    // At least 1 keeps x0 from passing x1, which would leave nothing to test. A half width of 20
    // samples x - 19, x + 13 and x + 19.
    const int half = halfWidth <= 0 ? 1 : halfWidth;
    const double x0 = x - half + 1, x1 = x + half - 1;
    const double y0 = y - above + 1, y1 = y + below - 1;
    short found = -1;
    // Columns go left to right and each from top to bottom, and the first hit decides both the
    // direction and the type.
    ForEachCellStep(x0, x1, [&](double px) {
        return ForEachCellStep(y0, y1, [&](double py) {
            found = GetSpecialTileAt(px, py, stripsToo, outType);
            return found >= 0;
        });
    });
    if (found >= 0) return found;
    if (outType != nullptr) *outType = SpecialNone;
    return -1;
}
