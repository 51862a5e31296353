/*
 * Moves a box by working on its centre alone: surfaces of the terrain and of solid enemies are
 * shifted by the box's extents into limits the centre may not pass. MoveBoxWithCollision resolves
 * the enemies first, feeds the corrected position into the terrain pass and then merges the two
 * contact results into velocities, airborne flag and stand slot. The terrain pass first settles
 * walls and small steps at the leading edge, and only then floors and ceilings under the centre
 * and both edges. It runs in a frame whose y is negated for inverted gravity, and converts back
 * when it writes its outputs.
 */
#include "world/box_movement.h"

#include <cmath>

#include "world/angles.h"
#include "world/map_layers.h"
#include "world/map_searches.h"
#include "world/object_pools.h"

namespace {

// The terrain rules are written for a box standing on floors. A box that
// clings to ceilings runs the same rules in a mirrored frame: y' = -y, its
// ceilings are the floors of that frame and its extents swap.
struct BoxFrame {
    int sign;          // +1 upright, -1 mirrored
    double aboveP;     // extent toward the frame's ceilings
    double belowP;     // extent toward the frame's floors
};

// A surface found by a probe, as limits of the box centre in the frame.
struct Limit {
    double at;         // at the probe's x
    double left;       // at the probe cell's left edge
    double right;      // at the probe cell's right edge
    double cosine;
    short angle;
};

// Builds the frame from the gravity sign; anything not positive, zero included, gives the mirrored
// one. The extents swap there because the physical bottom of the box faces the frame's ceilings.
BoxFrame MakeFrame(short gravitySign, short above, short below) {
    BoxFrame f;
    f.sign = gravitySign > 0 ? 1 : -1;
    f.aboveP = f.sign > 0 ? above : below;
    f.belowP = f.sign > 0 ? below : above;
    return f;
}

// The surface below (below true) or above the box in its own frame; an
// upside-down frame searches the other way on the mirrored map.
Limit SurfaceLimit(const BoxFrame& f, double x, double yP, bool below) {
    // Turns the surface found at x into a limit for the box centre, so callers compare it with the
    // centre's y directly. For a floor at 200 and a lower extent of 20 the limit is 180: the
    // centre may be at 180 or less. Ceilings work the other way, the centre must be at or beyond
    // the limit.
    Limit l{};
    double cosine = 1.0, leftY = 0.0, rightY = 0.0;
    short angle = 0;
    const bool searchFloor = below == (f.sign > 0);
    const double y = f.sign > 0 ? yP : -yP;
    double at = searchFloor
                    ? FindFloorBelow(&cosine, &angle, nullptr, nullptr, &leftY, &rightY, nullptr, nullptr, x, y)
                    : FindCeilingAbove(&cosine, &angle, nullptr, nullptr, &leftY, &rightY, nullptr, nullptr, x, y);
    // The search ran on the physical map, so its heights must be negated before the frame's offset
    // is added. The angle and cosine are passed on unmirrored.
    if (f.sign < 0) {
        at = -at;
        leftY = -leftY;
        rightY = -rightY;
    }
    const double offset = below ? -f.belowP : f.aboveP;
    l.at = at + offset;
    l.left = leftY + offset;
    l.right = rightY + offset;
    l.cosine = cosine;
    l.angle = angle;
    return l;
}

Limit FloorLimit(const BoxFrame& f, double x, double yP) {
    return SurfaceLimit(f, x, yP, true);
}

Limit CeilingLimit(const BoxFrame& f, double x, double yP) {
    return SurfaceLimit(f, x, yP, false);
}

int ColumnOf(double x) {
    return MapCellOf(x);
}

// Tells whether the column holds a tile that decodes to 1 between the two rows, both included. An
// empty range, with rowFirst above rowLast, finds nothing.
bool HasFullBlock(int column, int rowFirst, int rowLast) {
    for (int row = rowFirst; row <= rowLast; ++row) {
        // The tile lookup takes shorts; without this check a cell outside their range would wrap
        // around to a different cell.
        if (row < -32768 || row > 32767 || column < -32768 || column > 32767) continue;
        if (DecodeTerrainTile(GetTerrainTile(static_cast<short>(column), static_cast<short>(row))) == 1) return true;
    }
    return false;
}

// The step at the leading edge in the frame; the lead values are limits of the
// column the edge leaves (left and right cell edges).
short TerrainStep(const BoxFrame& f, double* newX, double* newYP, short direction, short insetTop, short insetBottom,
                  double* outClearance, short halfWidth, double leadCeilLeft, double leadCeilRight,
                  double leadFloorLeft, double leadFloorRight, double* oldYP, double* oldX) {
    // Clearance is the signed height difference to the step, negative for a ceiling and positive
    // for a floor. It stays 0 when a full block stops the box or when ceiling and floor both
    // intrude.
    double clearance = 0.0;
    // Direction is -1 when moving right and +1 when moving left, so the negation puts the leading
    // edge on the side the box moves toward.
    const double lead = -direction * static_cast<double>(halfWidth);
    const double edgeX = *newX + lead;
    const double oldEdgeX = *oldX + lead;
    const Limit ceiling = CeilingLimit(f, edgeX, *oldYP - f.aboveP - insetTop);
    const Limit floor = FloorLimit(f, edgeX, *oldYP + f.belowP + insetBottom);
    const bool movingRight = direction < 0;
    // The near edge of the cell the leading edge is in.
    const double ceilNear = movingRight ? ceiling.left : ceiling.right;
    const double floorNear = movingRight ? floor.left : floor.right;
    // Steps count only when the leading edge enters another column; a slope within one cell is
    // left to the floor and ceiling rules.
    const bool crossed = ColumnOf(edgeX) != ColumnOf(oldEdgeX);
    const double prevCeil = movingRight ? leadCeilRight : leadCeilLeft;
    const double prevFloor = movingRight ? leadFloorRight : leadFloorLeft;
    // The new cell must intrude on the old centre height and also stick out further than the
    // column just left. A continuous slope fails the second test: if one cell ends at limit 100
    // and the next begins at 100, neither is stricter and no wall is made of the seam.
    const bool head = ceilNear > *oldYP && crossed && ceilNear > prevCeil;
    const bool feet = floorNear < *oldYP && crossed && floorNear < prevFloor;
    bool blocked = false;
    short result = 0;
    if (head || feet) {
        if (ceilNear > *oldYP && !(floorNear < *oldYP)) {
            clearance = *oldYP - ceilNear;
            // Ducks under the edge only if the box is not moving down and the difference is at
            // most 10. The old height moves too, because the caller's later probes and landing
            // tests start from it.
            if (*oldYP >= *newYP && -clearance <= 10.0) {
                *oldYP = ceilNear;
                if (ceilNear > *newYP) *newYP = ceilNear;
            } else {
                blocked = true;
            }
        } else if (floorNear < *oldYP && !(ceilNear > *oldYP)) {
            clearance = *oldYP - floorNear;
            // Steps up only if the box is not rising. From centre height 100, a near floor limit
            // of 94 gives a clearance of 6 and lifts the box to 94; a limit of 88 gives 12 and is
            // a wall.
            if (*oldYP <= *newYP && clearance <= 10.0) {
                *oldYP = floorNear;
                if (floorNear < *newYP) *newYP = floorNear;
            } else {
                blocked = true;
            }
        } else {
            // The new cell intrudes from above and below at once, so neither ducking nor stepping
            // can make the box fit.
            blocked = true;
        }
    } else {
        // Rows of the box's height in the leading column, in the physical frame.
        const double topP = *oldYP - f.aboveP - insetTop;
        const double bottomP = *oldYP + f.belowP + insetBottom;
        const double topY = f.sign > 0 ? topP : -bottomP;
        const double bottomY = f.sign > 0 ? bottomP : -topP;
        // Only the rows strictly between those of the two probe heights are checked, since the
        // outer ones belong to the ceiling and floor searches. For probe heights in rows 3 and 6
        // the rows tested are 4 and 5.
        const int rowFirst = MapCellOf(topY) + 1;
        const int rowLast = MapCellOf(bottomY) - 1;
        blocked = HasFullBlock(ColumnOf(edgeX), rowFirst, rowLast);
    }
    if (blocked) {
        // Puts the leading edge at the border of the blocking column. With column 5 and half width
        // 12, a box moving right ends at 160 - 12 - 0.01 = 147.99, and one moving left at 192 + 12
        // = 204. The 0.01 keeps the right edge short of the border, which is where the blocking
        // column begins.
        const double columnLeft = ColumnOf(edgeX) * 32.0;
        if (direction < 0) {
            *newX = columnLeft - halfWidth - 0.01;
            result = -1;
        } else if (direction > 0) {
            *newX = columnLeft + 32.0 + halfWidth;
            result = 1;
        }
    }
    // The output is a physical distance, so a mirrored frame has to negate it.
    if (outClearance) *outClearance = f.sign > 0 ? clearance : -clearance;
    return result;
}

// The probes of one x: the ceiling and floor limits at the probe heights.
struct ColumnProbe {
    Limit ceiling;
    Limit floor;
    int column;
};

ColumnProbe ProbeAt(const BoxFrame& f, double x, double ceilProbeYP, double floorProbeYP) {
    ColumnProbe p;
    p.ceiling = CeilingLimit(f, x, ceilProbeYP);
    p.floor = FloorLimit(f, x, floorProbeYP);
    p.column = ColumnOf(x);
    return p;
}

}  // namespace

