// Targets, rectangles, clipping, blending, tint, turned and quad draws, the
// draw trace and saved target images, checked on read-back pixels.
#include "platform_fixture.h"

#include <cmath>

namespace {

using platform_test::Channel;
using platform_test::EncodeBmp;
using platform_test::FillRect;
using platform_test::MakePicture;
using platform_test::PlatformTest;
using platform_test::Rgb;
using platform_test::WriteBytes;

constexpr double Pi = 3.141592653589793;

// Helpers that write a picture to disk as a BMP and load it, so the draws use handles made the way
// a program makes them. A failed load is only recorded by EXPECT_GT, and the test goes on with the
// bad handle.
class DrawingTest : public PlatformTest {
protected:
    // A 20 x 10 picture: left half red, right half green, loaded as a BMP.
    int LoadHalves() {
        platform_test::Picture picture = MakePicture(20, 10, 0xFF0000);
        // The right and bottom edges are exclusive, so this fills columns 10 to 19.
        FillRect(picture, 10, 0, 20, 10, 0x00FF00);
        WriteBytes("halves.bmp", EncodeBmp(picture));
        const int handle = LoadImageFile("halves.bmp");
        EXPECT_GT(handle, 0);
        return handle;
    }

    int LoadSolid(std::uint32_t color, int width = 8, int height = 8) {
        WriteBytes("solid.bmp", EncodeBmp(MakePicture(width, height, color)));
        const int handle = LoadImageFile("solid.bmp");
        EXPECT_GT(handle, 0);
        return handle;
    }
};

TEST_F(DrawingTest, FilledAndOutlineRectanglesKeepRightAndBottomExclusive) {
    const int canvas = MakeCanvas(64, 32);
    // Covers x 10 to 19 and y 5 to 14. The points below test the last pixel inside and the first
    // one outside on the right, bottom and left.
    ASSERT_EQ(DrawRect(10, 5, 20, 15, PackColor(255, 0, 0), 1), 0);
    EXPECT_EQ(Rgb(PixelAt(canvas, 10, 5)), 0xFF0000u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 19, 14)), 0xFF0000u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 20, 14)), 0u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 19, 15)), 0u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 9, 5)), 0u);

    // A last argument of 0 asks for the outline, which still lies inside the exclusive edges: its
    // far corner is (39, 14), not (40, 15).
    ASSERT_EQ(DrawRect(30, 5, 40, 15, PackColor(0, 0, 255), 0), 0);
    EXPECT_EQ(Rgb(PixelAt(canvas, 30, 5)), 0x0000FFu);
    EXPECT_EQ(Rgb(PixelAt(canvas, 39, 14)), 0x0000FFu);
    EXPECT_EQ(Rgb(PixelAt(canvas, 35, 10)), 0u) << "an outline leaves the inside alone";
    EXPECT_EQ(Rgb(PixelAt(canvas, 40, 10)), 0u);

    ClearTarget();
    EXPECT_EQ(Rgb(PixelAt(canvas, 10, 5)), 0u);
}

