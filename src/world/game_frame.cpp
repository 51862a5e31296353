/*
 * One frame of the world runs here as a single fixed walk in which most objects are updated and
 * drawn in the same step, so call order decides both what covers what and whose new position
 * others see. RunGameFrame performs that walk; DrawFrozenScene repeats its drawing order with draw
 * calls alone. A change to the order in one has to be made in the other, or the picture changes
 * when the game pauses. Solid enemies are the exception: they are drawn with their band and
 * updated near the end.
 */
#include "world/game_frame.h"

#include "platform/platform.h"
#include "state/area_map.h"
#include "state/area_sprites.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "world/angles.h"
#include "world/camera.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/enemy_update.h"
#include "world/items.h"
#include "world/missiles.h"
#include "world/numeric.h"
#include "world/object_drawing.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_drawing.h"
#include "world/player_shots.h"
#include "world/scene_background.h"
#include "world/shot_broad_phase.h"

void (*DrawHudAndMessageHook)() = nullptr;

namespace {

void DrawScenery() {
    DrawSky();
    for (int layer = 0; layer < 3; ++layer) DrawBackgroundLayer(layer);
}

void RecordVisitedCell() {
    short column = 0;
    short row = 0;
    GetPlayerAutomapCell(&column, &row);
    // Both cell and area are checked before the store, since a player outside the mapped region
    // can give a negative or too large cell. Areas count from 1, the array from 0.
    if (column < 0 || column >= VisitedColumns || row < 0 || row >= VisitedRows) return;
    if (CurrentArea < 1 || CurrentArea > AreaCount) return;
    VisitedCells[CurrentArea - 1][column][row] = 1;
}

void DrawEnemyBandFrozen(int band) {
    // The end mark limits the walk to slots in use and the band end keeps it inside the band.
    // Unlike UpdateEnemyBand, this leaves the mark as it is.
    for (int slot = EnemyBandStart[band]; slot < EnemyEndMarks[band] && slot < EnemyBandEnd[band]; ++slot) {
        DrawEnemy(&EnemyPool[slot]);
    }
}

void DrawEffectBandFrozen(int band) {
    for (int slot = EffectBandStart[band]; slot < EffectEndMarks[band] && slot < EffectBandEnd[band]; ++slot) {
        DrawEffect(slot);
    }
}

void DrawShotGroupFrozen(int group) {
    // A group ends where the next one starts; the last group ends at the slot count.
    const int end = group + 1 < PlayerShotGroupCount ? PlayerShotGroupStart[group + 1] : PlayerShotSlotCount;
    for (int slot = PlayerShotGroupStart[group]; slot < PlayerShotEndMarks[group] && slot < end; ++slot) {
        DrawPlayerShot(slot);
    }
}

}  // namespace

// The automap cell under the player, in the 16-bit arithmetic the map screen uses.
void GetPlayerAutomapCell(short* column, short* row) {
    // The sum is made in 64 bits and cut to 16 afterwards. With a stage column of 3 and the player
    // two and a half views right of the origin, the result is 5.
    const long long columnSum = static_cast<long long>(StageAutomapColumn) + TruncToInt((PlayerX - AutomapOriginX) / ViewWidth);
    const long long rowSum = static_cast<long long>(StageAutomapRow) + TruncToInt((PlayerY - AutomapOriginY) / PlayfieldHeight);
    *column = static_cast<short>(columnSum);
    *row = static_cast<short>(rowSum);
}

