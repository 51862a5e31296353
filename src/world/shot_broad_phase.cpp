/*
 * Finds which shots can touch a target box by combining bit sets instead of comparing boxes shot
 * by shot. The first enabled query after an invalidation makes Build read the shot table into two
 * grids, one per circle rule, that store which shots overlap each column strip and each row strip.
 * A query joins the strips its box spans, keeps the shots found on both axes and adds the Always
 * set of shots that are not placed in a grid. The answer can hold shots that miss, so it narrows
 * the caller's exact test and does not replace it.
 */
#include "world/shot_broad_phase.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "world/player_shots.h"

static_assert(ShotSetWords * 64 >= PlayerShotSlotCount, "one bit per shot slot");

namespace {

constexpr int GridBins = 64;
// The rule's value is the index into Grids, so this has to match the number of ShotCircleRule
// values.
constexpr int RuleCount = 2;
// Spare room around a shot's box for the rounding of the turned circle centres.
constexpr double Spare = 1.0;

struct RuleGrid {
    bool any;                    // at least one shot in the grid
    // Build leaves old values here when it finds no shot, so they mean something only while any is
    // true.
    double minX, maxX, minY, maxY;
    double binWidth, binHeight;  // 0 when every box starts at the same place
    ShotSet columns[GridBins];
    ShotSet rows[GridBins];
};

// What the grid was built from, for the debug check.
struct ShotInputs {
    bool live;
    bool always;
    double x, y;
    short boxRadius[PlayerShotCircleCount];
    double boxAlong[PlayerShotCircleCount];
    short boxAcross[PlayerShotCircleCount];
};

bool Enabled = true;
bool Built = false;
ShotSet Always;
RuleGrid Grids[RuleCount];
ShotInputs Inputs[PlayerShotSlotCount];

void Clear(ShotSet* s) {
    for (auto& w : s->words) w = 0;
}

// Slot 70 is bit 6 of word 1. The one must be 64 bits wide, as shifting a plain int that far is
// undefined.
void Add(ShotSet* s, int slot) { s->words[slot / 64] |= std::uint64_t{1} << (slot % 64); }

void Or(ShotSet* into, const ShotSet& s) {
    for (int w = 0; w < ShotSetWords; ++w) into->words[w] |= s.words[w];
}

bool Live(const PlayerShot& s) { return s.state == 2 && s.collides == 1; }

// Line shots and searching shots are tested by every target, wherever they are.
bool AlwaysTested(const PlayerShot& s) { return s.isLine == 1 || s.targetState == 1 || s.targetState == 2; }

bool Tested(ShotCircleRule rule, short radius) {
    return rule == ShotCircleRule::ExactlyZero ? radius != 0 : radius >= 1;
}

// Half the side of a square around the shot's position holding every circle a
// target tests, or -1 when the target tests none. Turning an offset by the
// angle tables moves it by at most |along| + |across| on each axis.
double ShotReach(const PlayerShot& s, ShotCircleRule rule) {
    double reach = -1;
    // The walk ends at the first circle that fails the rule, so radii 10, 0, 20 count only the 10.
    for (int k = 0; k < PlayerShotCircleCount && Tested(rule, s.boxRadius[k]); ++k) {
        // Along 30, across -4 and radius 10 give 44, enough at whatever angle the shot is turned.
        const double d = std::fabs(s.boxAlong[k]) + std::abs(s.boxAcross[k]) + std::abs(s.boxRadius[k]);
        if (d > reach) reach = d;
    }
    return reach;
}

int Bin(double v, double origin, double width) {
    if (!(width > 0)) return 0;
    const double b = std::floor((v - origin) / width);
    // Also catches NaN. Both ends are clamped before the cast, since converting a double that does
    // not fit an int is undefined; with bins of 10 from 0, 640 would be bin 64 and becomes 63.
    if (!(b >= 0)) return 0;
    return b >= GridBins - 1 ? GridBins - 1 : static_cast<int>(b);
}

bool Finite(double v) { return std::isfinite(v); }

void Build() {
    Clear(&Always);
    double boxes[RuleCount][PlayerShotSlotCount];
    for (int r = 0; r < RuleCount; ++r) {
        RuleGrid& g = Grids[r];
        g.any = false;
        for (int i = 0; i < GridBins; ++i) {
            Clear(&g.columns[i]);
            Clear(&g.rows[i]);
        }
    }
    for (int slot = 0; slot < PlayerShotSlotCount; ++slot) {
        const PlayerShot& s = PlayerShots[slot];
        ShotInputs& in = Inputs[slot];
        // Slots that are not live are recorded too, so the debug check can tell when one comes
        // alive after the build.
        in.live = Live(s);
        in.x = s.x;
        in.y = s.y;
        for (int k = 0; k < PlayerShotCircleCount; ++k) {
            in.boxRadius[k] = s.boxRadius[k];
            in.boxAlong[k] = s.boxAlong[k];
            in.boxAcross[k] = s.boxAcross[k];
        }
        in.always = in.live && (AlwaysTested(s) || !Finite(s.x) || !Finite(s.y));
        for (int r = 0; r < RuleCount; ++r) {
            boxes[r][slot] = -1;
            if (!in.live) continue;
            const double reach = ShotReach(s, static_cast<ShotCircleRule>(r));
            if (!Finite(reach)) in.always = true;
            boxes[r][slot] = reach;
        }
        // Waits until both rules have been looked at, because either reach can still set always.
        if (in.always) Add(&Always, slot);
    }
    for (int r = 0; r < RuleCount; ++r) {
        RuleGrid& g = Grids[r];
        for (int slot = 0; slot < PlayerShotSlotCount; ++slot) {
            const double reach = boxes[r][slot];
            // A reach of -1 means no circle counts under this rule. An always shot is already in
            // the answers, and an endless box would stretch the bins for the rest.
            if (reach < 0 || Inputs[slot].always) continue;
            const PlayerShot& s = PlayerShots[slot];
            const double x0 = s.x - reach - Spare, x1 = s.x + reach + Spare;
            const double y0 = s.y - reach - Spare, y1 = s.y + reach + Spare;
            if (!g.any) {
                g.any = true;
                g.minX = x0;
                g.maxX = x1;
                g.minY = y0;
                g.maxY = y1;
            } else {
                if (x0 < g.minX) g.minX = x0;
                if (x1 > g.maxX) g.maxX = x1;
                if (y0 < g.minY) g.minY = y0;
                if (y1 > g.maxY) g.maxY = y1;
            }
        }
        if (!g.any) continue;
        g.binWidth = (g.maxX - g.minX) / GridBins;
        g.binHeight = (g.maxY - g.minY) / GridBins;
        // A second walk, since bin numbers depend on the final extents of all boxes.
        for (int slot = 0; slot < PlayerShotSlotCount; ++slot) {
            const double reach = boxes[r][slot];
            if (reach < 0 || Inputs[slot].always) continue;
            const PlayerShot& s = PlayerShots[slot];
            const int c0 = Bin(s.x - reach - Spare, g.minX, g.binWidth);
            const int c1 = Bin(s.x + reach + Spare, g.minX, g.binWidth);
            const int r0 = Bin(s.y - reach - Spare, g.minY, g.binHeight);
            const int r1 = Bin(s.y + reach + Spare, g.minY, g.binHeight);
            for (int c = c0; c <= c1; ++c) Add(&g.columns[c], slot);
            for (int b = r0; b <= r1; ++b) Add(&g.rows[b], slot);
        }
    }
    Built = true;
}

#ifndef NDEBUG
bool SameInputs(const ShotInputs& in, const PlayerShot& s) {
    if (!in.live) return false;
    if (in.always) return true;
    if (AlwaysTested(s)) return false;
    if (!(in.x == s.x && in.y == s.y)) return false;
    for (int k = 0; k < PlayerShotCircleCount; ++k) {
        if (in.boxRadius[k] != s.boxRadius[k] || in.boxAlong[k] != s.boxAlong[k] ||
            in.boxAcross[k] != s.boxAcross[k]) {
            return false;
        }
    }
    return true;
}

// A live shot that was not live, or moved, since the grid was built means a
// change of the shots that did not invalidate the broad phase.
void CheckCurrent() {
    for (int slot = 0; slot < PlayerShotSlotCount; ++slot) {
        const PlayerShot& s = PlayerShots[slot];
        // A shot that is no longer live is passed over: a stale bit only adds a candidate, it does
        // not hide one.
        if (!Live(s) || SameInputs(Inputs[slot], s)) continue;
        std::fprintf(stderr,
                     "player shot %d changed without InvalidateShotBroadPhase: the shot hit tests would miss it\n",
                     slot);
        std::abort();
    }
}
#endif

}  // namespace

