// Sprite sheets drawn by role: the player in one bright colour, enemies and
// their parts in warm colours, bullets small and bright, items round with a
// symbol, effects as bursts, sparks and smoke. Unrotated pictures face left
// (the game mirrors them to face right); projectiles, which the game turns by
// their angle, point right. Each cell keeps its number, small, in a corner.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "demo_data/demo_art.h"

using namespace demo_pictures;

namespace {

constexpr double Pi = 3.14159265358979;
using Points = std::vector<std::pair<double, double>>;

bool Has(const std::string& file, const char* word) {
    return file.find(word) != std::string::npos;
}

// ---- Shared shapes -----------------------------------------------------------

// A capsule along the x axis from x1 to x2 at height y, radius r.
void Capsule(const Cell& c, double x1, double x2, double y, double r, std::uint8_t color) {
    c.Line(x1, y, x2, y, 2 * r, color);
}

// A bright projectile pointing right: a tail, a body and a white-hot head.
void Bolt(const Cell& c, double length, double radius, int ramp) {
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    Capsule(c, cx - length / 2, cx + length / 2, cy, radius, Shade(ramp, 8));
    Capsule(c, cx - length / 4, cx + length / 2, cy, radius * 0.6, Shade(ramp, 11));
    c.Disc(cx + length / 2 - radius * 0.4, cy, radius * 0.5, White);
}

// A round glowing orb: halo, body and core.
void Orb(const Cell& c, double cx, double cy, double r, int ramp) {
    c.Disc(cx, cy, r, Shade(ramp, 7));
    c.Disc(cx, cy, r * 0.75, Shade(ramp, 10));
    c.Disc(cx - r * 0.2, cy - r * 0.2, r * 0.4, White);
}

// A star-shaped burst of n points.
void Star(const Cell& c, double cx, double cy, double outer, double inner, int points, double turn,
          std::uint8_t color) {
    Points p;
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn + i * Pi / points;
        const double r = i % 2 == 0 ? outer : inner;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.Polygon(p, color);
}

// An explosion that grows and cools over the frames of its sheet.
void Burst(const Cell& c, int frame, int frames, int hot, int cool) {
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.3;
    const double half = std::min(c.w, c.h) / 2.0;
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    const double r = half * (0.3 + 0.62 * std::sqrt(t));
    if (t > 0.6) {   // smoke as it fades
        for (int i = 0; i < 6; ++i) {
            const double a = i * Pi / 3 + frame;
            c.Disc(cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), r * 0.45, Shade(RampGrey, 4 + i % 2));
        }
        c.Disc(cx, cy, r * 0.35 * (1.4 - t), Shade(cool, 5));
        return;
    }
    Star(c, cx, cy, r, r * 0.6, 9, frame * 0.4, Shade(cool, 8));
    c.Disc(cx, cy, r * 0.6, Shade(hot, 10));
    c.Disc(cx, cy, r * 0.35 * (1.0 - t), White);
}

// Little bright sparks flying out.
void Sparks(const Cell& c, int frame, int frames, int ramp) {
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.5;
    const double half = std::min(c.w, c.h) / 2.0;
    for (int i = 0; i < 6; ++i) {
        const double a = i * Pi / 3 + 0.3;
        const double d = half * (0.2 + 0.7 * t);
        c.Line(c.w / 2.0 + d * 0.6 * std::cos(a), c.h / 2.0 + d * 0.6 * std::sin(a), c.w / 2.0 + d * std::cos(a),
               c.h / 2.0 + d * std::sin(a), std::max(1.0, half / 8), Shade(ramp, 11 - static_cast<int>(t * 4)));
    }
}

void Arrow(const Cell& c, double cx, double cy, double size, double angle, std::uint8_t color) {
    Points p = {{size, 0}, {0, -size}, {0, -size * 0.4}, {-size, -size * 0.4}, {-size, size * 0.4}, {0, size * 0.4},
                {0, size}};
    for (auto& q : p) {
        q = {cx + q.first * std::cos(angle) - q.second * std::sin(angle),
             cy + q.first * std::sin(angle) + q.second * std::cos(angle)};
    }
    c.Polygon(p, color);
}

// Text centred in the cell, scaled to fit, edged.
void Label(const Cell& c, const std::string& text, double cy, std::uint8_t color) {
    const int scale = std::max(1, std::min(c.w / (6 * static_cast<int>(text.size()) + 8), c.h / 18));
    DrawTextCentered(*c.canvas, c.x0 + c.w / 2, c.y0 + static_cast<int>(cy), text, scale, color);
}

// ---- The player ---------------------------------------------------------------

constexpr int PlayerRamp = RampLime;