TEST_F(DrawingTest, ClipCutsDrawsAndSettingTheTargetResetsIt) {
    const int canvas = MakeCanvas(64, 32);
    // The right edge of the clip is exclusive too, so column 14 is drawn and column 15 is not.
    ASSERT_EQ(SetClipRect(0, 0, 15, 32), 0);
    DrawRect(0, 0, 64, 32, PackColor(255, 255, 255), 1);
    EXPECT_EQ(Rgb(PixelAt(canvas, 14, 3)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(PixelAt(canvas, 15, 3)), 0u);

    // Selecting the target again resets the clip even though it is already the current one, so the
    // next rectangle reaches the far corner.
    ASSERT_EQ(SetRenderTarget(canvas), 0);
    DrawRect(0, 0, 64, 32, PackColor(0, 255, 0), 1);
    EXPECT_EQ(Rgb(PixelAt(canvas, 63, 31)), 0x00FF00u);
    EXPECT_EQ(GetRenderTarget(), canvas);
    EXPECT_EQ(SetRenderTarget(12345), -1) << "no such target";
}

TEST_F(DrawingTest, ReadBackOutsideTheTargetReadsZero) {
    const int canvas = MakeCanvas(8, 8);
    DrawRect(0, 0, 8, 8, PackColor(255, 255, 255), 1);
    // Filled with ones, so the zeros expected below must have been written by the call.
    std::uint32_t pixels[4] = {1, 1, 1, 1};
    // Asks for x 6 to 9 of row 7 in a target 8 wide: two pixels inside and two past the right
    // edge.
    ASSERT_EQ(ReadTargetPixels(canvas, 6, 7, 4, 1, pixels), 0);
    EXPECT_EQ(Rgb(pixels[0]), 0xFFFFFFu);
    EXPECT_EQ(Rgb(pixels[1]), 0xFFFFFFu);
    EXPECT_EQ(pixels[2], 0u);
    EXPECT_EQ(pixels[3], 0u);
    EXPECT_EQ(ReadTargetPixels(-5, 0, 0, 1, 1, pixels), -1);
}

TEST_F(DrawingTest, BlendLevelsOnRectanglesAndPictures) {
    const int canvas = MakeCanvas(64, 16);
    const int white = LoadSolid(0xFFFFFF);
    SetRenderTarget(canvas);
    DrawRect(0, 0, 64, 16, PackColor(100, 0, 0), 1);

    // Mode 1 mixes by level / 255. Red 100 under blue keeps 100 * 127 / 255, about 50, and gains
    // 255 * 128 / 255 = 128 of blue. A white picture gives 50 + 128 = 178 in red and 128 in the
    // other channels.
    SetBlending(1, 128);
    DrawRect(0, 0, 8, 8, PackColor(0, 0, 255), 1);
    DrawImage(8, 0, white, 1);
    // Mode 2 adds the source times level / 255 and leaves the destination whole: white at level 64
    // adds 64 to each channel, so red becomes 164.
    SetBlending(2, 64);
    DrawRect(16, 0, 24, 8, PackColor(100, 0, 0), 1);
    DrawImage(24, 0, white, 1);
    SetBlending(0, 255);
    DrawImage(32, 0, white, 1);

    struct Case {
        int x;
        int r, g, b;
        const char* what;
    };
    const Case cases[] = {
        {2, 50, 0, 128, "alpha rectangle: half of each"},
        {10, 178, 128, 128, "alpha picture"},
        {18, 125, 0, 0, "additive rectangle: 100 + 100 x 64 / 255"},
        {26, 164, 64, 64, "additive picture"},
        {34, 255, 255, 255, "no blending"},
        {40, 100, 0, 0, "untouched"},
    };
    // Each patch is 8 wide, so its sample lies two pixels in, and x 40 is the first column after
    // the last patch. The tolerance of 2 leaves room for rounding in the blend.
    for (const Case& c : cases) {
        const std::uint32_t pixel = PixelAt(canvas, c.x, 2);
        EXPECT_NEAR(Channel(pixel, 16), c.r, 2) << c.what;
        EXPECT_NEAR(Channel(pixel, 8), c.g, 2) << c.what;
        EXPECT_NEAR(Channel(pixel, 0), c.b, 2) << c.what;
    }
}

TEST_F(DrawingTest, TintModulatesPicturesOnly) {
    const int canvas = MakeCanvas(32, 8);
    const int white = LoadSolid(0xFFFFFF);
    SetRenderTarget(canvas);
    // Tint scales each channel by value / 255, so white turns into (255, 128, 0). The rectangle
    // drawn under the same tint must stay white.
    SetTint(255, 128, 0);
    DrawImage(0, 0, white, 1);
    DrawRect(16, 0, 24, 8, PackColor(255, 255, 255), 1);
    // The tint is reset before any pixel is read, so the first picture must keep the tint that was
    // set when it was drawn.
    SetTint(255, 255, 255);
    DrawImage(8, 0, white, 1);
    const std::uint32_t tinted = PixelAt(canvas, 2, 2);
    EXPECT_EQ(Channel(tinted, 16), 255);
    EXPECT_NEAR(Channel(tinted, 8), 128, 1);
    EXPECT_EQ(Channel(tinted, 0), 0);
    EXPECT_EQ(Rgb(PixelAt(canvas, 10, 2)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(PixelAt(canvas, 18, 2)), 0xFFFFFFu);
}

TEST_F(DrawingTest, StretchedDrawFillsItsRectangle) {
    const int canvas = MakeCanvas(64, 32);
    const int halves = LoadHalves();
    SetRenderTarget(canvas);
    // Doubles the 20 x 10 picture, which moves the border between red and green from x 10 to x 20.
    // Samples at 19 and 21 stand close on either side of it.
    ASSERT_EQ(DrawImageStretched(0, 0, 40, 20, halves, 1), 0);
    EXPECT_EQ(Rgb(PixelAt(canvas, 1, 1)), 0xFF0000u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 19, 19)), 0xFF0000u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 21, 19)), 0x00FF00u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 39, 10)), 0x00FF00u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 40, 10)), 0u);
    EXPECT_EQ(Rgb(PixelAt(canvas, 10, 20)), 0u);
}

