/*
 * Moves enemies along the surfaces of the map, one call a frame, with two separate movers that
 * keep their memory in the Enemy. The walker turns a wished direction into a target speed, probes
 * the surface for a code, lets the code jump or block, and hands the result to the box collision.
 * A block leaves a turn lock, which GetDirectionTo respects when the next direction is chosen. The
 * crawler sticks to one surface and changes side at corners; InitWallCrawler must run first, since
 * it fills in the side, sense and angle that MoveWallCrawler reads.
 */
#include "world/walker_movement.h"

#include <cmath>

#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/box_movement.h"
#include "world/camera.h"
#include "world/enemy_helpers.h"
#include "world/enemy_update.h"
#include "world/hit_tests.h"
#include "world/map_layers.h"
#include "world/map_searches.h"
#include "world/numeric.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

short Sign(double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The walker keeps the last jump code it met in the last trail entry.
int& LastJumpCode(Enemy* enemy) { return enemy->trailX[TrailLength - 1]; }

// The codes whose effect depends on where the player is: 2, 4, 5 and 7, and the same plus 7 for
// the right. Blocks (1) and unconditional jumps (3, 6) are left out.
bool IsJumpCode(int code) {
    switch (code) {
    case 2: case 4: case 5: case 7: case 9: case 11: case 12: case 14: return true;
    default: return false;
    }
}

// A full turn is 1024 and 512 points left, so each arc spans 45 degrees (128) to either side. The
// right arc straddles 0, hence the or.
bool InLeftArc(short a) { return a >= 384 && a <= 640; }
bool InRightArc(short a) { return a >= 896 || a <= 128; }

struct Surface {
    double y = 0, leftY = 0, rightY = 0;
    short attribute = 0;
};

// The floor (floor walker) or ceiling (ceiling walker) at a probe point.
Surface ProbeSurface(bool ceiling, double x, double y) {
    Surface s;
    if (ceiling) {
        s.y = FindCeilingAbove(nullptr, nullptr, nullptr, nullptr, &s.leftY, &s.rightY, &s.attribute, nullptr, x, y);
    } else {
        s.y = FindFloorBelow(nullptr, nullptr, nullptr, nullptr, &s.leftY, &s.rightY, &s.attribute, nullptr, x, y);
    }
    return s;
}

// Crossing from the column of x1 into that of x2: does the surface rise toward
// the walker's body (a floor higher, a ceiling lower), and by how much.
bool Rises(bool ceiling, double x1, const Surface& a, double x2, const Surface& b, double* height) {
    double step = 0;
    const unsigned char r = ceiling ? CheckColumnStepUp(x1, a.leftY, a.rightY, x2, b.leftY, b.rightY, &step)
                                    : CheckColumnStepDown(x1, a.leftY, a.rightY, x2, b.leftY, b.rightY, &step);
    if (height != nullptr) *height = std::fabs(step);
    return r == 1;
}

bool Drops(bool ceiling, double x1, const Surface& a, double x2, const Surface& b, double* depth) {
    double step = 0;
    const unsigned char r = ceiling ? CheckColumnStepDown(x1, a.leftY, a.rightY, x2, b.leftY, b.rightY, &step)
                                    : CheckColumnStepUp(x1, a.leftY, a.rightY, x2, b.leftY, b.rightY, &step);
    if (depth != nullptr) *depth = std::fabs(step);
    return r == 1;
}

// Past the camera limit on the side it falls to, by its radius: out of the stage.
bool FellOut(const Enemy* enemy, short gravity) {
    return (gravity > 0 && enemy->y >= CameraLimitBottom + enemy->radius) ||
           (gravity < 0 && enemy->y <= CameraLimitTop - enemy->radius);
}

// Out of the stage and the body out of the view: it would never come back.
// Its parts go with it, even one still in the view.
bool FreeFallenOutWalker(Enemy* enemy, short gravity) {
    if (!FellOut(enemy, gravity) || !IsEnemyBodyOffView(enemy)) return false;
    enemy->state = StateFree;
    return true;
}

}  // namespace

bool FreeFallenDyingWalker(Enemy* enemy) { return FreeFallenOutWalker(enemy, 1); }

