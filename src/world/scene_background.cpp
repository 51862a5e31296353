/*
 * Draws the scenery as separate passes for the caller to order: sky, parallax layers, map chips,
 * rain and liquid. World positions get the camera or parallax offset plus the shake and are
 * truncated to whole pixels. StormLevel ties the passes together: above 0 it sets the opacity of
 * clouds and rain and the darkening of the parallax layers, below 0 it brings up another sky
 * picture. Blending and tint are shared drawing state, so a pass that changes them puts them back
 * before it returns.
 */
#include "world/scene_background.h"

#include <cmath>

#include "platform/platform.h"
#include "state/hud_state.h"
#include "state/progress.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "state/stage_scenery.h"
#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"

short StormLevel = 0;
short StormCloudScrollX = 0;
short LightningFlashLevel = 0;
short LightningFrame = 0;

namespace {

// Storm sheet row of the area-1 storm pictures.
constexpr int StormSheetKind = 29;

// % keeps the sign of value, so -1 in a map of 10 gives -1 and not 9; the column lookup adds the
// width itself.
int Modulo(int value, int divisor) {
    // The map's own size; a map without size draws nothing.
    return divisor > 0 ? value % divisor : -1;
}

// The lit frame of a storm-lit back chip, or -1 when the chip is not one.
int LitBackChip(int chip, int f) {
    // Each range maps to its own block of the lit sheet, and a further frame lies 5 cells to the
    // right. Chip 140 gives 140 + 5 - 128 = 17 in frame 1 and 22 in frame 2.
    const int low = chip & 15;
    if (chip >= 123 && chip <= 207) {
        const int row = (chip - 123) / 16;
        if ((chip - 123) % 16 <= 4 && row <= 5) return chip + 5 * f - 128;
    }
    if (chip >= 222 && chip <= 255 && (low == 14 || low == 15) && (chip >> 4) >= 13 && (chip >> 4) <= 15) {
        return chip + 5 * f - 131;
    }
    // 131 and 132 also lie in the first range, but at offsets 8 and 9 of its 16-wide rows, so the
    // test there lets them through to here.
    if (chip == 131 || chip == 132) return chip + 5 * f - 38;
    if (chip >= 0 && chip <= 2) return chip + 5 * f + 139;
    if (chip == 4 || chip == 5) return chip + 5 * f + 151;
    if (chip == 67 || chip == 68) return chip + 5 * f + 104;
    return -1;
}

bool IsLitFrontChip(int chip) {
    return (chip >= 192 && chip <= 196) || chip == 202 || chip == 203 || (chip >= 208 && chip <= 212) ||
           (chip >= 224 && chip <= 228) || (chip >= 240 && chip <= 244);
}

int SheetCell(const int* sheet, int index) {
    return index >= 0 && index < ChipSheetCells ? sheet[index] : 0;
}

}  // namespace

void DrawQuadInView(int image, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4) {
    auto sx = [](double x) { return static_cast<double>(TruncToInt(x + CameraX + ShakeOffsetX)); };
    auto sy = [](double y) { return static_cast<double>(TruncToInt(y + CameraY + ShakeOffsetY)); };
    DrawImageQuad(sx(x1), sy(y1), sx(x2), sy(y2), sx(x3), sy(y3), sx(x4), sy(y4), image, 1);
}

void DrawSky() {
    // Without a sky picture the storm and the flash are skipped as well.
    if (LoadedSkyPicture < 0) return;
    DrawImage(0, 0, SkyImage, 1);
    if (StormLevel > 0) {
        SetBlending(DrawBlendAlpha, StormLevel);
        // The clouds repeat every 448 pixels. At a scroll of -100 the copies start at -100, 348
        // and ViewWidth - 100, the last one filling what the scroll has uncovered on the right.
        const int x = StormCloudScrollX;
        if (x > -448) DrawImage(x, 0, PartSprites[StormSheetKind][0], 1);
        DrawImage(x + 448, 0, PartSprites[StormSheetKind][0], 1);
        if (x < 0) DrawImage(x + ViewWidth, 0, PartSprites[StormSheetKind][0], 1);
        DrawImage(0, 256, PartSprites[StormSheetKind][1], 1);
        DrawImage(448, 256, PartSprites[StormSheetKind][1], 1);
        SetBlending(DrawBlendNone, 100);
    }
    if (StormLevel < 0) {
        SetBlending(DrawBlendAlpha, -StormLevel);
        DrawImage(320, 0, PartSprites[StormSheetKind][2], 1);
        SetBlending(DrawBlendNone, 100);
    }
    if (LightningFlashLevel > 0) {
        SetBlending(DrawBlendAlpha, LightningFlashLevel);
        DrawRect(0, 0, ViewWidth, ViewHeight, PackColor(255, 255, 255), 1);
        SetBlending(DrawBlendNone, 100);
    }
}

