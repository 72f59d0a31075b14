// SPDX-License-Identifier: MIT
#include "bmp.h"

#include "byte_reader.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velkrin {
namespace {

constexpr std::size_t kFileHeader = 14;

enum class Masks { None, Follow, Inside };

struct HeaderRow {
    BmpHeaderVersion version;
    Masks masks; // where the bit-field masks are; None: the version cannot have any
};

// Every info header version the program reads. Its palette starts right after the header, and
// after the masks where they follow it; pixel data starts where the file header says.
constexpr HeaderRow kHeaders[] = {
    // Windows 2 and OS/2 1: size, planes and depth in 16 bits, no compression, 3-byte palette.
    {{.size = 12, .coreFields = true}, Masks::None},
    // Windows 3: 32-bit fields, compression, colours used; 12 bytes of masks follow for bit fields.
    {{.size = 40}, Masks::Follow},
    // Version 2 and 3: version 4 cut short after its red, green and blue (then alpha) masks.
    {{.size = 52}, Masks::Inside},
    {{.size = 56}, Masks::Inside},
    // OS/2 2: the Windows 3 fields and halftoning ones; its method 3 is not bit fields.
    {{.size = 64}, Masks::None},
    // Version 4 and 5: masks inside, then colour space, end points, gamma (and the profile).
    {{.size = 108}, Masks::Inside},
    {{.size = 124}, Masks::Inside},
};

const HeaderRow* headerRow(std::uint32_t size)
{
    const auto* row = std::find_if(std::begin(kHeaders), std::end(kHeaders),
                                   [size](const HeaderRow& r) { return r.version.size == size; });
    return row == std::end(kHeaders) ? nullptr : row;
}

bool compressionFits(BmpCompression compression, std::uint32_t bits, Masks masks)
{
    switch (compression) {
    case BmpCompression::Rgb: return true;
    case BmpCompression::Rle8: return bits == 8;
    case BmpCompression::Rle4: return bits == 4;
    case BmpCompression::BitFields: return masks != Masks::None && (bits == 16 || bits == 32);
    }
    return false;
}

} // namespace