// The parameters also switch abilities off: with a jumpSpeed of 0 the walker never jumps, and with
// a stepLimit of 0 each rise or drop ahead acts as a wall. The steps depend on their order, since
// later ones read the target, code and airborne flag set before.
void MoveWalkerEnemy(Enemy* enemy, short probeDistance, short gravity, double walkSpeed, double acceleration,
                     double jumpSpeed, double stepLimit, double maxSlopeDrop) {
    const bool ceiling = gravity <= 0;
    // 1. A walker that fell out of the stage goes once its body is out of the
    // view; a part still in it (a foot left planted at the pit's edge) does
    // not hold it there.
    if (enemy->state == StateActive && FreeFallenOutWalker(enemy, gravity)) return;
    const unsigned char airborneAtStart = enemy->airborne;

    // 2. Memory of motion and the blocked side.
    enemy->recentMoveX = ApproachShort(enemy->recentMoveX, 1, 0);
    if (enemy->backOffTimer == 0) enemy->blockedSide = 0;
    if (enemy->blockedSide == -1) {
        if (enemy->directionX == 1) enemy->blockedSide = 0;
        else if (enemy->directionX == -1) enemy->directionX = 0;
    } else if (enemy->blockedSide == 1) {
        if (enemy->directionX == -1) enemy->blockedSide = 0;
        else if (enemy->directionX == 1) enemy->directionX = 0;
    }

    // 3. Target speed, or backing off from a blocked way.
    double target = enemy->directionX * walkSpeed;
    // The timer's sign is the blocked side, so the walk goes the other way: blocked on the left
    // gives -16, and the walker moves right for up to 16 frames.
    if (enemy->backOffTimer != 0 && enemy->airborne == 0 && enemy->dashing == 0)
        target = (enemy->backOffTimer < 0 ? 1 : -1) * walkSpeed;
    enemy->backOffTimer = ApproachShort(enemy->backOffTimer, 1, 0);

    // 4. In the air the speed of the take-off holds.
    if (enemy->airborne != 0) {
        target = enemy->airSpeedX;
        enemy->recentMoveX = target < 0 ? -64 : 64;
    }
    if (enemy->stunTimer > 0) target = 0;
    if (enemy->airborne == 0 && (enemy->facing == 1 || enemy->facing == 2)) target = 0;
    if (enemy->airborne != 0 && enemy->verticalJump != 0) target = 0;
    if (enemy->dashing == 1) {
        if (enemy->dashStopped == 1) {
            target = 0;
            if (enemy->velocityX == 0) {
                enemy->dashing = 0;
                enemy->dashStopped = 0;
            }
        }
    } else {
        enemy->dashing = 0;
    }

    // 5. Acceleration.
    if (enemy->airborne != 0 || enemy->dashing != 0) acceleration /= 16;
    // A new direction overwrites the memory only once it has faded below 16, so a walker that
    // lands with 64 and turns round keeps the old sign for about 48 frames.
    if (target != 0 && std::abs(enemy->recentMoveX) < 16) enemy->recentMoveX = target < 0 ? -16 : 16;
    enemy->velocityX = Approach(enemy->velocityX, acceleration, target);
    double newX = enemy->x + enemy->velocityX * enemy->speed;
    const short d = Sign(newX - enemy->x);

    // 6. Gravity.
    if (enemy->airborne != 0) {
        // At 0.16 a frame a fall from rest reaches the limit of 6.4 in 40 frames, with light
        // gravity in 80. A take-off comes after this step, so its first move has the whole jump
        // speed.
        const double step = enemy->lightGravity != 0 ? 0.08 : 0.16;
        enemy->velocityY = Approach(enemy->velocityY, step, ceiling ? -6.4 : 6.4);
    }

    int code = 0;
    if (enemy->airborne == 0) {
        const double feetY = ceiling ? enemy->y - enemy->boxTop : enemy->y + enemy->boxBottom;
        // 7. Look ahead for steps, drops and the map's codes.
        if (enemy->backOffTimer == 0 && d != 0) {
            // The probes stand one column (32) apart. With probeDistance 40 and newX 100, walking
            // right, they are at 108 and 140, columns 3 and 4. The code is read from the rear one,
            // on the near side of the edge.
            const double rearX = newX + (probeDistance - 32) * d;
            const double frontX = newX + probeDistance * d;
            const Surface rear = ProbeSurface(ceiling, rearX, feetY);
            const Surface front = ProbeSurface(ceiling, frontX, feetY);
            code = rear.attribute;
            // Steps are tested only in the frame in which the front probe or the body's leading
            // edge enters another column, such as a probe going from 127.5 to 128.5.
            const bool sameColumn = MapCellOf(frontX) == MapCellOf(enemy->x + probeDistance * d) &&
                                    MapCellOf(enemy->x + enemy->boxHalfWidth * d) ==
                                        MapCellOf(newX + enemy->boxHalfWidth * d);
            if (!sameColumn) {
                double height = 0, depth = 0;
                if (Rises(ceiling, rearX, rear, frontX, front, &height)) {
                    // A low enough rise is taken by a jump: only airborne is set here, and step 11
                    // adds the speed. Other rises become code 1, or 8 on the right, replacing a
                    // code from the map.
                    if (jumpSpeed > 0 && stepLimit > 0 && enemy->stunTimer <= 0 &&
                        (enemy->facing == 0 || enemy->facing == 3) && height <= stepLimit) {
                        enemy->airborne = 1;
                    } else {
                        code = d < 0 ? WalkerBlockedLeft : WalkerBlockedLeft + WalkerRightOffset;
                    }
                } else if (Drops(ceiling, rearX, rear, frontX, front, &depth)) {
                    // With a stepLimit of 0 the walker refuses each edge. Otherwise a code from
                    // the map wins over the measured depth; with a limit of 64, a drop of 96 to
                    // the right gives 4 + 7 = 11, while one of 48 gives 9.
                    if (stepLimit == 0) {
                        code = d < 0 ? WalkerBlockedLeft : WalkerBlockedLeft + WalkerRightOffset;
                    } else if (code == 0) {
                        const int left = depth <= stepLimit ? WalkerDropLeft : WalkerDeepDropLeft;
                        code = d < 0 ? left : left + WalkerRightOffset;
                    }
                }
            }
            // Codes of the other side do not count.
            if (code >= 1 && code <= 7 && d > 0) code = 0;
            if (code >= 8 && code <= 14 && d < 0) code = 0;
        }
        // 8. Steps at the body, whichever way it walks.
        if (code == 0) {
            // This also runs while step 7 is skipped, so a standing or backing walker still
            // notices an edge. On each side the outer column is compared with the one 32 further
            // in; if the surface rises inward, the code on that brink counts, for either
            // direction.
            const double leftX = enemy->x - probeDistance;
            const Surface a = ProbeSurface(ceiling, leftX, feetY);
            const Surface b = ProbeSurface(ceiling, leftX + 32, feetY);
            if (Rises(ceiling, leftX, a, leftX + 32, b, nullptr) && b.attribute > 0) {
                code = b.attribute;
            } else {
                const double rightX = enemy->x + probeDistance;
                const Surface r = ProbeSurface(ceiling, rightX, feetY);
                const Surface l = ProbeSurface(ceiling, rightX - 32, feetY);
                if (Rises(ceiling, rightX, r, rightX - 32, l, nullptr) && l.attribute > 0) code = l.attribute;
            }
        }
    }

    // 9. Is the player on the walked side? A lock taken at a jump code (the
    // last one met, not only one met in this frame: a locked walker stands and
    // meets none) goes once the player is on the locked side.
    bool playerOnSide = false;
    const bool lockedAtJumpCode = enemy->turnLock != 0 && IsJumpCode(LastJumpCode(enemy));
    if (jumpSpeed > 0 && (IsJumpCode(code) || lockedAtJumpCode)) {
        const short a = AngleBetween(enemy->x, enemy->y, PlayerHeadX(), PlayerHeadAimY());
        if (IsJumpCode(code)) {
            // A walker with a target of 0 has no walked side, so the player is never on it, and
            // codes 4, 7, 11 and 14 then block.
            playerOnSide = (target < 0 && InLeftArc(a)) || (target > 0 && InRightArc(a));
            LastJumpCode(enemy) = code;
        }
        if (enemy->turnLock != 0 && IsJumpCode(LastJumpCode(enemy))) {
            if ((enemy->turnLock == -1 && InLeftArc(a)) || (enemy->turnLock == 1 && InRightArc(a)))
                enemy->turnLock = 0;
        }
    }

    // 10. The code acts.
    if (code >= 1 && code <= 14) {
        const short side = code <= 7 ? -1 : 1;
        const int kind = code <= 7 ? code : code - WalkerRightOffset;
        const bool walksThatWay = Sign(target) == side;
        const bool canJump = enemy->stunTimer <= 0 && jumpSpeed > 0;
        const bool straightUp = kind >= 5;
        bool jump = false;
        switch (kind) {
        case 1: enemy->blockedSide = side; break;
        case 2: case 5: jump = playerOnSide && walksThatWay; break;
        case 3: case 6: jump = walksThatWay; break;
        case 4: case 7:
            if (!playerOnSide || jumpSpeed <= 0) enemy->blockedSide = side;
            else jump = walksThatWay;
            break;
        default: break;
        }
        if (jump && canJump) {
            enemy->airborne = 1;
            if (straightUp) enemy->verticalJump = 1;
        }
    }

    // 11. Take-off.
    if (airborneAtStart == 0 && enemy->airborne != 0) enemy->velocityY = ceiling ? jumpSpeed : -jumpSpeed;

    // 12. A blocked way: turn lock, back-off and no step into it.
    if (code != 0 && enemy->blockedSide != 0) {
        // In the air or in a dash the block is dropped. On the ground only movement into the
        // blocked side is undone: a block on the right sets the lock to 1 and the timer to 16, so
        // from the next frame the walker steps back to the left.
        if (enemy->airborne == 0 && enemy->dashing == 0) {
            enemy->turnLock = enemy->blockedSide;
            enemy->backOffTimer = static_cast<short>(16 * enemy->blockedSide);
            if (enemy->blockedSide == -1 && newX < enemy->x) newX = enemy->x;
            if (enemy->blockedSide == 1 && newX > enemy->x) newX = enemy->x;
        } else {
            enemy->blockedSide = 0;
            enemy->backOffTimer = 0;
        }
    }

    // 13. On the ground the walker follows the slope.
    if (enemy->airborne == 0) {
        // The angle is meant for walking right, so walking left reverses the sign. On a floor
        // falling 45 degrees to the right (128), a velocityX of 2 gives about 1.4 down, and -2
        // gives 1.4 up.
        const double along = std::fabs(enemy->velocityX) * SineTable[WrapAngleInt(enemy->groundAngle)];
        enemy->velocityY = enemy->velocityX < 0 ? -along : enemy->velocityX > 0 ? along : 0.0;
    }

    // 14. The move.
    const double speedBefore = enemy->velocityX;
    short wallSide = 0;
    const unsigned char crushed = MoveBoxWithCollision(
        &enemy->groundAngle, &enemy->speed, &enemy->x, &enemy->y, &enemy->airborne, nullptr, enemy->boxHalfWidth,
        enemy->boxTop, enemy->boxBottom, &enemy->standSlot, &wallSide, &enemy->velocityX, &enemy->velocityY, gravity,
        nullptr, newX, enemy->y + enemy->velocityY, maxSlopeDrop);

    // 15. Crushed, stopped dashes, landing and take-off speed.
    if (crushed == 1) {
        DamageEnemy(enemy, enemy->maxHitPoints + 1, -1);
    } else {
        if (enemy->dashing != 0 && speedBefore != 0 && enemy->velocityX == 0) enemy->dashStopped = 1;
        if (enemy->airborne == 0) enemy->verticalJump = 0;
        // Covers jumps and plain walking off an edge, since the collision can set airborne too. It
        // stores the target, not the current speed, so a walker that had barely begun to move
        // still works up to walking speed in flight.
        if (enemy->airborneAtFrameStart == 0 && enemy->airborne != 0)
            enemy->airSpeedX = enemy->verticalJump != 0 ? 0.0 : target;
    }
    // 16. Anything that stopped the box ends the walk.
    if (wallSide != 0) enemy->directionX = 0;
}