// Legs: standing (step 0), a walk step, crouched or tucked in the air, with the
// feet at the bottom of the box (32 below the centre).
void PlayerLegs(const Cell& c, double hipY, double footY, double stride, bool crouch) {
    const double cx = c.w / 2.0;
    const std::uint8_t leg = Shade(PlayerRamp, 9), farLeg = Shade(PlayerRamp, 8), boot = Shade(RampGrey, 3);
    if (crouch) {
        c.Line(cx, hipY, cx - 8, hipY + (footY - hipY) * 0.5, 7, leg);
        c.Line(cx - 8, hipY + (footY - hipY) * 0.5, cx - 2, footY - 3, 6, leg);
        c.Line(cx + 2, hipY, cx + 6, footY - 3, 6, farLeg);
    } else {
        c.Line(cx + 1, hipY, cx + 1 - stride, footY - 3, 6, farLeg);
        c.Line(cx - 1, hipY, cx - 1 + stride, footY - 3, 6, leg);
        c.Fill(static_cast<int>(cx - 1 - stride - 5), static_cast<int>(footY - 4), static_cast<int>(cx + 1 - stride + 3),
               static_cast<int>(footY), boot);
    }
    c.Fill(static_cast<int>(cx - 1 + stride - 6), static_cast<int>(footY - 4), static_cast<int>(cx - 1 + stride + 3),
           static_cast<int>(footY), boot);
    c.Ellipse(cx, hipY, 7, 4, Shade(PlayerRamp, 8));
}

// Torso, backpack and helmet; the visor faces left and tilts with the aim.
void PlayerUpperBody(const Cell& c, double cy, double tilt) {
    const double cx = c.w / 2.0;
    c.Fill(static_cast<int>(cx + 5), static_cast<int>(cy - 14), static_cast<int>(cx + 13), static_cast<int>(cy + 6),
           Shade(RampGrey, 6));                                                  // jet pack behind
    c.Ellipse(cx, cy - 2, 9, 13, Shade(PlayerRamp, 8));                        // torso
    c.Ellipse(cx - 2, cy - 6, 5, 6, Shade(PlayerRamp, 10));                     // chest light
    c.Disc(cx, cy - 20, 8, Shade(PlayerRamp, 9));                                // helmet
    const double vx = cx - 5 * std::cos(tilt), vy = cy - 20 + 5 * std::sin(tilt);
    c.Ellipse(vx, vy, 4.5, 3, Shade(RampCyan, 11));                            // visor, facing left
    c.Disc(vx - 1, vy - 1, 1.2, White);
}

void DrawPlayerPose(const Cell& c, int pose) {
    const double cy = c.h / 2.0;   // the player's centre; the feet are 32 below it
    const double foot = cy + 32;
    if (pose >= 16 && pose <= 22) {   // whole-body poses: crouch, run, knocked back, dead
        if (pose <= 17) {
            PlayerLegs(c, foot - 12, foot, 0, true);
            PlayerUpperBody(c, foot - 24 + (pose == 17 ? 4 : 0), 0.0);
        } else if (pose <= 19) {
            PlayerLegs(c, cy + 6, foot, pose == 18 ? 8 : -8, false);
            PlayerUpperBody(c, cy - 2, 0.3);
        } else if (pose == 20) {
            PlayerLegs(c, cy + 6, foot - 2, 6, false);
            PlayerUpperBody(c, cy - 4, -0.6);
            Star(c, c.w / 2.0 + 12, cy - 22, 6, 3, 5, 0, Shade(RampYellow, 11));
        } else {   // falling over, then lying
            const double lie = pose == 22 ? foot - 6 : cy + 10;
            Capsule(c, c.w / 2.0 - 16, c.w / 2.0 + 14, lie, 6, Shade(PlayerRamp, 8));
            c.Disc(c.w / 2.0 - 20, lie - 2, 7, Shade(PlayerRamp, 8));
            c.Ellipse(c.w / 2.0 - 23, lie - 3, 3, 2, Shade(RampGrey, 5));
        }
        return;
    }
    if (pose >= 23) {   // airborne: legs drawn up, more as the jump goes on
        const int step = pose - 23;
        PlayerLegs(c, cy + 4, foot - step * 4, 3 - step * 2, step >= 2);
        return;
    }
    // Standing (0-3) and walking (4-15): the lower body only; the upper body is a sheet of its own.
    double stride = 0;
    if (pose >= 4) stride = 9 * std::sin((pose - 4) * 2 * Pi / 12);
    PlayerLegs(c, cy + 4, foot, stride, false);
}

void DrawPlayerBody(const Cell& c, int cell) {
    // By aim: 0 down, 1 down and ahead, 2 level, 3 up, 4 up and ahead.
    static const double Tilt[6] = {-1.2, -0.6, 0.0, 1.2, 0.6, 0.0};
    PlayerUpperBody(c, c.h / 2.0 - 2, -Tilt[std::clamp(cell, 0, 5)]);
}

void DrawPlayerArm(const Cell& c) {
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    c.Line(cx, cy, cx - 14, cy + 2, 6, Shade(PlayerRamp, 7));
    c.Disc(cx - 15, cy + 2, 4, Shade(PlayerRamp, 9));
}