TEST_F(DrawingTest, ScaleFilterHoldsForEachDrawMadeUnderIt) {
    // One black and one white pixel side by side, so any grey in the result comes from the filter.
    platform_test::Picture picture = MakePicture(2, 1, 0x000000);
    FillRect(picture, 1, 0, 2, 1, 0xFFFFFF);
    WriteBytes("pair.bmp", EncodeBmp(picture));
    const int pair = LoadImageFile("pair.bmp");
    ASSERT_GT(pair, 0);
    const int canvas = MakeCanvas(40, 4);
    // Both draws go out before any read-back: the first keeps its nearest filter.
    SetScaleFilter(0);
    DrawImageStretched(0, 0, 20, 2, pair, 1);
    SetScaleFilter(1);
    DrawImageStretched(20, 0, 40, 2, pair, 1);
    SetScaleFilter(0);
    std::uint32_t row[40];
    ASSERT_EQ(ReadTargetPixels(canvas, 0, 0, 40, 1, row), 0);
    // Each source pixel covers ten columns, and nearest filtering switches from black to white at
    // x 10 with nothing in between.
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(Rgb(row[x]), x < 10 ? 0u : 0xFFFFFFu) << "nearest at " << x;
    }
    // The centres of the two source pixels land near x 25 and 35, and the grey ramp lies between
    // them. Asking for only four clearly grey columns leaves room for differences in rounding.
    int between = 0;
    for (int x = 20; x < 40; ++x) {
        const int level = Channel(row[x], 8);
        if (level > 20 && level < 235) between += 1;
    }
    EXPECT_GE(between, 4) << "bilinear blends the two pixels";
}

// A position and the colour expected there, without alpha. A colour of 0 stands for a pixel that
// the draw must leave as it was cleared.
struct PointColor {
    int x, y;
    std::uint32_t rgb;
};

