// SPDX-License-Identifier: MIT
// The picture formats as bytes: BMP headers of every version, BMP decoding and the JPEG
// segment walk, on files written byte by byte. No toolkit, no files on disk.

#include "bmp_files.h"
#include "byte_writer.h"
#include "jpeg_files.h"
#include "picture/bmp.h"
#include "picture/byte_reader.h"
#include "picture/jpeg.h"
#include "picture/picture_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace velkrin {
namespace {

using testing::Bytes;

// A BMP as the program reads it: checked headers, then the decoder.
std::variant<Surface, PictureError> readBmp(const Bytes& bytes)
{
    // The headers are read first, and an error there returns before the decoder runs, so DecodeBmp
    // only ever gets a layout that ReadBmpLayout accepted. It takes the bytes again because the
    // layout says where the palette and pixels are, as offsets from the start of the file.
    auto layout = ReadBmpLayout(bytes);
    if (auto* error = std::get_if<PictureError>(&layout))
        return *error;
    return DecodeBmp(bytes, std::get<BmpLayout>(layout));
}

// Works on a decoded picture too: the placeholder it then gives holds none of the wanted texts, so
// a broken file that loads fails the substring check below instead of throwing from std::get.
std::string reasonOf(const std::variant<Surface, PictureError>& result)
{
    const auto* error = std::get_if<PictureError>(&result);
    return error != nullptr ? error->reason : "(no error)";
}

// A 13 x 7 pattern BMP of this format decodes to the pattern, pixel for pixel.
void expectPattern(const testing::BmpFormat& format)
{
    // Thirteen pixels leave a row off the four-byte boundary at every depth but 32 bits: 2 bytes
    // padded to 4 at 1 bit, 7 to 8 at 4 bits, 13 to 16 at 8 bits, 39 to 40 at 24 bits. A decoder
    // that forgot the padding would slant the pattern.
    const auto result = readBmp(testing::patternBmp(13, 7, format));
    // ASSERT leaves only this helper, not the test that called it, so a loop over formats goes on
    // to the next one after a failure.
    ASSERT_TRUE(std::holds_alternative<Surface>(result)) << reasonOf(result);
    // The expected surface is made from the same format as the file, since the format decides what
    // can be expected of the pixels, as with run-length data that stops early.
    EXPECT_EQ(std::get<Surface>(result), testing::patternSurface(13, 7, format));
}

TEST(ByteReaderTest, FieldsOutsideTheBytesReadAsZero)
{
    // Five bytes, so that a two-byte field at offset 3 ends exactly at the end, while a four-byte
    // field at offset 2 needs offsets 2 to 5 and misses by one. That field reads as zero as a
    // whole, not as the three bytes that are there.
    const Bytes bytes{0x01, 0x02, 0x03, 0x04, 0x05};
    const ByteReader r(bytes);
    EXPECT_EQ(r.le32(0), 0x04030201U);
    EXPECT_EQ(r.le16(3), 0x0504U);
    EXPECT_EQ(r.be16(3), 0x0405U);
    EXPECT_EQ(r.le32(2), 0U); // its last byte is past the end

    const ByteReader far(bytes);
    constexpr auto kHuge = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(far.u8(kHuge), 0U);
    // No bytes at the very end are still inside. With a plain 64-bit sum, 4 + kHuge would wrap to
    // 3 and kHuge + 1 to 0, both below the size of 5, so the two checks after this one fail if the
    // range test ever adds before it compares.
    EXPECT_TRUE(far.holds(5, 0));
    EXPECT_FALSE(far.holds(4, kHuge)); // no wrap-around makes a huge count fit
    EXPECT_FALSE(far.holds(kHuge, 1));
}

TEST(SniffPictureTest, TheContentDecidesTheFormat)
{
    struct Case {
        Bytes bytes;
        std::variant<PictureFormat, PictureError> expected;
    };
    // The last case is the start-of-image marker alone, which is not enough to be taken for a
    // JPEG. The PNG case has only the first five bytes of the signature, and that is enough for
    // the reason to name the format.
    const Case cases[] = {
        {{'B', 'M', 0}, PictureFormat::Bmp},
        {{0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
        {{}, NotValid("the file is empty")},
        {{0x89, 'P', 'N', 'G', 0x0D}, NotValid("it holds PNG data, and only BMP and JPEG pictures are read")},
        {{'B'}, NotValid("it is neither a BMP nor a JPEG file")},
        {{0xFF, 0xD8}, NotValid("it is neither a BMP nor a JPEG file")},
    };
    // The whole variant is compared, so a refusal must carry exactly this reason, not just be a
    // refusal.
    for (const Case& c : cases)
        EXPECT_EQ(SniffPicture(c.bytes), c.expected) << c.bytes.size() << " bytes";
}

// Where each header version puts the palette and the pixels, for a 13 x 7 picture.
TEST(BmpLayoutTest, EveryHeaderVersion)
{
    // The palette starts after the 14-byte file header and the information header: 14 + 40 = 54,
    // or 66 when three 4-byte masks come between. The pixels follow the palette, so pixelOffset is
    // paletteOffset + paletteEntry * paletteSize: for {108, 1}, 122 + 4 * 2 = 130. Core headers
    // have 3-byte palette entries, the others 4-byte ones.
    struct Case {
        testing::BmpFormat format;
        std::size_t paletteOffset, paletteEntry;
        std::uint32_t paletteSize;
        std::size_t pixelOffset;
    };
    // At 8 bits the palette has 256 entries only under the core header; the 40-byte header gives
    // its own count, here 16. Without a palette the size is 0, but the entry width is still set.
    const Case cases[] = {
        {{12, 8}, 26, 3, 256, 26 + 3 * 256}, // the core palette is always full
        {{12, 1}, 26, 3, 2, 32},
        {{40, 8}, 54, 4, 16, 54 + 4 * 16},
        {{40, 24}, 54, 4, 0, 54},
        {{40, 32, 3}, 54 + 12, 4, 0, 66}, // the masks follow the header
        {{52, 24}, 66, 4, 0, 66},
        {{52, 16, 3}, 66, 4, 0, 66}, // the masks are inside it
        {{56, 4}, 70, 4, 16, 70 + 64},
        {{64, 24}, 78, 4, 0, 78},
        {{108, 1}, 122, 4, 2, 130},
        {{124, 32, 3}, 138, 4, 0, 138},
        {{40, 8, 1}, 54, 4, 16, 118},
        {{40, 4, 2}, 54, 4, 16, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("header " + std::to_string(c.format.header) + ", " + std::to_string(c.format.bits) + " bits");
        const auto result = ReadBmpLayout(testing::patternBmp(13, 7, c.format));
        // std::get in the message is evaluated only when the assertion fails, which is when the
        // variant holds the error.
        ASSERT_TRUE(std::holds_alternative<BmpLayout>(result)) << std::get<PictureError>(result).reason;
        const auto& layout = std::get<BmpLayout>(result);
        EXPECT_EQ(layout.version->size, static_cast<std::uint32_t>(c.format.header));
        EXPECT_EQ(layout.width, 13);
        EXPECT_EQ(layout.height, 7);
        EXPECT_FALSE(layout.topDown);
        EXPECT_EQ(layout.bits, static_cast<std::uint32_t>(c.format.bits));
        EXPECT_EQ(layout.paletteOffset, c.paletteOffset);
        EXPECT_EQ(layout.paletteEntry, c.paletteEntry);
        EXPECT_EQ(layout.paletteSize, c.paletteSize);
        EXPECT_EQ(layout.pixelOffset, c.pixelOffset);
    }
}

TEST(BmpLayoutTest, NegativeHeightIsTopDown)
{
    // std::get throws if the headers are refused, and that fails the test too.
    const auto layout = std::get<BmpLayout>(ReadBmpLayout(testing::patternBmp(13, 7, {124, 32, 0, true})));
    EXPECT_TRUE(layout.topDown);
    // The sign goes into topDown alone; height is a plain row count, so code that loops over rows
    // need not care about the order.
    EXPECT_EQ(layout.height, 7);
}

TEST(BmpLayoutTest, TheSizeLimitAtItsEdge)
{
    struct Case {
        int width, height;
        bool loads;
    };
    // The limit is 4096 inclusive and holds for each side by itself. The other side is 1, which
    // keeps the files small and shows that it is not the area that is limited.
    const Case cases[]
        = {{4096, 1, true}, {1, 4096, true}, {1, -4096, true}, {4097, 1, false}, {1, 4097, false}, {1, -4097, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const bool topDown = c.height < 0;
        // patternBmp takes a positive row count and the order as a flag, so -4097 becomes 4097
        // rows with topDown set. The refusal must also name 4097, not the negative number from the
        // header.
        const int rows = topDown ? -c.height : c.height;
        const auto result = ReadBmpLayout(testing::patternBmp(c.width, rows, {40, 8, 0, topDown}));
        EXPECT_EQ(std::holds_alternative<BmpLayout>(result), c.loads);
        if (!c.loads) {
            EXPECT_EQ(std::get<PictureError>(result), TooLarge(c.width, rows));
        }
    }
}

TEST(BmpLayoutTest, BrokenFilesAreRefusedWithTheirReason)
{
    // The same table feeds hostilePictures() in picture_corpus.h, so a changed entry or reason
    // also changes what is expected there.
    for (const auto& file : testing::brokenBmps()) {
        SCOPED_TRACE(file.name);
        const std::string reason = reasonOf(readBmp(file.bytes));
        EXPECT_NE(reason.find(file.reason), std::string::npos) << reason;
        // Both sides are booleans: a reason starts with the prefix exactly when it does not speak
        // of a size that is too large. rfind with position 0 can match only at the very start, so
        // the prefix further in does not count.
        EXPECT_EQ(reason.rfind("not a valid picture: ", 0) == 0, reason.find("too large") == std::string::npos)
            << reason;
    }
}

TEST(BmpRunLengthTest, PatternsDecodePixelForPixel)
{
    // The last two formats give their row count explicitly. The trace prints it because the depth
    // alone would not tell them from the first two.
    const testing::BmpFormat formats[] = {{40, 8, 1}, {40, 4, 2}, {40, 8, 1, false, 3}, {40, 4, 2, false, 0}};
    for (const auto& format : formats) {
        SCOPED_TRACE(std::to_string(format.bits) + " bits, " + std::to_string(format.rleRows) + " rows");
        expectPattern(format);
    }
}

// Hand-coded run-length data, with the picture it must give: palette indices, rows from the
// top, -1 for pixels the data leaves untouched (black).
TEST(BmpRunLengthTest, CodesOfEveryKind)
{
    // The data codes the bottom row first, while expected lists the top row first. In "end of line
    // early", 1 2 puts one pixel of colour 2 on the bottom row, 0 0 moves up, and 2 3 puts two
    // pixels of colour 3 on the top row: {3, 3, -1, 2, -1, -1}.
    struct Case {
        const char* name;
        int bits, width, height;
        Bytes data;
        std::vector<int> expected;
    };
    // In the first case 0 0 leaves the bottom row empty, then 5 7 asks for five pixels on a row of
    // three: three are drawn and two dropped. In the third, one pixel and a jump of 3 put the
    // column at 4, beyond the width, so the run of two draws nothing. In "a jump right and up",
    // the column is 1 after the first pixel, and the jump by 2 and 1 leads to column 3 of the row
    // above.
    const Case cases[] = {
        // Rows lie top first in memory: a run or literal that went on past its line's end
        // would land on the start of the line below. These come first: the same fault on the
        // bottom line writes past the picture, which only the allocator might notice.
        {"RLE8 run past the end of the top line", 8, 3, 2, {0, 0, 5, 7, 0, 1}, {7, 7, 7, -1, -1, -1}},
        {"RLE8 literal past the end of the top line",
         8,
         3,
         2,
         {0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 1},
         {1, 2, 3, -1, -1, -1}},
        {"RLE4 run after a jump past the end of the top line",
         4,
         3,
         2,
         {0, 0, 1, 0x44, 0, 2, 3, 0, 2, 0x55, 0, 1},
         {4, -1, -1, -1, -1, -1}},
        {"RLE8 literal of odd length, padded to a word", 8, 5, 1, {0, 3, 1, 2, 3, 0, 2, 4, 0, 1}, {1, 2, 3, 4, 4}},
        {"RLE4 literal of five, in three bytes padded to four",
         4,
         7,
         1,
         {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x67, 0, 1},
         {1, 2, 3, 4, 5, 6, 7}},
        {"RLE4 run of two alternating colours", 4, 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}},
        {"RLE8 run past the end of its line is cut there", 8, 3, 2, {5, 7, 0, 1}, {-1, -1, -1, 7, 7, 7}},
        {"end of line early leaves the rest black", 8, 3, 2, {1, 2, 0, 0, 2, 3, 0, 1}, {3, 3, -1, 2, -1, -1}},
        {"a jump right and up skips pixels", 8, 4, 2, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1}, {-1, -1, -1, 6, 5, -1, -1, -1}},
        {"end of bitmap early", 4, 2, 2, {2, 0x33, 0, 1, 2, 0x44}, {-1, -1, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = readBmp(testing::runLengthBmp(c.width, c.height, c.bits, c.data));
        ASSERT_TRUE(std::holds_alternative<Surface>(result)) << reasonOf(result);
        const auto& surface = std::get<Surface>(result);
        // The sizes are asserted before the loops, which read the surface by the table's width and
        // height.
        ASSERT_EQ(surface.width(), c.width);
        ASSERT_EQ(surface.height(), c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int index = c.expected[static_cast<std::size_t>(y * c.width + x)];
                // The sign must be tested before the cast, since -1 as a size_t would be an index
                // far outside the colours.
                const std::uint32_t want
                    = index < 0 ? Surface::kBlack : testing::kPatternColours[static_cast<std::size_t>(index)];
                EXPECT_EQ(surface.pixel(x, y), want) << "at " << x << "," << y;
            }
        }
    }
}

// Every depth and header version the format has, in both row orders, decoded pixel for pixel
// against the pattern the file was written from.
TEST(BmpDecodeTest, EveryDepthAndHeaderPixelForPixel)
{
    // Five depths by seven headers, less the 32-bit core header, make 34 formats; the loop below
    // adds 15 and the single lines four top-down ones, 53 in all.
    std::vector<testing::BmpFormat> formats;
    for (const int bits : {1, 4, 8, 24, 32})
        for (const int header : {12, 40, 52, 56, 64, 108, 124})
            if (bits != 32 || header != 12)
                formats.push_back({header, bits});
    // Method 3 means bit fields only under these headers: the 12-byte one has no compression
    // field, and the 64-byte one uses that number for another coding.
    for (const int header : {40, 52, 56, 108, 124}) {
        formats.push_back({header, 32, 3});
        formats.push_back({header, 16, 3});
        formats.push_back({header, 16});
    }
    formats.push_back({40, 24, 0, true});
    formats.push_back({40, 8, 0, true});
    formats.push_back({124, 32, 0, true});
    formats.push_back({124, 16, 3, true});
    for (const auto& format : formats) {
        SCOPED_TRACE("header " + std::to_string(format.header) + ", " + std::to_string(format.bits) + " bits, method "
                     + std::to_string(format.compression) + (format.topDown ? ", top-down" : ""));
        expectPattern(format);
    }
}

// Bit fields of other widths and places than the usual ones, as one 32-bit pixel each.
TEST(BmpDecodeTest, BitFieldsOfAnyWidthAreWidenedToEightBits)
{
    struct Case {
        const char* name;
        std::array<std::uint32_t, 3> masks;
        std::uint32_t pixel;
        std::uint32_t expected;
    };
    // Masks are in the order red, green, blue, and the result has a full top byte even when the
    // pixel has bits no mask covers: in the first case 0x78 is dropped. With one bit each, 0x5
    // sets red and blue but not green. Three bits 101 are repeated to 10110110, which is 0xB6. Ten
    // bits lose their lowest two, so green 0x155 becomes 0x55 and blue 0x3 becomes 0.
    const Case cases[] = {
        {"8-8-8 in the high bytes", {0xFF000000, 0xFF0000, 0xFF00}, 0x12345678, 0xFF123456},
        {"1 bit each: set is 255", {0x4, 0x2, 0x1}, 0x5, 0xFFFF00FF},
        {"3 bits: 0b101 repeats to 0b10110110", {0x7, 0, 0}, 0x5, 0xFFB60000},
        {"10 bits keep their top 8", {0x3FF00000, 0xFFC00, 0x3FF}, 0x3FF00000 | (0x155 << 10) | 0x3, 0xFFFF5500},
        {"no mask for a channel gives 0", {0, 0xFF00, 0}, 0xFFFFFFFF, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ByteWriter w;
        // Written by hand so that the masks can be anything. The pixel offset, 14 + 40 + 12 = 66,
        // has to agree with what is written below: the masks at 54 to 65, then the one pixel. A
        // single 32-bit pixel fills its row, so no padding follows.
        w.raw({'B', 'M'}).le(0, 4).le(0, 4).le(14 + 40 + 12, 4).le(40, 4);
        w.le(1, 4).le(1, 4).le(1, 2).le(32, 2).le(3, 4);
        w.padTo(14 + 40);
        w.le(c.masks[0], 4).le(c.masks[1], 4).le(c.masks[2], 4).le(c.pixel, 4);
        const auto result = readBmp(w.bytes);
        ASSERT_TRUE(std::holds_alternative<Surface>(result)) << reasonOf(result);
        EXPECT_EQ(std::get<Surface>(result).pixel(0, 0), c.expected);
    }
}

TEST(JpegFrameTest, TheWalkFindsTheFrameAndTheEnd)
{
    // The picture is eight pixels wide for each block asked for, so 2 gives 16 x 8, 3 gives 24 x 8
    // and 10 gives 80 x 8. That lets a case show which picture's frame was read.
    const Bytes two = testing::restartJpeg(2);
    Bytes withFill = two; // fill bytes may stand before any marker
    // Offset 2 is just after the start-of-image marker, where the first segment begins.
    withFill.insert(withFill.begin() + 2, {0xFF, 0xFF});
    const std::uint8_t restart[] = {0xFF, 0xD0};
    Bytes fillInScan = two; // and inside the coded data, before a restart marker
    fillInScan.insert(std::search(fillInScan.begin(), fillInScan.end(), std::begin(restart), std::end(restart)),
                      {0xFF, 0xFF});
    // If the walk looked for a length here, it would take the next marker, which begins with 0xFF,
    // for one of at least 65280 and run off the end.
    Bytes withTem = two; // TEM, a marker without a length, as a restart marker has none
    withTem.insert(withTem.begin() + 2, {0xFF, 0x01});
    // Laid out like the start of a frame header: 8 bits a sample, then height and width of 0xEA60,
    // which is 60000, and one component. Both sizes are over the limit, so mistaking the segment
    // for a frame gives an error instead of 16 x 8.
    const Bytes notAFrame{8, 0xEA, 0x60, 0xEA, 0x60, 1};
    // Every start-of-frame kind gives the size, whatever the coding it names.
    const auto frameKind = [&two](std::uint8_t marker) {
        // Only the marker's second byte is changed, in a copy; the size and the rest of the file
        // stay as they were. The coded data need not suit the new kind, because the walk does not
        // decode it.
        Bytes jpeg = two;
        const std::uint8_t baseline[] = {0xFF, 0xC0};
        *(std::search(jpeg.begin(), jpeg.end(), std::begin(baseline), std::end(baseline)) + 1) = marker;
        return jpeg;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        JpegFrame frame;
    };
    // In the thumbnail case the outer picture is 24 x 8 and the inner one 16 x 8, so the expected
    // width proves that the walk skipped the segment as a whole.
    const Case cases[] = {
        {"restart markers between blocks", two, {16, 8}},
        {"restart markers counting past 7", testing::restartJpeg(10), {80, 8}},
        {"a thumbnail with its own end marker", testing::withThumbnail(testing::restartJpeg(3), two), {24, 8}},
        {"a comment holding an end marker", testing::withSegment(two, 0xFE, {0xFF, 0xD9, ' '}), {16, 8}},
        {"fill bytes", withFill, {16, 8}},
        {"a marker without a length", withTem, {16, 8}},
        {"fill bytes before a restart marker", fillInScan, {16, 8}},
        {"extended sequential", frameKind(0xC1), {16, 8}},
        {"lossless", frameKind(0xC3), {16, 8}},
        {"arithmetic-coded", frameKind(0xC9), {16, 8}},
        {"arithmetic-coded progressive", frameKind(0xCA), {16, 8}},
        {"hierarchical arithmetic lossless", frameKind(0xCF), {16, 8}},
        // Three markers in that range are not frames: read as one, these would claim 60000 x 60000.
        {"Huffman tables first", testing::withSegment(two, 0xC4, notAFrame), {16, 8}},
        {"the reserved extension first", testing::withSegment(two, 0xC8, notAFrame), {16, 8}},
        {"arithmetic conditioning first", testing::withSegment(two, 0xCC, notAFrame), {16, 8}},
        {"4096 pixels wide", testing::jpegClaiming(two, 4096, 4096), {4096, 4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ReadJpegFrame(c.bytes);
        ASSERT_TRUE(std::holds_alternative<JpegFrame>(result)) << std::get<PictureError>(result).reason;
        EXPECT_EQ(std::get<JpegFrame>(result), c.frame);
    }
}

TEST(JpegFrameTest, BrokenFilesAreRefusedWithTheirReason)
{
    const Bytes good = testing::restartJpeg(2);
    const Bytes thumbnailed = testing::withThumbnail(testing::restartJpeg(3), good);
    const Bytes commented = testing::withSegment(good, 0xFE, {0xFF, 0xD9, ' '});
    Bytes noFrame = good;
    const std::uint8_t frameMarker[] = {0xFF, 0xC0};
    const auto sof = std::search(noFrame.begin(), noFrame.end(), std::begin(frameMarker), std::end(frameMarker));
    // Two bytes of marker and a segment of 11: two of length, one of precision, four of size, one
    // for the component count and three for the single component. Removing exactly these lets the
    // next segment follow directly, so the walk gets as far as the scan.
    noFrame.erase(sof, sof + 2 + 11);
    // The first picture loses its end marker here and the second its start marker below, so the
    // two join into one stream in which a second frame header turns up after a scan.
    Bytes twoFrames(good.begin(), good.end() - 2); // a whole second picture after the first's data
    const Bytes second = testing::restartJpeg(3);
    twoFrames.insert(twoFrames.end(), second.begin() + 2, second.end());
    struct Case {
        const char* name;
        Bytes bytes;
        std::string reason;
    };
    // A cut file may still hold an end marker inside a thumbnail or comment, and must be refused
    // all the same. A segment's length counts its own two bytes, so 1 is impossible, and 4 leaves
    // a frame header two bytes where precision and size need five. Sizes are given as width x
    // height, though the frame header stores the height first.
    const Case cases[] = {
        {"the end marker missing", testing::firstBytes(good, good.size() - 2), "cut short"},
        {"cut inside a segment", testing::firstBytes(good, 30), "cut short"},
        {"cut in the coded data", testing::firstBytes(good, good.size() - 3), "cut short"},
        {"cut after the thumbnail's end", testing::firstBytes(thumbnailed, thumbnailed.size() - 10), "cut short"},
        {"cut after a comment's end marker", testing::firstBytes(commented, 40), "cut short"},
        {"the magic alone", {0xFF, 0xD8, 0xFF}, "cut short"},
        {"no picture data", {0xFF, 0xD8, 0xFF, 0xD9}, "ends before any picture data"},
        {"a segment length of 1", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9}, "gives a length of 1"},
        {"garbage where a segment starts", {0xFF, 0xD8, 0x00, 0xFF, 0xD9}, "does not start where"},
        {"a scan before any frame", noFrame, "before any frame header"},
        {"a frame header too short for a size", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x04, 8, 0}, "too short"},
        {"a second frame", twoFrames, "more than one frame header"},
        {"no columns", testing::jpegClaiming(good, 0, 8), "gives a size of 0 x 8"},
        {"no lines", testing::jpegClaiming(good, 16, 0), "gives a size of 16 x 0"},
        {"4097 pixels wide", testing::jpegClaiming(good, 4097, 8), "too large: 4097 x 8"},
        {"4097 pixels high", testing::jpegClaiming(good, 16, 4097), "too large: 16 x 4097"},
        {"60000 pixels square", testing::jpegClaiming(good, 60000, 60000), "too large: 60000 x 60000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ReadJpegFrame(c.bytes);
        ASSERT_TRUE(std::holds_alternative<PictureError>(result));
        const std::string& reason = std::get<PictureError>(result).reason;
        // Only a part of the reason is compared, so the wording around it can change, but the
        // sizes it names cannot.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

} // namespace
} // namespace velkrin
