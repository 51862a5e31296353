/*
 * Holds the stage's cell tables and answers questions about single cells. Getters first test the
 * cell against the map size and the table bounds, then turn the raw code into a direction, number
 * or shape, so callers need no bounds checks of their own. Collision takes two steps: a terrain
 * code is reduced by DecodeTerrainTile and then looked up by TileShape, whose edge offsets
 * SlopeAngle can turn into an angle. The tables are plain globals and can also be written
 * directly, which bypasses the filter in SetTerrainTile.
 */
#include "world/map_layers.h"

#include <cmath>

#include "state/input.h"

// With a size of 0 every cell counts as outside, so the getters give their outside answers until a
// stage sets the size.
short MapWidth = 0;
short MapHeight = 0;

TerrainCode TerrainMap[MapTableRows][MapTableColumns];
// Static storage starts at 0, which here is a real exit code and not the empty value;
// ResetMapLayers writes the -1 that means none.
int EventMap[MapTableRows][MapTableColumns];
short DoorMarkerMap[MapTableRows][MapTableColumns];
short SurfaceMap[MapTableRows][MapTableColumns];
int SpawnKindMap[MapTableRows][MapTableColumns];
short SpawnModeMap[MapTableRows][MapTableColumns];
short SpawnDirectionMap[MapTableRows][MapTableColumns];
short RespawnTimerMap[MapTableRows][MapTableColumns];

int MapChipLayers[2][MapTableRows][MapTableColumns];
double CheckpointX[CheckpointSlots];
double CheckpointY[CheckpointSlots];
short RespawnCellColumns[RespawnCellSlots];
short RespawnCellRows[RespawnCellSlots];
short RespawnCellCount = 0;
CameraSpan CameraBottomSpans[CameraSpanSlots];
CameraSpan CameraTopSpans[CameraSpanSlots];
short WrapRegionLeft = -1;
short WrapRegionTop = -1;
short WrapRegionRight = -1;
short WrapRegionBottom = -1;
unsigned char MapScrollsX = 1;
unsigned char MapScrollsY = 1;
int BackgroundMapLayers[BackgroundLayerCount][BackgroundMapSide][BackgroundMapSide];
short BackgroundMapWidth = 0;
short BackgroundMapHeight = 0;
unsigned char BackgroundWrapX = 1;
unsigned char BackgroundWrapY = 1;

namespace {

struct Shape {
    // Pixels below the cell's top. A ceiling of 32 lies on the bottom edge, so {0, 0, 32, 32} is a
    // full block. Code 2 has a floor going from 32 to 0, rising to the right.
    short floorLeft, floorRight, ceilingLeft, ceilingRight;
};

// Shapes of codes 1-31; 16 and 17 have none.
constexpr Shape BaseShapes[32] = {
    {0, 0, 0, 0},
    {0, 0, 32, 32},
    {32, 0, 32, 32}, {0, 32, 32, 32}, {32, 16, 32, 32}, {16, 0, 32, 32}, {0, 16, 32, 32},
    {16, 32, 32, 32}, {32, 24, 32, 32}, {24, 16, 32, 32}, {16, 8, 32, 32}, {8, 0, 32, 32},
    {0, 8, 32, 32}, {8, 16, 32, 32}, {16, 24, 32, 32}, {24, 32, 32, 32},
    {0, 0, 0, 0}, {0, 0, 0, 0},
    {0, 0, 0, 32}, {0, 0, 32, 0}, {0, 0, 0, 16}, {0, 0, 16, 32}, {0, 0, 32, 16}, {0, 0, 16, 0},
    {0, 0, 0, 8}, {0, 0, 8, 16}, {0, 0, 16, 24}, {0, 0, 24, 32}, {0, 0, 32, 24}, {0, 0, 24, 16},
    {0, 0, 16, 8}, {0, 0, 8, 0},
};

// The base code whose shape a collision code has, 0 for none.
int ShapeSource(int code) {
    if ((code >= 1 && code <= 15) || (code >= 18 && code <= 31)) {
        return code;
    }
    // A second range repeats the same shapes 32 higher: 33 is the block again, 47 is shape 15 and
    // 50 is ceiling slope 18.
    if (code >= 33 && code <= 47) {
        return code - 32;
    }
    if (code == 49) {
        return 1;
    }
    if (code >= 50 && code <= 63) {
        return code - 32;
    }
    // Codes from 1000 on also end here, so the object flag has to be removed before a shape is
    // looked up.
    return 0;
}

}  // namespace