// The weapon in the hand, its muzzle to the left of the grip at the centre.
void DrawArmWeapon(const Cell& c, int weapon) {
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    const std::uint8_t metal = Shade(RampGrey, 6), dark = Shade(RampGrey, 3), accent = Shade(PlayerRamp, 10);
    switch (weapon) {
    case 0:   // drill: a cone
        c.Polygon({{cx - 40, cy}, {cx - 10, cy - 9}, {cx - 10, cy + 9}}, Shade(RampGrey, 8));
        for (int i = 0; i < 3; ++i) c.Line(cx - 14 - i * 8, cy - 7 + i * 2, cx - 18 - i * 8, cy + 7 - i * 2, 1.5, dark);
        c.Fill(static_cast<int>(cx - 12), static_cast<int>(cy - 6), static_cast<int>(cx + 4), static_cast<int>(cy + 6), metal);
        break;
    case 1:   // sub weapon: a pistol
        c.Fill(static_cast<int>(cx - 22), static_cast<int>(cy - 4), static_cast<int>(cx + 2), static_cast<int>(cy + 2), metal);
        c.Fill(static_cast<int>(cx - 2), static_cast<int>(cy), static_cast<int>(cx + 4), static_cast<int>(cy + 8), dark);
        break;
    case 2:   // machine gun: a long barrel
        c.Fill(static_cast<int>(cx - 44), static_cast<int>(cy - 2), static_cast<int>(cx - 10), static_cast<int>(cy + 2), dark);
        c.Fill(static_cast<int>(cx - 16), static_cast<int>(cy - 6), static_cast<int>(cx + 8), static_cast<int>(cy + 5), metal);
        c.Fill(static_cast<int>(cx - 8), static_cast<int>(cy + 5), static_cast<int>(cx - 2), static_cast<int>(cy + 12), dark);
        break;
    case 3:   // shotgun: a thick double barrel
        c.Fill(static_cast<int>(cx - 34), static_cast<int>(cy - 6), static_cast<int>(cx + 6), static_cast<int>(cy + 1), metal);
        c.Fill(static_cast<int>(cx - 34), static_cast<int>(cy + 1), static_cast<int>(cx - 6), static_cast<int>(cy + 6), dark);
        break;
    case 4:   // rockets: a tube
        Capsule(c, cx - 36, cx + 12, cy - 2, 7, Shade(RampOlive, 5));
        c.Disc(cx - 38, cy - 2, 5, dark);
        break;
    case 5:   // homing missiles: a box launcher
        c.Fill(static_cast<int>(cx - 30), static_cast<int>(cy - 10), static_cast<int>(cx + 6), static_cast<int>(cy + 6), metal);
        for (int i = 0; i < 3; ++i) c.Disc(cx - 26, cy - 6 + i * 5, 2, accent);
        break;
    case 6:   // lightning: a coil
        c.Fill(static_cast<int>(cx - 30), static_cast<int>(cy - 3), static_cast<int>(cx + 4), static_cast<int>(cy + 3), dark);
        for (int i = 0; i < 5; ++i) c.Ellipse(cx - 26 + i * 6, cy, 2, 7, Shade(RampCyan, 9));
        break;
    default:   // disrupter: two prongs
        c.Fill(static_cast<int>(cx - 14), static_cast<int>(cy - 6), static_cast<int>(cx + 6), static_cast<int>(cy + 6), metal);
        c.Fill(static_cast<int>(cx - 38), static_cast<int>(cy - 7), static_cast<int>(cx - 14), static_cast<int>(cy - 4), accent);
        c.Fill(static_cast<int>(cx - 38), static_cast<int>(cy + 4), static_cast<int>(cx - 14), static_cast<int>(cy + 7), accent);
        break;
    }
}

// The jet flame: a plume behind the player, to the right of the centre.
void DrawJetFlame(const Cell& c, int frame) {
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    const double length = std::min(c.w / 2.0 - 2, 40.0 + 12 * (frame % 3));
    const double r = std::min(c.h / 2.0 - 2, 9.0 - frame % 2);
    c.Polygon({{cx + 4, cy - r}, {cx + length, cy}, {cx + 4, cy + r}}, Shade(RampCyan, 8));
    c.Polygon({{cx + 4, cy - r * 0.5}, {cx + length * 0.6, cy}, {cx + 4, cy + r * 0.5}}, Shade(RampIce, 11));
}

// ---- Enemies and their parts ---------------------------------------------------

// The warm colour of an enemy kind: the same for the kind's body and its
// parts (their files share a folder), different from kind to kind.
int WarmRamp(const std::string& file, int row) {
    static const int Warm[] = {RampRed, RampOrange, RampRose, RampLava, RampBrown, RampYellow};
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    return Warm[(HashOf(folder) + static_cast<unsigned>(row) * 5u) % 6];
}

// The single eye that shows which way an enemy faces: left.
void Eye(const Cell& c, double x, double y, double r, int frame, int ramp) {
    c.Disc(x, y, r, White);
    c.Disc(x - r * 0.35, y, r * 0.55, frame % 8 == 7 ? Shade(ramp, 6) : Black);
}

