/*
 * Poses one piece of a leg per call, with the walk held in the part records. In the jointed legs a
 * foot rolls a wheel angle with its owner's movement, swings or stays planted, finds the ground
 * under itself and then writes its position into its parent segments, which aim at that point.
 * Where a knee has to bend, LegKneeAngle supplies the angle. The owner's airborne flags for now
 * and for the frame start mark take-off and landing, when some fields change meaning. Collapsing
 * segments of the two-segment legs turn toward a rest angle or pivot through PlaceFootOnFloor.
 */
#include "world/legs.h"

#include <cmath>

#include "world/angles.h"
#include "world/camera.h"
#include "world/enemy_helpers.h"
#include "world/map_searches.h"
#include "world/numeric.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/part_update.h"

namespace {

// A far leg is drawn darker and starts its cycle half a turn later.
bool IsFarLeg(const EnemyPart* part) { return part->brightness < 255; }

bool IsCollapsing(const EnemyPart* part) { return part->state >= LegCollapseState; }

// Legs show from their third frame on, once they have been posed twice.
void ShowAfterFirstFrames(EnemyPart* part) { part->visible = part->age > 1 ? 1 : 0; }

short ShortOf(int v) { return static_cast<short>(v); }

// A footfall shakes the view once.
void StartFootfallShake() {
    // Clearing the counter makes a footfall during a running shake start it over.
    ShakeActive = 1;
    ShakeCounter = 0;
    ShakeDuration = 0;
}

// The upper segment's angle toward its target point, bent at the knee.
double KneeBentAngle(const EnemyPart* upper, int kneeSign) {
    double d = std::hypot(upper->real1 - upper->x, upper->real2 - upper->y);
    // A target exactly on the joint counts as distance 1, because LegKneeAngle divides by the
    // distance.
    if (d == 0.0) d = 1.0;
    // The knee angle has no sign of its own, so kneeSign picks the side it bends to. With a knee
    // of 170 and the target straight down at 256, the result is 426 or 86. It can leave 0-1023, so
    // callers wrap it.
    const int knee = LegKneeAngle(upper->work1, upper->work2, d) * kneeSign;
    return knee + AngleBetween(upper->x, upper->y, upper->real1, upper->real2);
}

// The target point of both segments of the foot's leg.
void PublishFootToSegments(const EnemyPart* foot) {
    // The parent chain runs from foot to lower to upper segment. A missing link ends the update
    // there, so a foot without parents is harmless.
    EnemyPart* lower = PartParent(foot);
    if (lower == nullptr) return;
    lower->real1 = foot->x;
    lower->real2 = foot->y;
    EnemyPart* upper = PartParent(lower);
    if (upper == nullptr) return;
    upper->real1 = foot->x;
    upper->real2 = foot->y;
}

// The bounds leave out 0 and 512, the two angles at which a foot counts as resting.
bool StepsSameWayAsSwing(short rollAngle) { return rollAngle >= 513 && rollAngle <= 1023; }

// The rules that tell a four-legged walker's foot from a three-piece leg's.
struct LimbFootRules {
    short radius;        // for the walk cycle
    short stride;
    short liftHeight;
    short liftRise;      // per frame
    bool ceiling;
    double footAngle;
    short reach;         // the ground stays this near the upper segment's y
    bool signals;        // touchdown phase, resting flag and step side
    bool publishBoth;    // the target of both segments (else only the lower one's)
    bool dangleSettings; // workArrayB entries 0 and 1 may set the airborne dangle and its step
};

// One frame of a walking foot: hang while airborne, else roll the wheel, set lift and x, follow
// the ground, report touchdown and publish the target. While airborne real1/real2 hold the offset
// from the owner; on the ground they hold the ground y and the planted x.
void StepLimbFoot(EnemyPart* part, Enemy* owner, const LimbFootRules& r) {
    // Kept from before any change, so that the frame in which the lift reaches 0 can be recognised
    // below.
    const short liftBefore = part->auxShort;
    EnemyPart* lower = PartParent(part);
    EnemyPart* upper = lower != nullptr ? PartParent(lower) : nullptr;
    const auto publish = [&] {
        if (r.publishBoth) {
            PublishFootToSegments(part);
        } else if (lower != nullptr) {
            lower->real1 = part->x;
            lower->real2 = part->y;
        }
    };

    if (owner->airborne != 0) {
        if (!r.ceiling) {
            // The foot hangs at its offset from the owner, never through the floor.
            if (owner->airborneAtFrameStart == 0) {
                // Only the first airborne frame takes the offset; later frames reuse it, so the
                // foot moves rigidly with the owner apart from the dangle in work1, which starts
                // at 0.
                part->real1 = part->x - owner->x;
                part->real2 = part->y - owner->y;
                part->work1 = 0;
            }
            part->x = owner->x + part->real1;
            part->y = owner->y + part->real2 + part->work1;
            // The floor is searched at the ankle's end, real3 away along the foot angle.
            // Subtracting the same height turns the floor y back into a limit for the foot itself.
            const double ankleDy = part->real3 * SinAt(part->angle);
            const double floorY = FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, part->x + part->real3 * CosAt(part->angle),
                                                 part->y + ankleDy) -
                                  ankleDy;
            if (part->y > floorY) part->y = floorY;
        }
        // A positive entry 0 is the dangle to reach and entry 1 its step per frame; otherwise the
        // foot sinks 2 per frame until the dangle equals the ankle length.
        if (r.dangleSettings && part->workArrayB[0] > 0)
            part->work1 = ApproachInt(part->work1, part->workArrayB[1], part->workArrayB[0]);
        else
            part->work1 = ApproachInt(part->work1, 2, TruncToInt(part->real3));
        publish();
        return;
    }
    if (owner->airborneAtFrameStart != 0) {
        // On landing, real1 changes from an offset back to a ground y, and the unset real2 forces
        // the foot to be planted at a fresh x below.
        part->real1 = part->y;
        part->auxShort = 0;
        part->real2 = LegUnset;
        part->work1 = TruncToInt(part->real3);
    }