// Upright entry to the step rule. The lead values arrive as surface heights and are shifted by the
// extents here, because TerrainStep compares limits of the centre.
short ResolveBoxTerrainStep(double* newX, double* newY, short direction, short insetTop, short insetBottom,
                            double* outClearance, short halfWidth, short above, short below,
                            double leadCeilingLeftY, double leadCeilingRightY, double leadFloorLeftY,
                            double leadFloorRightY, double* oldY, double* oldX) {
    const BoxFrame f = MakeFrame(1, above, below);
    return TerrainStep(f, newX, newY, direction, insetTop, insetBottom, outClearance, halfWidth,
                       leadCeilingLeftY + above, leadCeilingRightY + above, leadFloorLeftY - below,
                       leadFloorRightY - below, oldY, oldX);
}

// Works on frame copies of the heights and writes newY only at the end, while newX is changed
// directly by the step rule. A grounded box is made to follow the floor unless it leaves it; an
// airborne box is tested against ceilings first and floors second.
short ResolveBoxTerrain(double* newY, unsigned char airborne, double* outSlopeCosine, short* outWallSide,
                        short gravitySign, short halfWidth, short above, short below, double oldX, double oldY,
                        double velocityX, double velocityY, double maximumSlopeDrop, short* outGroundAngle,
                        double* outClearance, double* newX) {
    const BoxFrame f = MakeFrame(gravitySign, above, below);
    const int s = f.sign;
    double oldYP = s * oldY;
    double newYP = s * *newY;
    const double velocityYP = s * velocityY;
    double cosine = 1.0;
    short angle = 0;
    short wallSide = 0;
    double clearance = 0.0;
    short result = 0;

    const short direction = *newX > oldX ? -1 : (*newX < oldX ? 1 : 0);
    // When top and bottom share a map row the probes start 16 pixels further out. With extents of
    // 10 and a centre at 48, the edges at 38 and 58 are both in row 1, so the probes start at 22
    // and 74.
    const bool sameRow = MapCellOf(oldY - above) == MapCellOf(oldY + below);
    const short inset = sameRow ? 16 : 0;

    // Walls and steps at the leading edge.
    const double leadX = oldX - direction * static_cast<double>(halfWidth);
    {
        // These limits describe the column the leading edge is leaving, so they must be taken
        // before TerrainStep changes the old height or newX.
        const Limit leadCeil = CeilingLimit(f, leadX, oldYP - f.aboveP - inset);
        const Limit leadFloor = FloorLimit(f, leadX, oldYP + f.belowP + inset);
        if (direction != 0) {
            double oldXCopy = oldX;
            wallSide = TerrainStep(f, newX, &newYP, direction, inset, inset, &clearance, halfWidth, leadCeil.left,
                                   leadCeil.right, leadFloor.left, leadFloor.right, &oldYP, &oldXCopy);
            clearance = s * clearance;   // back into the frame
        }
    }

    // Computed after the step rule on purpose: a duck or a step has moved oldYP, and a wall has
    // moved newX, and the probes below must see both.
    const double ceilProbe = oldYP - f.aboveP - inset;
    const double floorProbe = oldYP + f.belowP + inset;
    const ColumnProbe oldCentre = ProbeAt(f, oldX, ceilProbe, floorProbe);
    const ColumnProbe newCentre = ProbeAt(f, *newX, ceilProbe, floorProbe);
    // A box without width has no separate edges; its centre probe stands in for them and the edge
    // rules are skipped.
    const bool edges = halfWidth > 0;
    const ColumnProbe oldLeft = edges ? ProbeAt(f, oldX - halfWidth, ceilProbe, floorProbe) : oldCentre;
    const ColumnProbe oldRight = edges ? ProbeAt(f, oldX + halfWidth, ceilProbe, floorProbe) : oldCentre;
    const ColumnProbe newLeft = edges ? ProbeAt(f, *newX - halfWidth, ceilProbe, floorProbe) : newCentre;
    const ColumnProbe newRight = edges ? ProbeAt(f, *newX + halfWidth, ceilProbe, floorProbe) : newCentre;

    // Where the centre enters a new column, the new cell's limits at the boundary crossed.
    double crossFloor = newCentre.floor.at;
    if (newCentre.column > oldCentre.column) {
        crossFloor = newCentre.floor.left;
    } else if (newCentre.column < oldCentre.column) {
        crossFloor = newCentre.floor.right;
    }

    if (airborne == 0) {
        // Ledge: the trailing edge crossed into a column whose floor lies lower.
        bool leaves = false;
        // The trailing edge is the left one when moving right. The floor limits on both sides of
        // the border it crossed are compared: 100 behind and 132 ahead means a drop, and the box
        // goes into the air at its requested height, while equal limits keep it on the ground.
        if (direction != 0) {
            const ColumnProbe& trailOld = direction < 0 ? oldLeft : oldRight;
            const ColumnProbe& trailNew = direction < 0 ? newLeft : newRight;
            if (trailNew.column != trailOld.column) {
                const double far = direction < 0 ? trailNew.floor.left : trailNew.floor.right;
                const double near = direction < 0 ? trailOld.floor.right : trailOld.floor.left;
                leaves = far > near;
            }
        }
        if (leaves) {
            result = 0;
        } else {
            newYP = newCentre.floor.at;
            cosine = newCentre.floor.cosine;
            angle = newCentre.floor.angle;
            // An edge resting on a higher neighbouring cell carries the box, so it does not sink
            // to the centre's floor while still partly on a ledge. Only the directly adjacent
            // column counts, and its floor must stand above the centre cell's at their shared
            // border.
            if (edges && newLeft.column == newCentre.column - 1 && newLeft.floor.right < newCentre.floor.left) {
                newYP = newLeft.floor.right;
                cosine = newLeft.floor.cosine;
                angle = newLeft.floor.angle;
            }
            if (edges && newRight.column == newCentre.column + 1 && newRight.floor.left < newCentre.floor.right) {
                newYP = newRight.floor.left;
                cosine = newRight.floor.cosine;
                angle = newRight.floor.angle;
            }
            // Estimates how fast the ground falls away under the horizontal motion; a box without
            // horizontal speed has no such drop.
            const double slopeDrop =
                velocityX == 0.0 ? 0.0 : s * velocityX * SineTable[WrapAngleInt(angle)];
            result = -1;
            // The downhill drop and any upward speed add up, and reaching the maximum throws the
            // box off the ground. With a maximum of 4, a drop of 3 alone keeps it grounded, but
            // with an upward speed of 2 the sum is 5 and it leaves, keeping its old height.
            if ((slopeDrop > 0 || velocityYP < 0) &&
                (slopeDrop > 0 ? slopeDrop : 0.0) - velocityYP >= maximumSlopeDrop) {
                newYP = oldYP;
                cosine = 1.0;
                angle = 0;
                result = 0;
            } else if (newYP - oldYP >= 16.0) {
                newYP = oldYP;
                cosine = 1.0;
                angle = 0;
                result = 0;
            }
        }
    } else {
        bool done = false;
        // Ceilings take precedence: once one has pushed the box, no landing is tested in this
        // call. The edges matter only if the centre is free, and the right edge is compared with
        // the height the left edge may already have set, so the stricter limit wins.
        if (newCentre.ceiling.at > newYP) {
            newYP = newCentre.ceiling.at;
            cosine = newCentre.ceiling.cosine;
            angle = newCentre.ceiling.angle;
            result = 1;
            done = true;
        } else if (edges) {
            if (newLeft.column != newCentre.column && newLeft.ceiling.right > newCentre.ceiling.left &&
                newLeft.ceiling.right > newYP) {
                newYP = newLeft.ceiling.right;
                cosine = newLeft.ceiling.cosine;
                angle = newLeft.ceiling.angle;
                result = 1;
                done = true;
            }
            if (newRight.column != newCentre.column && newRight.ceiling.left > newCentre.ceiling.right &&
                newRight.ceiling.left > newYP) {
                newYP = newRight.ceiling.left;
                cosine = newRight.ceiling.cosine;
                angle = newRight.ceiling.angle;
                result = 1;
                done = true;
            }
        }
        if (!done) {
            const double floorOld = oldCentre.floor.at;
            const double floorNew = newCentre.floor.at;
            // Lands if the centre was above its old floor and has reached the new one. It must
            // also have been above the new column's floor at the border, unless that floor is less
            // than 30 higher than the old one. From height 100 over an old floor of 120, a new
            // floor at 96 is accepted since 24 < 30; with an old floor of 130 it is not.
            if (oldYP <= floorOld && floorNew <= newYP && (oldYP <= crossFloor || floorOld - floorNew < 30.0)) {
                newYP = floorNew;
                cosine = newCentre.floor.cosine;
                angle = newCentre.floor.angle;
                result = -1;
                done = true;
            }
        }
        if (!done && edges) {
            const double floorOld = oldCentre.floor.at;
            // The same 30 pixel allowance for an edge: its limit must have been reached, and it
            // must either lie at or below the old height or be only a little above the old floor.
            auto lands = [&](double limit) {
                return limit <= newYP && (limit >= oldYP || floorOld - limit < 30.0);
            };
            bool leftLanded = false;
            if (newLeft.column != newCentre.column && newLeft.floor.right < newCentre.floor.left &&
                lands(newLeft.floor.right)) {
                newYP = newLeft.floor.right;
                cosine = newLeft.floor.cosine;
                angle = newLeft.floor.angle;
                leftLanded = true;
            }
            // Tested even after the left edge has landed. As newYP then holds the left limit, the
            // right one replaces it only when it is at least as high.
            if (newRight.column != newCentre.column && newRight.floor.left < newCentre.floor.right &&
                lands(newRight.floor.left)) {
                newYP = newRight.floor.left;
                cosine = newRight.floor.cosine;
                angle = newRight.floor.angle;
                result = -1;
                done = true;
            }
            if (!done && leftLanded) result = -1;
        }
    }

    *newY = s * newYP;
    if (outSlopeCosine) *outSlopeCosine = cosine;
    if (outGroundAngle) *outGroundAngle = angle;
    if (outWallSide) *outWallSide = wallSide;
    if (outClearance) *outClearance = s * clearance;
    // Multiplying by the sign turns a mirrored floor contact, -1, into +1, the physical ceiling.
    return static_cast<short>(s * result);
}

