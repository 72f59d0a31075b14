// SPDX-License-Identifier: MIT
// Makes the program's nine pictures: a mask and a sprite for each facing from the text pixel
// maps beside this file, and the background from the painter below. Same input, same files.
//
//   velkrin_assets <folder with palette.txt and the four maps> <output folder> [icon folder]
//
// With an icon folder it also draws the application icon from the front-facing map, each size
// a whole multiple of the map so that every pixel stays sharp.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// A letter's colour; none for the transparent letter.
using Palette = std::map<char, std::optional<std::uint32_t>>;

Palette readPalette(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open " + file);
    Palette palette;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        char letter = 0;
        std::string colour;
        fields >> letter >> colour;
        if (colour == "transparent") {
            palette[letter] = std::nullopt;
        } else if (colour.size() == 7 && colour[0] == '#') {
            const auto value = static_cast<std::uint32_t>(std::stoul(colour.substr(1), nullptr, 16));
            if (value == kWhite)
                throw std::runtime_error(file + ": opaque pure white would vanish into the transparent colour");
            palette[letter] = value;
        } else {
            throw std::runtime_error(file + ": bad line: " + line);
        }
    }
    return palette;
}

std::vector<std::string> readMap(const std::string& file, const Palette& palette)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open " + file);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line))
        rows.push_back(line);
    if (rows.size() != kSize)
        throw std::runtime_error(file + ": needs 32 lines");
    for (const std::string& row : rows) {
        if (row.size() != kSize)
            throw std::runtime_error(file + ": every line needs 32 letters");
        for (char letter : row) {
            if (!palette.contains(letter))
                throw std::runtime_error(file + ": letter not in the palette: " + std::string(1, letter));
        }
    }
    return rows;
}

// 24 bits a pixel, rows bottom-up and padded to four bytes: the plainest BMP there is.
void writeBmp(const std::string& file, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * height);
    std::vector<std::uint8_t> out;
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    put(14 + 40 + dataSize, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(dataSize, 4);
    put(2835, 4); // 72 dots per inch
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            put(pixels[static_cast<std::size_t>(y * width + x)], 3);
        for (int pad = width * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f)
        throw std::runtime_error("cannot write " + file);
}

// The mask is black wherever the sprite is opaque and white elsewhere, and the sprite white
// wherever the mask is: both come from one map, so they cannot disagree.
void writeFacing(const std::string& mapDir, const std::string& outDir, const std::string& facing,
                 const Palette& palette)
{
    const auto rows = readMap(mapDir + "/" + facing + ".txt", palette);
    std::vector<std::uint32_t> sprite;
    std::vector<std::uint32_t> mask;
    for (const std::string& row : rows) {
        for (char letter : row) {
            const auto& colour = palette.at(letter);
            sprite.push_back(colour.value_or(kWhite));
            mask.push_back(colour ? kBlack : kWhite);
        }
    }
    writeBmp(outDir + "/" + facing + ".bmp", kSize, kSize, sprite);
    writeBmp(outDir + "/m" + facing + ".bmp", kSize, kSize, mask);
}

// The application icon, from the front-facing map: a PNG at each size an icon theme asks for,
// each picture pixel a square of whole screen pixels where the size allows and never a blend,
// and an SVG of the same squares that any size can be drawn from.
void writeIcons(const std::string& mapDir, const std::string& iconDir, const Palette& palette)
{
    const auto rows = readMap(mapDir + "/down.txt", palette);
    auto colourAt = [&](int x, int y) { return palette.at(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]); };
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage icon(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const auto& colour = colourAt(x * kSize / size, y * kSize / size);
                icon.setPixel(x, y, colour ? (0xFF000000U | *colour) : 0x00000000U);
            }
        }
        const std::string file = iconDir + "/velkrin-" + std::to_string(size) + ".png";
        if (!icon.save(QString::fromStdString(file), "PNG"))
            throw std::runtime_error("cannot write " + file);
    }

    // One rectangle for each run of a colour along a row.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 "
        + std::to_string(kSize) + " " + std::to_string(kSize) + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize;) {
            const auto colour = colourAt(x, y);
            int run = 1;
            while (x + run < kSize && colourAt(x + run, y) == colour)
                ++run;
            if (colour) {
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%06x", static_cast<unsigned>(*colour & 0xFFFFFF));
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\""
                    + std::to_string(run) + "\" height=\"1\" fill=\"" + fill + "\"/>\n";
            }
            x += run;
        }
    }
    svg += "</svg>\n";
    const std::string file = iconDir + "/velkrin.svg";
    std::ofstream out(file, std::ios::binary);
    out << svg;
    if (!out)
        throw std::runtime_error("cannot write " + file);
}

// Integer hash of a lattice point: repeatable on every machine, unlike the standard library's
// distributions.
double hash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h
        = static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U + seed * 2246822519U;
    h = (h ^ (h >> 13)) * 1274126177U;
    h ^= h >> 16;
    return static_cast<double>(h) / 4294967296.0;
}