    // Read before the wheel update so that a piece that entered as new skips the rest of its first
    // frame.
    const bool wasNew = part->state == StateNew;
    UpdateWheelPartSnapped(part, owner, r.radius, 1);
    if (wasNew) return;
    ShowAfterFirstFrames(part);

    const short roll = part->rollAngle;
    const bool unset = part->real2 < LegUnsetBelow;
    if (unset || (owner->velocityX != 0.0 && StepsSameWayAsSwing(roll))) {
        // The lift follows the sine of the roll: with liftHeight 24 it aims at 16 for roll 640 and
        // at the full 24 for roll 768. A foot not planted yet gets no lift.
        const short target = unset ? 0 : ShortOf(TruncToInt(std::fabs(r.liftHeight * SinAt(roll))));
        // Rising is limited to liftRise per frame, but a lift above the arc drops onto it at once,
        // so the foot is down by the end of the swing.
        if (part->auxShort > target) part->auxShort = target;
        else part->auxShort = ApproachShort(part->auxShort, r.liftRise, target);
        part->x += r.stride * CosAt(roll);
        // Storing x on each swinging frame means the last one becomes the spot where the foot
        // stays planted.
        part->real2 = part->x;
    } else {
        // In the standing half the lift ends immediately. If the owner stopped in mid-swing, the
        // foot sinks by liftRise per frame at its last x instead.
        if (roll <= 512) part->auxShort = 0;
        part->auxShort = ApproachShort(part->auxShort, r.liftRise, 0);
        part->x = part->real2;
    }

