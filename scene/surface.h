#pragma once

#include "rect.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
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

} // namespace velkrin