std::variant<BmpLayout, PictureError> ReadBmpLayout(std::span<const std::uint8_t> bytes)
{
    const ByteReader r(bytes);
    if (!r.holds(0, kFileHeader + 4))
        return NotValid("the file is too short to hold a BMP header");
    const std::uint32_t infoSize = r.le32(14);
    const HeaderRow* row = headerRow(infoSize);
    if (row == nullptr)
        return NotValid("its BMP header has an unknown size (" + std::to_string(infoSize) + " bytes)");
    if (!r.holds(kFileHeader, infoSize))
        return NotValid("the file ends inside its BMP header");

    BmpLayout layout;
    layout.version = &row->version;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t compression = 0;
    if (row->version.coreFields) {
        width = r.le16(18);
        height = r.le16(20);
        planes = r.le16(22);
        layout.bits = r.le16(24);
        layout.paletteEntry = 3;
    } else {
        width = static_cast<std::int32_t>(r.le32(18));
        height = static_cast<std::int32_t>(r.le32(22));
        planes = r.le16(26);
        layout.bits = r.le16(28);
        compression = r.le32(30);
        coloursUsed = r.le32(46);
    }
    if (planes != 1)
        return NotValid("its BMP header gives " + std::to_string(planes) + " colour planes instead of 1");
    constexpr std::uint32_t kDepths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(kDepths), std::end(kDepths), layout.bits) == std::end(kDepths))
        return NotValid("its BMP header gives an unknown colour depth (" + std::to_string(layout.bits) + " bits)");
    // The oldest, 12-byte header came before 16 and 32 bits a pixel.
    if (row->version.coreFields && (layout.bits == 16 || layout.bits == 32))
        return NotValid("its BMP header, of the oldest kind, cannot give " + std::to_string(layout.bits)
                        + " bits a pixel");
    if (width <= 0 || height == 0)
        return NotValid("its BMP header gives a size of " + std::to_string(width) + " x " + std::to_string(height));
    const std::int64_t rows = height < 0 ? -height : height;
    if (!WithinSizeLimit(width, rows))
        return TooLarge(width, rows);
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(rows);
    layout.topDown = height < 0;

    layout.compression = static_cast<BmpCompression>(compression);
    if (compression > 3 || !compressionFits(layout.compression, layout.bits, row->masks)) {
        return NotValid("it uses a BMP compression Velkrin does not read (method " + std::to_string(compression)
                        + " with " + std::to_string(layout.bits) + " bits a pixel)");
    }
    if (layout.runLength() && layout.topDown)
        return NotValid("it is a top-down BMP with run-length coding, which the format does not allow");

    const std::uint32_t paletteMax = layout.bits <= 8 ? 1U << layout.bits : 256;
    if (coloursUsed > paletteMax) {
        return NotValid("its palette claims " + std::to_string(coloursUsed) + " colours, more than the "
                        + std::to_string(paletteMax) + " it can have");
    }
    layout.paletteSize = coloursUsed != 0 ? coloursUsed : layout.bits <= 8 ? paletteMax : 0;
    const bool masksFollow = row->masks == Masks::Follow && layout.compression == BmpCompression::BitFields;
    layout.paletteOffset = kFileHeader + infoSize + (masksFollow ? 12 : 0);
    const std::uint64_t headersEnd = layout.paletteOffset + std::uint64_t{layout.paletteEntry} * layout.paletteSize;
    const std::uint32_t pixelOffset = r.le32(10);
    if (pixelOffset < headersEnd) {
        return NotValid("its pixel data would start at byte " + std::to_string(pixelOffset)
                        + ", inside its headers, which end at byte " + std::to_string(headersEnd));
    }
    layout.pixelOffset = pixelOffset;
    if (masksFollow)
        layout.masks
            = {r.le32(kFileHeader + infoSize), r.le32(kFileHeader + infoSize + 4), r.le32(kFileHeader + infoSize + 8)};
    else if (layout.compression == BmpCompression::BitFields)
        layout.masks = {r.le32(kFileHeader + 40), r.le32(kFileHeader + 44), r.le32(kFileHeader + 48)};
    else if (layout.bits == 16)
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    else
        layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    if (!layout.runLength()) {
        layout.rowBytes = (static_cast<std::uint64_t>(width) * layout.bits + 31) / 32 * 4;
        const std::uint64_t needed = pixelOffset + layout.rowBytes * static_cast<std::uint64_t>(rows);
        if (!r.holds(0, needed)) {
            return CutShort("its header promises " + std::to_string(needed) + " bytes but it holds only "
                            + std::to_string(r.size()));
        }
    } else if (!r.holds(pixelOffset, 1)) {
        return CutShort("its run-length data is missing");
    }
    return layout;
}

namespace {

std::vector<std::uint32_t> readPalette(const ByteReader& r, const BmpLayout& layout)
{
    std::vector<std::uint32_t> palette(layout.paletteSize);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = layout.paletteOffset + i * layout.paletteEntry;
        palette[i] = 0xFF000000 | (r.u8(at + 2) << 16) | (r.u8(at + 1) << 8) | r.u8(at);
    }
    return palette;
}

// One colour channel of a pixel, widened to 8 bits by repeating its bits, so that a 5-bit 31
// becomes 255 and 0 stays 0; a channel wider than 8 bits keeps its top 8.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int width = std::popcount(mask);
    const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    if (width >= 8)
        return (value >> (width - 8)) & 0xFF;
    std::uint32_t widened = 0;
    for (int at = 8 - width; at > -width; at -= width)
        widened |= at >= 0 ? value << at : value >> -at;
    return widened & 0xFF;
}