    part->angle = r.footAngle;
    const double ankleDx = part->real3 * CosAt(part->angle);
    const double ankleDy = part->real3 * SinAt(part->angle);
    const bool first = part->real1 < LegUnsetBelow;
    // Without a known ground the search starts at the owner's box edge; afterwards it starts from
    // the ankle's end at the last ground y.
    const double probeY =
        first ? (r.ceiling ? owner->y - owner->boxTop : owner->y + owner->boxBottom) : part->real1 + ankleDy;
    const double surface =
        r.ceiling ? FindCeilingAbove(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     part->x + ankleDx, probeY)
                  : FindFloorBelow(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   part->x + ankleDx, probeY);
    double ground = surface - ankleDy;
    if (upper != nullptr) {
        // Keeps the leg from stretching: with the upper segment at y 100 and a reach of 64, the
        // ground stays within 36-164.
        if (ground > upper->y + r.reach) ground = upper->y + r.reach;
        if (ground < upper->y - r.reach) ground = upper->y - r.reach;
    }
    // The first ground is taken as it is; later changes are eased by at most 8 pixels per frame,
    // so steps in the terrain do not make the foot jump.
    part->real1 = first ? ground : Approach(part->real1, 8.0, ground);
    // On a ceiling, lifting moves the foot down, away from the surface.
    part->y = r.ceiling ? part->real1 + part->auxShort : part->real1 - part->auxShort;

    if (liftBefore > 0 && part->auxShort == 0) {
        // The age test keeps feet that settle just after creation from shaking the view.
        if (part->age > 2) StartFootfallShake();
        if (r.signals) part->phase = 0;
    }
    // A negative work3 switches off both the resting flag and the change of step side.
    if (r.signals && part->work3 >= 0) {
        // Resting needs no lift and a roll of exactly 0 or 512. Only a foot that is not resting
        // may change its step side, and it does so when that side is the blocked one.
        part->work3 = (part->auxShort == 0 && roll % 512 == 0) ? 1 : 0;
        if (part->work3 == 0 && owner->blockedSide != 0 && owner->blockedSide == part->work4)
            part->work4 = -part->work4;
    }
    // The upper piece of the three-piece leg swings by this roll instead of solving a knee, so it
    // must be handed over here.
    if (!r.publishBoth && upper != nullptr) upper->rollAngle = roll;
    publish();
}

}  // namespace

short LegKneeAngle(double l1, double l2, double d) {
    // Cosine of the angle at the joint between l1 and the line to the target. Lengths 30 and 50 at
    // distance 40 give (900 + 1600 - 2500) / 2400 = 0, a right angle, which becomes 256.
    const double c = (l1 * l1 + d * d - l2 * l2) / (2.0 * l1 * d);
    // Out of reach, too near, or no length at all: the leg points straight at the target.
    if (!(c >= -1.0 && c <= 1.0)) return 0;
    return ShortOf(TruncToInt(std::acos(c) * 512.0 / M_PI));
}