// Compares single pixels of a target with their expected colours. It has to return void for
// ASSERT_EQ, and a failed read ends only this helper, not the test that called it.
void ExpectPoints(platform_test::PlatformTest* test, int canvas, const std::vector<PointColor>& points,
                  const char* what) {
    for (const PointColor& p : points) {
        std::uint32_t value = 0;
        ASSERT_EQ(ReadTargetPixels(canvas, p.x, p.y, 1, 1, &value), 0);
        EXPECT_EQ(Rgb(value), p.rgb) << what << " at (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(DrawingTest, RotatedDrawsTurnScaleAndMirrorAboutTheCentre) {
    const int canvas = MakeCanvas(100, 100);
    const int halves = LoadHalves();
    struct Case {
        double scale, angle;
        int mirror;
        std::vector<PointColor> points;
        const char* what;
    };
    // At scale 1 the 20 x 10 picture centred on (50, 50) covers x 40 to 59 and y 45 to 54. A
    // quarter turn brings its red left end to the top, because y grows downwards. Doubled, it
    // covers x 30 to 69 and y 40 to 59, so y 41 is inside and y 39 outside. A negative scale flips
    // both axes, which equals a half turn.
    const Case cases[] = {
        {1, 0, 0, {{45, 50, 0xFF0000}, {55, 50, 0x00FF00}, {50, 44, 0}, {61, 50, 0}}, "plain"},
        {1, Pi / 2, 0, {{50, 45, 0xFF0000}, {50, 55, 0x00FF00}, {44, 50, 0}}, "quarter turn clockwise"},
        {1, 0, 1, {{45, 50, 0x00FF00}, {55, 50, 0xFF0000}}, "mirrored"},
        {2, 0, 0, {{32, 50, 0xFF0000}, {68, 50, 0x00FF00}, {45, 41, 0xFF0000}, {45, 39, 0}}, "doubled"},
        {-1, 0, 0, {{45, 50, 0x00FF00}, {55, 50, 0xFF0000}}, "negative scale: a half turn"},
    };
    for (const Case& c : cases) {
        // Start each case on an empty target, or pixels of the case before would show at the
        // points that expect 0.
        SetRenderTarget(canvas);
        ClearTarget();
        ASSERT_EQ(DrawImageRotated(50, 50, c.scale, c.angle, halves, 1, c.mirror), 0);
        ExpectPoints(this, canvas, c.points, c.what);
    }
}

TEST_F(DrawingTest, PivotDrawsPutThePivotOnThePoint) {
    const int canvas = MakeCanvas(100, 100);
    const int halves = LoadHalves();
    struct Case {
        double scaleX, scaleY, angle;
        int mirror;
        std::vector<PointColor> points;
        const char* what;
    };
    // The pivot (0, 5) is the middle of the picture's left edge, so the unturned picture runs from
    // x 50 to 69. Twice as wide it reaches x 89, with green from 70. Three times as high it covers
    // y 35 to 64. Mirrored, it extends to the left of the point, with red at x 40 to 49 and green
    // at 30 to 39.
    const Case cases[] = {
        {1, 1, 0, 0, {{52, 50, 0xFF0000}, {62, 50, 0x00FF00}, {47, 50, 0}}, "left edge on the point"},
        {1, 1, Pi / 2, 0, {{50, 52, 0xFF0000}, {50, 62, 0x00FF00}, {50, 47, 0}}, "hanging down"},
        {2, 1, 0, 0, {{55, 50, 0xFF0000}, {75, 50, 0x00FF00}, {91, 50, 0}, {55, 44, 0}}, "stretched along x"},
        {1, 3, 0, 0, {{55, 37, 0xFF0000}, {55, 63, 0xFF0000}, {55, 34, 0}}, "stretched across"},
        {1, 1, 0, 1, {{48, 50, 0xFF0000}, {35, 50, 0x00FF00}, {52, 50, 0}}, "mirrored about the pivot"},
    };
    for (const Case& c : cases) {
        SetRenderTarget(canvas);
        ClearTarget();
        // The pivot is given in pixels of the picture before scaling, which is why (0, 5) serves
        // for every case.
        ASSERT_EQ(DrawImageRotatedPivot(50, 50, 0, 5, c.scaleX, c.scaleY, c.angle, halves, 1, c.mirror), 0);
        ExpectPoints(this, canvas, c.points, c.what);
    }
}

TEST_F(DrawingTest, QuadMapsThePictureOntoItsCorners) {
    const int canvas = MakeCanvas(64, 64);
    const int halves = LoadHalves();
    // The corners go clockwise from the picture's top left. Here they span x 10 to 49 and y 10 to
    // 29, with red up to x 29 and green from x 30.
    ASSERT_EQ(DrawImageQuad(10, 10, 50, 10, 50, 30, 10, 30, halves, 1), 0);
    ExpectPoints(this, canvas, {{12, 12, 0xFF0000}, {28, 28, 0xFF0000}, {32, 12, 0x00FF00}, {48, 28, 0x00FF00},
                                {9, 20, 0}, {51, 20, 0}, {30, 31, 0}}, "axis-aligned quad");
    SetRenderTarget(canvas);
    ClearTarget();
    // The picture's top left corner now lies at the right, so the halves change places without any
    // mirror argument.
    ASSERT_EQ(DrawImageQuad(50, 10, 10, 10, 10, 30, 50, 30, halves, 1), 0);
    ExpectPoints(this, canvas, {{12, 20, 0x00FF00}, {48, 20, 0xFF0000}}, "corners swapped left to right");

    SetRenderTarget(canvas);
    ClearTarget();
    // A tint of (0, 0, 255) removes red and green, and the picture has no blue, so nothing but
    // black is left.
    SetTint(0, 0, 255);
    ASSERT_EQ(DrawImageQuad(10, 10, 50, 10, 50, 30, 10, 30, halves, 1), 0);
    SetTint(255, 255, 255);
    EXPECT_EQ(Rgb(PixelAt(canvas, 12, 12)), 0u) << "red tinted blue is black";
}

TEST_F(DrawingTest, CircleOutlineDrawsTheRingOnly) {
    const int canvas = MakeCanvas(64, 64);
    // With radius 10 the ring passes through x 22 and 42 on the middle row. The centre stays
    // empty, and so does x 43, just outside.
    ASSERT_EQ(DrawCircleOutline(32, 32, 10, PackColor(255, 255, 0)), 0);
    ExpectPoints(this, canvas, {{42, 32, 0xFFFF00}, {22, 32, 0xFFFF00}, {32, 42, 0xFFFF00}, {32, 22, 0xFFFF00},
                                {32, 32, 0}, {43, 32, 0}}, "ring of radius 10");
}

TEST_F(DrawingTest, DrawsOfMissingPicturesFailQuietly) {
    const int canvas = MakeCanvas(16, 16);
    // Handles that name no picture, whether zero, negative or simply not in use, make the draw
    // return -1 and leave the target as it was.
    EXPECT_EQ(DrawImage(0, 0, 0, 1), -1);
    EXPECT_EQ(DrawImage(0, 0, -1, 1), -1);
    EXPECT_EQ(DrawImageRotated(8, 8, 1, 0, 999, 1, 0), -1);
    EXPECT_EQ(DrawImageQuad(0, 0, 1, 0, 1, 1, 0, 1, 77, 1), -1);
    EXPECT_EQ(Rgb(PixelAt(canvas, 8, 8)), 0u);
}

TEST_F(DrawingTest, TargetsCanBeDrawnAsPictures) {
    const int source = MakeCanvas(16, 16);
    DrawRect(0, 0, 8, 16, PackColor(0, 0, 255), 1);
    // The new canvas becomes the current target, so source can now be drawn into it as a picture.
    const int canvas = MakeCanvas(32, 32);
    ASSERT_EQ(DrawImage(4, 4, source, 1), 0);
    EXPECT_EQ(Rgb(PixelAt(canvas, 5, 5)), 0x0000FFu);
    int width = 0, height = 0;
    ASSERT_EQ(GetImageSize(source, &width, &height), 0);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // Releasing the target in use must not leave a dead handle selected: drawing falls back to the
    // back buffer.
    EXPECT_EQ(ReleaseHandle(canvas), 0) << "releasing the current target";
    EXPECT_EQ(GetRenderTarget(), BackBufferTarget);
    EXPECT_EQ(ReleaseHandle(source), 0);
    // With both targets released, the count has to be back at the fixture's starting value.
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

// A target made with an alpha channel keeps the holes drawn into it; one made
// without (the view) is opaque, also when it is drawn with the transparent flag.
TEST_F(DrawingTest, TransparentDrawsOfTargetsFollowTheirAlphaChannel) {
    // Set the transparent colour before loading, since it decides which pixels of the picture
    // become holes.
    SetTransparentColor(255, 0, 255);
    platform_test::Picture picture = MakePicture(8, 8, 0xFF00FF);
    // The left half turns blue and the right half keeps the transparent colour, so that half is
    // the hole.
    FillRect(picture, 0, 0, 4, 8, 0x0000FF);
    WriteBytes("holed.bmp", EncodeBmp(picture));
    const int holed = LoadImageFile("holed.bmp");
    ASSERT_GT(holed, 0);
    struct Case {
        int withAlpha;
        int transparent;
        std::uint32_t hole;   // what the right half shows over a white canvas
    };
    // The white canvas shows through only when the source target has an alpha channel and the draw
    // asks for transparency. In the other three rows the hole's own colour appears.
    const Case cases[] = {
        {1, 1, 0xFFFFFF},
        {1, 0, 0xFF00FF},
        {0, 1, 0xFF00FF},
        {0, 0, 0xFF00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.withAlpha << " transparent " << c.transparent);
        const int source = CreateRenderTarget(8, 8, c.withAlpha);
        ASSERT_GT(source, 0);
        ASSERT_EQ(SetRenderTarget(source), 0);
        ASSERT_EQ(DrawImage(0, 0, holed, 0), 0);   // copies the holes as they are
        const int canvas = MakeCanvas(32, 16);
        DrawRect(0, 0, 32, 16, PackColor(255, 255, 255), 1);
        // The picture grows from 8 to 32 columns, with the border at x 16. The samples at 4 and 28
        // lie far enough from it that the bilinear filter does not mix the two halves there.
        SetScaleFilter(1);
        ASSERT_EQ(DrawImageStretched(0, 0, 32, 16, source, c.transparent), 0);
        SetScaleFilter(0);
        EXPECT_EQ(Rgb(PixelAt(canvas, 4, 8)), 0x0000FFu);
        EXPECT_EQ(Rgb(PixelAt(canvas, 28, 8)), c.hole);
        // Select the back buffer first, so that neither released handle is the current target.
        SetRenderTarget(BackBufferTarget);
        ReleaseHandle(canvas);
        ReleaseHandle(source);
    }
    ReleaseHandle(holed);
    EXPECT_EQ(CountLiveHandles(), startHandles_);
}

TEST_F(DrawingTest, WithPixelDrawingOffDrawsAreTracedButChangeNoPixels) {
    const int canvas = MakeCanvas(32, 16);
    const int picture = LoadSolid(0x0000FF);
    // A green mark made while drawing is still on. It must survive the ClearTarget call below,
    // which would otherwise wipe it out.
    ASSERT_EQ(DrawRect(0, 0, 4, 4, PackColor(0, 255, 0), 1), 0);
    SetPixelDrawing(false);
    StartDrawTrace();
    EXPECT_EQ(DrawRect(10, 5, 20, 15, PackColor(255, 0, 0), 1), 0);
    EXPECT_EQ(DrawImage(2, 8, picture, 1), 0);
    EXPECT_EQ(ClearTarget(), 0);
    StopDrawTrace();
    // Switch pixels back on before the checks, as the last part of the test draws again.
    SetPixelDrawing(true);
    // The rectangle, the picture and the clear each leave one entry.
    EXPECT_EQ(DrawTraceCount(), 3) << "the draws are still traced";
    EXPECT_EQ(Rgb(PixelAt(canvas, 12, 8)), 0u) << "the rectangle left no pixels";
    EXPECT_EQ(Rgb(PixelAt(canvas, 4, 10)), 0u) << "nor did the picture";
    EXPECT_EQ(Rgb(PixelAt(canvas, 1, 1)), 0x00FF00u) << "nor the clear";
    // Back on, draws show again.
    ASSERT_EQ(DrawRect(10, 5, 20, 15, PackColor(255, 0, 0), 1), 0);
    EXPECT_EQ(Rgb(PixelAt(canvas, 12, 8)), 0xFF0000u);
}

TEST_F(DrawingTest, TraceRecordsEachDrawWithItsState) {
    const int canvas = CreateRenderTarget(32, 32, 1);
    const int halves = LoadHalves();
    // The trace starts before the target is selected, so that selection becomes entry 0.
    // SetBlending and SetTint get no entries of their own: their values show up in the draws made
    // under them, which is why four entries are expected.
    StartDrawTrace();
    SetRenderTarget(canvas);
    DrawImage(3, 4, halves, 1);
    SetBlending(2, 90);
    SetTint(10, 20, 30);
    DrawImageRotated(5.5, 6.5, 2.0, 0.25, halves, 1, 1);
    SetBlending(0, 255);
    SetTint(255, 255, 255);
    DrawRect(1, 2, 3, 4, PackColor(1, 2, 3), 1);
    StopDrawTrace();
    DrawRect(0, 0, 1, 1, 0, 1);   // not recorded

    ASSERT_EQ(DrawTraceCount(), 4);
    const DrawTraceEntry* entries = DrawTraceEntries();
    EXPECT_EQ(entries[0].op, DrawOp::SetTarget);
    EXPECT_EQ(entries[0].handle, canvas);
    EXPECT_EQ(entries[1].op, DrawOp::Image);
    EXPECT_EQ(entries[1].handle, halves);
    EXPECT_EQ(entries[1].target, canvas);
    EXPECT_EQ(entries[1].x, 3);
    EXPECT_EQ(entries[1].y, 4);
    // Entry 1 was drawn before SetBlending(2, 90), so it must keep mode 0 and not take on the
    // later state.
    EXPECT_EQ(entries[1].blendMode, 0);
    EXPECT_EQ(entries[2].op, DrawOp::ImageRotated);
    // 5.5, 2.0 and 0.25 are exact in binary, so comparing them with EXPECT_EQ holds in either
    // float or double.
    EXPECT_EQ(entries[2].x, 5.5);
    EXPECT_EQ(entries[2].scale, 2.0);
    EXPECT_EQ(entries[2].angle, 0.25);
    EXPECT_EQ(entries[2].mirror, 1);
    EXPECT_EQ(entries[2].blendMode, 2);
    EXPECT_EQ(entries[2].blendLevel, 90);
    EXPECT_EQ(entries[2].tintR, 10);
    EXPECT_EQ(entries[2].tintG, 20);
    EXPECT_EQ(entries[2].tintB, 30);
    EXPECT_EQ(entries[3].op, DrawOp::Rect);
    EXPECT_EQ(entries[3].color, PackColor(1, 2, 3));
    EXPECT_EQ(entries[3].x2, 3);
    EXPECT_EQ(entries[3].y2, 4);
    EXPECT_EQ(DrawTraceDropped(), 0);
}

TEST_F(DrawingTest, TraceCountsDrawsPastItsCapacity) {
    MakeCanvas(8, 8);
    StartDrawTrace();
    // Empty rectangles are enough here, because a draw that covers no pixels is traced all the
    // same.
    for (int i = 0; i < DrawTraceCapacity + 5; ++i) {
        DrawRect(0, 0, 0, 0, 0, 1);
    }
    StopDrawTrace();
    // Draws past the capacity are counted as dropped and do not make the list longer.
    EXPECT_EQ(DrawTraceCount(), DrawTraceCapacity);
    EXPECT_EQ(DrawTraceDropped(), 5);
    StartDrawTrace();
    EXPECT_EQ(DrawTraceCount(), 0) << "a new trace starts empty";
    StopDrawTrace();
}

TEST_F(DrawingTest, SavedTargetImageLoadsBackWithTheSamePixels) {
    MakeCanvas(32, 32);
    DrawRect(2, 2, 7, 10, PackColor(255, 0, 0), 1);
    DrawRect(7, 2, 12, 10, PackColor(0, 0, 255), 1);
    // The right and bottom edges are exclusive, so the saved picture is 12 - 2 = 10 wide and 10 -
    // 2 = 8 high.
    ASSERT_EQ(SaveTargetImage(2, 2, 12, 10, "shot.bmp", 80, 2, -1), 0);
    // No temporary file may remain after a successful save.
    EXPECT_FALSE(std::filesystem::exists("shot.bmp.part"));

    const int loaded = LoadImageFile("shot.bmp");
    ASSERT_GT(loaded, 0);
    int width = 0, height = 0;
    ASSERT_EQ(GetImageSize(loaded, &width, &height), 0);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 8);
    const int check = MakeCanvas(16, 16);
    DrawImage(0, 0, loaded, 1);
    // Cut out from x 2, red fills columns 0 to 4 and blue columns 5 to 9. Column 10 and row 8 lie
    // just outside the picture and stay black.
    ExpectPoints(this, check, {{0, 0, 0xFF0000}, {4, 7, 0xFF0000}, {5, 0, 0x0000FF}, {9, 7, 0x0000FF},
                               {10, 0, 0}, {0, 8, 0}}, "loaded screenshot");
}

TEST_F(DrawingTest, SavingIntoAMissingFolderFailsAndLeavesFilesAlone) {
    MakeCanvas(16, 16);
    // The save fails and does not create the folder.
    EXPECT_EQ(SaveTargetImage(0, 0, 16, 16, "ScreenShots/SS0000.bmp", 80, 2, -1), -1);
    EXPECT_FALSE(std::filesystem::exists("ScreenShots"));

    WriteBytes("keep.bmp", {1, 2, 3});
    // Left and right are both 5, so the width is 0. The call must refuse before it opens the file,
    // or the three bytes already there would be lost.
    EXPECT_EQ(SaveTargetImage(5, 5, 5, 9, "keep.bmp", 80, 2, -1), -1) << "an empty rectangle";
    EXPECT_EQ(platform_test::ReadBytes("keep.bmp").size(), 3u);
}

}  // namespace

