/*
 * Measures, compares and steers directions on a circle of 1024 units, and turns them into offsets
 * through two lookup tables. The tables hold zeros until BuildSinCosTables has run, so it must
 * come before any lookup. Whole angles are wrapped by WrapAngleInt and real ones by WrapR; the
 * difference functions then fold the result to at most half a turn, which turning, aiming and
 * bouncing rely on. Y grows downward, so a rising angle turns from right to down.
 */
#include "world/angles.h"

#include <cmath>
#include <cstdlib>

#include "world/numeric.h"

double SineTable[AngleUnits];
double CosineTable[AngleUnits];

namespace {
constexpr double HalfTurnPerRadian = 162.97466172610046;   // 512 / pi

// A value that is not finite gives 0, since stepping could never bring infinity into range. The
// adding loop must run first: a tiny negative value can round to exactly 1024 there, and the
// second loop then takes it to 0.
double WrapR(double a) {
    // Repeated steps, as the game does; values far out of range are first brought
    // near so that the loop stays short.
    if (!std::isfinite(a)) return 0.0;
    if (a >= 1048576.0 || a <= -1048576.0) a = std::fmod(a, 1024.0);
    while (a < 0.0) a += 1024.0;
    while (a >= 1024.0) a -= 1024.0;
    return a;
}
}  // namespace

void BuildSinCosTables() {
    // The angle is accumulated step by step (not i * step) so that every entry
    // carries the same rounding as the tables the game was tuned with.
    const double step = 3.1415926535898 / 512;
    double angle = 0.0;
    for (int i = 0; i < AngleUnits; ++i) {
        SineTable[i] = std::sin(angle);
        CosineTable[i] = std::cos(angle);
        // Written again on every pass, so the nearly zero value computed at 256, 512 or 768 is
        // replaced in the same pass. Without this, straight vertical or horizontal movement would
        // drift slightly sideways.
        SineTable[0] = 0.0;
        CosineTable[256] = 0.0;
        SineTable[512] = 0.0;
        CosineTable[768] = 0.0;
        angle += step;
    }
}

double CosAt(double angle) { return CosineTable[WrapAngleInt(TruncToInt(angle))]; }

double SinAt(double angle) { return SineTable[WrapAngleInt(TruncToInt(angle))]; }

// An arctangent only covers -256 to 256 and cannot tell opposite directions apart. For (-1, -1) it
// gives 128, and half a turn makes 640 (up left); for (1, -1) it gives -128, and a full turn makes
// 896 (up right).
short FixAngleQuadrant(int a, double dx, double dy) {
    if (dx < 0) {
        a += 512;
    } else if (dx > 0 && dy < 0) {
        a += 1024;
    }
    return WrapAngleInt(a);
}

short AngleBetween(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    // Avoids dividing by zero. The tiny slant keeps the angle just short of a quarter turn, so
    // with dy = 1 truncation gives 255, not 256. Two equal points give 0.
    if (dx == 0.0) dx = 0.0001;
    const double dy = y2 - y1;
    const int a = TruncToInt(std::atan(dy / dx) * HalfTurnPerRadian);
    return FixAngleQuadrant(a, dx, dy);
}

short WrapAngleInt(int a) {
    // The remainder of a negative number is negative in C++, so it needs one more turn to become a
    // valid table index.
    const int r = a % AngleUnits;
    return static_cast<short>(r < 0 ? r + AngleUnits : r);
}

double WrapAngle(double a) {
    return WrapR(a);
}

// A raw difference beyond half a turn is replaced by the shorter way round: 10 - 1014 is -1004,
// which becomes 20.
short AngleDiffInt(short a, short b) {
    int d = WrapAngleInt(a) - WrapAngleInt(b);
    if (std::abs(d) <= 512) return static_cast<short>(d);
    return static_cast<short>(d < 0 ? d + 1024 : d - 1024);
}

double AngleDiff(double a, double b) {
    double d = WrapR(a) - WrapR(b);
    if (std::fabs(d) <= 512.0) return d;
    return d < 0 ? d + 1024.0 : d - 1024.0;
}

// From 1000 toward 20 the difference is 44, so a step of 10 gives 1010 and a step of 50 lands on
// 20 exactly. The step must not be negative, or the turn goes away from the target.
double TurnToward(double target, double current, double step) {
    const double t = WrapR(target);
    const double c = WrapR(current);
    double d = AngleDiff(t, c);
    if (step < std::fabs(d)) {
        if (d < 0) {
            d = -step;
        } else if (d > 0) {
            d = step;
        }
    }
    return WrapR(c + d);
}

double ClampAngleToArc(short base, short from, short to, double aim) {
    const int lo = WrapAngleInt(base + from);
    const int hi = WrapAngleInt(base + to);
    // An arc across 0 gets its upper end lifted by a turn, and the aim is tried both as it is and
    // a turn higher. With base 0 and ends -100 and 100, lo is 924 and hiU 1124, so an aim of 50
    // fits as 1074. An aim of 300 is 400 from lo and 200 from hi, and gives 100. The aim is
    // expected in 0 to 1024.
    const int hiU = hi < lo ? hi + 1024 : hi;
    if ((lo <= aim && aim <= hiU) || (lo <= aim + 1024 && aim + 1024 <= hiU)) return aim;
    double dLo = WrapR(std::fabs(aim - lo));
    if (dLo > 512) dLo = 1024 - dLo;
    double dHi = WrapR(std::fabs(aim - hi));
    if (dHi > 512) dHi = 1024 - dHi;
    return dHi <= dLo ? WrapR(hi) : WrapR(lo);
}