// An enemy facing left, one of five bodies chosen by its kind: a walker on two
// legs, a flyer with a thruster behind, a tank with a gun forward, a crawler
// on many legs, a spiked mine; frames bob, step and blink.
void DrawEnemy(const Cell& c, int frame, int ramp, int body) {
    const double w = c.w, h = c.h;
    const double cx = w / 2.0, cy = h / 2.0 + (frame % 2 == 0 ? 0 : 1);
    const double er = std::max(2.0, std::min(w, h) * 0.09);
    const double step = (frame % 4 < 2 ? 1 : -1) * w * 0.08;
    const std::uint8_t dark = Shade(ramp, 3), main = Shade(ramp, 6), light = Shade(ramp, 8);
    switch (body) {
    case 0: {   // walker
        const double rx = w * 0.34, ry = h * 0.26, by = cy - h * 0.1;
        c.Line(cx - rx * 0.4, by, cx - rx * 0.5 + step, h * 0.92, std::max(2.0, w / 12), dark);
        c.Line(cx + rx * 0.4, by, cx + rx * 0.5 - step, h * 0.92, std::max(2.0, w / 12), dark);
        c.Ellipse(cx, by, rx, ry, main);
        c.Ellipse(cx + rx * 0.15, by + ry * 0.35, rx * 0.8, ry * 0.45, Shade(ramp, 4));
        c.Fill(static_cast<int>(cx - rx * 0.3), static_cast<int>(by - ry), static_cast<int>(cx + rx * 0.3),
               static_cast<int>(by - ry * 0.7), light);
        Eye(c, cx - rx * 0.55, by - ry * 0.15, er, frame, ramp);
        break;
    }
    case 1: {   // flyer
        const double rx = w * 0.32, ry = h * 0.24;
        c.Polygon({{cx + rx * 0.6, cy - ry * 0.3}, {cx + rx * 1.4, cy}, {cx + rx * 0.6, cy + ry * 0.3}},
                  Shade(RampYellow, 10 - frame % 2));
        c.Polygon({{cx - rx * 0.2, cy}, {cx + rx * 0.6, cy - ry * (1.9 - 0.3 * (frame % 2))}, {cx + rx * 0.9, cy}},
                  light);   // wing
        c.Ellipse(cx, cy, rx, ry, main);
        c.Polygon({{cx - rx * 1.25, cy + ry * 0.1}, {cx - rx * 0.7, cy - ry * 0.4}, {cx - rx * 0.7, cy + ry * 0.5}}, dark);
        Eye(c, cx - rx * 0.45, cy - ry * 0.2, er, frame, ramp);
        break;
    }
    case 2: {   // tank
        const double top = h * 0.35, bottom = h * 0.8;
        c.Fill(static_cast<int>(w * 0.14), static_cast<int>(bottom - h * 0.14), static_cast<int>(w * 0.86),
               static_cast<int>(bottom + h * 0.08), Shade(RampGrey, 3));
        for (int k = 0; k < 4; ++k) c.Disc(w * (0.22 + 0.19 * k), bottom - h * 0.03, h * 0.06, Shade(RampGrey, 6 + (frame + k) % 2));
        c.Fill(static_cast<int>(w * 0.18), static_cast<int>(top), static_cast<int>(w * 0.82),
               static_cast<int>(bottom - h * 0.14), main);
        c.Fill(static_cast<int>(w * 0.18), static_cast<int>(top), static_cast<int>(w * 0.82), static_cast<int>(top + 3), light);
        c.Fill(static_cast<int>(w * 0.04), static_cast<int>(top + h * 0.08), static_cast<int>(w * 0.3),
               static_cast<int>(top + h * 0.15), dark);   // the gun, forward
        Eye(c, w * 0.36, top + h * 0.18, er, frame, ramp);
        break;
    }
    case 3: {   // crawler
        const double rx = w * 0.4, ry = h * 0.18, by = h * 0.62;
        for (int k = 0; k < 4; ++k) {
            const double lx = cx - rx * 0.7 + k * rx * 0.45;
            c.Line(lx, by, lx + ((k + frame) % 2 ? w * 0.05 : -w * 0.05), h * 0.92, std::max(1.5, w / 20), dark);
        }
        c.Ellipse(cx, by, rx, ry, main);
        for (int k = 0; k < 3; ++k) c.Ellipse(cx - rx * 0.3 + k * rx * 0.4, by - ry * 0.5, rx * 0.18, ry * 0.4, light);
        Eye(c, cx - rx * 0.75, by - ry * 0.1, er, frame, ramp);
        break;
    }
    default: {   // spiked mine
        const double r = std::min(w, h) * 0.3;
        Star(c, cx, cy, r * 1.45, r * 0.9, 8, frame * 0.2, dark);
        c.Disc(cx, cy, r, main);
        c.Disc(cx + r * 0.2, cy + r * 0.25, r * 0.55, Shade(ramp, 4));
        Eye(c, cx - r * 0.35, cy - r * 0.15, er, frame, ramp);
        break;
    }
    }
}

// A limb, turret or plate of an enemy: a capsule with a joint on the right
// and a darker tip on the left, in the owner's warm colours.
void DrawPart(const Cell& c, int frame, int ramp) {
    const double w = c.w, h = c.h;
    const double r = std::max(2.0, std::min(w, h) * 0.2);
    const double len = w * 0.36;
    const double a = (frame % 4) * 0.12 - 0.18;
    const double x1 = w / 2 - len * std::cos(a), y1 = h / 2 - len * std::sin(a);
    const double x2 = w / 2 + len * 0.6 * std::cos(a), y2 = h / 2 + len * 0.6 * std::sin(a);
    c.Line(x1, y1, x2, y2, 2 * r, Shade(ramp, 5));
    c.Line(x1, y1, (x1 + x2) / 2, (y1 + y2) / 2, r, Shade(ramp, 7));
    c.Disc(x1, y1, r * 0.7, Shade(ramp, 3));
    c.Disc(x2, y2, r * 1.1, Shade(RampGrey, 5));
    c.Disc(x2, y2, r * 0.5, Shade(RampGrey, 8));
}