void UpdateLegPart(EnemyPart* part, Enemy* owner, short radius, short stride, short liftStep) {
    part->facing = owner->facing;
    // A true result ends the frame here, before the part is placed or animated.
    if (StartWheelPart(part)) return;
    PlacePartOnOwner(part);
    ShowAfterFirstFrames(part);
    // The cycle stands still in the air and while dashing; those branches set the angle
    // themselves.
    if (owner->airborne == 0 && owner->dashing == 0) RollWheelAngle(part->rollAngle, radius, owner->velocityX);

    const bool far = IsFarLeg(part);
    part->angle = 0;
    if (part->frame > 12) part->frame -= 8;
    if (owner->airborne != 0) {
        if (owner->airborneAtFrameStart == 0) {
            part->frame = 0;
            // Near and far legs are put half a turn apart, so they stay opposed when walking
            // resumes.
            part->rollAngle = far ? 256 : 768;
        } else if (part->age % 4 == 0) {
            // The airborne picture advances every fourth frame, up to 2 while rising and 4 while
            // falling.
            const int top = owner->velocityY < 0.0 ? 2 : 4;
            if (part->frame < top) ++part->frame;
        }
    } else if (owner->dashing != 0) {
        if (part->frame < 8) {
            // A dash enters at picture 8 and advances to 10, one step every third frame.
            part->frame = 8;
            part->rollAngle = far ? 256 : 768;
        }
        if (part->age % 3 == 0 && part->frame < 10) ++part->frame;
    } else {
        // Landing restarts the cycle with both legs at standing angles.
        if (owner->airborneAtFrameStart != 0) part->rollAngle = far ? 512 : 0;
        // Pictures above 8 are left over from a dash and count down on odd ages, 10 to 9 to 8,
        // before the roll angle chooses the picture again.
        if (part->frame <= 8) part->frame = GetLegFrame(part->rollAngle, owner->facing);
        else if (part->age % 2 == 1) --part->frame;
    }

    part->x += stride * CosAt(part->rollAngle);

    // An owner that stops while a foot is going up holds it there for that
    // frame; the frame after, nothing is rising any more and it comes down.
    unsigned char wasRaising = part->liftRaising;
    part->liftRaising = 0;
    if (std::fabs(owner->x - owner->prevX) > 0.5) {
        if (part->rollAngle > 512) part->liftRaising = 1;
        else wasRaising = 0;
    }
    // The sign of liftStep gives the direction and its size the speed: 1 lifts to 3 in steps of 1,
    // and -1 goes to -3 just as fast.
    const short target = part->liftRaising != 0 ? ShortOf(3 * liftStep) : 0;
    if (part->liftRaising != 0 || wasRaising == 0)
        part->auxShort = ApproachShort(part->auxShort, ShortOf(std::abs(liftStep)), target);
    part->y -= part->auxShort;
}

void SolveTwoSegmentLeg(EnemyPart* part, Enemy* owner, double collapseTurnStep) {
    part->facing = owner->facing;
    switch (part->frame) {
    case 2: {
        const short liftBefore = part->auxShort;
        const bool wasNew = part->state == StateNew;
        // The radius of 16 goes with the stride of 64 used below, the same ratio of four as in the
        // other legs.
        UpdateWheelPartSnapped(part, owner, 16, 0);
        if (wasNew) return;
        ShowAfterFirstFrames(part);

        const short roll = part->rollAngle;
        // Here a negative real2 means not planted yet, and swinging also requires the active
        // state, so a foot in another state holds its place.
        if (part->real2 < 0.0 || (owner->velocityX != 0.0 && part->state == StateActive && StepsSameWayAsSwing(roll))) {
            const short target = ShortOf(TruncToInt(std::fabs(SinAt(roll)) * 48));
            if (part->auxShort > target) part->auxShort = target;
            else part->auxShort = ApproachShort(part->auxShort, 3, target);
            part->x += 64 * CosAt(roll);
            part->real2 = part->x;
        } else {
            if (roll <= 512) part->auxShort = 0;
            part->auxShort = ApproachShort(part->auxShort, 3, 0);
            part->x = part->real2;
        }

        // The ground: a foot does not drop into a pit between two frames.
        const bool first = part->real1 < 0.0;
        // Starts from the present angle, so the foot keeps its tilt if the search writes no slope.
        short slope = ShortOf(TruncToInt(part->angle));
        const double floorY = FindFloorBelow(nullptr, &slope, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             part->x, first ? owner->y + owner->boxBottom : part->real1 + part->real3);
        const double ground = floorY - part->real3;
        // A ground change of up to 16 pixels is followed at once and a larger one ignored: from
        // 200 the foot follows to 216 but not to 232.
        if (first || std::fabs(ground - part->real1) <= 16.0) part->real1 = ground;
        part->y = part->real1 - part->auxShort;
        if (part->state == StateActive) part->angle = TurnToward(slope, part->angle, 8.0);

        if (liftBefore > 0 && part->auxShort == 0) {
            if (part->age > 2) StartFootfallShake();
            // Touchdown sets phase to 8, and it then counts down by one per frame to 0.
            part->phase = 8;
        } else if (part->phase > 0) {
            --part->phase;
        }
        if (part->state == StateActive) {
            PublishFootToSegments(part);
            // The lower segment needs the lift as well, because PlaceFootOnFloor uses it to find
            // the ground point when that segment collapses.
            if (EnemyPart* lower = PartParent(part)) lower->auxShort = part->auxShort;
        }
        part->work1 = (part->auxShort == 0 && roll % 512 == 0) ? 1 : 0;
        if (part->work1 == 0 && owner->blockedSide != 0 && owner->blockedSide == part->work2) part->work2 = -part->work2;
        return;
    }
    case 1: {
        if (IsCollapsing(part)) {
            const EnemyPart* upper = PartParent(part);
            // The lower segment's length is stored in its parent's work2; without a parent the
            // length is 0 and the segment turns in place.
            PlaceFootOnFloor(part, 512, upper != nullptr ? upper->work2 : 0);
            return;
        }
        PlacePartOnParent(part);
        ShowAfterFirstFrames(part);
        double a = AngleBetween(part->x, part->y, part->real1, part->real2);
        if (part->facing != 0) a = WrapAngle(a + 512);
        part->angle = a;
        return;
    }
    case 0: {
        PlacePartOnOwner(part);
        ShowAfterFirstFrames(part);
        part->y += owner->bodyOffsetY;
        if (IsCollapsing(part)) {
            part->angle = TurnToward(0, part->angle, collapseTurnStep);
            return;
        }
        const bool right = part->facing >= 2;
        // Facing right bends the knee the other way and turns the result by half a turn. With the
        // foot at 256 and a knee of 170 this gives 938, against 86 when facing left.
        part->angle = WrapAngle(KneeBentAngle(part, right ? 1 : -1) + (right ? 512 : 0));
        return;
    }
    default:
        return;
    }
}

