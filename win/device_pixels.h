// SPDX-License-Identifier: MIT
#pragma once

// A surface shown at a scale of dpi / 96 in whole device pixels, never blended: scene column x
// covers the device columns from DevicePixels(x) up to, not including, DevicePixels(x + 1), and
// rows likewise. At 200 % each scene pixel is a 2 × 2 block; at 150 % the even columns and rows
// are two device pixels wide and the odd ones one, so that device pixel d shows scene pixel
// floor(2d / 3). A part scales to exactly the device pixels it has in the whole, so a repaint
// of what changed matches the first paint. No system header: this is arithmetic alone.

#include "scene/surface.h"

#include <cstdint>
#include <vector>

namespace velkrin::win {

constexpr unsigned kDesignDpi = 96;

// Design pixels at dpi, to the nearest device pixel, halves away from zero.
[[nodiscard]] int DevicePixels(std::int64_t pixels, unsigned dpi);

// The device pixels that show `area` of `surface`, top row first: rows of
// DevicePixels(area's right) - DevicePixels(area's left) pixels.
void ScaleArea(const Surface& surface, Rect area, unsigned dpi, std::vector<std::uint32_t>& out);

} // namespace velkrin::win
