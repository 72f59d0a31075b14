// SPDX-License-Identifier: MIT
#pragma once

// What the raster operations and the two-pass mask technique must give, written from their
// definitions, for every test that checks pixels.

#include <cstdint>

namespace velkrin::testing {

inline constexpr std::uint32_t MergePaint(std::uint32_t source, std::uint32_t dest)
{
    return ~source | dest;
}

inline constexpr std::uint32_t SrcAnd(std::uint32_t source, std::uint32_t dest)
{
    return source & dest;
}

// A scene pixel under the sprite: the mask merged in, then the sprite.
inline constexpr std::uint32_t Masked(std::uint32_t scene, std::uint32_t mask, std::uint32_t sprite)
{
    return SrcAnd(sprite, MergePaint(mask, scene));
}

// A black mask pixel shows the sprite, a white one the scene under a white sprite pixel.
static_assert(Masked(0xFF123456, 0xFF000000, 0xFFABCDEF) == 0xFFABCDEF);
static_assert(Masked(0xFF123456, 0xFFFFFFFF, 0xFFFFFFFF) == 0xFF123456);

} // namespace velkrin::testing