// Pairs the box's old position with the enemy's targetX and targetY and its new position with x
// and y, so motion of either side is seen as relative. The enemy's bounds are grown by the box's
// extents, which reduces the box to a point.
short CollideBoxWithSolidEnemies(double* newX, double* newY, unsigned char airborne, double* outCarrySpeed,
                                 unsigned char* outCrushed, short* standSlot, short gravitySign,
                                 double* outClearance, short halfWidth, short above, short below, double oldX,
                                 double oldY, unsigned char* outCarried, short* outWallSide) {
    unsigned char crushed = 0;
    short wallSide = 0;
    unsigned char carried = 0;
    double clearance = 0.0;
    double carry = 0.0;
    short result = 0;

    // Must run before the stand slot is cleared: it carries the box along with the enemy it stood
    // on and places it flush with that enemy's new surface. The slot is set again only if the loop
    // finds the contact anew.
    if (gravitySign != 0 && airborne == 0 && *standSlot >= 0 && *standSlot < EnemyPoolSize) {
        const Enemy& e = EnemyPool[*standSlot];
        if (e.active == 1 && e.collidable == 1) {
            *newY = gravitySign > 0 ? e.y - e.boxTop - below : e.y + e.boxBottom + above;
            *newX += e.velocityX;
            if (e.velocityX != 0.0) carried = 1;
        }
    }
    *standSlot = -1;

    const int count = SolidEnemyCount < SolidEnemyListSize ? SolidEnemyCount : SolidEnemyListSize;
    for (int i = 0; i < count && !crushed; ++i) {
        const int slot = SolidEnemyList[i];
        if (slot < 0 || slot >= EnemyPoolSize) continue;
        const Enemy& e = EnemyPool[slot];
        if (e.solidType < SolidBlock || e.state != StateActive || e.boxHalfWidth == 0 || e.boxTop == 0 ||
            e.boxBottom == 0 || e.active != 1 || e.collidable != 1) {
            continue;
        }
        const double l0 = e.targetX - e.boxHalfWidth - halfWidth, r0 = e.targetX + e.boxHalfWidth + halfWidth;
        const double t0 = e.targetY - e.boxTop - below, b0 = e.targetY + e.boxBottom + above;
        const double l1 = e.x - e.boxHalfWidth - halfWidth, r1 = e.x + e.boxHalfWidth + halfWidth;
        const double t1 = e.y - e.boxTop - below, b1 = e.y + e.boxBottom + above;
        const bool oldInX = l0 < oldX && oldX < r0;
        const bool newInX = l1 <= *newX && *newX <= r1;
        if (!oldInX && !newInX) continue;
        const bool oldInY = t0 < oldY && oldY < b0;
        // The centre was strictly inside the grown bounds before and still is after the move, so
        // there is no side to push it out of.
        if (oldInX && oldInY && l1 < *newX && *newX < r1 && t1 < *newY && *newY < b1) {
            crushed = 1;
            break;
        }
        if (!oldInY && !(t1 <= *newY && *newY <= b1)) continue;
        // Only SolidBlock has side walls; the other accepted types go straight to the top and
        // bottom tests.
        if (e.solidType == SolidBlock) {
            const double fromBottom = oldY - b0;
            const double fromTop = oldY - t0;
            // Keeps the nearer of the two vertical ways past the block, with its sign. For an old
            // y of 100 between 90 and 140 the distances are 10 and -40, so 10 is reported.
            const double sideClearance = std::fabs(fromBottom) <= std::fabs(fromTop) ? fromBottom : fromTop;
            if ((oldX <= l0 || *newX <= l0) && oldInY && !(*newX < oldX)) {
                clearance = sideClearance;
                if (*newX >= l1) *newX = l1 - 1;
                // A wall on the other side was already found among the earlier enemies, so the box
                // is squeezed between two blocks.
                if (wallSide == 1) crushed = 1;
                carry = e.velocityX;
                wallSide = -1;
                continue;
            }
            if ((oldX >= r0 || *newX >= r0) && oldInY && !(*newX > oldX)) {
                clearance = sideClearance;
                if (*newX <= r1) *newX = r1;
                if (wallSide == -1) crushed = 1;
                carry = e.velocityX;
                wallSide = 1;
                continue;
            }
        }
        short contact = 0;
        if ((oldY <= t0 || *newY <= t0) && *newY >= t1) {
            *newY = t1;
            // With positive gravity the top is a place to stand and its slot is remembered.
            // Otherwise touching the top counts as contact only if the box came from strictly
            // above or the enemy moved up.
            if (gravitySign > 0) {
                contact = -1;
                *standSlot = e.slot;
            } else if (oldY < t0 || e.y < e.targetY) {
                contact = -1;
            }
        } else if ((oldY >= b0 || *newY >= b0) && *newY <= b1) {
            *newY = b1;
            if (gravitySign < 0) {
                contact = 1;
                *standSlot = e.slot;
            } else if (oldY > b0 || e.y > e.targetY) {
                contact = 1;
            }
        }
        if (contact != 0) {
            // Contacts from above and below in one pass mean the box is pinned vertically.
            if (result != 0 && result != contact) crushed = 1;
            result = contact;
        }
    }

    if (outCrushed) *outCrushed = crushed;
    if (outWallSide) *outWallSide = wallSide;
    if (outCarried) *outCarried = carried;
    if (outClearance) *outClearance = clearance;
    if (outCarrySpeed) *outCarrySpeed = carry;
    return result;
}