void SolveTwoSegmentLimb(EnemyPart* part, Enemy* owner, short reach, short liftHeight, short spread,
                         short orientation, double collapseTurnStep, short stride) {
    const int s = part->frame;
    if (s < 0 || s > 5) return;
    part->facing = owner->facing;
    const bool near = s % 2 == 0;
    const bool ceiling = orientation <= 0;
    // Far legs take no part in hits, whatever mode they had before.
    if (IsFarLeg(part)) part->hitMode = HitNone;

    if (s == 2 || s == 3) {
        PlacePartOnParentUnmirrored(part);
        ShowAfterFirstFrames(part);
        // The rest angles mirror each other about straight down (256), so the two lower segments
        // fold to opposite sides.
        if (IsCollapsing(part)) part->angle = TurnToward(s == 2 ? 384 : 128, part->angle, collapseTurnStep);
        else part->angle = AngleBetween(part->x, part->y, part->real1, part->real2);
        return;
    }
    if (s == 0 || s == 1) {
        PlacePartOnOwnerUnmirrored(part);
        ShowAfterFirstFrames(part);
        part->y += owner->bodyOffsetY;
        if (IsCollapsing(part)) {
            part->angle = TurnToward(s == 0 ? 704 : 832, part->angle, collapseTurnStep);
            return;
        }
        // Each reversal flips the bend: facing, the far leg, and hanging from a ceiling. Two flips
        // cancel, so a far leg on a ceiling bends like a near one on a floor.
        int sign = part->facing >= 2 ? 1 : -1;
        if (!near) sign = -sign;
        if (ceiling) sign = -sign;
        part->angle = WrapAngle(KneeBentAngle(part, sign));
        return;
    }

    // Sixteen frames for a full lift, but at least 1 per frame: a height of 48 rises by 3, and a
    // height of 10 still by 1.
    const short rise = ShortOf(liftHeight / 16 > 1 ? liftHeight / 16 : 1);
    if (IsCollapsing(part)) {
        // The lift must shrink before the pivot call, which places the foot with the current
        // value, so a raised foot comes down as it folds.
        part->auxShort = ApproachShort(part->auxShort, rise, 0);
        PlaceFootOnFloor(part, s == 4 ? 512 : 0, part->work2);
        return;
    }
    LimbFootRules r{};
    // A stride of four times the wheel radius keeps a planted foot still under the moving body.
    r.radius = ShortOf(stride / 4 > 1 ? stride / 4 : 1);
    r.stride = stride;
    r.liftHeight = liftHeight;
    r.liftRise = rise;
    r.ceiling = ceiling;
    // Spread tilts near feet to the left and far feet to the right on either surface. A spread of
    // 32 gives 288 and 224 on a floor, 736 and 800 on a ceiling.
    r.footAngle = ceiling ? (near ? 768 - spread : 768 + spread) : (near ? 256 + spread : 256 - spread);
    r.reach = reach;
    r.signals = true;
    r.publishBoth = true;
    r.dangleSettings = true;
    StepLimbFoot(part, owner, r);
}