// A lock turns its own direction into 0 and goes once the target lies on the other side; inside
// the dead zone it stays. With x 100, targetX 180 and a dead zone of 16 the answer is 1, or 0
// under a lock of 1. A clearBackOff of 1 ends the step back, but only while a lock is held.
short GetDirectionTo(Enemy* enemy, unsigned char clearBackOff, double targetX, double deadZone) {
    short result = 0;
    if (std::fabs(enemy->x - targetX) > deadZone) result = targetX < enemy->x ? -1 : 1;
    if (enemy->turnLock != 0) {
        if (clearBackOff == 1) enemy->backOffTimer = 0;
        if (result == enemy->turnLock) result = 0;
        else if (result == -enemy->turnLock) enemy->turnLock = 0;
    }
    return result;
}

double ClampTargetToView(double x, double currentTarget, double distance, double centreX, double margin,
                         double recentMove) {
    double candidate;
    if (x > PlayerX + PlayerCircleDx[0]) {
        candidate = centreX + distance;
        // The view starts at -CameraX in the world: with a view 1024 wide, CameraX -1000 and
        // margin 32 the rightmost target is 1024 + 1000 - 32 = 1992.
        const double rightEdge = ViewWidth - CameraX - margin;
        if (candidate > rightEdge) candidate = rightEdge;
        // A walker moving inward that has already passed the candidate keeps its own place as
        // target instead of being sent back out.
        if (recentMove < 0 && x < candidate) return x;
    } else {
        candidate = centreX - distance;
        const double leftEdge = margin - CameraX;
        if (candidate < leftEdge) candidate = leftEdge;
        if (recentMove > 0 && x > candidate) return x;
    }
    // The last target holds until the new one is 64 away: with 450 current, 500 is ignored and 514
    // taken.
    return std::fabs(candidate - currentTarget) >= 64 ? candidate : currentTarget;
}