void DrawGate(const Cell& c) {
    c.Fill(0, 0, c.w, c.h, Shade(RampGrey, 4));
    for (int y = 0; y < c.h; y += 8) c.Fill(2, y, c.w - 2, y + 2, Shade(RampGrey, 6));
    for (int y = 0; y < c.h; ++y) {   // hazard stripes down both sides
        for (int x = 0; x < std::min(6, c.w); ++x) {
            const std::uint8_t stripe = ((x + y) / 4) % 2 ? Shade(RampYellow, 9) : Black;
            c.Put(x, y, stripe);
            c.Put(c.w - 1 - x, y, stripe);
        }
    }
    c.Disc(c.w / 2.0, std::min(12.0, c.h / 4.0), std::min(5.0, c.w / 6.0), Shade(RampRed, 10));
}

void DrawCrackedBlock(const Cell& c, int frame, int ramp) {
    c.Fill(0, 0, c.w, c.h, Shade(ramp, 5));
    for (int y = 0; y < c.h; y += 8) {
        c.Fill(0, y + 7, c.w, y + 8, Shade(ramp, 3));
        for (int x = (y / 8) % 2 * 8; x < c.w; x += 16) c.Fill(x + 15, y, x + 16, y + 8, Shade(ramp, 3));
    }
    c.Fill(0, 0, c.w, 2, Shade(ramp, 8));
    const double cx = c.w / 2.0, cy = c.h / 2.0, s = std::min(c.w, c.h) / 2.0;
    for (int k = 0; k < 3 + frame % 3; ++k) {   // cracks from the centre
        const double a = k * 2.1 + 0.4;
        c.Line(cx, cy, cx + s * 0.5 * std::cos(a), cy + s * 0.5 * std::sin(a), 1.5, Black);
        c.Line(cx + s * 0.5 * std::cos(a), cy + s * 0.5 * std::sin(a), cx + s * 0.9 * std::cos(a + 0.4),
               cy + s * 0.9 * std::sin(a + 0.4), 1.2, Black);
    }
}

void DrawLift(const Cell& c) {
    const int top = c.h / 2 - std::min(8, c.h / 4), bottom = c.h / 2 + std::min(8, c.h / 4);
    c.Fill(0, top, c.w, bottom, Shade(RampGrey, 6));
    c.Fill(0, top, c.w, top + 2, Shade(RampGrey, 10));
    for (int x = 6; x < c.w - 4; x += 12) c.Fill(x, bottom - 4, x + 4, bottom - 2, Shade(RampYellow, 10));
}

void DrawBeacon(const Cell& c, int frame, int ramp) {
    const double cx = c.w / 2.0;
    c.Fill(static_cast<int>(cx - 2), c.h / 3, static_cast<int>(cx + 2), c.h - 4, Shade(RampGrey, 7));
    c.Ellipse(cx, c.h - 4, c.w * 0.4, 3, Shade(ramp, 8));
    Orb(c, cx, c.h / 3.0, std::min(c.w, c.h) * 0.14 + frame % 2, ramp);
}

void DrawTerminal(const Cell& c, int frame) {
    c.Fill(c.w / 6, c.h / 5, c.w * 5 / 6, c.h - 2, Shade(RampGrey, 6));
    c.Fill(c.w / 6 + 4, c.h / 5 + 4, c.w * 5 / 6 - 4, c.h / 2, Shade(RampTeal, 3 + frame % 2 * 3));
    for (int y = c.h / 5 + 8; y < c.h / 2 - 2; y += 5) c.Fill(c.w / 6 + 7, y, c.w * 2 / 3, y + 2, Shade(RampTeal, 10));
}

void DrawWater(const Cell& c, int frame) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double wave = std::sin((y + frame * 6) * 0.25 + x * 0.15);
            c.Put(x, y, wave > 0.7 ? Shade(RampIce, 11) : Shade(RampBlue, 6 + (wave > 0 ? 1 : 0)));
        }
}

void DrawRubble(const Cell& c, int frame) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 1.3 + frame * 0.5;
        const double cx = c.w / 2.0 + std::cos(a) * c.w * 0.25, cy = c.h / 2.0 + std::sin(a) * c.h * 0.25;
        const double s = std::min(c.w, c.h) * 0.12;
        c.Polygon({{cx - s, cy - s * 0.5}, {cx + s * 0.6, cy - s}, {cx + s, cy + s * 0.6}, {cx - s * 0.4, cy + s}},
                  Shade(RampGrey, 4 + i % 3));
    }
}

// ---- Enemy projectiles ------------------------------------------------------------

void DrawEnemyBullet(const Cell& c, int frame, int row) {
    static const int Ramps[] = {RampRose, RampYellow, RampOrange, RampRose, RampRed};
    const int ramp = Ramps[row % 5];
    const double r = std::max(2.0, std::min({c.w * 0.2, c.h * 0.2, 12.0}) + (frame % 3 == 1 ? 1 : 0));
    Orb(c, c.w / 2.0, c.h / 2.0, r, ramp);
    if (c.w >= 40) Sparks(c, frame % 4, 4, ramp);
}

