// SPDX-License-Identifier: MIT
#include "jpeg.h"

#include "byte_reader.h"

#include <optional>
#include <string>

namespace velkrin {
namespace {

constexpr std::uint32_t kEndOfImage = 0xD9;
constexpr std::uint32_t kStartOfScan = 0xDA;

bool isRestart(std::uint32_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Start-of-frame markers C0 to CF, but for the three in that range that are not frames:
// Huffman tables, the reserved extension marker and arithmetic-coding conditioning.
bool isFrameHeader(std::uint32_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

std::variant<JpegFrame, PictureError> ReadJpegFrame(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    const PictureError cut = CutShort("the JPEG data stops before the end of the picture");
    const PictureError garbled
        = NotValid("its JPEG data is garbled: a segment does not start where the one before ends");
    std::optional<JpegFrame> frame;
    bool scanned = false;
    std::uint64_t i = 2; // past the start-of-image marker
    for (;;) {
        if (!r.holds(i, 1))
            return cut;
        if (r.u8(i) != 0xFF)
            return garbled;
        while (r.holds(i, 1) && r.u8(i) == 0xFF)
            ++i; // fill bytes
        if (!r.holds(i, 1))
            return cut;
        const std::uint32_t marker = r.u8(i++);
        if (marker == kEndOfImage) {
            if (!scanned)
                return NotValid("its JPEG data ends before any picture data");
            return *frame;
        }
        if (marker == 0x01 || isRestart(marker))
            continue; // markers without a length
        if (!r.holds(i, 2))
            return cut;
        const std::uint32_t length = r.be16(i);
        if (length < 2)
            return NotValid("its JPEG data is garbled: a segment gives a length of " + std::to_string(length));
        if (!r.holds(i, length))
            return cut;
        if (isFrameHeader(marker)) {
            if (length < 8)
                return NotValid("its JPEG frame header is too short to give a size");
            // One picture, one frame: the decoders refuse a second, and its size would not be
            // the picture's.
            if (frame)
                return NotValid("its JPEG data holds more than one frame header");
            const JpegFrame size{static_cast<int>(r.be16(i + 5)), static_cast<int>(r.be16(i + 3))};
            // A height of 0 would be given later, in a segment the decoders do not read.
            if (size.width == 0 || size.height == 0)
                return NotValid("its JPEG frame header gives a size of " + std::to_string(size.width) + " x "
                                + std::to_string(size.height));
            if (!WithinSizeLimit(size.width, size.height))
                return TooLarge(size.width, size.height);
            frame = size;
        }
        i += length;
        if (marker != kStartOfScan)
            continue;
        if (!frame)
            return NotValid("its JPEG data has picture data before any frame header");
        scanned = true;
        // Inside the coded data a 0xFF is followed by 0x00, a fill byte or a restart marker, so
        // the next other marker ends the scan.
        for (;; ++i) {
            if (!r.holds(i, 2))
                return cut;
            const std::uint32_t next = r.u8(i + 1);
            if (r.u8(i) == 0xFF && next != 0x00 && next != 0xFF && !isRestart(next))
                break;
        }
    }
}

} // namespace velkrin