void ResetShotBroadPhase() {
    Enabled = true;
    Built = false;
}

void InvalidateShotBroadPhase() { Built = false; }

void SetShotBroadPhaseEnabled(bool enabled) {
    Enabled = enabled;
    Built = false;
}

bool ShotBroadPhaseEnabled() { return Enabled; }

void ShotCandidates(ShotCircleRule rule, double x0, double y0, double x1, double y1, ShotSet* out) {
    if (!Enabled || !Finite(x0) || !Finite(y0) || !Finite(x1) || !Finite(y1)) {
        // Sets every bit, also for slots that are not live and for the spare bits past the last
        // slot, so the caller must check the slot number and the shot's state itself.
        for (auto& w : out->words) w = ~std::uint64_t{0};
        return;
    }
    if (!Built) Build();
#ifndef NDEBUG
    CheckCurrent();
#endif
    *out = Always;
    const RuleGrid& g = Grids[static_cast<int>(rule)];
    if (!g.any || x0 > x1 || y0 > y1) return;
    // Bin clamps to the edge bins, so without this a box far outside would pick up the shots
    // there.
    if (x1 < g.minX || x0 > g.maxX || y1 < g.minY || y0 > g.maxY) return;
    ShotSet cols{}, rows{};
    const int c1 = Bin(x1, g.minX, g.binWidth);
    for (int c = Bin(x0, g.minX, g.binWidth); c <= c1; ++c) Or(&cols, g.columns[c]);
    const int r1 = Bin(y1, g.minY, g.binHeight);
    for (int r = Bin(y0, g.minY, g.binHeight); r <= r1; ++r) Or(&rows, g.rows[r]);
    // A shot straight above the box shares its columns but not its rows, and drops out here.
    for (int w = 0; w < ShotSetWords; ++w) out->words[w] |= cols.words[w] & rows.words[w];
}