namespace {

// One row per spawn angle. side is 1 for a floor, -1 for a ceiling, 2 and -2 for a wall on the
// right or left; a negative sense runs left on floors, right on ceilings, down a right-hand wall
// and up a left-hand one. dx and dy shift the crawler 16 pixels toward its surface. base has to
// agree with the angle MoveWallCrawler works out from side and sense.
struct CrawlerStart {
    short angle, facing, sense, side, base, dx, dy;
};
constexpr CrawlerStart CrawlerStarts[] = {
    {64, 0, -1, -1, 0, 0, -16},   {192, 3, 1, -2, 256, -16, 0}, {320, 0, -1, 2, 256, 16, 0},
    {448, 3, 1, -1, 512, 0, -16}, {576, 0, -1, 1, 512, 0, 16},  {704, 3, 1, 2, 768, 16, 0},
    {832, 0, -1, -2, 768, -16, 0}, {960, 3, 1, 1, 0, 0, 16},
};

double FloorAt(double x, double y, short* angle) {
    return FindFloorBelow(nullptr, angle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x, y);
}
double CeilingAt(double x, double y, short* angle) {
    return FindCeilingAbove(nullptr, angle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x, y);
}

bool IsFullBlock(double x, double y) {
    const int code = GetTerrainTile(static_cast<short>(MapCellOf(x)), static_cast<short>(MapCellOf(y)));
    return (code >= TerrainObjectFlag ? code - TerrainObjectFlag : code) == 1;
}

// phase 1 makes later MoveWallCrawler calls return early and skips the speed step of the current
// one, so the 0 is not raised again.
void StopCrawler(Enemy* enemy) {
    enemy->speed = 0;
    enemy->phase = 1;
}

}  // namespace