void UpdateLimbSegment(EnemyPart* part, Enemy* owner) {
    part->facing = owner->facing;
    switch (part->frame) {
    case 0: {
        PlacePartOnOwnerUnmirrored(part);
        ShowAfterFirstFrames(part);
        part->y += owner->bodyOffsetY;
        int a = part->rollAngle;
        // Folds the full turn into a back-and-forth swing, so roll 256 and 768 both give 256.
        // Scaled by 0.66, the segment swings between about 87 and 425, centred on straight down.
        if (a > 512) a = 1024 - a;
        part->angle = WrapAngle((a - 256) * 0.66 + 256);
        return;
    }
    case 1: {
        PlacePartOnParentUnmirrored(part);
        ShowAfterFirstFrames(part);
        const EnemyPart* upper = PartParent(part);
        // The aim uses the foot's x but the upper segment's height, so the published real2 is not
        // read here.
        part->angle = AngleBetween(part->x, part->y, part->real1, upper != nullptr ? upper->y : part->y);
        return;
    }
    case 2: {
        LimbFootRules r{};
        r.radius = 7;
        r.stride = 28;
        r.liftHeight = 24;
        r.liftRise = 1;
        r.ceiling = false;
        r.footAngle = 256;
        r.reach = 64;
        r.signals = false;
        r.publishBoth = false;
        r.dangleSettings = false;
        StepLimbFoot(part, owner, r);
        return;
    }
    default:
        return;
    }
}

void PlaceFootOnFloor(EnemyPart* part, short baseAngle, int length) {
    const double s = part->facing <= 1 ? 1.0 : -1.0;
    // Phase 0 means the collapse has not begun. The first call fixes the pivot at the segment's
    // far end, adding the lift to bring it to ground height, and later calls leave it alone.
    if (part->phase == 0) {
        part->phase = -4;
        part->real1 = part->x + s * length * CosAt(part->angle);
        part->real2 = part->y + part->auxShort + s * length * SinAt(part->angle);
        part->real3 = baseAngle;
        short slope = 0;
        const double floorY = FindFloorBelow(nullptr, &slope, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             part->real1, part->real2);
        // The floor's slope counts only if the floor lies within 32 pixels of a point 25 below the
        // pivot; for a pivot at y 200 that is 193 to 257.
        if (std::fabs(floorY - (part->real2 + 25)) <= 32.0) part->real3 = WrapAngleInt(baseAngle + slope);
    }
    // Slow at first (one unit every 4, 3, 2, 1 frames), then one more per step every third frame.
    double step = 0.0;
    if (part->phase < 0) step = part->age % -part->phase == 0 ? 1.0 : 0.0;
    else step = part->phase;
    part->angle = TurnToward(part->real3, part->angle, step);
    if (part->age % 3 == 0) {
        ++part->phase;
        // Phase skips 0 on its way up, since 0 would start the collapse again and take a new
        // pivot.
        if (part->phase == 0) part->phase = 1;
    }
    // The reverse of the pivot calculation: with the far end fixed, the part's own position moves
    // around it as the angle turns.
    part->x = part->real1 - s * length * CosAt(part->angle);
    part->y = part->real2 - part->auxShort - s * length * SinAt(part->angle);
}
