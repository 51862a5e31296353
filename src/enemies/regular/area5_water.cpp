// The water of area 5 that is part of the map: a water strip lays a row of
// water cells and splashes where the player's feet cross its surface; a timed
// waterfall source in the ceiling lets a column of water fall at intervals,
// leaving falling-water cells behind until it lands on a strip, then clearing
// them as its last trail piece comes down.
#include "enemies/regular/area5_enemies.h"
#include "enemies/regular/area5_parts.h"

#include "world/object_pools.h"
#include "world/routine_services.h"

namespace {

// The strip and its segments write this code into the terrain map, and a falling column lands only
// on a cell that holds it, so both sides must use the same constant.
constexpr short WaterCode = 78;
constexpr short FallingWaterCode = 79;
constexpr int ColumnCode = 64 + 16;   // band 1, kind 16
constexpr short ColumnPartKind = 16;
constexpr short StripPartKind = 24;
// Pieces take entries 0 to 15 of part list B and the splash takes entry 16, so a change here must
// move SplashEntry too.
constexpr int TrailPieces = 16;
constexpr int SplashEntry = 16;
constexpr int SoundFall = 44;   // "data/se/area5/fall.wav"
constexpr double FallSpeed = 8.0;
constexpr int ColumnDamage = 120;

enum SourcePhase : short { SourceIdle = 0, SourceOpening = 1, SourceReleasing = 2 };
enum ColumnPhase : short { Falling = 0, Draining = 1 };
enum PiecePhase : short { PieceWaiting = 0, PieceStart = 1, PieceFading = 2 };
enum ColumnPartMode : int { TrailPiece = 0, Splash = 1 };
// A trail piece goes here from StateDying instead of to StateFree, so it is hidden but not freed,
// and the column can still read the last piece's y.
constexpr short PieceGone = 4;

// Gives null when the entry was not attached or its slot lies outside the pool, so callers must
// test the result.
EnemyPart* ColumnPart(const Enemy* e, int entry) {
    if (entry < 0 || entry >= e->partCountB) return nullptr;
    const int slot = e->partListB[entry];
    if (slot < 0 || slot >= EnemyPartPoolSize) return nullptr;
    return &EnemyPartPool[slot];
}

// Falling water goes only into empty cells, and only falling water is cleared.
void MarkFallingWater(int column, int row) {
    // The water is two cells wide: the given column and its right neighbour, matching the 16
    // pixels, half a cell, that the source shifts itself to the right.
    for (int c = column; c <= column + 1; ++c) {
        if (IsMapCellInside(c, row) && GetTerrainTile(static_cast<short>(c), static_cast<short>(row)) == 0) {
            SetTerrainTile(FallingWaterCode, static_cast<short>(c), static_cast<short>(row));
        }
    }
}

void ClearFallingWater(int column, int row) {
    for (int c = column; c <= column + 1; ++c) {
        if (IsMapCellInside(c, row) &&
            GetTerrainTile(static_cast<short>(c), static_cast<short>(row)) == FallingWaterCode) {
            SetTerrainTile(0, static_cast<short>(c), static_cast<short>(row));
        }
    }
}

// One cycle runs idle, opening, releasing and back to idle. The interval test comes last, so an
// opening begun there is first animated on the next call.
void RunWaterfallSource(Enemy* e) {
    if (e->state == StateNew) {
        e->radius = 32.0;
        e->hitMode = HitNone;
        e->x += 16.0;
        const int interval = BalanceFrames(120, 0);
        e->activationMarginX = -1.0;
        e->activationMarginY = -1.0;
        // With an interval of 120 and a map angle of 256 the age starts at 120 * 256 / 1024 = 30,
        // so the first opening comes 30 frames sooner. The angle must be read before it is cleared
        // below.
        e->age = interval * e->angle / 1024;   // the map's direction staggers the sources
        e->timer3 = interval;
        e->angle = 0;
        e->state = StateActive;
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    if (e->phase == SourceOpening) {
        if (e->age % 3 == 0) e->frame = ApproachShort(e->frame, 1, 8);
        // Four picture steps lead from 4 to 8, one every third frame, which is done well before
        // age 40; normally the age sets the delay.
        if (e->age > 40 && e->frame == 8) {
            e->phase = SourceReleasing;
            if (!IsOffScreen(e->x, e->y, 160.0, 1.0)) RequestSoundEffect(SoundFall);
        }
    } else if (e->age % 3 == 0) {
        e->frame = ApproachShort(e->frame, 1, 4);   // closes to 4, or settles there from its first picture
    }
    // A separate test, not part of the chain above, so the column is released in the same frame
    // the phase changes. If the source is too far off the view sideways, the release is skipped
    // but the phase still returns to idle.
    if (e->phase == SourceReleasing) {
        if (!IsOffScreenX(e->x, 448.0, 1.0)) {
            // The 1 reaches the new enemy as its parameter and makes EnemyArea5TimedWaterfall run
            // it as a column. It also inherits the source's map column, which decides the cells it
            // marks.
            CreateEnemy(ColumnCode, 1, e->x, e->y, 0, e->mapColumn, e->mapRow, 0, 0);
        }
        e->phase = SourceIdle;
    }
    // The test for a positive interval guards the remainder against division by zero, and age >=
    // timer3 keeps age 0, a multiple of everything, from opening the source at once.
    if (e->timer3 > 0 && e->age >= e->timer3 && e->age % e->timer3 == 0) {
        e->age = 0;
        e->phase = SourceOpening;
    }
}

void SetUpColumn(Enemy* e) {
    e->radius = 24.0;
    e->frame = 1;
    e->activationMarginX = -1.0;
    e->activationMarginY = -1.0;
    e->hitMode = HitContactOnly;
    e->velocityX = 0.0;
    e->velocityY = FallSpeed;
    e->hitPoints = -1;
    e->maxHitPoints = -1;
    SetEnemyBox(e, 18, 12, 12);
    e->airborne = 1;
    e->contactDamage = ColumnDamage;
    e->state = StateActive;
    for (int i = 0; i < TrailPieces; ++i) {
        AttachPartB(e, static_cast<short>(i), ColumnPartKind, 0.0, 0.0, 0, nullptr, TrailPiece);
        // Attaching can free the column; going on would hang more parts on an enemy that is
        // already gone.
        if (e->state == StateFree) return;
    }
    AttachPartB(e, SplashEntry, ColumnPartKind, 0.0, 0.0, 0, nullptr, Splash);
    if (e->state == StateFree) return;
    e->activeAge = 0;
    e->work0 = 0.0;
    e->timer = 0;
    e->angle = 0;
    e->phase = Falling;
}

void RunWaterfallColumn(Enemy* e) {
    if (e->state == StateNew) {
        SetUpColumn(e);
        return;
    }
    EnemyPart* splash = ColumnPart(e, SplashEntry);
    if (e->state == StateDying) {
        // The column outlives its fall until the splash has faded, because the splash stops
        // running once its owner is gone. From 255 in steps of 16 that takes 16 frames.
        if (splash == nullptr || splash->blendAmount <= 0) e->state = StateFree;
        return;
    }
    if (e->state != StateActive) return;
    // Runs in both phases, so pieces keep starting after the head has landed. With activeAge
    // counting one a frame, a piece starts every 4 frames; at 8 pixels a frame that spaces them 32
    // pixels, one map cell.
    if (e->activeAge >= 4 && e->timer < TrailPieces) {
        if (EnemyPart* piece = ColumnPart(e, e->timer)) piece->phase = PieceStart;
        ++e->timer;
        e->activeAge = 0;
    }
    e->work0 += e->velocityY;
    if (e->phase == Falling) {
        const int row = MapCellOf(e->y + e->boxBottom);
        // Landing needs 32 pixels of fall, four frames at speed 8, so water right at the source
        // does not stop the column as it leaves.
        if (e->work0 >= 32.0 && IsMapCellInside(e->mapColumn, row) &&
            GetTerrainTile(static_cast<short>(e->mapColumn), static_cast<short>(row)) == WaterCode) {
            e->phase = Draining;
            e->frame = -1;
            if (splash != nullptr && splash->phase == PieceWaiting) splash->phase = PieceStart;
        } else {
            // The row is taken before the move, so the cells marked are the ones the head is
            // leaving.
            const int oldRow = MapCellOf(e->y);
            e->y += FallSpeed;
            MarkFallingWater(e->mapColumn, oldRow);
            // Below the map there is nothing left to land on: the column is gone.
            if (MapCellOf(e->y) >= MapHeight + 1) e->state = StateFree;
        }
    } else if (e->phase == Draining) {
        const EnemyPart* last = ColumnPart(e, TrailPieces - 1);
        if (last == nullptr) {
            e->state = StateDying;
            return;
        }
        // The last piece moves 8 pixels a frame through rows 32 pixels high, so no row is skipped
        // between the source and the landing place.
        ClearFallingWater(e->mapColumn, MapCellOf(last->y));
        // The head stopped moving when it landed, so its y is the finish line for the trail.
        if (e->y <= last->y) {
            e->state = StateDying;
            if (splash != nullptr) splash->phase = PieceFading;
        }
    }
}

// A piece waits where the column began until the column sets PieceStart. PieceFading then means
// falling for it: it drops by offsetY each frame until it reaches the head's y.
void RunTrailPiece(EnemyPart* p, const Enemy* owner) {
    if (p->state == StateNew) {
        p->radius = 32.0;
        p->state = StateActive;
        p->frame = -1;
        p->x = owner->x;
        p->y = owner->y;
        p->offsetY = owner->velocityY;   // its fall speed
        p->hitMode = HitContactOnly;
        p->contactDamage = owner->contactDamage;
        p->work2 = -1;
        p->hitPoints = -1;
        p->angle = p->indexInOwner % 2 == 0 ? 512.0 : 0.0;   // mirrored pictures in turn
        return;
    }
    if (p->state == StateDying) {
        p->state = PieceGone;
        p->frame = -1;
        return;
    }
    if (p->state != StateActive) return;
    if (p->phase == PieceStart) {
        p->phase = PieceFading;
        p->visible = 1;
        p->frame = 0;
        p->circleRadius[0] = 12;
        p->circleOffsetX[0] = 0;
        p->circleOffsetY[0] = 0;
    } else if (p->phase == PieceFading) {
        p->y += p->offsetY;
        if (p->y >= owner->y) p->state = StateDying;
    }
}

void CycleSplashFrame(EnemyPart* p) {
    // Pictures run 1, 2, 3, 4 and back to 1, changing every third frame.
    if (p->age % 3 == 0) p->frame = p->frame >= 4 ? 1 : p->frame + 1;
}

void RunSplash(EnemyPart* p, const Enemy* owner) {
    if (p->state == StateNew) {
        p->radius = 48.0;
        p->state = StateActive;
        p->blendMode = BlendAlpha;
        p->blendAmount = 0;
        p->frame = 1;
        p->phase = PieceWaiting;
        return;
    }
    if (p->state >= StateDying) {
        p->blendAmount = ApproachShort(p->blendAmount, 16, 0);
        CycleSplashFrame(p);
        p->state = PieceGone;
        return;
    }
    if (p->state != StateActive) return;
    // The splash stays in this phase, growing to full strength in 16 frames, until the column sets
    // PieceFading as its last piece lands.
    if (p->phase == PieceStart) {
        p->visible = 1;
        p->y = owner->y - 16.0;
        p->blendAmount = ApproachShort(p->blendAmount, 16, 255);
        CycleSplashFrame(p);
    } else if (p->phase == PieceFading) {
        p->blendAmount = ApproachShort(p->blendAmount, 16, 0);
        CycleSplashFrame(p);
    }
}

}  // namespace

// The parameter arrives in frame, which both setups later use as the picture, so it is kept in
// timer2 before either runs.
void EnemyArea5TimedWaterfall(Enemy* enemy) {
    // Parameters 1 to 3 are the falling column a source releases; 0 and 4 and above the source.
    if (enemy->state == StateNew) enemy->timer2 = enemy->frame;
    if (enemy->timer2 >= 1 && enemy->timer2 <= 3) {
        RunWaterfallColumn(enemy);
    } else {
        RunWaterfallSource(enemy);
    }
}

void PartArea5WaterfallColumn(EnemyPart* part) {
    const Enemy* owner = PartOwner(part);
    if (owner == nullptr) return;
    // Saved on the first call because the setups overwrite frame with a picture number.
    if (part->state == StateNew) part->work1 = part->frame;   // its mode
    if (part->work1 == Splash) {
        RunSplash(part, owner);
    } else {
        RunTrailPiece(part, owner);
    }
}

void EnemyArea5WaterStrip(Enemy* enemy) {
    Enemy* e = enemy;
    if (e->state == StateNew) {
        e->radius = 32.0;
        e->activationMarginX = -1.0;
        e->activationMarginY = -1.0;
        e->hitMode = HitNone;
        e->hitPoints = -1;
        e->maxHitPoints = -1;
        e->state = StateActive;
        int n = e->frame;
        if (n < 0) n = 0;
        if (n > PartListBCapacity) n = PartListBCapacity;   // as many segments as the list holds
        for (int i = 1; i <= n; ++i) {
            // Segment i sits i cells from the strip's own cell, in entry i - 1;
            // PartArea5WaterStripSegment adds the 1 back to find its cell.
            AttachPartB(e, static_cast<short>(i - 1), StripPartKind, 32.0 * i, 0.0, e->angle, nullptr, 0);
            if (e->state == StateFree) return;
        }
        e->frame = 0;
        SetTerrainTile(WaterCode, static_cast<short>(e->mapColumn), static_cast<short>(e->mapRow));
        e->y += 16.0;
        // These three bound the splash test in map pixels. For column 5, row 10 and 3 segments,
        // the water spans x 160 to 288, four cells, and its surface is at y 328, 8 pixels below
        // the top of the row.
        e->work0 = e->mapColumn * 32.0;
        e->work1 = (n + e->mapColumn + 1) * 32.0;
        e->work2 = e->mapRow * 32.0 + 8.0;
        return;
    }
    if (e->state != StateActive) {
        if (e->state == StateDying) e->state = StateFree;
        return;
    }
    // Gives 0, 4, 8 or 12; each segment adds 0 to 3 of its own, so neighbours show different
    // pictures of the same wave step.
    e->frame = static_cast<short>(((e->age / 4) % 4) * 4);
    if (PlayerX >= e->work0 && PlayerX <= e->work1) {
        const double before = PlayerPrevY + PlayerBoxBottom;
        const double now = PlayerY + PlayerBoxBottom;
        const double surface = e->work2;
        // The old position must be strictly on one side, so stopping exactly on the surface
        // splashes once. With the surface at 328, feet going 325 to 328 splash, and then 328 to
        // 330 do not.
        if ((before < surface && now >= surface) || (before > surface && now <= surface)) {
            SpawnEffect(PlayerX, surface - 8.0, 0, 0.0, 1.0, 2, EffectAreaKind33, 0);
        }
    }
}

void PartArea5WaterStripSegment(EnemyPart* part) {
    EnemyPart* p = part;
    const Enemy* owner = PartOwner(p);
    if (owner == nullptr) return;
    if (p->state == StateNew) {
        p->radius = 32.0;
        p->state = StateActive;
        const int step = p->indexInOwner + 1;
        // Angle 0 lays the segments to the right, any other angle downward.
        const int column = owner->angle == 0 ? owner->mapColumn + step : owner->mapColumn;
        const int row = owner->angle == 0 ? owner->mapRow : owner->mapRow + step;
        SetTerrainTile(WaterCode, static_cast<short>(column), static_cast<short>(row));
        p->phase = owner->phase;
        return;
    }
    if (p->state == StateActive) {
        PlacePartOnOwner(p);
        p->frame = (p->indexInOwner + 1) % 4 + owner->frame;
    } else if (p->state == StateDying) {
        p->state = StateFree;
    }
}
