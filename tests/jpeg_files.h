// SPDX-License-Identifier: MIT
#pragma once

// JPEG files written byte by byte, segment by segment, for the segment walk. No toolkit needed.

#include "byte_writer.h"

#include <cstdint>

namespace velkrin::testing {

// A baseline greyscale JPEG of `blocks` 8 x 8 blocks side by side, with a restart marker after
// every block, as cameras and scanners write them. Every block holds the same DC difference of
// +1 and nothing else; the restarts reset the prediction, so with a quantiser of 64 every pixel
// is 128 + 8: 0x88.
inline Bytes restartJpeg(int blocks)
{
    ByteWriter w;
    w.raw({0xFF, 0xD8});
    w.raw({0xFF, 0xDB}).be(67, 2).byte(0x00).byte(64); // quantisation table 0: DC 64, the rest 1
    for (int i = 1; i < 64; ++i)
        w.byte(1);
    w.raw({0xFF, 0xC0}).be(11, 2).byte(8).be(8, 2).be(static_cast<std::uint32_t>(8 * blocks), 2);
    w.raw({1, 1, 0x11, 0}); // one component: id 1, no subsampling, table 0
    // DC codes: "0" is category 0, "10" category 1. AC codes: "0" is the end of the block.
    w.raw({0xFF, 0xC4}).be(21, 2).byte(0x00).raw({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).raw({0, 1});
    w.raw({0xFF, 0xC4}).be(20, 2).byte(0x10).raw({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).raw({0});
    w.raw({0xFF, 0xDD}).be(4, 2).be(1, 2); // a restart interval of one block
    w.raw({0xFF, 0xDA}).be(8, 2).raw({1, 1, 0x00, 0, 63, 0});
    for (int i = 0; i < blocks; ++i) {
        if (i > 0)
            w.raw({0xFF, 0xD0 + static_cast<std::uint32_t>((i - 1) % 8)});
        w.byte(0b1010'1111); // DC "10", then +1 as "1", end of block "0", padded with ones
    }
    w.raw({0xFF, 0xD9});
    return w.bytes;
}

inline constexpr std::uint32_t kRestartJpegPixel = 0xFF888888;

// The JPEG with a segment inserted after its start-of-image marker.
inline Bytes withSegment(const Bytes& jpeg, std::uint32_t marker, const Bytes& payload)
{
    ByteWriter w;
    w.raw({0xFF, 0xD8, 0xFF, marker}).be(static_cast<std::uint32_t>(payload.size() + 2), 2).raw(payload);
    w.bytes.insert(w.bytes.end(), jpeg.begin() + 2, jpeg.end());
    return w.bytes;
}

// The JPEG as a camera writes it: an EXIF block holding a small JPEG thumbnail, whose own end
// marker comes long before the picture's.
inline Bytes withThumbnail(const Bytes& jpeg, const Bytes& thumbnail)
{
    Bytes payload{'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), thumbnail.begin(), thumbnail.end());
    return withSegment(jpeg, 0xE1, payload);
}

// The JPEG with its frame header rewritten to claim another size.
inline Bytes jpegClaiming(Bytes jpeg, int width, int height)
{
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return jpeg;
        }
    }
    return {}; // no frame header: an empty file, which no test mistakes for a large one
}

} // namespace velkrin::testing
