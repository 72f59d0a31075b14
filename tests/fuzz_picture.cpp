// SPDX-License-Identifier: MIT
// libFuzzer harness for the picture formats: any bytes at all must come back as a picture, a
// layout or a reason, with no crash, no undefined behaviour and no read outside the buffer.
// Built by the clang preset; see tests/fuzz.sh for how to run it longer.

#include "picture/bmp.h"
#include "picture/jpeg.h"
#include "picture/picture_format.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void fuzzBmp(std::span<const std::uint8_t> bytes)
{
    const auto checked = velkrin::ReadBmpLayout(bytes);
    const auto* layout = std::get_if<velkrin::BmpLayout>(&checked);
    if (layout == nullptr)
        return;
    const auto decoded = velkrin::DecodeBmp(bytes, *layout);
    if (const auto* surface = std::get_if<velkrin::Surface>(&decoded)) {
        if (surface->width() != layout->width || surface->height() != layout->height)
            __builtin_trap();
        // Every pixel is read, so one left unwritten is used, not just carried.
        std::uint32_t all = 0xFFFFFFFF;
        for (int y = 0; y < surface->height(); ++y)
            for (const std::uint32_t pixel : surface->row(y))
                all &= pixel;
        if ((all >> 24) != 0xFF)
            __builtin_trap(); // every pixel of a surface is opaque
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const auto format = velkrin::SniffPicture(bytes);
    if (const auto* kind = std::get_if<velkrin::PictureFormat>(&format)) {
        if (*kind == velkrin::PictureFormat::Bmp) {
            fuzzBmp(bytes);
        } else if (const auto frame = velkrin::ReadJpegFrame(bytes);
                   const auto* found = std::get_if<velkrin::JpegFrame>(&frame)) {
            if (!velkrin::WithinSizeLimit(found->width, found->height))
                __builtin_trap();
        }
    }
    return 0;
}
