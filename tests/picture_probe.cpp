// SPDX-License-Identifier: MIT
// Writes the picture corpus, or loads picture files the way the program does and hands every
// pixel of each result to the kernel, so that a memory checker sees any pixel the decoder
// never wrote.
//
//   picture_probe corpus <folder>    writes the corpus: good pictures, broken files, the nine
//   picture_probe load <file>...     loads each; prints what it found, with a digest of its
//                                    pixels; exit 1 if a good one fails
//   picture_probe raw <file> <out>   loads one and writes its width and height (two 32-bit
//                                    words) and its 0xFFRRGGBB pixels, in this machine's order

#include "picture_corpus.h"
#include "ui/windows/picture_file.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int writeCorpus(const QString& folder, const QString& pictures)
{
    QDir dir;
    if (!dir.mkpath(folder))
        return 1;
    auto save = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    for (const auto& file : velkrin::testing::goodPictures())
        if (!save(QStringLiteral("good-") + file.name, file.bytes))
            return 1;
    for (const auto& file : velkrin::testing::hostilePictures())
        if (!save(QStringLiteral("bad-") + file.name, file.bytes))
            return 1;
    // The program's own pictures, whole and cut.
    for (const QString& name :
         QDir(pictures).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}, QDir::Files)) {
        const QByteArray bytes = velkrin::testing::readAll(pictures + QLatin1Char('/') + name);
        if (!save(QStringLiteral("good-") + name, bytes)
            || !save(QStringLiteral("bad-cut-") + name, bytes.left(bytes.size() / 2)))
            return 1;
    }
    return 0;
}

int load(int argc, char* argv[])
{
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const auto result = velkrin::LoadPicture(argv[i]);
        const bool good = std::strstr(argv[i], "/good-") != nullptr;
        if (const auto* error = std::get_if<velkrin::LoadError>(&result)) {
            std::printf("refused %s: %s\n", argv[i], error->reason.c_str());
            failures += good ? 1 : 0;
            continue;
        }
        const auto& surface = std::get<velkrin::Surface>(result);
        const auto bytes
            = static_cast<std::size_t>(surface.bytesPerLine()) * static_cast<std::size_t>(surface.height());
        if (::write(sink, surface.data(), bytes) != static_cast<ssize_t>(bytes))
            return 1;
        // A digest of the pixels, so that two builds' decodings of one corpus can be compared.
        std::uint64_t digest = 14695981039346656037ULL; // FNV-1a
        for (std::size_t p = 0; p < bytes / sizeof(std::uint32_t); ++p)
            digest = (digest ^ surface.data()[p]) * 1099511628211ULL;
        std::printf("loaded %s: %d x %d, pixels %016llx\n", argv[i], surface.width(), surface.height(),
                    static_cast<unsigned long long>(digest));
        failures += good ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

int raw(const char* file, const char* out)
{
    const auto result = velkrin::LoadPicture(file);
    if (const auto* error = std::get_if<velkrin::LoadError>(&result)) {
        std::fprintf(stderr, "refused %s: %s\n", file, error->reason.c_str());
        return 1;
    }
    const auto& surface = std::get<velkrin::Surface>(result);
    FILE* to = std::fopen(out, "wb");
    if (to == nullptr)
        return 1;
    const std::int32_t size[] = {surface.width(), surface.height()};
    const auto pixels = static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height());
    const bool written = std::fwrite(size, sizeof size, 1, to) == 1
        && std::fwrite(surface.data(), sizeof(std::uint32_t), pixels, to) == pixels;
    return std::fclose(to) == 0 && written ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "corpus") == 0)
        return writeCorpus(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "load") == 0)
        return load(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "raw") == 0)
        return raw(argv[2], argv[3]);
    std::fputs("usage: picture_probe corpus <folder> <pictures folder> | load <file>... | raw <file> <out>\n", stderr);
    return 2;
}