void DrawMissile(const Cell& c, int frame, int ramp) {
    const double cx = c.w / 2.0, cy = c.h / 2.0, len = c.w * 0.36, r = std::max(2.0, c.h * 0.14);
    c.Polygon({{cx - len, cy - r * 1.8}, {cx - len * 0.4, cy}, {cx - len, cy + r * 1.8}}, Shade(ramp, 4));   // fins
    Capsule(c, cx - len, cx + len * 0.7, cy, r, Shade(RampGrey, 8));
    c.Disc(cx + len * 0.75, cy, r, Shade(ramp, 7));
    c.Polygon({{cx - len, cy - r * 0.7}, {cx - len - c.w * (0.08 + 0.04 * (frame % 2)), cy}, {cx - len, cy + r * 0.7}},
              Shade(RampYellow, 11));
}

void DrawBeam(const Cell& c, int ramp) {
    const int r = std::max(2, c.h / 3);
    c.Fill(0, c.h / 2 - r, c.w, c.h / 2 + r, Shade(ramp, 8));
    c.Fill(0, c.h / 2 - r / 2, c.w, c.h / 2 + r / 2, Shade(ramp, 11));
    c.Fill(0, c.h / 2 - 1, c.w, c.h / 2 + 1, White);
}

// ---- Player shots ---------------------------------------------------------------

void DrawPlayerShot(const Cell& c, const std::string& file, int row, int level, int frame, int frames) {
    const double size = std::min(c.w, c.h);
    switch (row) {
    case 1: {   // the drill, turning: a cone pointing left from the centre
        const double cx = c.w / 2.0, cy = c.h / 2.0, len = c.w * 0.42;
        c.Polygon({{cx - len, cy}, {cx, cy - c.h * 0.28}, {cx, cy + c.h * 0.28}}, Shade(RampGrey, 9));
        for (int i = 0; i < 4; ++i) {
            const double x = cx - len * (0.2 + 0.2 * i) - (frame % 4) * 3;
            c.Line(x, cy - c.h * 0.2 * (1 - 0.2 * i), x - 6, cy + c.h * 0.2 * (1 - 0.2 * i), 2, Shade(RampGrey, 4));
        }
        c.Fill(static_cast<int>(cx), static_cast<int>(cy - c.h * 0.2), static_cast<int>(cx + 10), static_cast<int>(cy + c.h * 0.2),
               Shade(PlayerRamp, 7));
        break;
    }
    case 2: Burst(c, frame, frames, RampYellow, RampOrange); break;   // rocket blast
    case 3:
    case 13:   // the dash and its aura: rings of the player's colour
        c.Ellipse(c.w / 2.0, c.h / 2.0, size * (0.25 + 0.04 * (frame % 4)), size * 0.3, Shade(PlayerRamp, 9));
        c.Ellipse(c.w / 2.0, c.h / 2.0, size * (0.18 + 0.04 * (frame % 4)), size * 0.22, Magenta);
        Sparks(c, frame % 4, 4, RampCyan);
        break;
    case 5:   // lightning muzzle (0-3) and impact (8-11)
    case 6:
        Star(c, c.w / 2.0, c.h / 2.0, size * 0.3, size * 0.1, 6, frame * 0.5, Shade(RampCyan, 10));
        c.Disc(c.w / 2.0, c.h / 2.0, size * 0.1, White);
        break;
    case 7:
        if (Has(file, "parti")) {   // rocket exhaust puffs
            c.Disc(c.w / 2.0, c.h / 2.0, size * (0.35 - 0.06 * (frame % 4)), Shade(RampGrey, 8 - frame % 4));
        } else {   // the rocket, pointing right
            const double cx = c.w / 2.0, cy = c.h / 2.0;
            Capsule(c, cx - 18, cx + 14, cy, 5, Shade(RampOlive, 7));
            c.Polygon({{cx - 18, cy - 9}, {cx - 10, cy}, {cx - 18, cy + 9}}, Shade(RampOlive, 4));
            c.Polygon({{cx - 18, cy - 4}, {cx - 30 - (frame % 2) * 4, cy}, {cx - 18, cy + 4}}, Shade(RampYellow, 11));
        }
        break;
    case 9: c.Disc(c.w / 2.0, c.h / 2.0, size * 0.3, Shade(RampViolet, 9)); break;   // disrupter trail
    case 11: Bolt(c, size * 0.6, size * 0.12, RampCyan); break;                      // homing missile
    case 4: Orb(c, c.w / 2.0, c.h / 2.0, 3 + level * 0.5, PlayerRamp); break;        // shotgun pellet
    case 8: Bolt(c, size * (0.5 + level * 0.05), size * 0.1, RampViolet); break;    // disrupter
    default: Bolt(c, size * (0.4 + level * 0.05), 2.5 + level * 0.4, PlayerRamp); break;   // machine gun, sub
    }
}

// ---- Effects ----------------------------------------------------------------------

