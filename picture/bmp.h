// SPDX-License-Identifier: MIT
#pragma once

#include "picture_format.h"
#include "scene/surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

namespace velkrin {

// What a BMP info header of one version holds, told by its size, the header's first field.
struct BmpHeaderVersion {
    std::uint32_t size = 0;
    bool coreFields = false; // 16-bit width, height, planes and depth, and 3-byte palette entries
};

enum class BmpCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// Where everything a BMP's headers claim lies, checked against the file.
struct BmpLayout {
    const BmpHeaderVersion* version = nullptr;
    int width = 0;
    int height = 0; // rows, whichever way they are stored
    bool topDown = false;
    std::uint32_t bits = 0;
    BmpCompression compression = BmpCompression::Rgb;
    std::size_t paletteOffset = 0;
    std::size_t paletteEntry = 4;  // bytes
    std::uint32_t paletteSize = 0; // entries
    std::size_t pixelOffset = 0;
    std::uint64_t rowBytes = 0; // an uncompressed row, padded to whole 32-bit words
    // Where red, green and blue lie in a pixel of 16 or more bits: the file's bit fields, or
    // the fixed 5-5-5 and 8-8-8 layouts of uncompressed pixels.
    std::array<std::uint32_t, 3> masks{};

    [[nodiscard]] bool runLength() const
    {
        return compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
    }
};

// Checks everything a BMP's headers claim against the file before any decoder sees it. A
// decoder handed a header it half understands, an offset into the headers or rows the file
// does not hold still reports success, with pixels it never wrote.
[[nodiscard]] std::variant<BmpLayout, PictureError> ReadBmpLayout(std::span<const std::uint8_t> bytes);

// Decodes a BMP whose headers ReadBmpLayout accepted: 1 to 32 bits a pixel, palettes, bit
// fields, either row order and run-length coding. The program decodes BMP itself, so that a
// picture shows the same on every front end, whatever the toolkit's reader knows.
[[nodiscard]] std::variant<Surface, PictureError> DecodeBmp(std::span<const std::uint8_t> bytes,
                                                            const BmpLayout& layout);

} // namespace velkrin