// Rows bottom-up unless the header says otherwise; the layout has checked that the file holds
// every row.
std::variant<Surface, PictureError> decodeRows(const ByteReader& r, const BmpLayout& layout,
                                               const std::vector<std::uint32_t>& palette)
{
    Surface surface(layout.width, layout.height);
    const std::uint32_t indexMask = (1U << std::min(layout.bits, 8U)) - 1;
    for (int row = 0; row < layout.height; ++row) {
        const std::uint64_t start = layout.pixelOffset + layout.rowBytes * static_cast<std::uint64_t>(row);
        const auto out = surface.row(layout.topDown ? row : layout.height - 1 - row);
        for (std::size_t x = 0; x < out.size(); ++x) {
            if (layout.bits <= 8) {
                const std::uint64_t bit = x * layout.bits;
                const std::uint32_t index = (r.u8(start + bit / 8) >> (8 - layout.bits - bit % 8)) & indexMask;
                if (index >= palette.size()) {
                    return NotValid("its pixel data uses colour " + std::to_string(index) + " of a palette of "
                                    + std::to_string(palette.size()));
                }
                out[x] = palette[index];
                continue;
            }
            const std::uint64_t at = start + x * (layout.bits / 8);
            const std::uint32_t pixel = layout.bits == 16 ? r.le16(at)
                : layout.bits == 24                       ? r.le16(at) | (r.u8(at + 2) << 16)
                                                          : r.le32(at);
            out[x] = 0xFF000000 | (channel(pixel, layout.masks[0]) << 16) | (channel(pixel, layout.masks[1]) << 8)
                | channel(pixel, layout.masks[2]);
        }
    }
    return surface;
}

// Where a line or the bitmap ends early, or a jump skips pixels, the format leaves them
// untouched; here they are black.
std::variant<Surface, PictureError> decodeRunLength(const ByteReader& r, const BmpLayout& layout,
                                                    const std::vector<std::uint32_t>& palette)
{
    Surface surface(layout.width, layout.height);
    const bool rle8 = layout.compression == BmpCompression::Rle8;
    std::size_t at = layout.pixelOffset;
    std::int64_t x = 0;
    std::int64_t row = 0; // counted from the bottom, as stored
    std::optional<PictureError> badIndex;
    auto put = [&](std::uint32_t index) {
        if (index >= palette.size() && !badIndex) {
            badIndex = NotValid("its run-length data uses colour " + std::to_string(index) + " of a palette of "
                                + std::to_string(palette.size()));
        }
        if (x < layout.width && row < layout.height && index < palette.size())
            surface.setPixel(static_cast<int>(x), static_cast<int>(layout.height - 1 - row), palette[index]);
        ++x;
    };
    const PictureError cut = CutShort("its run-length data stops before the end-of-bitmap marker");
    for (;;) {
        if (badIndex)
            return std::move(*badIndex);
        if (!r.holds(at, 2))
            return cut;
        const std::uint32_t count = r.u8(at);
        const std::uint32_t code = r.u8(at + 1);
        at += 2;
        if (count > 0) { // a run of one index, or of two alternating ones
            for (std::uint32_t i = 0; i < count; ++i)
                put(rle8 ? code : (i % 2 == 0 ? code >> 4 : code & 0xF));
        } else if (code == 0) { // end of line
            x = 0;
            ++row;
        } else if (code == 1) { // end of bitmap
            return surface;
        } else if (code == 2) { // jump right and up
            if (!r.holds(at, 2))
                return cut;
            x += r.u8(at);
            row += r.u8(at + 1);
            at += 2;
        } else { // literal pixels, padded to a whole 16-bit word
            const std::size_t dataBytes = rle8 ? code : (code + 1) / 2;
            if (!r.holds(at, dataBytes))
                return cut;
            for (std::uint32_t i = 0; i < code; ++i) {
                const std::uint32_t b = r.u8(at + (rle8 ? i : i / 2));
                put(rle8 ? b : (i % 2 == 0 ? b >> 4 : b & 0xF));
            }
            at += (dataBytes + 1) / 2 * 2;
        }
    }
}

} // namespace

std::variant<Surface, PictureError> DecodeBmp(std::span<const std::uint8_t> bytes, const BmpLayout& layout)
{
    const ByteReader r(bytes);
    const std::vector<std::uint32_t> palette = readPalette(r, layout);
    return layout.runLength() ? decodeRunLength(r, layout, palette) : decodeRows(r, layout, palette);
}

} // namespace velkrin
