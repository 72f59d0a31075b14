// SPDX-License-Identifier: MIT
#pragma once

// BMP files written byte by byte as the format describes them: every header version and depth
// the loader must read, and files broken in the ways decoders mishandle. No toolkit needed.

#include "byte_writer.h"
#include "scene/surface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkrin::testing {

// Sixteen colours whose 8-bit values survive any of the depths written below.
inline constexpr std::array<std::uint32_t, 16> kPatternColours = {
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
    0xFF848484, 0xFF840000, 0xFF008400, 0xFF000084, 0xFF848400, 0xFF840084, 0xFF008484, 0xFFFF8484,
};

// Runs of three, shifted a step on each row, so run-length coding has runs to find and the
// picture is not the same upside down.
inline int patternIndex(int x, int y, int colours)
{
    return (x / 3 + y * 2 + y / 3) % colours;
}

struct BmpFormat {
    int header = 40;      // 12, 40, 52, 56, 64, 108 or 124 bytes
    int bits = 24;        // 1, 4, 8, 16, 24 or 32
    int compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false; // a negative height: the first row stored is the top one
    int rleRows = -1;     // run-length data for only this many rows, then the end of the bitmap
};

inline int patternColours(const BmpFormat& format)
{
    return format.bits <= 8 ? std::min(16, 1 << format.bits) : 16;
}

// The file header and info header of a BMP, with its palette when indexed; the pixel offset
// (at 10) points after them and the file size (at 2) is left for the caller.
inline ByteWriter bmpHeaders(int width, int height, BmpFormat format, int colours)
{
    const bool indexed = format.bits <= 8;
    ByteWriter w;
    w.raw({'B', 'M'}).le(0, 4).le(0, 4).le(0, 4);
    w.le(static_cast<std::uint32_t>(format.header), 4);
    const auto rows = static_cast<std::uint32_t>(format.topDown ? -height : height);
    if (format.header == 12) {
        w.le(static_cast<std::uint32_t>(width), 2).le(rows, 2).le(1, 2).le(static_cast<std::uint32_t>(format.bits), 2);
    } else {
        w.le(static_cast<std::uint32_t>(width), 4).le(rows, 4).le(1, 2).le(static_cast<std::uint32_t>(format.bits), 2);
        w.le(static_cast<std::uint32_t>(format.compression), 4);
        w.le(0, 4);                                                 // image size: may be 0 when not compressed
        w.le(2835, 4).le(2835, 4);                                  // 72 dots per inch
        w.le(indexed ? static_cast<std::uint32_t>(colours) : 0, 4); // colours used
        w.le(0, 4);
        const bool fields = format.compression == 3;
        const std::uint32_t red = format.bits == 16 ? 0xF800 : 0xFF0000;
        const std::uint32_t green = format.bits == 16 ? 0x07E0 : 0xFF00;
        const std::uint32_t blue = format.bits == 16 ? 0x001F : 0xFF;
        if (format.header >= 52 && format.header != 64)
            w.le(fields ? red : 0, 4).le(fields ? green : 0, 4).le(fields ? blue : 0, 4);
        if (format.header >= 56 && format.header != 64)
            w.le(0, 4);                                        // alpha mask
        w.padTo(14 + static_cast<std::size_t>(format.header)); // colour space, gamma, profile: unused
        if (fields && format.header == 40)
            w.le(red, 4).le(green, 4).le(blue, 4);
    }
    if (indexed) {
        // The oldest header cannot say how many colours are used: its palette is always full.
        const int entries = format.header == 12 ? 1 << format.bits : colours;
        for (int i = 0; i < entries; ++i) {
            const std::uint32_t c = i < colours ? kPatternColours[static_cast<std::size_t>(i)] : 0;
            w.le(c & 0xFFFFFF, 3);
            if (format.header != 12)
                w.byte(0);
        }
    }
    w.bytes = patchedLe(w.bytes, 10, static_cast<std::uint32_t>(w.size()), 4);
    return w;
}

