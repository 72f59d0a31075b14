// SPDX-License-Identifier: MIT
#pragma once

#include "surface.h"

#include <cstdint>

namespace velkrin {

// Raster operation codes, with the values the classic block-transfer call uses.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr std::uint32_t SRCAND = 0x008800C6;

// Each operation works on every bit of a pixel. On surfaces whose top byte is 0xFF, as every
// Surface's is, all three keep it 0xFF: s, (NOT s) OR d with d's 0xFF, s AND d.
//
// Combines the width x height rectangle of src at (xSrc, ySrc) into dest at (xDest, yDest).
// The rectangle is clipped to both surfaces; whatever falls outside either is left alone.
// src and dest may be the same surface, overlapping or not. Returns false, changing nothing,
// for a raster code it does not know; an empty rectangle is a success that draws nothing.
bool BitBlt(Surface& dest, int xDest, int yDest, int width, int height, const Surface& src, int xSrc, int ySrc,
            std::uint32_t rop);

} // namespace velkrin