void DrawEffect(const Cell& c, const std::string& file, int frame, int frames) {
    const double size = std::min(c.w, c.h);
    if (Has(file, "yakkyou")) {   // a spent shell case
        c.Fill(c.w / 2 - 3, c.h / 2 - 1, c.w / 2 + 3, c.h / 2 + 2, Shade(RampYellow, 8));
    } else if (Has(file, "houkai")) {
        DrawRubble(c, frame);
    } else if (Has(file, "hiteff") || Has(file, "itemeff")) {
        Sparks(c, frame, frames, Has(file, "itemeff") ? RampYellow : RampIce);
        c.Disc(c.w / 2.0, c.h / 2.0, size * 0.08 * (frames - frame) / std::max(1, frames), White);
    } else if (Has(file, "homing_k")) {   // the smoke trail of a homing missile
        c.Disc(c.w / 2.0, c.h / 2.0, size * (0.2 + 0.25 * frame / std::max(1, frames)), Shade(RampGrey, 8 - frame % 4));
    } else if (Has(file, "2ndjump") || Has(file, "tokko")) {   // the player's own effects
        c.Ellipse(c.w / 2.0, c.h * 0.75, size * (0.15 + 0.3 * frame / std::max(1, frames)), size * 0.08, Shade(PlayerRamp, 10));
        c.Ellipse(c.w / 2.0, c.h * 0.75, size * (0.1 + 0.3 * frame / std::max(1, frames)), size * 0.04, Magenta);
    } else if (Has(file, "bak5") || Has(file, "bak6") || Has(file, "bak7") || Has(file, "bak16")) {
        Sparks(c, frame, frames, RampOrange);
    } else {
        Burst(c, frame, frames, RampYellow, RampOrange);
    }
}

// ---- Items ---------------------------------------------------------------------

struct ItemLook {
    const char* symbol;
    int ramp;
};

// Several item kinds share a picture file: the file tells what it shows.
int ItemKindOfFile(const std::string& file, int row) {
    static const struct {
        const char* word;
        int kind;
    } Files[] = {{"item00", 0}, {"key", 12}, {"glasses2", 16}, {"glasses", 3}, {"weapon00", 4},
                 {"weapon02", 5}, {"weapon03", 6}, {"weapon04", 7}, {"weapon05", 8}, {"weapon06", 9},
                 {"weapon07", 10}, {"powup3", 18}, {"powup2", 17}, {"powup", 11}, {"items_life2", 19},
                 {"items_life", 14}, {"rolling", 15}};
    for (const auto& f : Files) {
        if (Has(file, f.word)) return f.kind;
    }
    return row;
}

ItemLook ItemLookOf(int kind) {
    static const ItemLook Looks[20] = {
        {"F", RampCyan},  {"S", RampSky},    {"+", RampRose},   {"G", RampTeal},   {"D", RampBlue},
        {"MG", RampBlue}, {"SG", RampBlue},  {"RK", RampBlue},  {"HM", RampBlue},  {"LT", RampBlue},
        {"DS", RampBlue}, {"P", RampViolet}, {"K", RampYellow}, {"M", RampOlive},  {"+", RampRose},
        {"R", RampSky},   {"G2", RampTeal},  {"P3", RampViolet}, {"P5", RampViolet}, {"+", RampRose},
    };
    return Looks[std::clamp(kind, 0, 19)];
}

// A round token with its symbol; the frames turn a glint around it.
void DrawItem(const Cell& c, int kind, int frame) {
    const ItemLook look = ItemLookOf(kind);
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    const double r = std::min(c.w, c.h) * 0.4 * (kind == 14 ? 0.7 : 1.0);
    c.Disc(cx, cy, r, White);
    c.Disc(cx, cy, r - 2, Shade(look.ramp, 5));
    c.Disc(cx - r * 0.15, cy - r * 0.15, r * 0.7, Shade(look.ramp, 7));
    const double a = frame * Pi / 2 - Pi / 4;
    c.Disc(cx + r * 0.65 * std::cos(a), cy + r * 0.65 * std::sin(a), std::max(1.5, r * 0.12), White);
    Label(c, look.symbol, cy, White);
}

// The icons of the HUD's weapon row and the status screen: 0-7 the weapons,
// 8 upgrade points, 9 key, 10 the area map, 11 rolling, 12 glasses, 13 fuel
// tank, 14 speed, 15 life.
void DrawItemIcon(const Cell& c, int cell) {
    static const char* const Names[16] = {"D", "SW", "MG", "SG", "RK", "HM", "LT", "DS",
                                          "P", "K", "M", "R", "G", "F", "S", "+"};
    c.Fill(2, 2, c.w - 2, c.h - 2, Shade(cell < 8 ? RampBlue : RampViolet, 4));
    c.Fill(2, 2, c.w - 2, 4, Shade(cell < 8 ? RampBlue : RampViolet, 8));
    Label(c, Names[cell % 16], c.h / 2.0, White);
}

// ---- Dispatch ---------------------------------------------------------------------

enum class Role { None, Player, Enemy, Part, Missile, Bullet, Beam, Shot, Laser, Effect, Item, ItemIcon };

