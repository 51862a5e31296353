/*
 * Collisions between circles are decided here, and the damage of player shots is applied. The
 * tests share one answer scale: HitNothing lies below -1 and means a miss, while -1 or more is a
 * hit, carrying hit points or contact damage. For shots, the TakePlayerShotsOn functions wrap an
 * enemy, part or missile in a ShotTarget, RunPlayerShots picks the shots worth testing and
 * TakeShot settles each one. The broad phase may only leave out shots that could not touch the
 * target, so every Bounds must cover all circles its tests examine.
 */
#include "world/hit_tests.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "state/sound.h"
#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/map_searches.h"
#include "world/numeric.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_damage.h"
#include "world/player_shots.h"
#include "world/shot_broad_phase.h"

namespace {

constexpr int HitSound = 21;          // "data/se/hit.wav"
constexpr int MissileHitSound = 24;   // "data/se/enemy_death2.wav"
constexpr short BigHitEffect = 27;
constexpr short GuardHitEffect = 28;
constexpr short HitEffect = 29;
constexpr short HitEffectBand = 2;
constexpr short FlashOnHit = 128;

// Circle offsets are stored for facings 0 and 1; from 2 upwards their x is negated.
bool Mirrored(short facing) { return facing >= 2; }

void EnemyCircle(const Enemy* e, int i, double* cx, double* cy) {
    // The body offset is added before the turn, so the circles turn around the body centre and not
    // around the enemy's position.
    HitCircleCentre(e->x, e->y + e->bodyOffsetY, e->circleOffsetX[i], e->circleOffsetY[i], e->angle,
                    Mirrored(e->facing), cx, cy);
}

void PartCircle(const EnemyPart* p, int i, double* cx, double* cy) {
    HitCircleCentre(p->x, p->y + p->bodyOffsetY, p->circleOffsetX[i], p->circleOffsetY[i], p->angle,
                    Mirrored(p->facing), cx, cy);
}

void MissileCircle(const Missile* m, int i, double* cx, double* cy) {
    // Missile circles turn with the missile but are not mirrored.
    HitCircleCentre(m->x, m->y, m->circleOffsetX[i], m->circleOffsetY[i], m->rotation, false, cx, cy);
}

void ContactPoint(double x, double y, short queryRadius, double cx, double cy, short radius, double* outX,
                  double* outY) {
    // The point divides the line between the centres in the ratio of the radii. A query of radius
    // 4 at x 0 and a circle of radius 12 at x 16 give (16 * 4 + 0 * 12) / 16 = 4, right where they
    // touch.
    const double sum = static_cast<double>(queryRadius) + radius;
    if (outX != nullptr) *outX = (cx * queryRadius + x * radius) / sum;
    if (outY != nullptr) *outY = (cy * queryRadius + y * radius) / sum;
}

// The screen test of the swept tests: whole screen x against the view with the radius as margin.
bool SweptCircleOffScreen(double cx, double cy, short radius) {
    const int sx = TruncToInt(cx + CameraX + ShakeOffsetX);
    if (sx < -radius || sx > ViewWidth + radius) return true;
    return IsOffScreenY(cy, radius, 1.0);
}

bool PartOverlap(EnemyPart* p, double x, double y, short radius, double* outX, double* outY, short* outRadius) {
    // A part with facing 1 or 2 cannot be hit. A radius of 0 means no query; a negative one is
    // used by its size and also switches off the screen test below.
    if (p->state != StateActive || !(p->facing == 0 || p->facing == 3) || p->visible != 1 || radius == 0) {
        return false;
    }
    const short query = static_cast<short>(std::abs(radius));
    // The first negative radius ends the list, while a circle of radius 0 is still tested as a
    // point.
    for (int i = 0; i < PartCircleCount && p->circleRadius[i] >= 0; ++i) {
        const short r = p->circleRadius[i];
        // Written before the overlap is known, so after a miss it holds the radius of the last
        // circle looked at.
        if (outRadius != nullptr) *outRadius = r;
        double cx, cy;
        PartCircle(p, i, &cx, &cy);
        if (radius >= 0 && IsOffScreen(cx, cy, r, 1.0)) continue;
        if (HitCirclesOverlap(x, y, query, cx, cy, r)) {
            ContactPoint(x, y, query, cx, cy, r, outX, outY);
            return true;
        }
    }
    return false;
}

bool PartSweptOverlap(EnemyPart* p, double sx, double sy, short radius, double* endX, double* endY) {
    if (p->state != StateActive || !(p->facing == 0 || p->facing == 3) || p->visible != 1) return false;
    // Here a radius of 0 ends the list too, unlike in PartOverlap.
    for (int i = 0; i < PartCircleCount && p->circleRadius[i] > 0; ++i) {
        const short r = p->circleRadius[i];
        double cx, cy;
        PartCircle(p, i, &cx, &cy);
        if (IsOffScreen(cx, cy, r, 1.0)) continue;
        // Adding the shot's radius to the circle lets the thick line be tested as a moving point.
        // The end point goes in as the line's present end and is what the caller uses as the
        // impact after a hit.
        if (MovingPointHitsCircle(sx, sy, cx, cy, r + radius, endX, endY)) return true;
    }
    return false;
}

void SpawnHitEffect(double x, double y, short kind) { SpawnEffect(x, y, 0, 0.0, 1.0, HitEffectBand, kind, 0); }

// Negative hit points mean a guarded target, which shows the guard effect and loses nothing.
short HitEffectKind(int hitPointsBefore) { return hitPointsBefore >= 0 ? HitEffect : GuardHitEffect; }

double Distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// What the shot loop needs of one kind of target.
struct ShotTarget {
    // Swept test of a line shot; the answer of the target's swept test.
    virtual int Swept(double sx, double sy, short radius, double* endX, double* endY) = 0;
    // Circle test of an ordinary shot circle.
    virtual int Circle(double x, double y, short radius, double* contactX, double* contactY, short* radiusHit) = 0;
    virtual bool StillActive() const = 0;
    // A negative value means guarded: shots still land on the target and can be stopped by it, but
    // take nothing off.
    virtual int HitPoints() const = 0;
    virtual unsigned char DashLatch() const = 0;
    // Damage from a line shot and from an ordinary shot (each target has its own guard).
    virtual void Damage(int power, short slot) = 0;
    virtual bool TakesShot(const PlayerShot& s) const = 0;
    // Reports the aim point to the shot when the target qualifies.
    virtual void ReportTarget(int slot) = 0;
    // True when no circle within `reach` of (x, y) can touch the target.
    virtual bool OutOfReach(double, double, double) const { return false; }
    // A box holding every hit circle the target's circle tests look at (x0 > x1 when none).
    virtual void Bounds(double* x0, double* y0, double* x1, double* y1) const = 0;
    // The shot's circle list ends at a radius below this.
    short circleEnd = 1;
    // A circle list that ends only at exactly 0 (unset circles of radius -1 are tested too).
    bool endsAtZeroOnly = false;
};

// Grows a box by a circle turned around a centre: whatever the turn, the
// offset moves the circle by at most |x| + |y| on each axis.
void AddCircle(double centreX, double centreY, short offsetX, short offsetY, short radius, double* x0, double* y0,
               double* x1, double* y1) {
    // Once the edge is NaN, the comparisons below are false for it, so later circles cannot turn
    // it back into a usable number.
    if (!std::isfinite(centreX) || !std::isfinite(centreY)) {
        *x0 = std::nan("");   // no box: every shot is tested
        return;
    }
    // An offset of (10, -6) with radius 8 reaches 24 pixels at most. The box may be too large but
    // not too small.
    const double reach = std::abs(offsetX) + std::abs(offsetY) + std::abs(radius);
    if (centreX - reach < *x0) *x0 = centreX - reach;
    if (centreX + reach > *x1) *x1 = centreX + reach;
    if (centreY - reach < *y0) *y0 = centreY - reach;
    if (centreY + reach > *y1) *y1 = centreY + reach;
}

void EmptyBounds(double* x0, double* y0, double* x1, double* y1) {
    *x0 = *y0 = DBL_MAX;
    *x1 = *y1 = -DBL_MAX;
}

void AddPartCircles(const EnemyPart* p, double* x0, double* y0, double* x1, double* y1) {
    // The loop ends under the same condition as the one in PartOverlap, so no circle tested there
    // is missing from the box.
    for (int i = 0; i < PartCircleCount && p->circleRadius[i] >= 0; ++i) {
        AddCircle(p->x, p->y + p->bodyOffsetY, p->circleOffsetX[i], p->circleOffsetY[i], p->circleRadius[i], x0, y0,
                  x1, y1);
    }
}

// The shot loop's walk for the given end marks, from slot i on: the drill slot
// only below group 0's mark, then up to group 1's mark, then from the first
// blast slot up to group 2's mark. -1 past the end.
int NextWalkedSlot(int i, int m0, int m1, int m2) {
    // The two jumps must stay in this order. When group 1 is empty its mark equals FiredShotFirst,
    // so the first jump lands on that mark and the second moves on to the blast slots at once.
    // Equality is enough because callers advance one slot at a time.
    if (i == m0 && i < FiredShotFirst) i = FiredShotFirst;
    if (i == m1 && i < BlastShotFirst) i = BlastShotFirst;
    return i >= m2 || i >= PlayerShotSlotCount ? -1 : i;
}

ShotSet WalkedSlots(int m0, int m1, int m2) {
    // Many targets ask with the same marks within a frame, so the set is kept and rebuilt only
    // when a mark changes. The starting -1 matches no real mark.
    static int cached[3] = {-1, -1, -1};
    static ShotSet walked;
    if (cached[0] == m0 && cached[1] == m1 && cached[2] == m2) return walked;
    walked = ShotSet{};
    for (int i = NextWalkedSlot(0, m0, m1, m2); i >= 0; i = NextWalkedSlot(i + 1, m0, m1, m2)) {
        // Slot 70, for example, is bit 6 of word 1.
        walked.words[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    cached[0] = m0;
    cached[1] = m1;
    cached[2] = m2;
    return walked;
}

// One shot against the target: damage, the shot's consequences, hit effects
// and the target report.
void TakeShot(ShotTarget& t, int i) {
    PlayerShot& s = PlayerShots[i];
    // Only state 2 can hit. A shot spent on an earlier target has moved to state 3 and is passed
    // over by later ones.
    if (s.state != 2 || !t.TakesShot(s)) return;
    const short slot = static_cast<short>(i);
    if (s.isLine == 1) {
        // The line is tested up to its present impact point, so one already shortened by an
        // earlier target does not reach what lies behind.
        double endX = s.impactX, endY = s.impactY;
        const int result = t.Swept(s.x, s.y, s.boxRadius[0], &endX, &endY);
        // A result of -1 is a guarded target and still counts as a hit; only values below it are
        // misses.
        if (result < -1 || s.collides != 1) return;
        const int before = t.HitPoints();
        // A line touches its target frame after frame, so the effect is limited to every eighth.
        if (FrameCounter % 8 == 0) SpawnHitEffect(endX, endY, HitEffectKind(before));
        t.Damage(s.power, slot);
        // The result is the target's hit points before the damage. Power 5 is stopped by 8 hit
        // points or by a guard, and passes through a target with 5 or fewer, which it destroys.
        if (result == -1 || result > s.power) {
            s.impactX = endX;
            s.impactY = endY;
            s.length = Distance(s.x, s.y, endX, endY);
        }
        return;
    }
    // An earlier shot of the same walk may already have killed the target.
    if (!t.StillActive() || s.collides != 1) return;
    double contactX = 0, contactY = 0;
    short radiusHit = -1;
    int hitCircle = -1;
    // A shot whose circles all lie out of the target's reach only reports
    // the target, once (each circle would report the same point).
    double shotReach = 0;
    int circles = 0;
    for (; circles < PlayerShotCircleCount; ++circles) {
        const short r = s.boxRadius[circles];
        // This must end the list exactly as the hit loop below does, or the reach would be
        // measured over other circles than those tested.
        if (t.endsAtZeroOnly ? r == 0 : r < t.circleEnd) break;
        // A negative radius gives no usable reach, so -1 turns the shortcut off and the full loop
        // runs.
        if (r < 0) {
            shotReach = -1;
            break;
        }
        // However the shot is turned, a circle lies no farther out than the sum of its offsets and
        // its radius.
        const double d = std::fabs(s.boxAlong[circles]) + std::abs(s.boxAcross[circles]) + r;
        if (d > shotReach) shotReach = d;
    }
    if (shotReach >= 0 && t.OutOfReach(s.x, s.y, shotReach)) {
        // With no circles the full loop would not have reported anything either.
        if (circles > 0) t.ReportTarget(i);
        return;
    }
    for (int k = 0; k < PlayerShotCircleCount; ++k) {
        const short r = s.boxRadius[k];
        if (t.endsAtZeroOnly ? r == 0 : r < t.circleEnd) break;
        const double cx = RotatedOffsetX(s.x, s.boxAlong[k], s.boxAcross[k], s.drawAngle);
        const double cy = RotatedOffsetY(s.y, s.boxAlong[k], s.boxAcross[k], s.drawAngle);
        if (t.Circle(cx, cy, r, &contactX, &contactY, &radiusHit) >= -1) {
            if (hitCircle < 0) hitCircle = k;
            // A shot of hit mode 2 ends at its first touching circle. The other modes test the
            // rest as well, for the target reports, so the contact point can come from a later
            // circle than hitCircle.
            if (s.hitMode == 2) break;
        }
        t.ReportTarget(i);
    }
    if (hitCircle < 0) return;
    // Hit points and latch are read before the damage changes them; the effects below depend on
    // the old values.
    const int before = t.HitPoints();
    const unsigned char latchBefore = t.DashLatch();
    t.Damage(s.power, slot);
    const int after = t.HitPoints();
    if (s.hitMode == 2) {
        // State 3 is set here only when the target is left with 0 or more. After a kill with power
        // to spare, or on a guarded target, the end request alone is made.
        if (after >= 0) s.state = 3;
        s.endRequest = 3;
        SpawnHitEffect(contactX, contactY, HitEffectKind(before));
    } else if (s.hitMode == 1) {
        // The hit points left over are taken from the shot's power. Power 10 against 14 leaves 4,
        // so 6 goes on; against 4 the remainder is -6 and the full 10 goes on; against 25 it
        // leaves 15 and the shot is spent.
        if (after >= 0) s.power -= after;
        if (s.power <= 0) {
            s.power = 0;
            s.state = 3;
            s.endRequest = 3;
        }
        SpawnHitEffect(contactX, contactY, HitEffectKind(before));
    } else if (i == DashShotSlot) {
        // The dash touches its target over many frames; the old latch shows whether this is the
        // first, so the big effect appears once per dash.
        if (latchBefore == 0) SpawnHitEffect(contactX, contactY, before >= 0 ? BigHitEffect : GuardHitEffect);
    } else if (FrameCounter % 12 == 0) {
        SpawnHitEffect(contactX, contactY, HitEffectKind(before));
    }
}

void RunPlayerShots(ShotTarget& t) {
    if (!ShotBroadPhaseEnabled()) {
        // The plain walk over every slot, which the broad phase must match.
        const int m0 = PlayerShotEndMarks[0], m1 = PlayerShotEndMarks[1], m2 = PlayerShotEndMarks[2];
        for (int i = NextWalkedSlot(0, m0, m1, m2); i >= 0; i = NextWalkedSlot(i + 1, m0, m1, m2)) TakeShot(t, i);
        return;
    }
    // The walked slots are fixed before the first shot is taken. State and power can change during
    // the loop, which is why TakeShot checks the state again.
    ShotSet slots = WalkedSlots(PlayerShotEndMarks[0], PlayerShotEndMarks[1], PlayerShotEndMarks[2]);
    double bx0, by0, bx1, by1;
    t.Bounds(&bx0, &by0, &bx1, &by1);
    ShotSet near;
    // The rule tells the broad phase where a shot's circle list ends, and must match the ending
    // TakeShot uses for this target.
    ShotCandidates(t.endsAtZeroOnly ? ShotCircleRule::ExactlyZero : ShotCircleRule::BelowOne, bx0, by0, bx1, by1,
                   &near);
    for (int w = 0; w < ShotSetWords; ++w) {
        // The lowest set bit is taken and then cleared, so shots are handled in rising slot order,
        // as in the plain walk. The order matters because each shot sees the hit points left by
        // the one before.
        for (std::uint64_t bits = slots.words[w] & near.words[w]; bits != 0; bits &= bits - 1) {
            TakeShot(t, w * 64 + __builtin_ctzll(bits));
        }
    }
}

struct EnemyTarget final : ShotTarget {
    Enemy* e;
    // Farthest reach of the body circles from the body centre, -1 when the
    // enemy has parts (they are placed anywhere): shot circles beyond it cannot hit.
    double reach = -1;
    explicit EnemyTarget(Enemy* enemy) : e(enemy) {
        if (e->partCountA != 0 || e->partCountB != 0) return;
        reach = 0;
        for (int i = 0; i < EnemyCircleCount && e->circleRadius[i] >= 0; ++i) {
            // The distance from the body centre stays the same under turning and mirroring, so
            // this reach holds for any angle and facing.
            const double d = std::sqrt(double(e->circleOffsetX[i]) * e->circleOffsetX[i] +
                                       double(e->circleOffsetY[i]) * e->circleOffsetY[i]);
            if (d + e->circleRadius[i] > reach) reach = d + e->circleRadius[i];
        }
    }
    int Swept(double sx, double sy, short r, double* x, double* y) override {
        return HitTestEnemySwept(e, sx, sy, r, x, y);
    }
    int Circle(double x, double y, short r, double* cx, double* cy, short* rh) override {
        // This only answers early what HitTestEnemy would find anyway. A negative radius switches
        // off the screen test there, so it takes the full path.
        if (reach >= 0 && r >= 0) {
            const double dx = x - e->x, dy = y - (e->y + e->bodyOffsetY);
            const double limit = reach + r + 1;   // one pixel spare for the rounding of the turn
            // Comparing squares avoids a square root for each circle.
            if (dx * dx + dy * dy > limit * limit) return HitNothing;
        }
        return HitTestEnemy(e, HitQueryShot, x, y, r, nullptr, cx, cy, rh);
    }
    bool OutOfReach(double x, double y, double shotReach) const override {
        if (reach < 0) return false;
        const double dx = x - e->x, dy = y - (e->y + e->bodyOffsetY);
        const double limit = reach + shotReach + 1;
        return dx * dx + dy * dy > limit * limit;
    }
    void Bounds(double* x0, double* y0, double* x1, double* y1) const override {
        EmptyBounds(x0, y0, x1, y1);
        for (int i = 0; i < EnemyCircleCount && e->circleRadius[i] >= 0; ++i) {
            AddCircle(e->x, e->y + e->bodyOffsetY, e->circleOffsetX[i], e->circleOffsetY[i], e->circleRadius[i], x0,
                      y0, x1, y1);
        }
        // Parts are included because HitTestEnemy and its swept form look at them before the body.
        // Returning false visits them all.
        FindEnemyPart(e, [&](EnemyPart* p) {
            AddPartCircles(p, x0, y0, x1, y1);
            return false;
        });
    }
    bool StillActive() const override { return e->state == StateActive; }
    int HitPoints() const override { return e->hitPoints; }
    unsigned char DashLatch() const override { return e->dashHitLatch; }
    void Damage(int power, short slot) override { DamageEnemy(e, power, slot); }
    bool TakesShot(const PlayerShot& s) const override {
        // A late-updated solid (a wall moved after the others) takes only the drill.
        return e->solidType == SolidNone || e->solidType == SolidBlock || s.kind == ShotDrill;
    }
    // Whether the enemy is on screen does not change while it takes its shots.
    int onScreen = -1;
    void ReportTarget(int slot) override {
        // Homing shots are offered only enemies that are fully opaque, have hit points left and
        // are not solid.
        if (e->blendAmount != 255 || e->hitPoints <= 0 || e->solidType != SolidNone) return;
        // The -1 means not yet known; the screen test runs at the first report and its answer
        // serves the remaining shots.
        if (onScreen < 0) onScreen = IsOffScreen(e->x, e->y, e->radius, e->depth) ? 0 : 1;
        if (onScreen == 0) return;
        RecordNearestTarget(slot, e->x + e->aimPointOffsetX, e->y + e->bodyOffsetY + e->aimPointOffsetY);
    }
};

// A part takes damage on its own hit points here. It keeps the default OutOfReach, so every shot
// let through by the broad phase has its circles tested.
struct PartTarget final : ShotTarget {
    EnemyPart* p;
    explicit PartTarget(EnemyPart* part) : p(part) {}
    int Swept(double sx, double sy, short r, double* x, double* y) override {
        return HitTestPartSwept(p, sx, sy, r, x, y);
    }
    int Circle(double x, double y, short r, double* cx, double* cy, short* rh) override {
        return HitTestPart(p, x, y, r, cx, cy, rh);
    }
    void Bounds(double* x0, double* y0, double* x1, double* y1) const override {
        EmptyBounds(x0, y0, x1, y1);
        AddPartCircles(p, x0, y0, x1, y1);
    }
    bool StillActive() const override { return p->state == StateActive; }
    int HitPoints() const override { return p->hitPoints; }
    unsigned char DashLatch() const override { return p->dashHitLatch; }
    void Damage(int power, short slot) override {
        // DamagePart does not look for a guard itself, so negative hit points have to be caught
        // here.
        if (p->hitPoints >= 0) DamagePart(p, power, slot);
    }
    bool TakesShot(const PlayerShot&) const override { return true; }
    void ReportTarget(int slot) override {
        if (p->hitPoints <= 0 || IsOffScreen(p->x, p->y, p->radius, 1.0)) return;
        RecordNearestTarget(slot, p->x, p->y + p->bodyOffsetY);
    }
};

struct MissileTarget final : ShotTarget {
    Missile* m;
    // Missiles end a shot's circle list only at a radius of exactly 0, so TakeShot goes on to test
    // negative circles against them.
    explicit MissileTarget(Missile* missile) : m(missile) { endsAtZeroOnly = true; }
    int Swept(double sx, double sy, short r, double* x, double* y) override {
        return HitTestMissileSwept(m, sx, sy, r, x, y);
    }
    int Circle(double x, double y, short r, double* cx, double* cy, short* rh) override {
        // This answers with contact damage where the other targets give hit points. TakeShot only
        // asks whether the answer is at least -1 and reads the hit points separately.
        return HitTestMissile(m, x, y, r, cx, cy, rh);
    }
    void Bounds(double* x0, double* y0, double* x1, double* y1) const override {
        EmptyBounds(x0, y0, x1, y1);
        for (int i = 0; i < MissileCircleCount && m->circleRadius[i] >= 0; ++i) {
            AddCircle(m->x, m->y, m->circleOffsetX[i], m->circleOffsetY[i], m->circleRadius[i], x0, y0, x1, y1);
        }
    }
    bool StillActive() const override { return m->state == StateActive; }
    int HitPoints() const override { return m->hitPoints; }
    unsigned char DashLatch() const override { return m->dashHitLatch; }
    void Damage(int power, short slot) override {
        if (m->hitPoints >= 0) DamageMissile(m, power, slot);
    }
    bool TakesShot(const PlayerShot&) const override { return true; }
    void ReportTarget(int slot) override {
        if (m->hitPoints <= 0 || IsOffScreen(m->x, m->y, m->radius, 1.0)) return;
        RecordNearestTarget(slot, m->x, m->y);
    }
};

}  // namespace

void HitCircleCentre(double baseX, double baseY, short offsetX, short offsetY, double angle, bool mirrored,
                     double* outX, double* outY) {
    // The mirroring comes before the turn; the other way round, a turned and mirrored body would
    // have its circles on the wrong side.
    const double ox = mirrored ? -static_cast<double>(offsetX) : static_cast<double>(offsetX);
    *outX = RotatedOffsetX(baseX, ox, offsetY, angle);
    *outY = RotatedOffsetY(baseY, ox, offsetY, angle);
}

bool HitCirclesOverlap(double x, double y, short queryRadius, double cx, double cy, short radius) {
    return CirclesOverlap(queryRadius, radius, x, y, cx, cy) == 1;
}

int HitTestEnemy(Enemy* e, short query, double x, double y, short radius, short* outPartSlot, double* outContactX,
                 double* outContactY, short* outRadiusHit) {
    // Stays -1 when the body is hit or nothing is, so the caller can tell a part from the body.
    if (outPartSlot != nullptr) *outPartSlot = -1;
    if (e->state != StateActive || e->active != 1) return HitNothing;
    const bool shot = query == HitQueryShot;
    EnemyPart* hit = FindEnemyPart(e, [&](EnemyPart* p) {
        if (p->state != StateActive || p->visible != 1) return false;
        // Hit mode 1 answers to contact, 2 to contact and shots, and higher modes to shots alone.
        // A part with a shot guard is left out for shots because TakePlayerShotsOnPart handles it
        // on its own hit points.
        if (shot ? (p->hitMode < 2 || p->shotGuard != 0) : !(p->hitMode == 1 || p->hitMode == 2)) return false;
        return PartOverlap(p, x, y, radius, outContactX, outContactY, outRadiusHit);
    });
    if (hit != nullptr) {
        if (outPartSlot != nullptr) *outPartSlot = static_cast<short>(PartSlotOf(hit));
        // For a shot, a hit part stands for its owner, so the owner's hit points are returned; for
        // contact, the part's own damage counts.
        return shot ? e->hitPoints : hit->contactDamage;
    }
    if (e->hitMode <= 0) return HitNothing;
    if (shot ? e->hitMode < 2 : !(e->hitMode == 1 || e->hitMode == 2)) return HitNothing;
    if (!HitTestEnemyBody(e, x, y, radius, outContactX, outContactY, outRadiusHit)) return HitNothing;
    // The sign only tells UpdateEnemyBand that the enemy dies on contact, so the size is what is
    // returned.
    return shot ? e->hitPoints : std::abs(e->contactDamage);
}

bool HitTestEnemyBody(Enemy* e, double x, double y, short radius, double* outContactX, double* outContactY,
                      short* outRadiusHit) {
    if (radius == 0 || e->state != StateActive) return false;
    const short query = static_cast<short>(std::abs(radius));
    for (int i = 0; i < EnemyCircleCount && e->circleRadius[i] >= 0; ++i) {
        const short r = e->circleRadius[i];
        if (outRadiusHit != nullptr) *outRadiusHit = r;
        double cx, cy;
        EnemyCircle(e, i, &cx, &cy);
        // A circle off the screen cannot be hit unless the caller passed a negative radius.
        if (radius >= 0 && (IsOffScreenX(cx, r, 1.0) || IsOffScreenY(cy, r, 1.0))) continue;
        if (HitCirclesOverlap(x, y, query, cx, cy, r)) {
            ContactPoint(x, y, query, cx, cy, r, outContactX, outContactY);
            return true;
        }
    }
    return false;
}

int HitTestPart(EnemyPart* p, double x, double y, short radius, double* outContactX, double* outContactY,
                short* outRadiusHit) {
    return PartOverlap(p, x, y, radius, outContactX, outContactY, outRadiusHit) ? p->hitPoints : HitNothing;
}

int HitTestEnemySwept(Enemy* e, double startX, double startY, short radius, double* inOutEndX, double* inOutEndY) {
    // Solids that update late are not touched by line shots at all.
    if (e->state != StateActive || e->active != 1 || e->solidType == SolidLateUpdate) return HitNothing;
    EnemyPart* hit = FindEnemyPart(e, [&](EnemyPart* p) {
        if (p->state != StateActive || p->visible != 1 || p->hitMode < 2 || p->shotGuard != 0) return false;
        return PartSweptOverlap(p, startX, startY, radius, inOutEndX, inOutEndY);
    });
    if (hit != nullptr) return e->hitPoints;
    if (e->hitMode < 2) return HitNothing;
    for (int i = 0; i < EnemyCircleCount && e->circleRadius[i] > 0; ++i) {
        const short r = e->circleRadius[i];
        double cx, cy;
        EnemyCircle(e, i, &cx, &cy);
        if (SweptCircleOffScreen(cx, cy, r)) continue;
        // The first circle in list order that the line meets ends the search, even if a later one
        // lies nearer to the start.
        if (MovingPointHitsCircle(startX, startY, cx, cy, r + radius, inOutEndX, inOutEndY)) return e->hitPoints;
    }
    return HitNothing;
}

int HitTestPartSwept(EnemyPart* p, double startX, double startY, short radius, double* inOutEndX,
                     double* inOutEndY) {
    return PartSweptOverlap(p, startX, startY, radius, inOutEndX, inOutEndY) ? p->hitPoints : HitNothing;
}

int HitTestMissileSwept(Missile* m, double startX, double startY, short radius, double* inOutEndX,
                        double* inOutEndY) {
    for (int i = 0; i < MissileCircleCount && m->circleRadius[i] > 0; ++i) {
        const short r = m->circleRadius[i];
        double cx, cy;
        MissileCircle(m, i, &cx, &cy);
        if (SweptCircleOffScreen(cx, cy, r)) continue;
        if (MovingPointHitsCircle(startX, startY, cx, cy, r + radius, inOutEndX, inOutEndY)) return m->hitPoints;
    }
    return HitNothing;
}

int HitTestMissile(Missile* m, double x, double y, short radius, double* outContactX, double* outContactY,
                   short* outRadiusHit) {
    if (m->state != StateActive) return HitNothing;
    for (int i = 0; i < MissileCircleCount && m->circleRadius[i] >= 0; ++i) {
        const short r = m->circleRadius[i];
        double cx, cy;
        MissileCircle(m, i, &cx, &cy);
        // The circle's centre is stored first and replaced by the contact point on a hit, so after
        // a miss the outputs hold the last circle examined.
        if (outContactX != nullptr) *outContactX = cx;
        if (outContactY != nullptr) *outContactY = cy;
        if (outRadiusHit != nullptr) *outRadiusHit = r;
        if (IsOffScreenX(cx, r, 1.0) || IsOffScreenY(cy, r, 1.0)) continue;
        if (HitCirclesOverlap(x, y, radius, cx, cy, r)) {
            ContactPoint(x, y, radius, cx, cy, r, outContactX, outContactY);
            return m->contactDamage;
        }
    }
    return HitNothing;
}

bool HitTestEnemyBullet(EnemyBullet* b, double x, double y, short radius) {
    if (b->state != StateActive) return false;
    // Bullets get no screen test, so one outside the view can still hit.
    for (int i = 0; i < BulletCircleCount && b->circleRadius[i] >= 0; ++i) {
        double cx, cy;
        HitCircleCentre(b->x, b->y, b->circleOffsetX[i], b->circleOffsetY[i], b->angle, false, &cx, &cy);
        if (HitCirclesOverlap(x, y, radius, cx, cy, b->circleRadius[i])) return true;
    }
    return false;
}

int HitTestEnemyPair(Enemy* a, Enemy* b) {
    if (a == b || a->state != StateActive || b->state != StateActive) return HitNothing;
    for (int i = 0; i < EnemyCircleCount && a->circleRadius[i] > 0; ++i) {
        double cx, cy;
        EnemyCircle(a, i, &cx, &cy);
        // The circles of a are the query, so the answer is the contact damage of b or of one of
        // its parts. Swapping the arguments gives the other enemy's damage.
        const int result = HitTestEnemy(b, HitQueryContact, cx, cy, a->circleRadius[i], nullptr, nullptr, nullptr,
                                        nullptr);
        if (result >= -1) return result;
    }
    return HitNothing;
}

int HitTestEnemyPlayer(Enemy* e) {
    if (e->state != StateActive || e->solidType != SolidNone || PlayerDeathTimer != 0) return -1;
    // While the player is invulnerable, enemies of hit mode 1 are ignored, but those of mode 2
    // still push.
    if (e->hitMode == 1 && PlayerInvulnerableTimer > 0) return -1;
    int damage = HitNothing;
    double contactX = PlayerX, contactY = PlayerY;
    // The loop stops at the first of the player's three circles that touches, so one enemy pushes
    // once per call.
    for (int i = 0; i < 3 && damage < -1; ++i) {
        damage = HitTestEnemy(e, HitQueryContact, PlayerX + PlayerCircleDx[i], GetPlayerCircleY(i),
                              PlayerCircleRadius[i], nullptr, &contactX, &contactY, nullptr);
    }
    if (damage < 0) return -1;
    // Damage of 1 is a push without injury, matching UpdateEnemyBand, which calls DamagePlayer
    // only above 1. The push happens here, the loss of health there.
    const bool damages = PlayerDeathTimer == 0 && PlayerInvulnerableTimer <= 0 && damage >= 2;
    if (damages) PlayerKnockedBack = 1;
    const double dx = PlayerX - contactX;
    // With the player exactly above or below the contact, the tiny step keeps the two x values
    // apart for the angle.
    const short direction = AngleBetween(contactX, contactY, dx == 0 ? contactX + 0.0001 : PlayerX, PlayerY);
    KnockBackPlayer(direction, damages ? 1 : 0, 0);
    return damage;
}

int HitTestPartPlayer(EnemyPart* p) {
    if (PlayerDeathTimer > 0 || p->state != StateActive) return HitNothing;
    for (int i = 0; i < 3; ++i) {
        // The answer is the part's hit points, not its contact damage, so callers learn that it
        // touches but not how much it hurts.
        const int result = HitTestPart(p, PlayerX + PlayerCircleDx[i], GetPlayerCircleY(i), PlayerCircleRadius[i],
                                       nullptr, nullptr, nullptr);
        if (result != HitNothing) return result;
    }
    return HitNothing;
}

bool HitTestMissilePlayer(Missile* m) {
    if (m->state != StateActive) return false;
    for (int i = 0; i < 3; ++i) {
        double cx, cy;
        short r;
        // Contact damage below 0 counts as no touch here, so -1 is a miss for the player although
        // it is a hit for a shot.
        if (HitTestMissile(m, PlayerX + PlayerCircleDx[i], GetPlayerCircleY(i), PlayerCircleRadius[i], &cx, &cy,
                           &r) >= 0) {
            return true;
        }
    }
    return false;
}

void DamageEnemy(Enemy* e, int damage, short shotSlot) {
    if (e->hitPoints < 0 || damage <= 0) return;
    // The dash overlaps an enemy for many frames. Each of them renews the flash, but the latch
    // lets the damage and the sound through once, until UpdateEnemy opens it again.
    if (shotSlot == DashShotSlot) {
        e->flashTimer = FlashOnHit;
        if (e->dashHitLatch == 1) return;
        e->dashHitLatch = 1;
    }
    // The result may go below 0, as with 3 - 5 = -2. TakeShot reads that remainder to decide what
    // becomes of the shot.
    e->hitPoints -= damage;
    RequestSoundEffect(HitSound);
    if (e->hitPoints > 0) {
        e->flashTimer = FlashOnHit;
    } else {
        e->state = StateDying;
    }
}

namespace {

template <typename Record>
void DamageOwnHitPoints(Record* r, int damage, short shotSlot, int sound) {
    // Parts and missiles share this. Unlike DamageEnemy it has no test for negative hit points or
    // for zero damage, which still sounds and flashes, so callers filter those cases first.
    if (shotSlot == DashShotSlot && damage > 0) {
        r->flashTimer = FlashOnHit;
        if (r->dashHitLatch == 1) return;
        r->dashHitLatch = 1;
    }
    r->hitPoints -= damage;
    RequestSoundEffect(sound);
    if (r->hitPoints <= 0) {
        r->state = StateDying;
    } else {
        r->flashTimer = FlashOnHit;
    }
}

}  // namespace

void DamagePart(EnemyPart* p, int damage, short shotSlot) { DamageOwnHitPoints(p, damage, shotSlot, HitSound); }

void DamageMissile(Missile* m, int damage, short shotSlot) {
    DamageOwnHitPoints(m, damage, shotSlot, MissileHitSound);
}

void TakePlayerShotsOnEnemy(Enemy* e) {
    // The hit tests use unscaled circles, so only an enemy at exactly 100 percent takes shots. Hit
    // mode 2 is the lowest that shots can touch.
    if (e->state != StateActive || e->hitMode < 2 || e->collidable != 1 || e->scalePercent != 100.0) return;
    EnemyTarget target(e);
    RunPlayerShots(target);
}

void TakePlayerShotsOnPart(EnemyPart* p) {
    if (p->state != StateActive || p->hitMode < 2 || p->visible != 1) return;
    const Enemy* owner = PartOwner(p);
    // A part without an owner takes no shots, and the owner's scale and activity count for its
    // parts too.
    if (owner == nullptr || owner->scalePercent != 100.0 || owner->active != 1 || owner->collidable != 1) return;
    PartTarget target(p);
    // A guarded part is a target of its own, which is why the enemy tests leave it out; otherwise
    // one shot would strike it twice.
    if (p->shotGuard >= 1) {
        RunPlayerShots(target);
        return;
    }
    // A part of its owner's body is hit with the owner (TakePlayerShotsOnEnemy);
    // here it only shows its aim point to the homing shots still searching,
    // while it and its owner live. Each of a shot's circles would report the
    // same point, which a second time changes nothing.
    if (owner->hitPoints <= 0) return;
    const int m0 = PlayerShotEndMarks[0], m1 = PlayerShotEndMarks[1], m2 = PlayerShotEndMarks[2];
    for (int i = NextWalkedSlot(0, m0, m1, m2); i >= 0; i = NextWalkedSlot(i + 1, m0, m1, m2)) {
        const PlayerShot& s = PlayerShots[i];
        if (s.state == 2 && s.collides == 1 && s.targetState != 0 && s.boxRadius[0] > 0) target.ReportTarget(i);
    }
}

void TakePlayerShotsOnMissile(Missile* m) {
    // A missile needs no activation test, since its state and hit mode alone decide whether shots
    // can reach it.
    if (m->state != StateActive || m->hitMode < 2) return;
    MissileTarget target(m);
    RunPlayerShots(target);
}
