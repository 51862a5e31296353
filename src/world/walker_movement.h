// Walking along floors and ceilings with steps, drops, jumps and the map's
// navigation codes, the choice of where a walker goes, and the crawlers that
// run around floors, walls and ceilings.
#pragma once

struct Enemy;

// Navigation codes of SurfaceMap for walkers: 1-7 the way to the left, 8-14
// the same to the right.
enum WalkerCode : short {
    WalkerNone = 0,
    WalkerBlockedLeft = 1,
    WalkerDropLeft = 2,        // jump off when the player is on that side
    WalkerJumpLeft = 3,        // jump whenever walking that way
    WalkerDeepDropLeft = 4,    // jump when the player is on that side, else blocked
    WalkerDropUpLeft = 5,      // 2, 3 and 4 jumping straight up
    WalkerJumpUpLeft = 6,
    WalkerDeepDropUpLeft = 7,
    WalkerRightOffset = 7,
};

// A dying walker falls down, whatever it walked on. Once its y is at or below
// the bottom camera limit plus its radius and its body is off the view, it has
// fallen out of the stage and would never land: it is freed at once, with its
// parts, even when one of them (a foot left planted at the pit's edge) is
// still in the view. Answers true
// when it was freed; the falls of the walkers' dying states call it first.
bool FreeFallenDyingWalker(Enemy* enemy);
// One frame of walking after the routine chose Enemy.directionX. A gravity of
// 0 or below walks on ceilings. May free (fall-out) or kill (crush) the walker.
// A walker that fell out of the stage (past the camera limit on the side it
// falls to, by its radius) is freed once its body is off the view, by the
// same rule as a dying one, even with a foot still planted in the view.
void MoveWalkerEnemy(Enemy* enemy, short probeDistance, short gravity, double walkSpeed, double acceleration,
                     double jumpSpeed, double stepLimit, double maxSlopeDrop);
// The side toward targetX (0 inside the dead zone), refusing the turn-locked side.
short GetDirectionTo(Enemy* enemy, unsigned char clearBackOff, double targetX, double deadZone);
// A formation target beside the centre on the walker's side, inside the view,
// moved only in jumps of 64 pixels or more.
double ClampTargetToView(double x, double currentTarget, double distance, double centreX, double margin,
                         double recentMove);

// Set-up of a crawler from its spawn angle; other angles free it.
void InitWallCrawler(Enemy* enemy);
void MoveWallCrawler(Enemy* enemy, double turnSpeed, double crawlSpeed, double turnStep, double crawlStep);
