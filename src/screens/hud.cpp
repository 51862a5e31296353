/*
 * Draws everything that lies over the playfield, from back to front: staff roll, boss gauge, fade,
 * message window, status strip, heat tint and frame rate. Later layers cover earlier ones, so the
 * order of calls decides what a fade or tint darkens. Blinking and pulsing come from FrameCounter
 * and a few timers. Drawing also advances state, namely the staff roll and the hidden flag, so
 * DrawHudAndMessage is meant to run once per frame.
 */
#include "screens/hud.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "screens/bitmap_text.h"
#include "screens/message_window.h"
#include "screens/pause_menus.h"
#include "state/difficulty.h"
#include "state/input.h"
#include "state/presentation.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/numeric.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

constexpr int BossGaugeLength = 150;
constexpr int GaugeLength = 300;          // the bars' pixels for 600 hit points or 180 fuel
constexpr int WeaponBarLength = 30;       // pixels for 280 energy, whatever the weapon
constexpr int WeaponBarScale = 280;
constexpr int WeaponOutBarScale = 140;
constexpr int FuelLowLevel = 15;

// |cos| of an angle of (counter x 32) mod 1024, the pulse of the HUD: a full swing every 16 counts.
double PulseOf(int counter) {
    // (counter x 32) mod 1024 without forming the product, which overflows for large counters.
    const int remainder = counter % 32;
    // Negative remainders are moved up into 0-31. Counter 40 leaves 8 and gives angle 256, a
    // quarter turn, where the pulse is 0; counter -1 becomes 31 and gives 992.
    const int angle = (remainder < 0 ? remainder + 32 : remainder) * 32;
    return std::fabs(CosineTable[angle]);
}

// Blending is switched off again at the end, or everything drawn later would be blended too.
void FillBlended(int x1, int y1, int x2, int y2, PackedColor color, int level) {
    SetBlending(DrawBlendAlpha, level);
    DrawRect(x1, y1, x2, y2, color, 1);
    SetBlending(DrawBlendNone, 0);
}

// Lines are 30 pixels apart, start at the bottom edge and rise one pixel per call. Once the last
// line is above the top edge, the count drops to 0 and the roll ends.
void DrawStaffRoll() {
    const int count = std::min<int>(StaffRollCount, StaffRollLineCount);
    for (int i = 0; i < count; ++i) {
        const short y = static_cast<short>(30 * i - StaffRollScroll + ViewHeight);
        if (y >= -9 && y <= 649) {
            DrawFontText(32, y, StaffRollLines[i], 1);
        }
    }
    const short lastY = static_cast<short>(30 * (StaffRollCount - 1) - StaffRollScroll + ViewHeight);
    if (lastY <= -10) {
        StaffRollCount = 0;
    }
    StaffRollScroll = static_cast<short>(StaffRollScroll + 1);
}

void DrawBossGauge() {
    // A maximum of 0 or less is replaced by 10, so the division is defined.
    const long long max = BossGaugeMax > 0 ? BossGaugeMax : 10;
    // Computed in 64 bits, as hit points times 150 may not fit an int. 40 of 80 gives 75 pixels;
    // the bar keeps at least 1 pixel and at most its full length.
    const int width = static_cast<int>(std::clamp<long long>(BossGaugeHp * 150LL / max, 1, BossGaugeLength));
    DrawRect(95, 429, 95 + BossGaugeLength, 441, PackColor(47, 47, 71), 1);
    const int c = TruncToInt(PulseOf(FrameCounter) * 255);
    DrawRect(95, 429, 95 + width, 441, PackColor(255, c, c), 1);
    DrawImage(6, 424, BossGaugeFramePicture, 1);
    DrawImage(14, 423, BossGaugePicture, 1);
}

// The grey background with its white outline of a gauge of the given length.
void DrawGaugeBackground(int top, int length) {
    // Reaches one pixel beyond the bar on each side, which leaves room for the outline.
    DrawRect(125, top, 127 + length, top + 16, PackColor(96, 96, 96), 1);
    DrawRect(125, top, 127 + length, top + 16, PackColor(255, 255, 255), 0);
}

void DrawHitPoints() {
    DrawGaugeBackground(457, PlayerMaxHp * GaugeLength / 600);
    if (PlayerHp > 0) {
        // Any hit points left show at least one pixel: 1 x 300 / 600 would round to 0.
        const int width = std::max(1, PlayerHp * GaugeLength / 600);
        const int g = HudBlinkLevels[6];
        // With g from 0 to 255 the green part goes from 191 to 254, so the bar pulses between
        // green and almost white.
        DrawRect(126, 458, 126 + width, 472, PackColor(g, g / 4 + 191, g), 1);
    }
}

void DrawFuel() {
    DrawGaugeBackground(479, PlayerMaxFuel * GaugeLength / 180);
    const bool evenPhase = (FrameCounter / 4) % 2 == 0;
    // Stays at the full length when there is no fuel, so the warning below flashes over the whole
    // gauge; otherwise it covers just the filled part.
    int width = PlayerMaxFuel * GaugeLength / 180;
    if (PlayerFuel > 0) {
        width = std::max(1, PlayerFuel * GaugeLength / 180);
        PackedColor color = PlayerFuel >= FuelLowLevel ? PackColor(0, 255, 255) : PackColor(255, 0, 0);
        if (HasRolling == 1 && PlayerFuel >= PlayerMaxFuel && evenPhase) {
            color = PackColor(255, 255, 255);   // the dash is ready
        }
        DrawRect(126, 480, 126 + width, 494, color, 1);
    }
    if (FuelWarningLevel > 0 && evenPhase) {
        FillBlended(126, 480, 126 + width, 494, PackColor(255, 0, 0), FuelWarningLevel);
    }
}