void DrawBackgroundLayer(int k) {
    if (k < 0 || k >= BackgroundLayerCount) return;
    // What each tint value loses at level 255, one row per layer; the farthest loses most. At
    // level 128 layer 0 loses 40, 50 and 60, giving a tint of 215, 205, 195.
    static const int Darkening[3][3] = {{80, 100, 120}, {55, 75, 95}, {50, 70, 90}};
    const int level = StormLevel;
    if (level > 0) {
        SetTint(255 - Darkening[k][0] * level / 255, 255 - Darkening[k][1] * level / 255,
                255 - Darkening[k][2] * level / 255);
    }
    const double ox = ParallaxOffsetX[k];
    const double oy = ParallaxOffsetY[k];
    const int bx = TruncToInt(ox + ShakeOffsetX);
    const int by = TruncToInt(oy + ShakeOffsetY);
    const int rowFirst = TruncToInt(-oy / 64);
    const int rowLast = TruncToInt((PlayfieldHeight - oy) / 64);
    const int colFirst = TruncToInt(-ox / 64);
    const int colLast = TruncToInt((ViewWidth - ox) / 64);
    for (int r = rowFirst; r <= rowLast; ++r) {
        if (r < 0) continue;
        int mapRow = r;
        if (BackgroundWrapY == 1) {
            mapRow = Modulo(r, BackgroundMapHeight);
            if (mapRow < 0) break;
        } else if (r >= BackgroundMapHeight) {
            break;
        }
        if (mapRow >= BackgroundMapSide) break;
        for (int c = colFirst; c <= colLast; ++c) {
            int mapColumn = c;
            if (BackgroundWrapX == 1) {
                mapColumn = Modulo(c, BackgroundMapWidth);
                // Tells a map without width, for which Modulo gives -1 too, from a column that
                // really wraps; column -1 of 10 becomes 9.
                if (BackgroundMapWidth <= 0) break;
                // A negative column wraps from the right edge.
                if (mapColumn < 0) mapColumn += BackgroundMapWidth;
            } else if (c < 0 || c >= BackgroundMapWidth) {
                break;
            }
            if (mapColumn < 0 || mapColumn >= BackgroundMapSide) break;
            // The screen place uses the unwrapped column and row while the lookup uses the wrapped
            // ones; that is what repeats the picture across the view.
            const int x = c * 64 + bx;
            if (x < -64 || x > ViewWidth) continue;
            const int v = BackgroundMapLayers[k][mapRow][mapColumn];
            // A value past the layer's 256-cell sheet has no tile: nothing is drawn.
            if (v < 0 || v >= ChipSheetCells) continue;
            DrawImage(x, r * 64 + by, ParallaxTileSheets[k][v], 1);
        }
    }
    if (level > 0) SetTint(255, 255, 255);
}