// A BMP of the pattern in `width` x `height`, written in `format`.
inline Bytes patternBmp(int width, int height, BmpFormat format)
{
    const int colours = patternColours(format);
    const bool indexed = format.bits <= 8;
    ByteWriter w = bmpHeaders(width, height, format, colours);
    auto fileRow = [&](int r) { return format.topDown ? r : height - 1 - r; };
    if (format.compression == 1 || format.compression == 2) {
        const int rows = format.rleRows < 0 ? height : format.rleRows;
        for (int r = 0; r < rows; ++r) {
            const int y = fileRow(r);
            for (int x = 0; x < width;) {
                const int index = patternIndex(x, y, colours);
                int run = 1;
                while (x + run < width && run < 255 && patternIndex(x + run, y, colours) == index)
                    ++run;
                w.byte(static_cast<std::uint32_t>(run));
                w.byte(static_cast<std::uint32_t>(format.compression == 1 ? index : (index << 4) | index));
                x += run;
            }
            if (r + 1 < rows)
                w.raw({0, 0});
        }
        w.raw({0, 1});
    } else {
        for (int r = 0; r < height; ++r) {
            const int y = fileRow(r);
            const std::size_t start = w.size();
            std::uint32_t acc = 0;
            int filled = 0;
            for (int x = 0; x < width; ++x) {
                const int index = patternIndex(x, y, colours);
                const std::uint32_t c = kPatternColours[static_cast<std::size_t>(index)];
                const std::uint32_t r8 = (c >> 16) & 0xFF, g8 = (c >> 8) & 0xFF, b8 = c & 0xFF;
                if (indexed) {
                    acc = (acc << format.bits) | static_cast<std::uint32_t>(index);
                    filled += format.bits;
                    if (filled == 8) {
                        w.byte(acc);
                        acc = 0;
                        filled = 0;
                    }
                } else if (format.bits == 16) {
                    w.le(format.compression == 3 ? ((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3)
                                                 : ((r8 >> 3) << 10) | ((g8 >> 3) << 5) | (b8 >> 3),
                         2);
                } else {
                    w.le(c & 0xFFFFFF, 3);
                    if (format.bits == 32)
                        w.byte(0);
                }
            }
            if (filled > 0)
                w.byte(acc << (8 - filled));
            while ((w.size() - start) % 4 != 0)
                w.byte(0);
        }
    }
    w.bytes = patchedLe(w.bytes, 2, static_cast<std::uint32_t>(w.size()), 4);
    return w.bytes;
}

// An 8-bit channel kept to its top `bits` bits, as a 16-bit pixel keeps it, then widened to 8
// bits again by repeating them: white stays white and black black.
inline std::uint32_t throughBits(std::uint32_t channel, int bits)
{
    const std::uint32_t kept = (channel & 0xFF) >> (8 - bits);
    return ((kept << (8 - bits)) | (kept >> (2 * bits - 8))) & 0xFF;
}

// The picture a pattern BMP of this format must load as; rows the run-length data leaves out are
// black. 16-bit pixels keep 5 bits a channel, or 6 of green in the 5-6-5 bit fields written.
inline Surface patternSurface(int width, int height, BmpFormat format)
{
    Surface s(width, height);
    const int rows = format.rleRows < 0 ? height : format.rleRows;
    const int greenBits = format.compression == 3 ? 6 : 5;
    for (int r = 0; r < rows; ++r) {
        const int y = format.topDown ? r : height - 1 - r;
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = kPatternColours[static_cast<std::size_t>(patternIndex(x, y, patternColours(format)))];
            if (format.bits == 16)
                c = 0xFF000000 | (throughBits(c >> 16, 5) << 16) | (throughBits(c >> 8, greenBits) << 8)
                    | throughBits(c, 5);
            s.setPixel(x, y, c);
        }
    }
    return s;
}

// A run-length BMP of the given size and depth (8 or 4), with the pattern's palette and the
// coded data given; the caller writes the end-of-bitmap marker or leaves it out.
inline Bytes runLengthBmp(int width, int height, int bits, const Bytes& data)
{
    const BmpFormat format{40, bits, bits == 8 ? 1 : 2};
    ByteWriter w = bmpHeaders(width, height, format, 16);
    w.raw(data);
    w.bytes = patchedLe(w.bytes, 2, static_cast<std::uint32_t>(w.size()), 4);
    return w.bytes;
}

// A 24-bit BMP header that claims a picture of the given size but carries no pixels.
inline Bytes bmpHeader(std::int32_t width, std::int32_t height)
{
    ByteWriter w;
    w.raw({'B', 'M'}).le(54, 4).le(0, 4).le(54, 4).le(40, 4);
    w.le(static_cast<std::uint32_t>(width), 4).le(static_cast<std::uint32_t>(height), 4).le(1, 2).le(24, 2);
    w.padTo(54);
    return w.bytes;
}

struct BrokenFile {
    std::string name;
    Bytes bytes;
    std::string reason; // a part of the reason it must be refused with
};

