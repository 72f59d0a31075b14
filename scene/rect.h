// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>

namespace velkrin {

// Edges are 64-bit so that adding a width to any 32-bit coordinate cannot overflow.
struct Rect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }

    [[nodiscard]] Rect intersected(const Rect& other) const
    {
        const std::int64_t left = std::max(x, other.x);
        const std::int64_t top = std::max(y, other.y);
        const std::int64_t right = std::min(x + width, other.x + other.width);
        const std::int64_t bottom = std::min(y + height, other.y + other.height);
        return {left, top, std::max<std::int64_t>(0, right - left), std::max<std::int64_t>(0, bottom - top)};
    }

    // The smallest rectangle holding both; an empty one adds nothing.
    [[nodiscard]] Rect united(const Rect& other) const
    {
        if (empty())
            return other;
        if (other.empty())
            return *this;
        const std::int64_t left = std::min(x, other.x);
        const std::int64_t top = std::min(y, other.y);
        const std::int64_t right = std::max(x + width, other.x + other.width);
        const std::int64_t bottom = std::max(y + height, other.y + other.height);
        return {left, top, right - left, bottom - top};
    }

    bool operator==(const Rect&) const = default;
};

} // namespace velkrin
