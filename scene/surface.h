#pragma once

#include "rect.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

namespace velkrin {

// Hands out storage that starts on a cache line. The rows of a 32-pixel sprite then cover two
// whole lines each, and so does the square it is drawn into, since the 240-pixel scene's rows
// and the sprite's 16-pixel steps are both whole lines long: no wide load straddles two lines.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};

    CacheLineAllocator() = default;
    template <typename U>
    explicit CacheLineAllocator(const CacheLineAllocator<U>&) noexcept
    {
    }

    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, kAlignment); }

    template <typename U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

// The persistent off-screen image of one picture box. Pixels are 0x00RRGGBB, rows top to
// bottom with no padding, so the buffer can be shown by wrapping it rather than copying it.
class Surface {
public:
    static constexpr std::uint32_t kBlack = 0x000000;
    static constexpr std::uint32_t kWhite = 0xFFFFFF;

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
    std::vector<std::uint32_t, CacheLineAllocator<std::uint32_t>> pixels_;
};

} // namespace velkrin
