/*
 * Pins down three conversions at their edges: double to int, int to a 0 to 1023 angle, and world
 * to screen position. The first two are pure functions fed from tables. The third reads the camera
 * and shake globals, so its test resets the camera state before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/angles.h"
#include "world/camera.h"
#include "world/numeric.h"

namespace {

TEST(NumericTest, TruncationGoesTowardZeroAndStaysDefined) {
    struct Case {
        double value;
        int expected;
    };
    // The lowest int is written -2147483647 - 1 because 2147483648 alone does not fit an int.
    // Values out of range stop at the nearest limit, and NaN gives 0.
    const Case cases[] = {
        {0.0, 0},          {-0.0, 0},           {0.99, 0},          {-0.99, 0},
        {2.7, 2},          {-2.7, -2},          {-31.5, -31},       {-32.0, -32},
        {1e300, 2147483647}, {-1e300, -2147483647 - 1}, {2147483647.5, 2147483647},
        {-2147483648.5, -2147483647 - 1}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
    }
}

TEST(NumericTest, AngleWrapIsAFloorModuloOfAnyInt) {
    struct Case {
        int angle;
        short expected;
    };
    // Negatives wrap upward: 40000 - 39 * 1024 = 64, and -40000 + 40 * 1024 = 960.
    const Case cases[] = {
        {0, 0},        {1023, 1023},   {1024, 0},    {1025, 1},       {-1, 1023},     {-1023, 1},
        {-1024, 0},    {-1025, 1023},  {-32768, 0},  {32767, 1023},   {40000, 64},    {-40000, 960},
        {2147483647, 1023}, {-2147483647 - 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapAngleInt(c.angle), c.expected) << c.angle;
    }
}

TEST(NumericTest, ScreenCoordinatesAddCameraAndShakeThenTruncate) {
    ResetCameraState();
    struct Case {
        double world, camera;
        int shake, expected;
    };
    // The sum is cut once, after the three terms are added: 0.5 - 1.0 = -0.5 gives 0, and 5.5 +
    // 2.0 + 3 = 10.5 gives 10.
    const Case cases[] = {{10.9, 0, 0, 10}, {-10.9, 0, 0, -10}, {100.5, -50.25, 0, 50}, {0.5, -1.0, 0, 0},
                          {0.0, 0.0, -3, -3}, {5.5, 2.0, 3, 10}};
    for (const Case& c : cases) {
        CameraX = CameraY = c.camera;
        ShakeOffsetX = ShakeOffsetY = c.shake;
        EXPECT_EQ(ScreenX(c.world), c.expected) << c.world << " + " << c.camera << " + " << c.shake;
        EXPECT_EQ(ScreenY(c.world), c.expected) << c.world << " + " << c.camera << " + " << c.shake;
    }
    ResetCameraState();
}

}  // namespace