// Runs both collision passes and decides which contact holds the box. The old position stays in x
// and y until the end because both passes and the final speed check need it.
unsigned char MoveBoxWithCollision(short* outGroundAngle, double* outSlopeCosine, double* x, double* y,
                                   unsigned char* airborne, unsigned char* outHeadClear, short halfWidth, short above,
                                   short below, short* standSlot, short* outWallSide, double* velocityX,
                                   double* velocityY, short gravitySign, double* outClearance, double newX,
                                   double newY, double maximumSlopeDrop) {
    short groundAngle = 0;
    double slopeCosine = 1.0;
    const short entryStand = *standSlot;
    unsigned char crushed = 0;

    double nx = newX;
    double ny = newY;
    double carry = 0.0;
    unsigned char crushedBySolid = 0;
    unsigned char carried = 0;
    double solidClearance = 0.0;
    short solidWall = 0;
    const short a = CollideBoxWithSolidEnemies(&nx, &ny, *airborne, &carry, &crushedBySolid, standSlot, gravitySign,
                                               &solidClearance, halfWidth, above, below, *x, *y, &carried,
                                               &solidWall);
    if (crushedBySolid) crushed = 1;
    // A box that was riding an enemy goes through the terrain pass as airborne; the grounded rules
    // would otherwise pull it toward the floor under the platform. The flag gets its final value
    // further down.
    if (entryStand >= 0) *airborne = 1;

    const double solidY = ny;
    double terrainY = ny;
    short terrainWall = 0;
    double terrainClearance = 0.0;
    const short b = ResolveBoxTerrain(&terrainY, *airborne, &slopeCosine, &terrainWall, gravitySign, halfWidth, above,
                                      below, *x, *y, *velocityX, *velocityY, maximumSlopeDrop, &groundAngle,
                                      &terrainClearance, &nx);

    double clearance = 0.0;
    if (solidClearance != 0.0 && terrainClearance != 0.0) {
        clearance = std::fabs(solidClearance) < std::fabs(terrainClearance) ? solidClearance : terrainClearance;
    } else if (terrainClearance != 0.0) {
        clearance = terrainClearance;
    } else {
        clearance = solidClearance;
    }
    // The product is negative only for opposite signs, for example an enemy's top at -1 and a
    // terrain ceiling at +1.
    if (a * b < 0 || solidWall * terrainWall < 0) crushed = 1;

    if (*velocityX > 0) {
        // An enemy wall on the right stops the box only if it is not itself moving right; behind a
        // retreating wall the speed is kept.
        if (terrainWall == -1 || (solidWall == -1 && carry <= 0)) *velocityX = 0.0;
    } else if (*velocityX < 0) {
        if (terrainWall == 1 || (solidWall == 1 && carry >= 0)) *velocityX = 0.0;
    }
    const short wallSide = crushed ? 0 : (solidWall != 0 ? solidWall : terrainWall);

    double resolvedY = terrainY;
    unsigned char headClear = 1;
    if (gravitySign > 0) {
        // Enemy and terrain floor can hold the box together. The higher one wins, and if the
        // terrain is at least as high the stand slot is dropped, so the box is no longer carried
        // next time.
        if (a == -1) {
            if (b == -1) {
                resolvedY = solidY < terrainY ? solidY : terrainY;
                if (terrainY <= solidY) *standSlot = -1;
            } else {
                resolvedY = solidY;
            }
            if (*velocityY > 0) *velocityY = 0.0;
            *airborne = 0;
        } else if (b == -1) {
            if (*velocityY > 0) *velocityY = 0.0;
            *airborne = 0;
        } else if (a == 0 && b == 0) {
            *airborne = 1;
        } else {
            // What remains is a ceiling contact without a floor: upward speed ends and the head is
            // reported as not clear.
            if (*velocityY < 0) *velocityY = 0.0;
            *airborne = 1;
            headClear = 0;
        }
    } else {
        // The same decisions with the vertical signs exchanged: contact +1 is the support and the
        // larger y wins.
        if (a == 1) {
            if (b == 1) {
                resolvedY = solidY > terrainY ? solidY : terrainY;
                if (terrainY >= solidY) *standSlot = -1;
            } else {
                resolvedY = solidY;
            }
            if (*velocityY < 0) *velocityY = 0.0;
            *airborne = 0;
        } else if (b == 1) {
            if (*velocityY < 0) *velocityY = 0.0;
            *airborne = 0;
        } else if (a == 0 && b == 0) {
            *airborne = 1;
        } else {
            if (*velocityY > 0) *velocityY = 0.0;
            *airborne = 1;
            headClear = 0;
        }
    }

    // Has to come before x is overwritten. Riding boxes are exempt: walking 2 to the left on a
    // platform moving 2 to the right leaves x unchanged, yet the walking speed must survive.
    if (!carried && *standSlot < 0 && nx == *x) *velocityX = 0.0;
    *x = nx;
    *y = resolvedY;
    if (outGroundAngle) *outGroundAngle = groundAngle;
    if (outSlopeCosine) *outSlopeCosine = slopeCosine;
    if (outHeadClear) *outHeadClear = headClear;
    if (outWallSide) *outWallSide = wallSide;
    if (outClearance) *outClearance = clearance;
    return crushed;
}