void DrawWeaponRow() {
    int place = 0;
    for (int k = 0; k < WeaponKindCount; ++k) {
        if (WeaponLevel[k] < 0) {
            continue;
        }
        // The place moves on for owned weapons alone, so the icons close up without gaps, 34
        // pixels apart.
        const int x0 = 34 * place++;
        const bool selected = SelectedWeapon == k;
        const int blink = (FrameCounter / 6) % 2;
        DrawImage(x0 + 450, 456, ItemIconSprites[k], 1);
        if (WeaponMaxEnergyTable[k] == 0) {
            // Weapons without an energy bar use frames 0-2, those with one frames 3-5; in both
            // sets the last two alternate every 6 frames for the selected weapon.
            DrawImage(x0 + 448, 454, WeaponFrameSprites[selected ? 1 + blink : 0], 1);
        } else {
            DrawImage(x0 + 448, 454, WeaponFrameSprites[selected ? 4 + blink : 3], 1);
            const int energy = WeaponEnergy[k];
            // Weapon kinds 0 and 1 must have a maximum energy of 0 in the table, or this index
            // would be negative.
            const int b = HudBlinkLevels[k - 2];
            if (energy > 0) {
                // 140 energy give 15 pixels. The outline uses the same scale, so it grows with the
                // weapon's maximum.
                const int width = std::max(1, energy * WeaponBarLength / WeaponBarScale);
                DrawRect(x0 + 451, 489, x0 + 451 + width, 495, PackColor(b, b / 4 + 191, b), 1);
                DrawRect(x0 + 450, 489, x0 + 452 + GetWeaponMaxEnergy(k) * WeaponBarLength / WeaponBarScale, 495,
                         PackColor(192, 192, 192), 0);
            } else {
                // Out of energy: the bar refills in red from minus half the maximum.
                const int refill = energy + WeaponHalfEnergyTable[k];
                if (refill > 0) {
                    // For a half maximum of 140 and an energy of -100, the refill is 40 and the
                    // bar 8 pixels long.
                    const int width = std::max(1, refill * WeaponBarLength / WeaponOutBarScale);
                    DrawRect(x0 + 451, 489, x0 + 451 + width, 495, PackColor(255, b, b), 1);
                }
                DrawRect(x0 + 450, 489, x0 + 452 + WeaponHalfEnergyTable[k] * WeaponBarLength / WeaponOutBarScale,
                         495, PackColor(192, 192, 192), 0);
                DrawImage(x0 + 450, 456, WeaponOutPicture, 1);
            }
            const int flash = HudFlashTimers[k - 2];
            if (flash > 0) {
                DrawImage(x0 + 448, 431, WeaponFlashSprites[(flash / 3) % 2], 1);
            }
        }
        // A life drop can boost the drill and the sub weapon too.
        if (WeaponBoostTimer[k] > 0) {
            FillBlended(x0 + 449, 455, x0 + 483, 497, PackColor(0, 255, 0),
                        TruncToInt(PulseOf(WeaponBoostTimer[k]) * 192));
        }
    }
}

void DrawHudStrip() {
    DrawRect(0, PlayfieldHeight, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
    DrawImage(0, PlayfieldHeight, HudStripPicture, 1);
    // The strip stays bare in a stage's first frames and just before a stage exit.
    if (FrameCounter < 16 || StageTransitionCounter >= 144) {
        return;
    }
    DrawHitPoints();
    DrawFuel();
    DrawMinimap();
    DrawWeaponRow();
}

}  // namespace

void DrawFpsAndDifficulty() {
    DrawSmallText(810, 5, "FPS+");
    // The number ends at position 6 and the label takes positions 0-3, so up to three digits fit
    // beside it.
    DrawSmallNumber(FpsCount + 1, 810, 5, 6);
    if (Difficulty >= 0 && Difficulty < 5) {
        DrawSmallText(822, 18, DifficultyNames[Difficulty]);
    }
}

void DrawHudAndMessage() {
    // Opens the clip to the whole view, so a narrower one set earlier cannot cut off the strip.
    SetClipRect(0, 0, ViewWidth, ViewHeight);
    // The roll pauses while a message is open, because its scroll advances only when it is drawn.
    if (StaffRollCount > 0 && MessageWindowOpen == 0) {
        DrawStaffRoll();
    }
    if (StageTransitionCounter > StageExitBlackStart) {
        DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), 1);
        if (StageTransitionCounter < 9920) {
            StageTransitionCounter = 9920;
        }
        return;
    }
    if (BossGaugeHp > 0) {
        DrawBossGauge();
    }
    if (FadeAlpha > 0) {
        // Comes before the message window and the strip, so both stay readable during a fade.
        FillBlended(0, 0, ViewWidth, ViewHeight, PackColor(0, 0, 0), FadeAlpha);
    }
    DrawMessageWindow();
    if (HudHiddenFlag == 0) {
        DrawHudStrip();
    }
    if (PlayerHeat > 0) {
        // The tint stops above the strip while that is shown, so the gauges keep their colours.
        const int bottom = HudHiddenFlag != 0 ? ViewHeight : PlayfieldHeight;
        FillBlended(0, 0, ViewWidth, bottom, PackColor(255, 0, 0), PlayerHeat);
    }
    if (HudHiddenFlag == 0) {
        DrawFpsAndDifficulty();
    }
    // Set last, so it decides about the next frame. The code here tests it just for zero or not.
    // The early return above leaves it unchanged.
    HudHiddenFlag = static_cast<short>(FrameCounter <= 1 || ScriptedInputMode == 2 ? 2 : 0);
}