void ResetMapLayers() {
    MapWidth = 0;
    MapHeight = 0;
    for (int r = 0; r < MapTableRows; ++r) {
        for (int c = 0; c < MapTableColumns; ++c) {
            TerrainMap[r][c] = 0;
            EventMap[r][c] = -1;
            DoorMarkerMap[r][c] = -1;
            SurfaceMap[r][c] = 0;
            SpawnKindMap[r][c] = -1;
            SpawnModeMap[r][c] = 0;
            SpawnDirectionMap[r][c] = -1;
            RespawnTimerMap[r][c] = 0;
            MapChipLayers[0][r][c] = -1;
            MapChipLayers[1][r][c] = -1;
        }
    }
    for (int n = 0; n < CheckpointSlots; ++n) {
        CheckpointX[n] = -1.0;
        CheckpointY[n] = -1.0;
    }
    for (int i = 0; i < RespawnCellSlots; ++i) {
        RespawnCellColumns[i] = 0;
        RespawnCellRows[i] = 0;
    }
    RespawnCellCount = 0;
    for (int i = 0; i < CameraSpanSlots; ++i) {
        CameraBottomSpans[i] = {-1, -1, -1};
        CameraTopSpans[i] = {-1, -1, -1};
    }
    WrapRegionLeft = -1;
    WrapRegionTop = -1;
    WrapRegionRight = -1;
    WrapRegionBottom = -1;
    MapScrollsX = 1;
    MapScrollsY = 1;
    BackgroundWrapX = 1;
    BackgroundWrapY = 1;
}

// The background wrap flags are not touched here; ResetMapLayers sets them.
void ResetBackgroundMap() {
    for (int k = 0; k < BackgroundLayerCount; ++k) {
        for (int r = 0; r < BackgroundMapSide; ++r) {
            for (int c = 0; c < BackgroundMapSide; ++c) {
                BackgroundMapLayers[k][r][c] = -1;
            }
        }
    }
    BackgroundMapWidth = 0;
    BackgroundMapHeight = 0;
}

int MapCellOf(double coordinate) {
    // Out-of-range doubles (and NaN) would make the conversion undefined.
    if (!(coordinate > -2147483648.0 && coordinate < 2147483648.0)) {
        // The limit is 67108863 cells either way, which no map reaches. NaN fails both comparisons
        // and gets the negative cell.
        return coordinate > 0 ? 0x7FFFFFFF / MapCellSize : -0x7FFFFFFF / MapCellSize;
    }
    return static_cast<int>(coordinate) / MapCellSize;
}

bool IsMapCellInside(int column, int row) {
    // The tables bound the map too, whatever the size fields say.
    return column >= 0 && row >= 0 && column < MapWidth && row < MapHeight && column < MapTableColumns &&
           row < MapTableRows;
}

TerrainCode GetTerrainTile(short column, short row) {
    if (!IsMapCellInside(column, row)) {
        return 0;
    }
    const short code = TerrainMap[row][column];
    // Only the bare marker codes are hidden. A code carrying the object flag is returned with it,
    // for the caller to decode.
    return code == TerrainCheckpointMarkA || code == TerrainCheckpointMarkB ? 0 : code;
}

