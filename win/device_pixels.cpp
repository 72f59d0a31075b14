// SPDX-License-Identifier: MIT
#include "device_pixels.h"

#include <algorithm>
#include <cassert>

namespace velkrin::win {

// Turns design positions into device positions and enlarges part of a surface by repeating pixels.
// ScaleArea takes every size as the difference of two rounded edges. Negative input is mirrored
// because division truncates towards zero: at 144 dpi, 3 gives 5 and -3 gives -5, not -4.
int DevicePixels(std::int64_t pixels, unsigned dpi)
{
    if (pixels < 0)
        return -DevicePixels(-pixels, dpi);
    return static_cast<int>((pixels * dpi + kDesignDpi / 2) / kDesignDpi);
}

void ScaleArea(const Surface& surface, Rect area, unsigned dpi, std::vector<std::uint32_t>& out)
{
    assert(!area.empty() && area.intersected(surface.bounds()).width == area.width
           && area.intersected(surface.bounds()).height == area.height);
    // Rounding the width alone could differ: at 144 dpi, column 1 spans 2 to 3, one pixel, though
    // DevicePixels(1) is 2.
    const auto width = static_cast<std::size_t>(DevicePixels(area.x + area.width, dpi) - DevicePixels(area.x, dpi));
    const auto height = static_cast<std::size_t>(DevicePixels(area.y + area.height, dpi) - DevicePixels(area.y, dpi));
    out.resize(width * height);
    std::uint32_t* at = out.data();
    for (auto y = area.y; y < area.y + area.height; ++y) {
        const int rows = DevicePixels(y + 1, dpi) - DevicePixels(y, dpi);
        if (rows == 0)
            continue; // below the design's scale some rows show nowhere
        const auto source = surface.row(static_cast<int>(y));
        // The column counts add up to width, so the fill ends exactly one device row after first.
        std::uint32_t* const first = at;
        for (auto x = area.x; x < area.x + area.width; ++x)
            at = std::fill_n(at, DevicePixels(x + 1, dpi) - DevicePixels(x, dpi), source[static_cast<std::size_t>(x)]);
        // The scene row's other device rows are copies of its first.
        for (int copy = rows; copy > 1; --copy)
            at = std::copy(first, first + width, at);
    }
}

} // namespace velkrin::win
