/*
 * Draws enemies with their parts, missiles, effects, items and enemy bullets from their records,
 * skipping what is inactive, off screen or without a valid picture. DrawEnemy layers part passes
 * around the enemy's body; DrawPartPass picks the parts and sets their brightness, and
 * DrawEnemyPart draws them. Blending and tint are shared platform state, so functions that change
 * them end with no blending and a tint of 255: DrawEffect, DrawItem and DrawEnemyBullet set no
 * tint of their own.
 */
#include "world/object_drawing.h"

#include <cmath>
#include <cstdlib>

#include "platform/platform.h"
#include "state/hud_state.h"
#include "state/sprite_tables.h"
#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_pools.h"
#include "world/scene_background.h"

namespace {

// The records number their blend modes the other way round from the platform.
bool BlendFromMode(int mode, int level) {
    if (mode == BlendAdditive) {
        SetBlending(DrawBlendAdditive, level);
        return true;
    }
    if (mode == BlendAlpha) {
        SetBlending(DrawBlendAlpha, level);
        return true;
    }
    return false;
}

double DepthScreenX(double x, double depth) {
    // The shake is added after the division, so it moves near and far objects equally. With x +
    // CameraX = 300, depth 2 and a shake of 4 the result is 154.
    return TruncToInt((x + CameraX) / depth + ShakeOffsetX);
}

double DepthScreenY(double y, double depth) {
    return TruncToInt((y + CameraY) / depth + ShakeOffsetY);
}

bool ViewIsBlack() {
    return StageTransitionCounter > StageExitBlackStart;
}

// Parts of the enemy's lists that the passes may draw.
void DrawPartPass(Enemy* e, const short* list, int count, int capacity, int pass) {
    if (count > capacity) count = capacity;
    for (int i = 0; i < count; ++i) {
        const int slot = list[i];
        if (slot < 0 || slot >= EnemyPartPoolSize) continue;
        EnemyPart* p = &EnemyPartPool[slot];
        if (p->frame < 0) continue;
        const bool plain = p->flipLayerA == 0 && p->flipLayerB == 0;
        bool eligible = false;
        // Passes 1 and 2 run before the body, 3 and 4 after it; DrawEnemy gives list B to 1 and 3,
        // list A to 2 and 4. A list A part with flipLayerA at 1 lies behind the body at facing 0
        // (pass 2) and in front at facing 3 (pass 4). flipLayerB does the reverse for list B.
        switch (pass) {
            case 1: eligible = p->flipLayerB == 1 && e->facing == 3; break;
            case 2: eligible = plain || (p->flipLayerA == 1 && e->facing == 0); break;
            case 3: eligible = plain || (p->flipLayerB == 1 && e->facing == 0); break;
            case 4: eligible = p->flipLayerA == 1 && e->facing == 3; break;
            default: break;
        }
        if (!eligible) continue;
        // An override of 0 is a real brightness; a negative one leaves the choice to the pass,
        // darker behind the body. The result is stored because DrawEnemyPart takes its tint from
        // the part.
        if (p->brightnessOverride >= 0) {
            p->brightness = p->brightnessOverride;
        } else {
            p->brightness = pass <= 2 ? 192 : 255;
        }
        DrawEnemyPart(e, p);
    }
}

// The picture of an enemy frame: its own sheet for 0-15, a part's sheet from 16 on.
int EnemyFramePicture(const Enemy* e) {
    if (e->kind < 0 || e->kind >= SpriteKindRows) return 0;
    if (e->frame < SpriteKindCells) return EnemySprites[e->kind][e->frame];
    // The frame holds a list B entry and a cell: frame 37 gives entry 37 / 16 - 1 = 1 and cell 37
    // % 16 = 5. Negative frames must be kept out by the caller, as DrawEnemy does.
    const int entry = e->frame / 16 - 1;
    if (entry >= PartListBCapacity) return 0;
    const int slot = e->partListB[entry];
    if (slot < 0 || slot >= EnemyPartPoolSize) return 0;
    const int kind = EnemyPartPool[slot].kind;
    if (kind < 0 || kind >= SpriteKindRows) return 0;
    return PartSprites[kind][e->frame % 16];
}

void DrawEnemyBody(const Enemy* e, double s, int picture) {
    // A SolidLateUpdate enemy is placed by its top left corner; depth, scale, angle, facing and
    // bodyOffsetY do not alter its picture.
    if (e->solidType == SolidLateUpdate) {
        DrawImage(TruncToInt(e->x - e->boxHalfWidth + CameraX + ShakeOffsetX),
                  TruncToInt(e->y - e->boxTop + CameraY + ShakeOffsetY), picture, 1);
    } else {
        DrawImageRotated(DepthScreenX(e->x, e->depth), DepthScreenY(e->y + e->bodyOffsetY, e->depth), s,
                         AngleToRadians(e->angle), picture, 1, e->facing >= 2 ? 1 : 0);
    }
}

// The bullet's picture at a point, turned by an angle.
void DrawBulletSprite(const EnemyBullet* b, int frame, double x, double y, short angle, double s) {
    if (b->kind < 0 || b->kind >= BulletSpriteRows || frame < 0 || frame >= BulletSpriteCells) return;
    const int picture = BulletSprites[b->kind][frame];
    if (b->pivotX > 0) {
        DrawImageRotatedPivot(ScreenX(x), ScreenY(y), b->pivotX, b->pivotY, 1.0, s, AngleToRadians(angle), picture,
                              1, 0);
    } else {
        DrawImageRotated(ScreenX(x), ScreenY(y), s, AngleToRadians(angle), picture, 1, 0);
    }
}

void DrawBeamQuad(const EnemyBullet* b, int picture) {
    // A turn is 1024 units, so a quarter turn to either side gives the directions across the beam.
    // The mask keeps the index in 0-1023: angle 900 gives 1156 & 1023 = 132.
    const int up = (b->angle + 256) & 1023;
    const int down = WrapAngleInt(b->angle - 256);
    const double w = b->beamHalfWidth;
    DrawQuadInView(picture, b->beamEndX + w * CosineTable[up], b->beamEndY + w * SineTable[up],
                   b->originX + w * CosineTable[up], b->originY + w * SineTable[up],
                   b->originX + w * CosineTable[down], b->originY + w * SineTable[down],
                   b->beamEndX + w * CosineTable[down], b->beamEndY + w * SineTable[down]);
}

}  // namespace