// BMPs that must be refused, with a part of the reason each must give.
inline std::vector<BrokenFile> brokenBmps()
{
    const Bytes good = patternBmp(13, 7, {});
    const Bytes indexed = patternBmp(13, 7, {40, 8});
    const Bytes rle8 = patternBmp(13, 7, {40, 8, 1});
    const Bytes rle4 = patternBmp(13, 7, {40, 4, 2});
    const Bytes v5 = patternBmp(13, 7, {124, 24});
    const auto minus = [](int v) { return static_cast<std::uint32_t>(-v); };
    return {
        {"bmp-magic-alone.bmp", {'B', 'M'}, "too short to hold a BMP header"},
        {"bmp-header-size-0.bmp", patchedLe(good, 14, 0, 4), "unknown size (0 bytes)"},
        {"bmp-header-size-20.bmp", patchedLe(good, 14, 20, 4), "unknown size"},
        {"bmp-header-size-huge.bmp", patchedLe(good, 14, 0x7FFFFFFF, 4), "unknown size"},
        {"bmp-v5-cut-in-header.bmp", firstBytes(v5, 60), "inside its BMP header"},
        {"bmp-header-only.bmp", bmpHeader(32, 32), "cut short"},
        {"bmp-pixels-inside-headers.bmp", patchedLe(good, 10, 20, 4), "inside its headers"},
        {"bmp-pixels-past-the-end.bmp", patchedLe(good, 10, 100000, 4), "cut short"},
        {"bmp-last-row-short-by-one.bmp", firstBytes(good, good.size() - 1), "cut short"},
        {"bmp-planes-2.bmp", patchedLe(good, 26, 2, 2), "2 colour planes"},
        {"bmp-7-bits.bmp", patchedLe(good, 28, 7, 2), "colour depth (7 bits)"},
        {"bmp-16-bits-in-the-oldest-header.bmp", patternBmp(13, 7, {12, 16}), "cannot give 16 bits"},
        {"bmp-32-bits-in-the-oldest-header.bmp", patternBmp(13, 7, {12, 32}), "cannot give 32 bits"},
        {"bmp-width-0.bmp", patchedLe(good, 18, 0, 4), "size of 0 x 7"},
        {"bmp-height-0.bmp", patchedLe(good, 22, 0, 4), "size of 13 x 0"},
        {"bmp-negative-width.bmp", patchedLe(good, 18, minus(13), 4), "size of -13 x 7"},
        {"bmp-claiming-60000-square.bmp", bmpHeader(60000, 60000), "too large: 60000 x 60000"},
        {"bmp-4097-wide.bmp", bmpHeader(4097, 1), "too large: 4097 x 1"},
        {"bmp-4097-high-top-down.bmp", bmpHeader(1, -4097), "too large: 1 x 4097"},
        {"bmp-jpeg-inside.bmp", patchedLe(good, 30, 4, 4), "compression"},
        {"bmp-rle8-in-24-bits.bmp", patchedLe(good, 30, 1, 4), "compression"},
        {"bmp-bitfields-in-24-bits.bmp", patchedLe(good, 30, 3, 4), "compression"},
        {"bmp-bitfields-in-os2-header.bmp", patternBmp(13, 7, {64, 32, 3}), "compression"},
        {"bmp-palette-of-4000-colours.bmp", patchedLe(indexed, 46, 4000, 4), "palette claims 4000 colours"},
        {"bmp-palette-of-257-colours.bmp", patchedLe(indexed, 46, 257, 4), "more than the 256 it can have"},
        {"bmp-rle8-cut.bmp", firstBytes(rle8, rle8.size() - 9), "cut short"},
        {"bmp-rle8-no-end-marker.bmp", firstBytes(rle8, rle8.size() - 2), "cut short"},
        {"bmp-rle8-colour-outside-the-palette.bmp", patchedLe(rle8, 46, 2, 4), "of a palette of 2"},
        // The first pixel, of colour 0, in a palette cut to 2 of its 16 colours: row 0 uses more.
        {"bmp-8bit-colour-outside-the-palette.bmp", patchedLe(indexed, 46, 2, 4), "pixel data uses colour"},
        {"bmp-rle4-cut.bmp", firstBytes(rle4, rle4.size() - 5), "cut short"},
        {"bmp-rle8-top-down.bmp", patchedLe(rle8, 22, minus(7), 4), "top-down"},
        {"bmp-rle8-no-data.bmp", patchedLe(rle8, 10, static_cast<std::uint32_t>(rle8.size()), 4), "missing"},
    };
}

} // namespace velkrin::testing
