#include "platform/compositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Picture {
    std::vector<std::uint32_t> pixels;
    PixelImage image;
    Picture(int w, int h, bool alpha) : pixels(static_cast<size_t>(w) * h) {
        image = PixelImage{pixels.data(), w, h, w, alpha};
    }
};

class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override { StartCompositor(1); }
    void TearDown() override {
        SetCompositorFourAtATime(true);
        StopCompositor();
    }
};

DrawCommand Blit(PixelImage* dest, const PixelImage* source, BlendKind blend, int x, int y, int w, int h) {
    DrawCommand c{};
    c.kind = CommandKind::Blit;
    c.blend = blend;
    c.level = 255;
    c.tintR = c.tintG = c.tintB = 255;
    c.dest = dest;
    c.source = source;
    c.cellW = w;
    c.cellH = h;
    c.x = x;
    c.y = y;
    c.boxX1 = x;
    c.boxY1 = y;
    c.boxX2 = x + w;
    c.boxY2 = y + h;
    return c;
}

// The additive blend's sums on single pixels: colour channels saturate, the
// destination keeps its alpha, and a texel of alpha 0 (which keeps its colour
// for opaque copies) adds nothing, also when the level takes the alpha to 0.
TEST_F(CompositorTest, AddSaturatesTheColourAndKeepsTheDestinationAlpha) {
    struct Case {
        std::uint32_t dest, source;
        std::uint8_t level;
        std::uint32_t expected;
    } cases[] = {
        {0xFF80FF10u, 0x80A00005u, 255, 0xFFFFFF15u},
        {0x40102030u, 0xFF010203u, 255, 0x40112233u},
        {0xFF102030u, 0x00FFFFFFu, 255, 0xFF102030u},   // alpha 0: nothing
        {0xFF102030u, 0x01010101u, 100, 0xFF102030u},   // the level takes it to alpha 0
        {0xFF000000u, 0xFF804020u, 128, 0xFF402010u},
    };
    for (bool four : {true, false}) {
        SetCompositorFourAtATime(four);
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << k.dest << " + " << k.source << (four ? " four" : " one"));
            // Five in a row, so the four-at-a-time loop and the one after it both see the case.
            Picture dest(5, 1, true), source(5, 1, true);
            for (auto& p : dest.pixels) p = k.dest;
            for (auto& p : source.pixels) p = k.source;
            DrawCommand c = Blit(&dest.image, &source.image, BlendKind::Add, 0, 0, 5, 1);
            c.level = k.level;
            QueueDrawCommand(c);
            FlushDrawCommands();
            for (std::uint32_t p : dest.pixels) EXPECT_EQ(p, k.expected);
        }
    }
}

// Random pictures drawn every way, four pixels at a time and one at a time,
// must give the same pixels bit for bit.
TEST_F(CompositorTest, FourAtATimeGivesThePixelsOfOneAtATime) {
    std::mt19937 rng(7);
    auto byte = [&rng] { return static_cast<std::uint32_t>(rng() & 0xFF); };
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    constexpr int W = 96, H = 64;
    Picture source(W, H, true);
    for (int i = 0; i < W * H; ++i) {
        const int kind = pick(5);
        const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : byte();
        const std::uint32_t argb = a << 24 | byte() << 16 | byte() << 8 | byte();
        // Mostly loaded pictures; some texels as a target can hold them, colour above alpha.
        source.pixels[i] = pick(8) == 0 ? argb : PremultiplyPixel(argb);
    }
    Picture start(W, H, true);
    for (auto& p : start.pixels) p = static_cast<std::uint32_t>(rng());
    const BlendKind blends[] = {BlendKind::Copy, BlendKind::Over, BlendKind::Add};
    int differing = 0;
    for (int n = 0; n < 600; ++n) {
        DrawCommand c{};
        c.blend = blends[pick(3)];
        c.level = pick(2) ? 255 : static_cast<std::uint8_t>(byte());
        c.tinted = pick(3) == 0;
        c.tintR = c.tinted ? static_cast<std::uint8_t>(byte()) : 255;
        c.tintG = c.tinted ? static_cast<std::uint8_t>(byte()) : 255;
        c.tintB = c.tinted ? static_cast<std::uint8_t>(byte()) : 255;
        c.source = &source.image;
        c.cellX = pick(20);
        c.cellY = pick(20);
        c.cellW = 1 + pick(W - c.cellX);
        c.cellH = 1 + pick(H - c.cellY);
        c.boxX1 = pick(W - 1);
        c.boxY1 = pick(H - 1);
        c.boxX2 = c.boxX1 + 1 + pick(W - c.boxX1);
        c.boxY2 = c.boxY1 + 1 + pick(H - c.boxY1);
        if (pick(3) == 0) {
            c.kind = CommandKind::Blit;
            c.x = c.boxX1 - pick(4);
            c.y = c.boxY1 - pick(4);
            c.boxX2 = std::min(c.boxX2, c.x + c.cellW);
            c.boxY2 = std::min(c.boxY2, c.y + c.cellH);
            if (c.boxX2 <= c.boxX1 || c.boxY2 <= c.boxY1) continue;
        } else {
            // Turned and scaled about the box's middle.
            c.kind = CommandKind::Mapped;
            c.bilinear = pick(2) == 0;
            const double angle = (rng() % 6283) / 1000.0, scale = 0.3 + (rng() % 3000) / 1000.0;
            const double cosA = std::cos(angle) / scale, sinA = std::sin(angle) / scale;
            const double mx = (c.boxX1 + c.boxX2) / 2.0, my = (c.boxY1 + c.boxY2) / 2.0;
            c.map[0] = cosA;
            c.map[1] = sinA;
            c.map[2] = c.cellW / 2.0 - cosA * mx - sinA * my;
            c.map[3] = -sinA;
            c.map[4] = cosA;
            c.map[5] = c.cellH / 2.0 + sinA * mx - cosA * my;
        }
        const bool destAlpha = pick(4) != 0;
        std::vector<std::uint32_t> result[2];
        for (int four = 0; four < 2; ++four) {
            SetCompositorFourAtATime(four == 0);
            Picture dest(W, H, destAlpha);
            dest.pixels = start.pixels;
            dest.image.pixels = dest.pixels.data();
            c.dest = &dest.image;
            QueueDrawCommand(c);
            FlushDrawCommands();
            result[four] = dest.pixels;
        }
        differing += result[0] != start.pixels ? 1 : 0;
        ASSERT_EQ(result[0], result[1]) << "draw " << n << ": kind " << int(c.kind) << " blend " << int(c.blend)
                                        << " level " << int(c.level) << " tinted " << c.tinted;
    }
    EXPECT_GT(differing, 400);   // the draws did draw
}

}  // namespace
