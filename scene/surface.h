// SPDX-License-Identifier: MIT
#pragma once

#include "rect.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace velkrin {

// The persistent off-screen image of one picture box. Pixels are 0xFFRRGGBB, rows top to
// bottom with no padding: exactly the display's opaque 32-bit format, whose top byte must be
// 0xFF, so the buffer can be shown by wrapping it rather than copying it.
class Surface {
public:
    static constexpr std::uint32_t kBlack = 0xFF000000;
    static constexpr std::uint32_t kWhite = 0xFFFFFFFF;

    Surface() = default;
    Surface(int width, int height, std::uint32_t fill = kBlack)
        : width_(width)
        , height_(height)
        , pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
        assert(width >= 0 && height >= 0);
    }

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rect bounds() const { return {0, 0, width_, height_}; }

    [[nodiscard]] std::span<std::uint32_t> row(int y)
    {
        assert(y >= 0 && y < height_);
        return {pixels_.data() + offset(0, y), static_cast<std::size_t>(width_)};
    }
    [[nodiscard]] std::span<const std::uint32_t> row(int y) const
    {
        assert(y >= 0 && y < height_);
        return {pixels_.data() + offset(0, y), static_cast<std::size_t>(width_)};
    }

    [[nodiscard]] std::uint32_t pixel(int x, int y) const { return row(y)[static_cast<std::size_t>(x)]; }
    void setPixel(int x, int y, std::uint32_t colour) { row(y)[static_cast<std::size_t>(x)] = colour; }

    [[nodiscard]] std::uint32_t* data() { return pixels_.data(); }
    [[nodiscard]] const std::uint32_t* data() const { return pixels_.data(); }
    [[nodiscard]] int bytesPerLine() const { return width_ * static_cast<int>(sizeof(std::uint32_t)); }

    bool operator==(const Surface&) const = default;

private:
    [[nodiscard]] std::size_t offset(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// The smallest rectangle within `within` that holds every pixel in which `now` differs from
// `was`: what a front end must show again of a picture whose screen shows `was`. All of
// `within` when `was` is of another size, as a screen that shows nothing of the picture yet.
[[nodiscard]] inline Rect ChangedArea(const Surface& now, const Surface& was, Rect within)
{
    within = within.intersected(now.bounds());
    if (was.width() != now.width() || was.height() != now.height() || within.empty())
        return within;
    const auto from = static_cast<std::size_t>(within.x);
    const auto count = static_cast<std::size_t>(within.width);
    std::int64_t top = -1;
    std::int64_t bottom = -1;
    std::int64_t left = within.x + within.width;
    std::int64_t right = -1;
    for (auto y = within.y; y < within.y + within.height; ++y) {
        const auto a = now.row(static_cast<int>(y)).subspan(from, count);
        const auto b = was.row(static_cast<int>(y)).subspan(from, count);
        if (std::memcmp(a.data(), b.data(), a.size_bytes()) == 0)
            continue; // most rows, most ticks: the library's compare is the fast one
        const auto first = std::mismatch(a.begin(), a.end(), b.begin()).first;
        const auto last = std::mismatch(a.rbegin(), a.rend(), b.rbegin()).first;
        left = std::min(left, within.x + (first - a.begin()));
        right = std::max(right, within.x + (a.rend() - last) - 1);
        top = top < 0 ? y : top;
        bottom = y;
    }
    return top < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

} // namespace velkrin
