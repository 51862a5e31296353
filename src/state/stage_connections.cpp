/*
 * Turns stage ids into door markers and back, and picks a stage's background variant and sky from
 * constant tables. A stage id packs an area and a stage number, which the lookups split apart.
 * Door lookups try a short table of exceptions first, then fall back on the rule that a marker
 * equals the number of the stage behind it. Exits are worked out from CurrentStageId and arrivals
 * from PreviousStageId, so these must be set before the call.
 */
#include "state/stage_connections.h"

#include "state/stage_flow.h"
#include "state/stage_scenery.h"

namespace {

// The hundreds give the area, counted from 1: id 327 is area 4, stage 27.
int AreaOf(int stageId) {
    return stageId / 100 + 1;
}

int StageNumberOf(int stageId) {
    return stageId % 100;
}

struct Door {
    int area;
    int marker;
    int stageId;
};

// The doors that lead out of their area; all others lead to a stage of the same area.
constexpr Door CrossAreaExits[] = {
    {1, 14, 101}, {1, 21, 201}, {1, 23, 116}, {1, 27, 331}, {1, 31, 401},
    {2, 0, 13}, {2, 17, 22},
    {3, 0, 20},
    {4, 0, 26}, {4, 28, 501},
    {5, 0, 30},
    {6, 0, 327},
};

struct Arrival {
    int area;            // area entered
    int previousArea;
    int previousStage;   // -1 any stage of that area
    int marker;
};

// The first matching row wins. Area 1 entered from area 2 depends on the stage left: 101 gives
// marker 14, 116 gives marker 23.
constexpr Arrival CrossAreaArrivals[] = {
    {1, 2, 1, 14}, {1, 2, 16, 23}, {1, 3, -1, 21}, {1, 4, -1, 27}, {1, 5, -1, 31},
    {2, 1, 13, 0}, {2, 1, 22, 17},
    {3, 1, -1, 0},
    {4, 1, -1, 0}, {4, 6, -1, 28},
    {5, 1, -1, 0},
    {6, 4, -1, 0},
};

struct AreaVariants {
    int firstStage;
    int lastStage;
    int othersVariant;             // for listed-range stages named in no row
    // for stage numbers below firstStage or above lastStage
    int outsideVariant;
    const int* stages[6];          // stage lists per variant 1-6, ended by 0
};

constexpr int A1V1[] = {3, 14, 21, 23, 27, 31, 0};
constexpr int A1V2[] = {4, 6, 16, 17, 25, 28, 29, 30, 0};
constexpr int A1V4[] = {9, 32, 0};
constexpr int A1V5[] = {10, 0};
constexpr int A1V6[] = {11, 35, 36, 0};
constexpr int A2V1[] = {2, 3, 5, 6, 7, 15, 16, 17, 18, 0};
constexpr int A2V2[] = {9, 10, 19, 0};
constexpr int A2V3[] = {1, 4, 8, 13, 14, 0};
constexpr int A2V4[] = {11, 0};
constexpr int A2V5[] = {12, 0};
constexpr int A3V1[] = {2, 4, 5, 12, 13, 14, 0};
constexpr int A3V2[] = {6, 7, 9, 16, 0};
constexpr int A3V3[] = {1, 3, 8, 10, 11, 15, 0};
constexpr int A4V1[] = {12, 28, 0};
constexpr int A4V2[] = {7, 21, 0};
constexpr int A4V4[] = {14, 0};
constexpr int A4V5[] = {15, 17, 0};
constexpr int A4V6[] = {20, 0};
constexpr int A5V1[] = {2, 5, 10, 14, 19, 0};
constexpr int A5V3[] = {1, 4, 7, 0};
constexpr int A6V1[] = {4, 0};
constexpr int A6V3[] = {3, 0};
constexpr int A6V4[] = {23, 0};
constexpr int A6V5[] = {24, 0};
// Fills the slot of a variant that lists no stages. VariantOf reads through each pointer, so the
// slot needs a real list, not null.
constexpr int None[] = {0};

// In area 1, stage 5 is in range but unlisted and gets 3; stage 1 lies before firstStage and gets
// 1.
constexpr AreaVariants BackgroundVariants[6] = {
    {2, 36, 3, 1, {A1V1, A1V2, None, A1V4, A1V5, A1V6}},
    {1, 19, 1, 1, {A2V1, A2V2, A2V3, A2V4, A2V5, None}},
    {1, 16, 1, 1, {A3V1, A3V2, A3V3, None, None, None}},
    {1, 31, 3, 1, {A4V1, A4V2, None, A4V4, A4V5, A4V6}},
    {1, 22, 2, 1, {A5V1, None, A5V3, None, None, None}},
    {3, 24, 2, 2, {A6V1, None, A6V3, A6V4, A6V5, None}},
};

// Sky number by area and background variant; -1 no sky.
constexpr short SkyPictures[6][6] = {
    {1, 2, -1, 3, 3, 4},
    {1, 2, -1, 3, 3, 3},
    {1, -1, -1, -1, -1, -1},
    {1, -1, -1, 1, 1, -1},
    {1, 1, -1, -1, -1, -1},
    {1, -1, -1, -1, -1, -1},
};

// The result stays within 1-6 for any id, which GetSkyPicture relies on when it indexes
// SkyPictures with it.
short VariantOf(int stageId) {
    const int area = AreaOf(stageId);
    if (area < 1 || area > 6) {
        return 1;
    }
    const AreaVariants& row = BackgroundVariants[area - 1];
    const int stage = StageNumberOf(stageId);
    if (stage < row.firstStage || stage > row.lastStage) {
        return static_cast<short>(row.outsideVariant);
    }
    for (int variant = 0; variant < 6; ++variant) {
        for (const int* s = row.stages[variant]; *s != 0; ++s) {
            if (*s == stage) {
                return static_cast<short>(variant + 1);
            }
        }
    }
    return static_cast<short>(row.othersVariant);
}

}  // namespace

