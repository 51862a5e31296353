// Legs of walking machines, posed each frame as chains of parts: a one-piece
// leg that swings and lifts its foot, two-segment legs whose knee comes from
// the law of cosines, the limbs of four-legged walkers (also hanging from
// ceilings), a three-piece leg, and the collapse of a segment about its foot.
// The walk cycle is the foot's roll angle (RollWheelAngle): in 513-1023 the
// foot is in the air and swings forward, otherwise it stands.
// None keeps state of its own; everything lives in the part records.
//
// Field roles: EnemyPart.frame is the sub-kind (which piece of the leg),
// auxShort the foot lift, real1/real2 a segment's target point (the foot) or a
// foot's ground y and planted x, real3 a four-legged foot's ankle length or a
// collapsing segment's target angle, work1/work2 an upper segment's own and
// lower lengths or a foot's resting flag and step side.
#pragma once

struct Enemy;
struct EnemyPart;

// A planted x or ground y below this has not been set yet.
constexpr double LegUnsetBelow = -9998.0;
// The value a landing foot writes for "not planted yet".
constexpr double LegUnset = -999999.0;
// Pieces from this state on are posed collapsing; Dying (3) still stands once.
constexpr short LegCollapseState = 4;

// A one-piece leg. The walkers pass radius 5, stride 8 and lift step 1.
void UpdateLegPart(EnemyPart* part, Enemy* owner, short radius, short stride, short liftStep);

// Sub-kinds 0 upper segment, 1 lower segment, 2 foot (a second leg's 4-6 are
// mapped to 0-2 by the caller).
void SolveTwoSegmentLeg(EnemyPart* part, Enemy* owner, double collapseTurnStep);

// Sub-kinds 0/1 upper segments of the near/far leg, 2/3 lower segments, 4/5
// feet. Orientation above 0 stands on a floor, 0 or below hangs from a ceiling.
void SolveTwoSegmentLimb(EnemyPart* part, Enemy* owner, short reach, short liftHeight, short spread,
                         short orientation, double collapseTurnStep, short stride);

// The three-piece leg: sub-kinds 0 upper, 1 lower, 2 foot.
void UpdateLimbSegment(EnemyPart* part, Enemy* owner);

// Pivots a segment of the length about its far end, which stays on the ground.
void PlaceFootOnFloor(EnemyPart* part, short baseAngle, int length);

// The knee of a two-segment leg from the law of cosines, in whole angle units
// (unsigned): 0 when the target distance d cannot be met by lengths l1 and l2.
short LegKneeAngle(double l1, double l2, double d);
