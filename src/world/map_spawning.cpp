/*
 * Turns the spawn layers of the map into enemies just outside the view as it scrolls. Each frame
 * the cells of the old and new view edges are compared, a band of cells around the view goes
 * through SpawnAt to SpawnMapEnemy, and matching cells end in CreateEnemy. The respawn timers tie
 * this together: CreateEnemy sets the timer of a cell it spawns from, and the last loop here
 * counts it down.
 */
#include "world/map_spawning.h"

#include "state/stage_flow.h"
#include "state/view_geometry.h"
#include "world/map_layers.h"
#include "world/numeric.h"
#include "world/object_creation.h"

namespace {

// The cell of a view edge: -(integer part of -edge / 32), the cell holding it for edges at 0 or more.
int EdgeCell(double edge) { return -TruncToInt(-edge / MapCellSize); }

struct ViewCells {
    int c0, c1, r0, r1;
};

ViewCells CellsOf(double left, double top) {
    return {EdgeCell(left), EdgeCell(left + ViewWidth), EdgeCell(top), EdgeCell(top + PlayfieldHeight)};
}

// Mode 1 where a ring line moved outward this frame (anywhere within the ring in the first frame), then mode 2.
void SpawnAt(int column, int row, const ViewCells& v, const ViewCells& o, bool first, bool scrollsX,
             bool scrollsY) {
    bool ring;
    if (first) {
        ring = (scrollsX && v.c0 - 3 <= column && column <= v.c1 + 2) ||
               (scrollsY && v.r0 - 3 <= row && row <= v.r1 + 2);
    } else {
        // When the left edge goes from cell 10 to 9, column 6 is the line that gets mode 1 in that
        // frame. An edge that stays in its cell or moves inward gives none.
        ring = (scrollsX && ((column == v.c0 - 3 && v.c0 < o.c0) || (column == v.c1 + 2 && v.c1 > o.c1))) ||
               (scrollsY && ((row == v.r0 - 3 && v.r0 < o.r0) || (row == v.r1 + 2 && v.r1 > o.r1)));
    }
    if (ring) SpawnMapEnemy(static_cast<short>(column), static_cast<short>(row), 1);
    // Mode 2 is tried on every visit. The cell's timer prevents a second enemy, and a cell that
    // found no free slot is simply tried again on the next visit.
    SpawnMapEnemy(static_cast<short>(column), static_cast<short>(row), 2);
}

}  // namespace

void SpawnMapEnemy(short column, short row, short mode) {
    if (!IsMapCellInside(column, row)) return;
    const int kind = SpawnKindMap[row][column];
    // The layer holds values up to 4094; only kind codes 0-999 name an enemy.
    if (kind < 0 || kind >= 1000) return;
    const int v = SpawnModeMap[row][column];
    // The last digit is the mode and the two digits above it the parameter: 352 means mode 2 with
    // parameter 35.
    if (v % 10 != mode) return;
    // Mode 0 ignores the timer and, by passing fromMap as 0 below, does not set it either.
    if (mode > 0 && RespawnTimerMap[row][column] > 0) return;
    const short param = static_cast<short>(v < 10 ? 0 : (v / 10) % 100);
    CreateEnemy(kind, param, column * MapCellSize + 16.0, row * MapCellSize + 16.0,
                GetSpawnDirection(column, row, 1), column, row, mode > 0 ? 1 : 0, 0);
}

void SpawnMapEnemiesAroundView(double oldViewLeft, double oldViewTop, double viewLeft, double viewTop) {
    const bool scrollsX = MapScrollsX != 0;
    const bool scrollsY = MapScrollsY != 0;
    const ViewCells v = CellsOf(viewLeft, viewTop);
    const ViewCells o = CellsOf(oldViewLeft, oldViewTop);
    const bool first = FrameCounter == 1;
    if (scrollsX && scrollsY) {
        for (int column = v.c0 - 7; column <= v.c1 + 6; ++column) {
            for (int row = v.r0 - 7; row <= v.r1 + 6; ++row) {
                // After the first frame these cells in and right around the view are skipped, so
                // enemies do not appear in sight; the first frame fills them too.
                const bool hole = v.c0 - 2 <= column && column <= v.c1 + 1 && v.r0 - 2 <= row && row <= v.r1 + 1;
                if (!first && hole) continue;
                SpawnAt(column, row, v, o, first, true, true);
            }
        }
    } else if (scrollsX) {
        for (int column = v.c0 - 7; column <= v.c1 + 6; ++column) {
            if (!first && v.c0 - 2 <= column && column <= v.c1 + 1) continue;
            for (int row = 0; row < MapHeight; ++row) SpawnAt(column, row, v, o, first, true, false);
        }
    } else if (scrollsY) {
        for (int column = 0; column < MapWidth; ++column) {
            for (int row = v.r0 - 7; row <= v.r1 + 5; ++row) {
                if (!first && v.r0 - 2 <= row && row <= v.r1 + 1) continue;
                SpawnAt(column, row, v, o, first, false, true);
            }
        }
    }
    // The respawn countdown of the listed cells at or beyond the ring lines.
    const int count = RespawnCellCount < 0 ? 0 : (RespawnCellCount > RespawnCellSlots ? RespawnCellSlots : RespawnCellCount);
    // Runs after the spawning, so a timer that reaches 0 here allows a new enemy from the next
    // frame on. Cells between the ring lines keep their timers.
    for (int i = 0; i < count; ++i) {
        const int column = RespawnCellColumns[i];
        const int row = RespawnCellRows[i];
        if (v.c0 - 3 < column && column < v.c1 + 2 && v.r0 - 3 < row && row < v.r1 + 2) continue;
        if (!IsMapCellInside(column, row)) continue;
        if (RespawnTimerMap[row][column] > 0) --RespawnTimerMap[row][column];
    }
}
