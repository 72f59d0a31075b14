#pragma once

#include "picture_format.h"
#include "scene/surface.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace velkrin {

// What a BMP info header of one version holds, told by its size, the header's first field.
struct BmpHeaderVersion {
    std::uint32_t size = 0;
    bool coreFields = false;   // 16-bit width, height, planes and depth, and 3-byte palette entries
    bool toolkitReads = false; // the toolkit's reader knows it; the others are widened to version 4 first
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

    [[nodiscard]] bool runLength() const
    {
        return compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
    }
};

// Checks everything a BMP's headers claim against the file before any decoder sees it. A
// decoder handed a header it half understands, an offset into the headers or rows the file
// does not hold still reports success, with pixels it never wrote.
[[nodiscard]] std::variant<BmpLayout, PictureError> ReadBmpLayout(std::span<const std::uint8_t> bytes);

// Decodes run-length coded pixels. Where a line or the bitmap ends early, or a jump skips
// pixels, the format leaves them untouched; here they are black.
[[nodiscard]] std::variant<Surface, PictureError> DecodeBmpRunLength(std::span<const std::uint8_t> bytes,
                                                                     const BmpLayout& layout);

// The file with its info header rewritten as the version 4 header, for a version the toolkit's
// reader does not know. The fields the shorter header lacks are zero, which is what they mean
// when absent.
[[nodiscard]] std::vector<std::uint8_t> WidenBmpHeader(std::span<const std::uint8_t> bytes, const BmpLayout& layout);

} // namespace velkrin
