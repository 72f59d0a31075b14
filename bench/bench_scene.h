// SPDX-License-Identifier: MIT
#pragma once

// The scene the composition benchmarks build: a patterned 240 x 180 background and a round
// sprite facing right, in the program's ten boxes held in memory. No toolkit, so that the same
// scene builds for WebAssembly too.

#include "fakes.h"
#include "scene/scene.h"

#include <cstdint>

namespace velkrin::bench {

constexpr int kWidth = 240;
constexpr int kHeight = 180;
constexpr int kX = 96;
constexpr int kY = 64;

inline Surface backgroundSurface()
{
    Surface s(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            s.setPixel(x, y, 0xFF000000 | static_cast<std::uint32_t>((x * 0x030507 + y * 0x0B0D11) & 0xFFFFFF));
    return s;
}

// A round sprite: opaque inside a circle, transparent outside.
inline bool opaque(int x, int y)
{
    return (x - 16) * (x - 16) + (y - 16) * (y - 16) < 14 * 14;
}

// The program's ten boxes in memory, holding a scene and a round sprite facing right.
struct Boxes {
    testing::MemoryControls boxes;
    SceneControls controls;

    Boxes()
    {
        boxes.back[0].SetPicture(backgroundSurface());
        boxes.back[1].SetPicture(backgroundSurface());
        Surface mask(32, 32, Surface::kWhite);
        Surface image(32, 32, Surface::kWhite);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (opaque(x, y)) {
                    mask.setPixel(x, y, Surface::kBlack);
                    image.setPixel(x, y, 0xC8323C);
                }
        boxes.right[0].SetPicture(mask);
        boxes.right[1].SetPicture(image);
        controls = boxes.controls();
    }
    Surface& scene() { return boxes.back[0].image; }
    const Surface& back() { return boxes.back[1].image; }
};

} // namespace velkrin::bench