namespace {

// A draw over the whole target hides what came before only when it leaves no
// pixel of it showing: a picture with holes, or a blended draw, does not.
TEST_F(DrawingTest, DrawsUnderAWholeTargetDrawShowWhereItLetsThemThrough) {
    SetTransparentColor(255, 0, 255);
    platform_test::Picture picture = MakePicture(8, 8, 0xFF00FF);
    FillRect(picture, 0, 0, 4, 8, 0x0000FF);
    WriteBytes("holed8.bmp", EncodeBmp(picture));
    const int holed = LoadImageFile("holed8.bmp");
    const int solid = LoadSolid(0x00FF00);
    ASSERT_GT(holed, 0);
    // One picture drawn over a red canvas of exactly its size, with the colours expected in its
    // left and right halves.
    struct Case {
        int picture;
        int transparent;
        int blend;
        std::uint32_t left, right;   // what x 1 and x 6 show over the red first draw
        const char* what;
    };
    // In the additive row green over red gives yellow, which needs the red below it to have been
    // drawn.
    const Case cases[] = {
        {holed, 1, 0, 0x0000FF, 0xFF0000, "holes show the red"},
        {holed, 0, 0, 0x0000FF, 0xFF00FF, "an opaque copy hides it"},
        {solid, 1, 0, 0x00FF00, 0x00FF00, "a solid picture hides it"},
        {solid, 1, 2, 0xFFFF00, 0xFFFF00, "an additive draw adds to it"},
    };
    for (const Case& c : cases) {
        const int canvas = MakeCanvas(8, 8);
        // The draw that must still show through where the next one lets it, even though that one
        // covers the whole target.
        DrawRect(0, 0, 8, 8, PackColor(255, 0, 0), 1);
        SetBlending(c.blend, 255);
        ASSERT_EQ(DrawImage(0, 0, c.picture, c.transparent), 0);
        // Back to plain drawing before the next round, whose red rectangle must not be blended.
        SetBlending(0, 255);
        EXPECT_EQ(platform_test::Rgb(PixelAt(canvas, 1, 4)), c.left) << c.what;
        EXPECT_EQ(platform_test::Rgb(PixelAt(canvas, 6, 4)), c.right) << c.what;
        SetRenderTarget(BackBufferTarget);
        ReleaseHandle(canvas);
    }
}

}  // namespace