Role RoleOf(SpriteTable table) {
    switch (table) {
    case SpriteTable::PlayerBody:
    case SpriteTable::PlayerArm:
    case SpriteTable::PlayerJet:
    case SpriteTable::PlayerPose:
    case SpriteTable::ArmWeapon: return Role::Player;
    case SpriteTable::Enemy: return Role::Enemy;
    case SpriteTable::Part: return Role::Part;
    case SpriteTable::Missile: return Role::Missile;
    case SpriteTable::Bullet: return Role::Bullet;
    case SpriteTable::Beam: return Role::Beam;
    case SpriteTable::PlayerShot: return Role::Shot;
    case SpriteTable::Laser: return Role::Laser;
    case SpriteTable::Effect: return Role::Effect;
    case SpriteTable::Item: return Role::Item;
    case SpriteTable::ItemIcon: return Role::ItemIcon;
    default: return Role::None;
    }
}

// Map fixtures and gimmicks drawn by what they are rather than as creatures.
bool DrawFixture(const Cell& c, const std::string& file, int frame, int ramp) {
    if (Has(file, "gate")) DrawGate(c);
    else if (Has(file, "break")) DrawCrackedBlock(c, frame, RampStone);
    else if (Has(file, "lift")) DrawLift(c);
    else if (Has(file, "chk")) DrawBeacon(c, frame, RampCyan);
    else if (Has(file, "tanmatsu")) DrawTerminal(c, frame);
    else if (Has(file, "waterfall")) DrawWater(c, frame);
    else if (Has(file, "zangai")) DrawRubble(c, frame);
    else if (Has(file, "black")) c.Fill(0, 0, c.w, c.h, Black);
    else if (Has(file, "/up.")) Arrow(c, c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.35, -Pi / 2, Shade(RampYellow, 10));
    else if (Has(file, "/ex.")) Label(c, "!", c.h / 2.0, Shade(RampYellow, 10));
    else if (Has(file, "simbol") || Has(file, "area_end")) Star(c, c.w / 2.0, c.h / 2.0, std::min(c.w, c.h) * 0.4, std::min(c.w, c.h) * 0.18, 5, -Pi / 2, Shade(RampYellow, 10));
    else if (Has(file, "jet") || Has(file, "dash_eff")) Burst(c, frame, 6, RampYellow, ramp);
    else return false;
    return true;
}

}  // namespace

void DrawCellNumber(const Cell& cell, int number) {
    // 3 x 5 digits, bit 14 the top-left pixel.
    static const unsigned short Digits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x72CF, 0x5BC9,
                                              0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
    const std::string text = std::to_string(number);
    cell.Fill(0, 0, static_cast<int>(text.size()) * 4 + 1, 7, Black);
    int x = 1;
    for (char ch : text) {
        const unsigned short bits = Digits[ch - '0'];
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if (bits & (1 << (14 - (r * 3 + col)))) cell.Put(x + col, 1 + r, Shade(RampGrey, 9));
        x += 4;
    }
}

bool DrawRoleSheet(const std::string& file, const SheetPlan& plan, Canvas* canvas) {
    const Role role = RoleOf(plan.table);
    if (role == Role::None) return false;
    const int ramp = WarmRamp(file, plan.row);
    for (int i = 0; i < plan.count; ++i) {
        const Cell c{canvas, (i % plan.perRow) * plan.cellWidth, (i / plan.perRow) * plan.cellHeight, plan.cellWidth,
                     plan.cellHeight};
        const int index = plan.firstCell + i;   // the table cell this one lands in
        bool outline = true;
        switch (role) {
        case Role::Player:
            if (plan.table == SpriteTable::PlayerPose) DrawPlayerPose(c, index);
            else if (plan.table == SpriteTable::PlayerBody) DrawPlayerBody(c, i);
            else if (plan.table == SpriteTable::PlayerArm) DrawPlayerArm(c);
            else if (plan.table == SpriteTable::ArmWeapon) DrawArmWeapon(c, i);
            else DrawJetFlame(c, index), outline = false;
            break;
        case Role::Enemy:
            if (!DrawFixture(c, file, i, ramp)) DrawEnemy(c, i, ramp, static_cast<int>((HashOf(file) >> 3) % 5));
            break;
        case Role::Part:
            if (!DrawFixture(c, file, i, ramp)) DrawPart(c, i, ramp);
            break;
        case Role::Missile: DrawMissile(c, i, ramp); break;
        case Role::Bullet: DrawEnemyBullet(c, i, plan.row), outline = false; break;
        case Role::Beam: DrawBeam(c, RampRose), outline = false; break;
        case Role::Laser: DrawBeam(c, RampCyan), outline = false; break;
        case Role::Shot: DrawPlayerShot(c, file, plan.row, plan.sheet, i, plan.count), outline = false; break;
        case Role::Effect: DrawEffect(c, file, i, plan.count), outline = false; break;
        case Role::Item: DrawItem(c, ItemKindOfFile(file, plan.row), i); break;
        case Role::ItemIcon: DrawItemIcon(c, i); break;
        default: break;
        }
        if (outline) c.Outline(Black);
        // Numbers help to judge animation frames; the aim cells of the body and the
        // weapons in the hand are no frames, and a number there would ride on the player.
        // The icons are no frames either: each has its letters.
        const bool frames = plan.table != SpriteTable::PlayerBody && plan.table != SpriteTable::ArmWeapon &&
                            plan.table != SpriteTable::ItemIcon;
        if (frames && plan.count > 1 && c.w >= 32 && c.h >= 32) DrawCellNumber(c, i);
    }
    return true;
}