short GetExitDestination(short marker) {
    const int area = AreaOf(CurrentStageId);
    for (const Door& door : CrossAreaExits) {
        if (door.area == area && door.marker == marker) {
            return static_cast<short>(door.stageId);
        }
    }
    // Area 3 with marker 5 gives 2 * 100 + 5 = 205.
    return static_cast<short>((area - 1) * 100 + marker);
}

short GetArrivalDoor(short stageId) {
    // With no previous stage there is no door to match, so marker 0 is returned.
    if (PreviousStageId <= 0) {
        return 0;
    }
    const int area = AreaOf(stageId);
    const int previousArea = AreaOf(PreviousStageId);
    const int previousStage = StageNumberOf(PreviousStageId);
    for (const Arrival& arrival : CrossAreaArrivals) {
        if (arrival.area == area && arrival.previousArea == previousArea &&
            (arrival.previousStage < 0 || arrival.previousStage == previousStage)) {
            return static_cast<short>(arrival.marker);
        }
    }
    // Going from 205 to 206 arrives at marker 5, the number of the stage just left.
    return static_cast<short>(previousStage);
}

short GetBackgroundVariant(short stageId) {
    const short variant = VariantOf(stageId);
    // Only this case writes the drift; other stages leave its current value alone.
    if (variant == 6 && AreaOf(stageId) == 1) {
        BackgroundDriftX = -1.6;
        BackgroundDriftY = 0.0;
    }
    return variant;
}

short GetSkyPicture(short stageId) {
    const int area = AreaOf(stageId);
    if (area < 1 || area > 6) {
        return 1;
    }
    // Calls VariantOf rather than GetBackgroundVariant, so asking for the sky never changes the
    // drift.
    return SkyPictures[area - 1][VariantOf(stageId) - 1];
}
