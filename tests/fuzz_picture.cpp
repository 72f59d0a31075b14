// libFuzzer harness for the picture decoder: any bytes at all must come back as a picture or a
// reason, with no crash, no undefined behaviour and no read outside a buffer. Built by the
// clang preset; see tests/fuzz.sh for how to run it longer.

#include "ui/picture_file.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The JPEG decoder is a plugin, found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto result = velkrin::DecodePicture(bytes);
    if (const auto* surface = std::get_if<velkrin::Surface>(&result)) {
        // Every pixel is read, so a pixel left unwritten is used, not just carried.
        std::uint32_t all = 0xFFFFFFFF;
        for (int y = 0; y < surface->height(); ++y)
            for (const std::uint32_t pixel : surface->row(y))
                all &= pixel;
        if ((all >> 24) != 0xFF)
            __builtin_trap(); // every pixel of a surface is opaque
    }
    return 0;
}
