// SPDX-License-Identifier: MIT
// The scene in whole device pixels at the scales a Windows screen has.

#include "win/device_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace velkrin;
using velkrin::win::DevicePixels;
using velkrin::win::ScaleArea;

// Every pixel its own colour, so that a misplaced one shows.
Surface numbered(int width, int height)
{
    Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        // The row goes in the second-lowest byte and the column in the lowest, so (2, 1) becomes
        // 0xFF000102. Colours stay distinct only while the width is at most 256.
        for (int x = 0; x < width; ++x)
            surface.setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(y * 256 + x));
    }
    return surface;
}

// Gives the device pixels of `area` row by row without padding, so callers index them as row *
// width + column.
std::vector<std::uint32_t> scaled(const Surface& surface, Rect area, unsigned dpi)
{
    std::vector<std::uint32_t> out;
    ScaleArea(surface, area, dpi, out);
    return out;
}

TEST(DevicePixels, RoundsToTheNearestDevicePixelHalvesAway)
{
    struct Case {
        std::int64_t pixels;
        unsigned dpi;
        int wanted;
    };
    // At 144 dpi the factor is 1.5: 3 gives 4.5 and must become 5, where rounding halves to even
    // would give 4. -3 gives -4.5 and must become -5, where rounding halves upwards would give -4.
    for (const Case& c : {Case{0, 144, 0}, Case{1, 144, 2}, Case{2, 144, 3}, Case{3, 144, 5}, Case{240, 144, 360},
                          Case{323, 144, 485}, Case{245, 144, 368}, Case{1, 120, 1}, Case{2, 120, 3},
                          Case{323, 192, 646}, Case{7, 96, 7}, Case{-3, 144, -5}}) {
        EXPECT_EQ(DevicePixels(c.pixels, c.dpi), c.wanted) << c.pixels << " at " << c.dpi;
    }
}

TEST(ScaleArea, TwoByTwoBlocksAtTwiceAndTwoOneAtOneAndAHalf)
{
    // An odd width makes the blocks uneven at 144 dpi: the column edges fall at 0, 2, 3 and 5, so
    // b is one device pixel wide between two neighbours of two.
    const Surface surface = numbered(3, 2);
    const std::uint32_t a = surface.pixel(0, 0), b = surface.pixel(1, 0), c = surface.pixel(2, 0);
    const std::uint32_t d = surface.pixel(0, 1), e = surface.pixel(1, 1), f = surface.pixel(2, 1);
    EXPECT_EQ(scaled(surface, surface.bounds(), 96), (std::vector{a, b, c, d, e, f}));
    EXPECT_EQ(scaled(surface, surface.bounds(), 192),
              (std::vector{a, a, b, b, c, c, a, a, b, b, c, c, d, d, e, e, f, f, d, d, e, e, f, f}));
    // At 150 % device pixel d shows scene pixel floor(2d / 3): columns a a b c c, rows likewise.
    EXPECT_EQ(scaled(surface, surface.bounds(), 144),
              (std::vector{a, a, b, c, c, a, a, b, c, c, d, d, e, f, f}));
}

TEST(ScaleArea, APartIsExactlyItsDevicePixelsInTheWhole)
{
    const Surface surface = numbered(7, 5);
    for (const unsigned dpi : {96u, 120u, 144u, 168u, 192u, 240u, 288u}) {
        const std::vector<std::uint32_t> whole = scaled(surface, surface.bounds(), dpi);
        const int wholeWidth = DevicePixels(7, dpi);
        // The size is asserted first because the loops below index `whole` by it.
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(wholeWidth * DevicePixels(5, dpi))) << dpi;
        // Every device pixel shows the scene pixel whose block holds it, and no blend of two.
        for (int y = 0; y < DevicePixels(5, dpi); ++y) {
            for (int x = 0; x < wholeWidth; ++x) {
                int sx = 0, sy = 0;
                // Scene column sx covers device columns DevicePixels(sx) up to, but not including,
                // DevicePixels(sx + 1). At 144 dpi, x = 2 passes column 0, whose block ends at 2,
                // and stops at column 1, whose block ends at 3.
                while (DevicePixels(sx + 1, dpi) <= x)
                    ++sx;
                while (DevicePixels(sy + 1, dpi) <= y)
                    ++sy;
                ASSERT_EQ(whole[static_cast<std::size_t>(y * wholeWidth + x)], surface.pixel(sx, sy))
                    << x << "," << y << " at " << dpi;
            }
        }
        // Tries every non-empty rectangle inside the 7 by 5 surface: 28 column spans times 15 row
        // spans, 420 at each scale.
        for (int x = 0; x < 7; ++x) {
            for (int y = 0; y < 5; ++y) {
                for (int w = 1; x + w <= 7; ++w) {
                    for (int h = 1; y + h <= 5; ++h) {
                        const std::vector<std::uint32_t> part = scaled(surface, Rect{x, y, w, h}, dpi);
                        const int left = DevicePixels(x, dpi), top = DevicePixels(y, dpi);
                        // The width is the distance between two rounded edges, not the rounded w.
                        // At 144 dpi, x = 1 and w = 1 give 3 - 2 = 1, while DevicePixels(1) is 2;
                        // rounding w would make neighbouring parts overlap.
                        const int width = DevicePixels(x + w, dpi) - left;
                        const int height = DevicePixels(y + h, dpi) - top;
                        ASSERT_EQ(part.size(), static_cast<std::size_t>(width * height));
                        for (int row = 0; row < height; ++row) {
                            for (int column = 0; column < width; ++column) {
                                // The part starts at its own 0, 0, so `top` and `left` shift it to
                                // its place in the whole.
                                ASSERT_EQ(part[static_cast<std::size_t>(row * width + column)],
                                          whole[static_cast<std::size_t>((top + row) * wholeWidth + left + column)])
                                    << Rect{x, y, w, h}.x << "+" << w << "," << y << "+" << h << " at " << dpi;
                            }
                        }
                    }
                }
            }
        }
    }
}

} // namespace