int PlayViewHeight() {
    return HudHiddenFlag != 0 ? ViewHeight : PlayfieldHeight;
}

double AngleToRadians(short angle) {
    int a = angle % 1024;
    // In C++ the remainder keeps the sign, so a negative angle is lifted by one turn: -256 becomes
    // 768, about 4.712 radians.
    if (a < 0) a += 1024;
    return a * 0.006135;
}

bool IsOffScreenX(double x, double margin, double scale) {
    if (margin < 0) return false;
    const int sx = TruncToInt((x + CameraX) / scale + ShakeOffsetX);
    return sx < -margin || sx > ViewWidth + margin;
}

bool IsOffScreenY(double y, double margin, double scale) {
    if (margin < 0) return false;
    const int sy = TruncToInt((y + CameraY) / scale + ShakeOffsetY);
    return sy < -margin || sy > PlayViewHeight() + margin;
}

bool IsOffScreen(double x, double y, double margin, double scale) {
    // A negative margin switches off both axes here, while in IsBoxOffScreen each axis opts out by
    // itself.
    if (margin < 0) return false;
    if (IsOffScreenX(x, margin, scale)) return true;
    return IsOffScreenY(y, margin, scale);
}

bool IsBoxOffScreen(double x, double y, double marginX, double marginY, double scale) {
    if (marginX >= 0 && IsOffScreenX(x, marginX, scale)) return true;
    if (marginY < 0) return false;
    return IsOffScreenY(y, marginY, scale);
}

bool IsPointOffScreen(double x, double y, double margin) {
    if (margin < 0) return false;
    const int sx = TruncToInt(x + CameraX + ShakeOffsetX);
    const int sy = TruncToInt(y + CameraY + ShakeOffsetY);
    return sx < -margin || sx > ViewWidth + margin || sy > PlayfieldHeight + margin;
}

bool IsOffScreenWrapped(double x, double y, double margin) {
    if (margin < 0) return false;
    const int h = TruncToInt(margin);
    int sx = TruncToInt(ShakeOffsetX + x + ParallaxOffsetX[2]);
    // An object past one edge is tried one map width over. On a map 40 tiles (1280 pixels) wide
    // with margin 16, an sx of -400 becomes 880 and counts as on screen, while -100 becomes 1180,
    // is moved back by the next test and stays off screen.
    if (sx < -h) sx += MapWidth * 32;
    if (sx > h + ViewWidth) sx -= MapWidth * 32;
    int sy = TruncToInt(ShakeOffsetY + y + ParallaxOffsetY[2]);
    if (sy < -h) sy += MapHeight * 32;
    if (sy > h + PlayfieldHeight) sy -= MapHeight * 32;
    return sx < -margin || sx > ViewWidth + margin || sy < -margin || sy > margin + PlayViewHeight();
}