double smoothNoise(double x, double y, double cell, std::uint32_t seed)
{
    const double fx = x / cell;
    const double fy = y / cell;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0;
    const double ty = fy - y0;
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    const double top = hash(x0, y0, seed) * (1 - sx) + hash(x0 + 1, y0, seed) * sx;
    const double bottom = hash(x0, y0 + 1, seed) * (1 - sx) + hash(x0 + 1, y0 + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

QColor pick(const std::vector<QColor>& shades, double t)
{
    const auto i = static_cast<std::size_t>(std::clamp(t, 0.0, 0.999) * static_cast<double>(shades.size()));
    return shades[i];
}

double pathCentre(double x)
{
    return 118 + 16 * std::sin(x / 34.0) + 6 * std::sin(x / 13.0 + 1.0);
}

// A meadow with a winding path, a pond, stones, flowers and two trees, in a limited palette
// and without smoothing, so it stays crisp when shown four times as large.
QImage paintBackground()
{
    constexpr int kWidth = 240;
    constexpr int kHeight = 180;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);

    const std::vector<QColor> grass{{0x3d, 0x7a, 0x2e}, {0x4a, 0x8c, 0x34}, {0x58, 0x9e, 0x3a}, {0x6a, 0xb0, 0x44}};
    const std::vector<QColor> dirt{{0xa8, 0x84, 0x52}, {0xb8, 0x94, 0x5e}, {0xc6, 0xa2, 0x6a}, {0xd2, 0xb0, 0x78}};
    const std::vector<QColor> water{{0x2a, 0x5e, 0x9c}, {0x32, 0x6c, 0xae}, {0x3c, 0x7c, 0xbe}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double lumps = smoothNoise(x, y, 14, 1) * 0.7 + hash(x, y, 2) * 0.3;
            QColor colour = pick(grass, lumps);
            // Blades: short vertical strokes of the lightest and darkest shades.
            if (hash(x, y / 3, 3) > 0.93)
                colour = grass[hash(x, y, 4) > 0.5 ? 3 : 0];

            const double fromPath = std::abs(y - pathCentre(x));
            if (fromPath < 11) {
                colour = pick(dirt, smoothNoise(x, y, 5, 5) * 0.6 + hash(x, y, 6) * 0.4);
                if (hash(x, y, 7) > 0.97)
                    colour = QColor(0x8a, 0x70, 0x4c); // pebble
            } else if (fromPath < 12.5) {
                colour = QColor(0x6e, 0x5a, 0x30); // worn edge
            }

            const double pond = std::pow((x - 52) / 38.0, 2) + std::pow((y - 46) / 24.0, 2);
            if (pond < 1) {
                colour = pick(water, smoothNoise(x, y, 8, 8));
                if ((y % 6 == 0) && hash(x / 4, y, 9) > 0.6)
                    colour = QColor(0x8c, 0xc4, 0xe8); // ripple
            } else if (pond < 1.18) {
                colour = pick(dirt, hash(x, y, 10));
            }
            image.setPixelColor(x, y, colour);
        }
    }

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);

    // Flowers: a bright centre with four petals, never pure white.
    const QColor petals[] = {{0xf0, 0xf0, 0xe0}, {0xf2, 0xd0, 0x3a}, {0xe0, 0x4a, 0x6a}, {0xb0, 0x7a, 0xe0}};
    for (int i = 0; i < 70; ++i) {
        const int x = 2 + static_cast<int>(hash(i, 0, 11) * 236);
        const int y = 2 + static_cast<int>(hash(i, 1, 11) * 176);
        if (std::abs(y - pathCentre(x)) < 15 || std::pow((x - 52) / 42.0, 2) + std::pow((y - 46) / 28.0, 2) < 1)
            continue;
        p.fillRect(x - 1, y, 3, 1, petals[i % 4]);
        p.fillRect(x, y - 1, 1, 3, petals[i % 4]);
        p.fillRect(x, y, 1, 1, QColor(0xe8, 0x9a, 0x20));
    }

    // Stones beside the path and the pond.
    const QPoint stones[] = {{18, 150}, {96, 142}, {150, 92}, {206, 150}, {92, 58}, {178, 128}};
    for (const QPoint& at : stones) {
        p.setBrush(QColor(0x4a, 0x4a, 0x52));
        p.drawRect(at.x() - 5, at.y() - 3, 11, 7);
        p.setBrush(QColor(0x8a, 0x8a, 0x92));
        p.drawRect(at.x() - 4, at.y() - 3, 9, 5);
        p.setBrush(QColor(0xb4, 0xb4, 0xbc));
        p.drawRect(at.x() - 3, at.y() - 2, 4, 2);
    }

    // Two trees, top right, with a shadow on the grass under each.
    const QPoint trees[] = {{176, 40}, {214, 62}};
    for (const QPoint& at : trees) {
        p.setBrush(QColor(0x2e, 0x5a, 0x22));
        p.drawEllipse(at + QPoint(-14, 18), 18, 6);
        p.setBrush(QColor(0x5a, 0x3a, 0x1e));
        p.drawRect(at.x() - 3, at.y() + 4, 7, 16);
        p.setBrush(QColor(0x2a, 0x62, 0x24));
        p.drawEllipse(at, 17, 15);
        p.setBrush(QColor(0x3a, 0x80, 0x2e));
        p.drawEllipse(at + QPoint(-3, -3), 12, 10);
        p.setBrush(QColor(0x5a, 0xa0, 0x3c));
        p.drawEllipse(at + QPoint(-6, -7), 5, 4);
    }
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <sprite map folder> <output folder> [icon folder]\n", argv[0]);
        return 2;
    }
    try {
        const std::string mapDir = argv[1];
        const std::string outDir = argv[2];
        const Palette palette = readPalette(mapDir + "/palette.txt");
        for (const char* facing : {"up", "down", "left", "right"})
            writeFacing(mapDir, outDir, facing, palette);
        const QString back = QFile::decodeName(QByteArray(argv[2])) + QStringLiteral("/back.jpg");
        if (!paintBackground().save(back, "JPEG", 95))
            throw std::runtime_error("cannot write " + outDir + "/back.jpg");
        if (argc == 4)
            writeIcons(mapDir, argv[3], palette);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkrin_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
