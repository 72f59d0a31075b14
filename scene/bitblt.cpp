// SPDX-License-Identifier: MIT
#include "bitblt.h"

#include <algorithm>

namespace velkrin {
namespace {

using RowOp = void (*)(std::uint32_t* d, const std::uint32_t* s, std::size_t n);

void copyRow(std::uint32_t* d, const std::uint32_t* s, std::size_t n)
{
    std::copy_n(s, n, d);
}

void mergePaintRow(std::uint32_t* d, const std::uint32_t* s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        d[i] = ~s[i] | d[i];
}

void andRow(std::uint32_t* d, const std::uint32_t* s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        d[i] = s[i] & d[i];
}

// The rectangle is already clipped to both surfaces. The operation is a template argument so
// that it is chosen once per call and inlined into the loop over rows.
template <RowOp op>
void blitRows(Surface& dest, const Rect& to, const Surface& src, std::int64_t sx, std::int64_t sy)
{
    const auto n = static_cast<std::size_t>(to.width);
    // Whole rows of two surfaces of one width lie end to end in both: one run, not one a row. In
    // WebAssembly each run of a copy is a memory.copy with a set-up of its own; the background's
    // restore in one took a frame's composition from 7.3 to 6.5 us (build/web/compose_bench.js).
    if (to.width == dest.width() && to.width == src.width()) {
        op(dest.row(static_cast<int>(to.y)).data(), src.row(static_cast<int>(sy)).data(),
           n * static_cast<std::size_t>(to.height));
        return;
    }
    for (std::int64_t r = 0; r < to.height; ++r) {
        std::uint32_t* d = dest.row(static_cast<int>(to.y + r)).data() + to.x;
        const std::uint32_t* s = src.row(static_cast<int>(sy + r)).data() + sx;
        op(d, s, n);
    }
}

using Blit = void (*)(Surface& dest, const Rect& to, const Surface& src, std::int64_t sx, std::int64_t sy);

struct RasterOp {
    std::uint32_t code;
    Blit blit;
};

constexpr RasterOp kRasterOps[] = {
    {SRCCOPY, blitRows<copyRow>},          // s
    {MERGEPAINT, blitRows<mergePaintRow>}, // (NOT s) OR d
    {SRCAND, blitRows<andRow>},            // s AND d
};

Blit findBlit(std::uint32_t code)
{
    for (const RasterOp& op : kRasterOps) {
        if (op.code == code)
            return op.blit;
    }
    return nullptr;
}

} // namespace

bool BitBlt(Surface& dest, int xDest, int yDest, int width, int height, const Surface& src, int xSrc, int ySrc,
            std::uint32_t rop)
{
    const Blit blit = findBlit(rop);
    if (blit == nullptr)
        return false;

    // Place the source surface in destination coordinates, then clip once against everything.
    const std::int64_t dx = std::int64_t{xDest} - xSrc;
    const std::int64_t dy = std::int64_t{yDest} - ySrc;
    const Rect srcInDest{dx, dy, src.width(), src.height()};
    const Rect to = Rect{xDest, yDest, width, height}.intersected(dest.bounds()).intersected(srcInDest);
    if (to.empty())
        return true;

    const std::int64_t sx = to.x - dx;
    const std::int64_t sy = to.y - dy;
    if (&src == &dest) {
        // Where the two rectangles overlap, rows would read pixels this very call already
        // wrote; take the source rectangle aside first. Only a self-transfer allocates.
        Surface copy(static_cast<int>(to.width), static_cast<int>(to.height));
        blitRows<copyRow>(copy, copy.bounds(), src, sx, sy);
        blit(dest, to, copy, 0, 0);
        return true;
    }
    blit(dest, to, src, sx, sy);
    return true;
}

} // namespace velkrin
