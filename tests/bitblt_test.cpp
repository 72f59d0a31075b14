// SPDX-License-Identifier: MIT
#include "mask_formula.h"
#include "scene/bitblt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace velkrin {
namespace {

// The three operations on mixed bit patterns, worked out by hand from their formulas:
// SRCCOPY s, MERGEPAINT (NOT s) OR d, SRCAND s AND d. Every pixel is 0xFFRRGGBB, and the
// top byte must come out 0xFF as well.
TEST(BitBlt, RasterOperationsOnMixedBits)
{
    struct {
        std::uint32_t rop, d, s, expected;
    } const cases[] = {
        {SRCCOPY, 0xFFF0A50F, 0xFF33CC55, 0xFF33CC55},
        {MERGEPAINT, 0xFFF0A50F, 0xFF33CC55, 0xFFFCB7AF},
        {SRCAND, 0xFFF0A50F, 0xFF33CC55, 0xFF308405},
        {MERGEPAINT, 0xFF000000, 0xFFFFFFFF, 0xFF000000}, // white mask keeps the scene
        {MERGEPAINT, 0xFF123456, 0xFF000000, 0xFFFFFFFF}, // black mask whitens it
        {MERGEPAINT, 0xFF5A5A5A, 0xFFA5A5A5, 0xFF5A5A5A},
        {SRCAND, 0xFF5A5A5A, 0xFFA5A5A5, 0xFF000000},
        {SRCAND, 0xFF123456, 0xFFFFFFFF, 0xFF123456}, // white sprite keeps the scene
    };
    for (const auto& c : cases) {
        Surface dest(1, 1, c.d);
        const Surface src(1, 1, c.s);
        EXPECT_TRUE(BitBlt(dest, 0, 0, 1, 1, src, 0, 0, c.rop));
        EXPECT_EQ(dest.pixel(0, 0), c.expected) << std::hex << "rop " << c.rop << " d " << c.d << " s " << c.s;
    }
}

TEST(BitBlt, UnknownRasterCodeFailsAndChangesNothing)
{
    Surface dest(2, 2, 0xFF112233);
    const Surface src(2, 2, 0xFF445566);
    for (std::uint32_t rop : {0u, 0x00CC0021u, 0x00EE0086u /* a real code we do not use */}) {
        EXPECT_FALSE(BitBlt(dest, 0, 0, 2, 2, src, 0, 0, rop));
        EXPECT_EQ(dest, Surface(2, 2, 0xFF112233));
    }
}

Surface numbered(int width, int height, std::uint32_t base)
{
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.setPixel(x, y, 0xFF000000 | (base + static_cast<std::uint32_t>(y * 16 + x)));
    return s;
}

// An independent oracle: visit every pixel of the requested rectangle and copy it when both
// ends lie inside their surfaces.
Surface naiveCopy(Surface dest, int xd, int yd, int w, int h, const Surface& src, int xs, int ys)
{
    for (long long j = 0; j < h; ++j) {
        for (long long i = 0; i < w; ++i) {
            const long long dx = xd + i, dy = yd + j, sx = xs + i, sy = ys + j;
            if (dx >= 0 && dy >= 0 && dx < dest.width() && dy < dest.height() && sx >= 0 && sy >= 0 && sx < src.width()
                && sy < src.height())
                dest.setPixel(static_cast<int>(dx), static_cast<int>(dy),
                              src.pixel(static_cast<int>(sx), static_cast<int>(sy)));
        }
    }
    return dest;
}

TEST(BitBlt, ClipsAgainstBothSurfacesAtEveryEdge)
{
    struct {
        int xd, yd, w, h, xs, ys;
    } const cases[] = {
        {0, 0, 5, 4, 0, 0},    // whole
        {1, 1, 2, 2, 1, 0},    // inside
        {-2, 0, 5, 4, 0, 0},   // off the destination's left
        {3, 0, 5, 4, 0, 0},    // off its right
        {0, -3, 5, 4, 0, 0},   // off its top
        {0, 2, 5, 4, 0, 0},    // off its bottom
        {0, 0, 5, 4, -1, -2},  // source starts before its surface
        {0, 0, 5, 4, 2, 1},    // source runs past its surface
        {-1, -1, 9, 9, -3, 2}, // everything at once
        {4, 3, 1, 1, 2, 2},    // last pixel only
        {5, 0, 3, 3, 0, 0},    // wholly right of the destination
        {0, 0, 3, 3, 4, 0},    // wholly right of the source
        {0, 0, 3, 3, 0, 2},    // wholly below it
        {0, 1, 2, 3, 2, 1},    // its last column and row
        {0, 0, 0, 3, 0, 0},    // zero width
        {0, 0, 3, -2, 0, 0},   // negative height
        {INT_MAX, INT_MAX, 3, 3, 0, 0},
        {INT_MIN, INT_MIN, 3, 3, INT_MIN, INT_MIN},
        {0, 0, 3, 3, INT_MIN, INT_MIN},
        {INT_MAX - 1, 0, 3, 3, INT_MIN, 0},
    };
    // Neither surface is square, so a width taken for a height shows.
    const Surface src = numbered(4, 2, 0x100);
    const Surface original = numbered(5, 4, 0x800);
    for (const auto& c : cases) {
        Surface dest = original;
        EXPECT_TRUE(BitBlt(dest, c.xd, c.yd, c.w, c.h, src, c.xs, c.ys, SRCCOPY));
        EXPECT_EQ(dest, naiveCopy(original, c.xd, c.yd, c.w, c.h, src, c.xs, c.ys))
            << c.xd << "," << c.yd << " " << c.w << "x" << c.h << " from " << c.xs << "," << c.ys;
    }
}

TEST(BitBlt, HugeRectanglesClipToTheSurfaces)
{
    // The oracle visits every requested pixel, so it gets a rectangle just larger than both
    // surfaces; BitBlt gets the largest there is and must do the same.
    const Surface src = numbered(4, 2, 0x100);
    const Surface original = numbered(5, 4, 0x800);
    Surface dest = original;
    EXPECT_TRUE(BitBlt(dest, 1, 1, INT_MAX, INT_MAX, src, 0, 0, SRCCOPY));
    EXPECT_EQ(dest, naiveCopy(original, 1, 1, 16, 16, src, 0, 0));

    dest = original;
    EXPECT_TRUE(BitBlt(dest, INT_MIN, INT_MIN, INT_MAX, INT_MAX, src, INT_MIN, INT_MIN, SRCCOPY));
    EXPECT_EQ(dest, original); // the rectangle ends at -1, just short of both surfaces
}

// Each operation beside its formula, written from its definition.
struct Formula {
    std::uint32_t rop;
    std::uint32_t (*of)(std::uint32_t source, std::uint32_t dest);
};
constexpr Formula kFormulas[] = {
    {SRCCOPY, [](std::uint32_t source, std::uint32_t) { return source; }},
    {MERGEPAINT, testing::MergePaint},
    {SRCAND, testing::SrcAnd},
};

TEST(BitBlt, OverlappingTransferWithinOneSurfaceReadsTheOriginal)
{
    struct {
        int xd, yd, xs, ys;
    } const shifts[] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}, {0, 0, 1, 1}};
    for (const auto& s : shifts) {
        for (const Formula& formula : kFormulas) {
            Surface surface = numbered(6, 5, 0x5A0);
            const Surface original = surface;
            EXPECT_TRUE(BitBlt(surface, s.xd, s.yd, 5, 4, surface, s.xs, s.ys, formula.rop));
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 5; ++i) {
                    const std::uint32_t want
                        = formula.of(original.pixel(s.xs + i, s.ys + j), original.pixel(s.xd + i, s.yd + j));
                    ASSERT_EQ(surface.pixel(s.xd + i, s.yd + j), want)
                        << "rop " << formula.rop << " at " << i << "," << j;
                }
            }
        }
    }
}