void DrawEnemy(Enemy* e) {
    if (ViewIsBlack()) return;
    if (e->slot == WaterSurfaceSlot || e->state < StateActive || e->active != 1) return;
    const double s = e->scalePercent / 100.0;
    if (s <= 0) return;
    SetBlending(DrawBlendNone, 0);
    if (e->drawPartsBehindFirst == 1) DrawPartPass(e, e->partListB, e->partCountB, PartListBCapacity, 1);
    DrawPartPass(e, e->partListA, e->partCountA, PartListACapacity, 2);
    // This test covers the body alone. Parts are still drawn when it fails, since DrawEnemyPart
    // tests each by its own position and radius.
    if (!IsOffScreen(e->x, e->y + e->bodyOffsetY, e->radius, e->depth) && e->frame >= 0) {
        const bool blended = BlendFromMode(e->blendMode, e->blendAmount);
        SetTint(e->brightness, e->brightness, e->brightness);
        const int picture = EnemyFramePicture(e);
        DrawEnemyBody(e, s, picture);
        if (blended) SetBlending(DrawBlendNone, 0);
        if (e->flashTimer > 0) {
            SetBlending(DrawBlendAdditive, e->flashTimer);
            DrawEnemyBody(e, s, picture);
            SetBlending(DrawBlendNone, 0);
        }
        SetTint(255, 255, 255);
    }
    DrawPartPass(e, e->partListB, e->partCountB, PartListBCapacity, 3);
    if (e->drawPartsBehindFirst == 1) DrawPartPass(e, e->partListA, e->partCountA, PartListACapacity, 4);
}

void DrawEnemyPart(Enemy* e, EnemyPart* p) {
    if (ViewIsBlack()) return;
    const Enemy* owner = PartOwner(p);
    // The owner must be this very enemy, so a list entry whose slot belongs to another enemy's
    // part draws nothing.
    if (p->state < StateActive || p->facing == 1 || p->facing == 2 || owner == nullptr || p->visible == 0 ||
        owner != e) {
        return;
    }
    // The percentages multiply: an enemy at 50 with a part at 200 gives 1.0. Depth comes from the
    // enemy too, as parts have none.
    const double s = e->scalePercent / 100.0 * p->scalePercent / 100.0;
    if (s <= 0 || IsOffScreen(p->x, p->y + p->bodyOffsetY, p->radius, e->depth) || p->frame < 0) return;
    if (p->kind < 0 || p->kind >= SpriteKindRows || p->frame >= SpriteKindCells) return;
    const int picture = PartSprites[p->kind][p->frame];
    const bool blended = BlendFromMode(p->blendMode, p->blendAmount);
    SetTint(p->brightness, p->brightness, p->brightness);
    const double sx = DepthScreenX(p->x, e->depth);
    const double sy = DepthScreenY(p->y + p->bodyOffsetY, e->depth);
    const double angle = AngleToRadians(static_cast<short>(TruncToInt(p->angle)));
    const int mirror = p->facing >= 2 ? 1 : 0;
    DrawImageRotated(sx, sy, s, angle, picture, 1, mirror);
    if (blended) SetBlending(DrawBlendNone, 0);
    // Parts with a blend mode of their own do not flash. The part's timer counts only while the
    // enemy's is not above 0.
    if (p->blendMode == BlendNone) {
        int flash = 0;
        if (e->flashTimer > 0) {
            flash = e->flashTimer;
        } else if (p->flashTimer > 0) {
            flash = p->flashTimer;
        }
        if (flash > 0) {
            SetBlending(DrawBlendAdditive, flash);
            DrawImageRotated(sx, sy, s, angle, picture, 1, mirror);
            SetBlending(DrawBlendNone, 0);
        }
    }
    SetTint(255, 255, 255);
}

void DrawMissile(Missile* m) {
    if (ViewIsBlack()) return;
    if (m->state < StateActive || IsOffScreen(m->x, m->y, m->radius, 1.0) || m->frame < 0) return;
    if (m->kind < 0 || m->kind >= MissileSpriteRows || m->frame >= SpriteKindCells) return;
    SetTint(m->brightness, m->brightness, m->brightness);
    DrawImageRotated(ScreenX(m->x), ScreenY(m->y), 1.0, AngleToRadians(m->rotation), MissileSprites[m->kind][m->frame],
                     1, 0);
    SetTint(255, 255, 255);
}