void DrawMapLayer(int layer) {
    if (layer < 0 || layer > 1) return;
    SetBlending(DrawBlendNone, 100);
    if (MapWidth <= 0 || MapHeight <= 0) return;
    // The camera offset is negative as the view moves right: CameraX = -100 gives column 3, whose
    // left edge at 96 lands on screen x = -4.
    const int c0 = -(TruncToInt(CameraX) / 32);
    const int r0 = -(TruncToInt(CameraY) / 32);
    const int rowCount = 15 + HudHiddenFlag;
    const int f = LightningFrame;
    for (int c = c0; c <= c0 + 28; ++c) {
        for (int r = r0; r < r0 + rowCount; ++r) {
            if (r < 0) continue;
            // Columns left of the map have no cells (as rows above it).
            if (c < 0) continue;
            const int column = c % MapWidth;
            const int row = r % MapHeight;
            if (column >= MapTableColumns || row >= MapTableRows) continue;
            int chip = MapChipLayers[layer][row][column];
            if (chip < 0 || chip >= ChipSheetCells) continue;
            // The place comes from the wrapped cell, so a column past the right edge stands for
            // one at the map's left end and is not drawn as a repeat beside the edge.
            const double cx = column * 32 + 16;
            const double cy = row * 32 + 16;
            if (IsOffScreenX(cx, 16, 1.0) || IsOffScreenY(cy, 16, 1.0)) continue;
            const int x = TruncToInt(cx + CameraX + ShakeOffsetX) - 16;
            const int y = TruncToInt(cy + CameraY + ShakeOffsetY) - 16;
            const short terrain = TerrainMap[row][column];
            // On these cells the front chip is drawn with the back layer and the front pass leaves
            // it out, so anything drawn between the two passes covers it.
            const bool marker = terrain == TerrainCheckpointMarkA || terrain == TerrainCheckpointMarkB;
            if (layer == 0) {
                if (f > 0) {
                    const int lit = LitBackChip(chip, f);
                    if (lit >= 0) {
                        DrawImage(x, y, SheetCell(AnimatedChipSheet, lit), 1);
                        continue;
                    }
                }
                DrawImage(x, y, BackdropChipSheet[chip], 1);
                const int front = MapChipLayers[1][row][column];
                if (marker && front >= 0 && front < ChipSheetCells) {
                    // 0 means the chip is drawn solid. Otherwise this is the lowest alpha of a
                    // pulse that rises to twice the base: 32 to 64 for mark B when both flags are
                    // set, 96 to 192 in the other pulsing cases.
                    int base = 0;
                    if (terrain == TerrainCheckpointMarkB && HasGlasses == 1) base = HasGlasses2 == 1 ? 32 : 96;
                    if (terrain == TerrainCheckpointMarkA && HasGlasses2 == 1) base = 96;
                    if (base > 0) {
                        // The frame count times 32 wraps in 32 bits; only its low ten bits matter.
                        const unsigned phase = (static_cast<unsigned>(FrameCounter) * 32u) % 1024u;
                        const int alpha = TruncToInt(base + std::fabs(CosineTable[phase]) * base);
                        SetBlending(DrawBlendAlpha, alpha);
                        DrawImage(x, y, TerrainChipSheet[front], 1);
                        SetBlending(DrawBlendNone, 0);
                    } else {
                        DrawImage(x, y, TerrainChipSheet[front], 1);
                    }
                }
            } else {
                if (marker) continue;
                // Front frames lie a row of 16 cells apart: chip 192 becomes 208 in frame 1, while
                // 244 would become 260 and goes back to 244.
                if (f > 0 && IsLitFrontChip(chip)) chip += 16 * f;
                // A lit chip past the sheet has no frame of its own: the unlit chip stands in.
                if (chip >= ChipSheetCells) chip -= 16 * f;
                DrawImage(x, y, TerrainChipSheet[chip], 1);
            }
        }
    }
}

void DrawRain() {
    if (RainActive != 1) return;
    SetBlending(DrawBlendAlpha, StormLevel);
    const double ox = ParallaxOffsetX[4];
    const double oy = RainOffsetY;
    const int bx = TruncToInt(ox + ShakeOffsetX);
    const int by = TruncToInt(oy + ShakeOffsetY);
    const int rowFirst = TruncToInt(-oy / 256);
    // Pictures are drawn 192 pixels up and left of their grid point, so points beyond the lower
    // and right edges still reach into view; the two extra rows and columns take them in.
    const int rowLast = TruncToInt((PlayfieldHeight - oy) / 256) + 2;
    const int colFirst = TruncToInt(-ox / 256);
    const int colLast = TruncToInt((ViewWidth - ox) / 256) + 2;
    for (int r = rowFirst; r <= rowLast; ++r) {
        const int ay = r * 256 + by;
        if (ay < -192 || ay > 640) continue;
        for (int c = colFirst; c <= colLast; ++c) {
            const int ax = c * 256 + bx;
            if (ax < -192 || ax > 1088) continue;
            DrawImage(ax - 192, ay - 192, RainImage, 1);
        }
    }
    SetBlending(DrawBlendNone, 100);
}

void DrawLava() {
    // The liquid's height is the y of one enemy slot; a slot outside the pool means there is no
    // surface to draw.
    if (WaterSurfaceSlot < 0 || WaterSurfaceSlot >= EnemyPoolSize) return;
    const Enemy& e = EnemyPool[WaterSurfaceSlot];
    const int y = TruncToInt(e.y + CameraY + ShakeOffsetY);
    if (y < PlayfieldHeight) DrawRect(0, y, ViewWidth, PlayfieldHeight, PackColor(201, 21, 0), 1);
    if (y >= -63 && y <= 511) {
        if (e.kind < 0 || e.kind >= SpriteKindRows) return;
        const int xs = -(TruncToInt(-CameraX) % 64);
        // Each of the four pictures stays for 8 frames; adding 4 keeps the index in 0 to 3 for a
        // negative counter, -9 giving 3.
        const int picture = EnemySprites[e.kind][((FrameCounter / 8) % 4 + 4) % 4];
        for (int i = 0; i < 8; ++i) DrawImageRotated(xs + 128 * i, y, 1.0, 0.0, picture, 1, 0);
    }
}

void ResetSceneBackgroundState() {
    StormLevel = 0;
    StormCloudScrollX = 0;
    LightningFlashLevel = 0;
    LightningFrame = 0;
}