// Whole rows between two surfaces of one width lie end to end in memory, and land as rows do;
// a wider source's rows do not lie end to end at the destination's width.
TEST(BitBlt, WholeRowsBetweenSurfacesOfOneWidth)
{
    struct {
        int yd, h, ys;
    } const cases[] = {
        {0, 4, 0},  // the whole destination
        {1, 2, 3},  // a band, from lower in the source
        {2, 4, 0},  // off the destination's bottom
        {-1, 9, 2}, // past both surfaces' ends
        {0, 3, -1}, // the source starts above its top
        {0, 4, 4},  // the source's last two rows only
    };
    const Surface original = numbered(5, 4, 0x800);
    for (const Surface& src : {numbered(5, 6, 0x100), numbered(6, 6, 0x100)}) {
        for (const auto& c : cases) {
            for (const Formula& formula : kFormulas) {
                Surface dest = original;
                EXPECT_TRUE(BitBlt(dest, 0, c.yd, 5, c.h, src, 0, c.ys, formula.rop));
                for (int y = 0; y < original.height(); ++y) {
                    const int sy = y - c.yd + c.ys;
                    const bool inside = y >= c.yd && y < c.yd + c.h && sy >= 0 && sy < src.height();
                    for (int x = 0; x < original.width(); ++x) {
                        const std::uint32_t want
                            = inside ? formula.of(src.pixel(x, sy), original.pixel(x, y)) : original.pixel(x, y);
                        ASSERT_EQ(dest.pixel(x, y), want)
                            << "source " << src.width() << " wide, rop " << formula.rop << ", rows " << c.yd << "+"
                            << c.h << " from " << c.ys << ", at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(BitBlt, EveryOperationKeepsTheTopByteOpaque)
{
    // NOT of a black mask would clear the top byte; the destination's 0xFF sets it again.
    for (const Formula& formula : kFormulas) {
        for (std::uint32_t s : {Surface::kBlack, Surface::kWhite, 0xFF5A5A5Au}) {
            Surface dest(4, 1, 0xFF123456);
            const Surface src(4, 1, s);
            BitBlt(dest, 0, 0, 4, 1, src, 0, 0, formula.rop);
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dest.pixel(x, 0) >> 24, 0xFFu) << std::hex << "rop " << formula.rop << " s " << s;
        }
    }
}

} // namespace
} // namespace velkrin