void RunGameFrame() {
    // Shots may have been placed or moved since the last frame.
    InvalidateShotBroadPhase();
    // Cleared before any enemy runs, so it holds only what is written during this frame.
    BossGaugeHp = 0;
    DrawScenery();
    if (PlayerDeathTimer == 64) {
        StageEndFlag = 1;
        StageExitReason = ExitReasonDeath;
    }
    for (int kind = 0; kind < EnemyKindCount; ++kind) {
        // UpdateEnemy counts into entry 0 during the walk. Entry 1 keeps last frame's finished
        // count, which does not depend on how far the current walk has come.
        EnemyCensus[kind][1] = EnemyCensus[kind][0];
        EnemyCensus[kind][0] = 0;
    }
    UpdateEnemyBand(EnemyBandStart[0], &EnemyEndMarks[0]);
    DrawMapLayer(0);
    // The angle is wrapped before it indexes the tables. Enemy band 0 has already run and saw last
    // frame's wind; the effects below see the new one.
    const int wind = WrapAngleInt(WindAngle);
    WindVelocityX = CosineTable[wind] * WindSpeed;
    WindVelocityY = SineTable[wind] * WindSpeed;
    UpdateEffects(0);
    if (PlayerDrawnBehind == 1) DrawPlayer();
    UpdateEnemyBand(EnemyBandStart[1], &EnemyEndMarks[1]);
    UpdateEnemyBand(EnemyBandStart[2], &EnemyEndMarks[2]);
    UpdateEffects(1);
    UpdateMissiles();
    UpdatePlayer();
    // Recorded after the player has moved, and left out once the stage exit is flagged.
    if (StageExitFlag != 1) RecordVisitedCell();
    DrawPlayerDrill();
    UpdatePlayerShots(0);
    if (PlayerDrawnBehind == 0) DrawPlayer();
    UpdateItems();
    UpdatePlayerShots(1);
    UpdatePlayerShots(2);
    UpdateEnemyBullets(0);
    UpdateEnemyBullets(1);
    UpdateEffects(2);
    UpdateEnemyBand(EnemyBandStart[3], &EnemyEndMarks[3]);
    DrawMapLayer(1);
    DrawRain();
    DrawLava();
    // Solids move after the other objects, in list order. RemoveFreedEnemy leaves -1 in the list,
    // which the range test skips.
    for (int i = 0; i < SolidEnemyCount && i < SolidEnemyListSize; ++i) {
        const int slot = SolidEnemyList[i];
        if (slot >= 0 && slot < EnemyPoolSize) UpdateEnemy(&EnemyPool[slot], 1);
    }
    DrawWeaponOutBanner();
    UpdateCamera();
}

void DrawFrozenScene() {
    // Beyond this count of the stage transition the world is left out, and just the letterbox and
    // the overlay are drawn.
    if (StageTransitionCounter <= StageExitBlackStart) {
        SetClipRect(0, 0, ViewWidth, PlayViewHeight());
        DrawScenery();
        DrawEnemyBandFrozen(0);
        DrawMapLayer(0);
        DrawEffectBandFrozen(0);
        if (PlayerDrawnBehind == 1) DrawPlayer();
        DrawEnemyBandFrozen(1);
        DrawEnemyBandFrozen(2);
        DrawEffectBandFrozen(1);
        for (int slot = 0; slot < MissileEndMark && slot < MissilePoolSize; ++slot) DrawMissile(&MissilePool[slot]);
        DrawPlayerDrill();
        DrawShotGroupFrozen(0);
        if (PlayerDrawnBehind == 0) DrawPlayer();
        for (int slot = 0; slot < ItemEndMark && slot < ItemPoolSize; ++slot) DrawItem(slot);
        DrawShotGroupFrozen(1);
        DrawShotGroupFrozen(2);
        for (int band = 0; band < EnemyBulletBandCount; ++band) {
            for (int slot = EnemyBulletBandStart[band];
                 slot < EnemyBulletEndMarks[band] && slot < EnemyBulletBandEnd[band]; ++slot) {
                DrawEnemyBullet(&EnemyBulletPool[slot]);
            }
        }
        DrawEffectBandFrozen(2);
        DrawEnemyBandFrozen(3);
        DrawMapLayer(1);
        DrawRain();
        DrawLava();
        DrawWeaponOutBanner();
    }
    DrawLetterbox();
    // The pointer starts out null, so a frozen frame drawn before it is installed simply has no
    // overlay.
    if (DrawHudAndMessageHook != nullptr) DrawHudAndMessageHook();
}