short BallisticAimAngle(double targetX, double targetY, double originX, double originY, double gravity,
                        double speed) {
    const double dx = targetX - originX;
    const double dy = targetY - originY;
    // With T as the tangent of the launch angle, the flight path through the target gives T * T +
    // u * T + (1 - dy / k) = 0, and d is its discriminant. For dx 100, dy 0, gravity 0.2 and speed
    // 5, k is 40, u 2.5 and s 1.5, so T is -0.5 or -2. These give 949 and 844, and 844 is returned
    // as the one nearer to straight up (768).
    const double k = 0.5 * gravity * dx * dx / (speed * speed);
    const double u = dx / k;
    const double d = u * u - 4 * (1 - dy / k);
    // Equal x coordinates (or no gravity) leave the formula without a value.
    if (!std::isfinite(d) || !std::isfinite(u)) return 0;
    // The target is out of reach at this speed, so the shot goes 45 degrees upward on the target's
    // side.
    if (d < 0) return dx < 0 ? 640 : 896;
    const double s = std::sqrt(d);
    const short r1 = FixAngleQuadrant(TruncToInt(std::atan((s - u) * 0.5) * HalfTurnPerRadian), dx, dy);
    const short r2 = FixAngleQuadrant(TruncToInt(std::atan((-s - u) * 0.5) * HalfTurnPerRadian), dx, dy);
    if (std::abs(AngleDiffInt(768, r1)) < std::abs(AngleDiffInt(768, r2))) return r1;
    return r2;
}

short BounceDirection(short direction, short surface, short mode) {
    const int dir = WrapAngleInt(direction);
    if (mode == 1) {
        const int n1 = WrapAngleInt(surface);
        const int n2 = WrapAngleInt(surface + 512);
        // The shorter way round between the direction and one end of the surface line, 0 to 512.
        auto distance = [dir](int n) {
            int v = WrapAngleInt(n - dir);
            if (v > 512) v = WrapAngleInt(1024 - v);
            return v;
        };
        const int d1 = distance(n1);
        const int d2 = distance(n2);
        const int n = d2 < d1 ? n2 : n1;
        const int d = d2 < d1 ? d2 : d1;
        // The direction lies d to one side of the nearer end n, and the mirrored one lies d to the
        // other side. Direction 100 on surface 0 has n = 0 and d = 100, and gives 924.
        if (WrapAngleInt(n + d) == dir) return WrapAngleInt(n - d);
        return WrapAngleInt(n + d);
    }
    const short t1 = WrapAngleInt(surface + 256);
    const short t2 = WrapAngleInt(surface - 256);
    const int d1 = std::abs(AngleDiffInt(static_cast<short>(dir), t1));
    const int d2 = std::abs(AngleDiffInt(static_cast<short>(dir), t2));
    if (d2 > d1) return t2;
    if (d2 < d1) return t1;
    // A direction along the surface is equally far from both perpendiculars and stays as it is.
    return static_cast<short>(dir);
}

unsigned char CirclesOverlap(short r1, short r2, double x1, double y1, double x2, double y2) {
    const int sum = r1 + r2;
    const int reach = sum * sum;
    // Squares are compared to save the square root. Circles that only touch do not overlap: radii
    // 3 and 4 at distance 7 give 49 > 49, which is false.
    return reach > (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) ? 1 : 0;
}

double Approach(double current, double step, double target) {
    const double s = std::fabs(step);
    if (current < target) {
        const double n = current + s;
        return n < target ? n : target;
    }
    if (current > target) {
        const double n = current - s;
        return n > target ? n : target;
    }
    return target;
}

short ApproachShort(short current, short step, short target) {
    const int s = std::abs(static_cast<int>(step));
    if (current < target) {
        // Added as int, so 32000 + 1000 is held to the target before it is narrowed to short.
        const int n = current + s;
        return static_cast<short>(n < target ? n : target);
    }
    if (current > target) {
        const int n = current - s;
        return static_cast<short>(n > target ? n : target);
    }
    return target;
}

int ApproachInt(int current, int step, int target) {
    // Widened so that a step near the int range cannot overflow.
    const long long s = step < 0 ? -static_cast<long long>(step) : step;
    if (current < target) {
        const long long n = current + s;
        return n < target ? static_cast<int>(n) : target;
    }
    if (current > target) {
        const long long n = current - s;
        return n > target ? static_cast<int>(n) : target;
    }
    return target;
}

// A positive b points a quarter turn onward from the angle and a negative one a quarter turn back.
// At angle 0, a = 10 moves right by 10, and b = 5 moves down by 5 through RotatedOffsetY.
double RotatedOffsetX(double x, double a, double b, double angle) {
    const int t = WrapAngleInt(TruncToInt(angle));
    const double aTerm = a == 0 ? 0.0 : a * CosineTable[t];
    double bTerm = 0.0;
    if (b > 0) {
        bTerm = b * CosineTable[WrapAngleInt(t + 256)];
    } else if (b < 0) {
        bTerm = -b * CosineTable[WrapAngleInt(t - 256)];
    }
    return x + aTerm + bTerm;
}

double RotatedOffsetY(double y, double a, double b, double angle) {
    const int t = WrapAngleInt(TruncToInt(angle));
    const double aTerm = a == 0 ? 0.0 : a * SineTable[t];
    double bTerm = 0.0;
    if (b > 0) {
        bTerm = b * SineTable[WrapAngleInt(t + 256)];
    } else if (b < 0) {
        bTerm = -b * SineTable[WrapAngleInt(t - 256)];
    }
    return y + aTerm + bTerm;
}

void ResetAnglesState() {
    BuildSinCosTables();
}