bool IsKeptTerrainCode(int code) {
    // The flag is taken off for the test only: 1005 is judged as 5, while 1000 has base 0 and is
    // rejected.
    const int base = code >= TerrainObjectFlag ? code - TerrainObjectFlag : code;
    return (base >= 1 && base <= 66) || (base >= 72 && base <= 79);
}

void SetTerrainTile(short code, short column, short row) {
    if (!IsMapCellInside(column, row)) {
        return;
    }
    // The code is stored with its flag. Marker codes 16 and 17 are kept too, although
    // GetTerrainTile reads them as empty.
    TerrainMap[row][column] = IsKeptTerrainCode(code) ? code : 0;
}

short DecodeTerrainTile(int code) {
    if (code >= TerrainObjectFlag) {
        // Object codes are not cut off at 32: 1040 gives 40, which TileShape treats as shape 8,
        // while a plain 40 gives 0.
        return static_cast<short>(code - TerrainObjectFlag);
    }
    return code < 32 ? static_cast<short>(code) : 0;
}

int GetExitCell(short column, short row) {
    if (!IsMapCellInside(column, row)) {
        return -1;
    }
    const int value = EventMap[row][column];
    if (value < 0 || value >= EventExitLimit) {
        return -1;
    }
    // Direction 0 needs action 1 held and direction 512 needs action 0; other directions, such as
    // 256, count without input.
    if (value == 0 && GetActionCounter(1) == 0) {
        return -1;
    }
    if (value == 512 && GetActionCounter(0) == 0) {
        return -1;
    }
    return value;
}

int GetCheckpointCell(short column, short row) {
    if (!IsMapCellInside(column, row)) {
        return -1;
    }
    const int value = EventMap[row][column];
    // Save points must be tested first, since their values also exceed the checkpoint base. 20003
    // gives 1003 and 10003 gives 3.
    if (value >= EventSavePointBase) {
        return value - (EventSavePointBase - 1000);
    }
    if (value >= EventCheckpointBase) {
        return value - EventCheckpointBase;
    }
    return -1;
}

short GetDoorMarker(short column, short row) {
    return IsMapCellInside(column, row) ? DoorMarkerMap[row][column] : -1;
}

short GetSurfaceAttribute(short column, short row) {
    return IsMapCellInside(column, row) ? SurfaceMap[row][column] : 0;
}

short GetSpawnDirection(short column, short row, unsigned char lenient) {
    if (!IsMapCellInside(column, row)) {
        return 0;
    }
    const short code = SpawnDirectionMap[row][column];
    // Sixteen directions of 64 units each: code 5 gives 320 and code 15 gives 960. The fill value
    // -1 and codes from 16 on take the lenient path.
    if (code >= 0 && code <= 15) {
        return static_cast<short>(code * 64);
    }
    return lenient != 0 ? 0 : -1;
}

void TileShape(int code, short* floorLeft, short* floorRight, short* ceilingLeft, short* ceilingRight) {
    const int source = ShapeSource(code);
    // The outputs keep their old values here, so callers should set defaults before the call.
    if (source == 0) {
        return;
    }
    const Shape& shape = BaseShapes[source];
    if (floorLeft != nullptr) *floorLeft = shape.floorLeft;
    if (floorRight != nullptr) *floorRight = shape.floorRight;
    if (ceilingLeft != nullptr) *ceilingLeft = shape.ceilingLeft;
    if (ceilingRight != nullptr) *ceilingRight = shape.ceilingRight;
}

short SlopeAngle(int leftOffset, int rightOffset) {
    // The angles belong to drops over a cell width of 32: 8 pixels is about 14 degrees or 39
    // units, 32 pixels is 45 degrees or 128. Rises are the same angles subtracted from 1024, and
    // level or unlisted differences give 0.
    switch (rightOffset - leftOffset) {
    case -32: return 896;
    case -16: return 949;
    case -8: return 985;
    case 8: return 39;
    case 16: return 75;
    case 32: return 128;
    default: return 0;
    }
}