// Meant for a single call: it replaces the spawn angle by the drawn one, which is 0, 256, 512 or
// 768, and no row has these, so a second call would free the crawler. work0 fixes the wall probe
// at twice the spawn speed, whatever the speed becomes later.
void InitWallCrawler(Enemy* enemy) {
    enemy->work0 = 2 * enemy->speed;
    enemy->work1 = 0;
    for (const CrawlerStart& s : CrawlerStarts) {
        if (s.angle != enemy->angle) continue;
        enemy->facing = s.facing;
        enemy->timer = s.sense;
        enemy->timer2 = s.side;
        enemy->timer3 = s.base;
        enemy->x += s.dx;
        enemy->y += s.dy;
        enemy->frame = 0;
        enemy->moveAngle = s.base;
        enemy->angle = WrapAngleInt(s.base + (s.facing <= 1 ? 512 : 0));
        return;
    }
    enemy->state = StateFree;
}

void MoveWallCrawler(Enemy* enemy, double turnSpeed, double crawlSpeed, double turnStep, double crawlStep) {
    const short along = WrapAngleInt(TruncToInt(enemy->moveAngle));
    // 1. The straight advance off the spawn point.
    if (enemy->phase < 0) {
        enemy->x += CosineTable[along] * enemy->speed;
        enemy->y += SineTable[along] * enemy->speed;
        enemy->work1 += enemy->speed;
        // More than 16 pixels are needed: at a speed of 2 the ninth frame brings 18 and goes on
        // into the crawl at once.
        if (enemy->work1 <= 16) return;
        enemy->work1 = 0;
        if (enemy->phase == -2) {
            enemy->state = StateFree;
            return;
        }
        enemy->phase = 0;
    }
    if (enemy->phase != 0) return;

    // 2. Crawl along the move angle.
    const short dir = WrapAngleInt(TruncToInt(enemy->moveAngle));
    enemy->velocityX = CosineTable[dir] * enemy->speed;
    enemy->velocityY = SineTable[dir] * enemy->speed;
    enemy->x += enemy->velocityX;
    enemy->y += enemy->velocityY;
    const bool c = enemy->timer < 0;
    // A surface two steps away or more is taken for a corner, not for the slope underfoot: at
    // speed 2 that is 4 pixels.
    const double reach = 2 * enemy->speed;

    // 3. Keep to the surface and go around corners.
    short base = 0;
    short slope = 0;
    switch (enemy->timer2) {
    case 1: {
        base = static_cast<short>(c ? 512 : 0);
        const double floor = FloorAt(enemy->x, enemy->y, &slope);
        // The floor fell away: 1 pixel down puts the crawler beside the block it left, which lies
        // behind it, so running left (c) gives a wall on the right, side 2. A floor that jumps up
        // is a wall ahead instead, on the opposite side.
        if (floor - enemy->y >= reach) {
            enemy->y += 1;
            enemy->timer2 = c ? 2 : -2;
        } else if (enemy->y - floor >= reach) {
            enemy->y -= 1;
            enemy->timer2 = c ? -2 : 2;
        } else {
            enemy->y = floor;
        }
        break;
    }
    case -1: {
        base = static_cast<short>(c ? 0 : 512);
        const double ceiling = CeilingAt(enemy->x, enemy->y, &slope);
        if (enemy->y - ceiling >= reach) {
            enemy->y -= 1;
            enemy->timer2 = c ? -2 : 2;
        } else if (ceiling - enemy->y >= reach) {
            enemy->y += 1;
            enemy->timer2 = c ? 2 : -2;
        } else {
            enemy->y = ceiling;
        }
        break;
    }
    case 2:
    case -2: {
        // Wall on the right (2) or on the left (-2).
        const short w = static_cast<short>(enemy->timer2 / 2);
        base = static_cast<short>((w > 0) == c ? 256 : 768);
        // After a corner the old move angle still drives one more step, so the crawler may be two
        // steps past the edge; twice the spawn speed reaches back to the block.
        const double wallX = enemy->x + w * enemy->work0;
        if (IsFullBlock(wallX, enemy->y)) {
            // Snaps to the face of the block: wallX 130 with a wall on the right gives 128, wallX
            // 126 with one on the left gives 96 + 32 = 128.
            enemy->x = MapCellOf(wallX) * 32.0 + (w > 0 ? 0 : 32);
        } else {
            // The wall ended: around the outer corner onto its top or underside.
            enemy->x += w;
            const bool ontoCeiling = (w > 0) == c;
            enemy->timer2 = ontoCeiling ? -1 : 1;
            const double surface = ontoCeiling ? FindCeilingWithOffset(0, enemy->x, enemy->y)
                                               : FloorAt(enemy->x, enemy->y, nullptr);
            if (std::fabs(surface - enemy->y) >= reach) StopCrawler(enemy);
        }
        // An inner corner: the surface the crawler runs into.
        short cornerSlope = 0;
        // One pixel away from the wall, so the probe looks along the open side and not into the
        // wall. Running up it tests for a ceiling, running down for a floor.
        const double probeX = enemy->x - w;
        const bool ceilingCorner = (w > 0) != c;
        if (ceilingCorner) {
            if (CeilingAt(probeX, enemy->y, &cornerSlope) >= enemy->y) {
                enemy->timer2 = -1;
                enemy->x = probeX;
                slope = cornerSlope;
            }
        } else if (FloorAt(probeX, enemy->y, &cornerSlope) <= enemy->y) {
            enemy->timer2 = 1;
            enemy->x = probeX;
            slope = cornerSlope;
        }
        break;
    }
    default:
        break;
    }

    // 4. Move and drawn angle.
    enemy->moveAngle = WrapAngle(slope + base);
    const double drawnTarget = WrapAngle(enemy->moveAngle + (enemy->facing <= 1 ? 512 : 0));
    // Turned by 16 a frame, so a quarter turn (256) takes 16 frames; until the drawn angle has
    // caught up, the speed tends to turnSpeed.
    enemy->angle = WrapAngleInt(TruncToInt(TurnToward(drawnTarget, enemy->angle, 16)));
    // 5. Slow down through turns.
    if (enemy->phase != 0) return;
    if (TruncToInt(drawnTarget) != enemy->angle) enemy->speed = Approach(enemy->speed, turnStep, turnSpeed);
    else enemy->speed = Approach(enemy->speed, crawlStep, crawlSpeed);
}