void DrawEffect(int slot) {
    if (ViewIsBlack() || slot < 0 || slot >= EffectPoolSize) return;
    const Effect& fx = EffectPool[slot];
    if (fx.state != StateActive || IsOffScreen(fx.x, fx.y, fx.drawRadius, 1.0)) return;
    int frame = fx.frame;
    int mirror = 0;
    // The second run of frames names the same cells mirrored: frame EffectSpriteCells + 3 draws
    // cell 3 with mirror set.
    if (frame >= EffectSpriteCells && frame < 2 * EffectSpriteCells) {
        frame -= EffectSpriteCells;
        mirror = 1;
    }
    if (fx.kind < 0 || fx.kind >= EffectSpriteRows || frame < 0 || frame >= EffectSpriteCells) return;
    const bool blended = BlendFromMode(fx.blendMode, fx.blendAmount);
    DrawImageRotated(ScreenX(fx.x), ScreenY(fx.y), fx.scale, AngleToRadians(fx.rotation), EffectSprites[fx.kind][frame],
                     1, mirror);
    if (blended) SetBlending(DrawBlendNone, 0);
}

void DrawItem(int slot) {
    if (ViewIsBlack() || slot < 0 || slot >= ItemPoolSize) return;
    const Item& it = ItemPool[slot];
    if (it.state != StateActive || it.scalePercent <= 0 ||
        IsBoxOffScreen(it.x, it.y, it.halfWidth, it.halfHeight, 1.0)) {
        return;
    }
    if (it.kind < 0 || it.kind >= ItemSpriteRows || it.frame < 0 || it.frame >= ItemSpriteCells) return;
    DrawImageRotated(ScreenX(it.x), ScreenY(it.y), it.scalePercent / 100.0, 0.0, ItemSprites[it.kind][it.frame], 1,
                     0);
}

void DrawEnemyBullet(EnemyBullet* b) {
    if (ViewIsBlack()) return;
    if (b->state < StateActive || IsOffScreen(b->x, b->y, b->radius, 1.0)) return;
    // The sign of blendAmount is a switch and its size the level: -200 hides the picture of styles
    // 0 and 2, while the beam, end and muzzle pictures are drawn at level 200.
    const int level = std::abs(static_cast<int>(b->blendAmount));
    BlendFromMode(b->blendMode, level);
    const double s = b->scalePercent / 100.0;
    if (b->frame >= 0 && b->blendAmount > 0) {
        if (b->drawStyle == 0) {
            DrawBulletSprite(b, b->frame, b->x, b->y, b->angle, s);
        } else if (b->drawStyle == 2 && b->kind >= 0 && b->kind < BulletSpriteRows && b->frame < BulletSpriteCells) {
            DrawBeamQuad(b, BulletSprites[b->kind][b->frame]);
        }
    }
    if (b->drawStyle == 1) {
        if (b->beamSprite >= 0 && b->beamSprite < 10) {
            // The beam quad shows only in the upper half of the levels: 127 gives 0 and no quad,
            // 200 gives 146, and 255 gives 256, cut to 255.
            int glow = 2 * level - 254;
            if (glow > 255) glow = 255;
            if (glow > 0) {
                if (b->blendMode == BlendAdditive) SetBlending(DrawBlendAdditive, glow);
                DrawBeamQuad(b, BeamSprites[b->beamSprite]);
                // The plain level is put back so that the end and muzzle pictures do not take on
                // the glow of the beam.
                if (b->blendMode == BlendAdditive) SetBlending(DrawBlendAdditive, level < 255 ? level : 255);
            }
        }
        if (b->frame >= 0) DrawBulletSprite(b, b->frame, b->beamEndX, b->beamEndY, b->angle, s);
    }
    // The muzzle picture stays at the origin with the spawn angle while the bullet moves on.
    // ClearEnemyBullet leaves muzzleFrame at 0, so it shows until the frame reaches 4.
    if (b->muzzleFrame < 4) DrawBulletSprite(b, b->muzzleFrame, b->originX, b->originY, b->spawnAngle, s);
    SetBlending(DrawBlendNone, 0);
}

void DrawLetterbox() {
    const int h = PlayViewHeight();
    const PackedColor black = PackColor(0, 0, 0);
    // A positive offset shifts the picture right and bares the left edge, a negative one bares the
    // right edge. At a width of 896, an offset of -6 blackens 890 to 896.
    if (ShakeOffsetX > 0) DrawRect(0, 0, ShakeOffsetX, h, black, 1);
    if (ShakeOffsetX < 0) DrawRect(ViewWidth + ShakeOffsetX, 0, ViewWidth, h, black, 1);
    if (ShakeOffsetY > 0) DrawRect(0, 0, ViewWidth, ShakeOffsetY, black, 1);
    if (ShakeOffsetY < 0) DrawRect(0, h + ShakeOffsetY, ViewWidth, h, black, 1);
}
