// SPDX-License-Identifier: MIT
// Finds a window's title bar in a screenshot, as the user sees it, and counts its buttons.
//
//   title_bar_check <screenshot.png> <width> [--centres]
//
// The title bar is the topmost band of one colour exactly <width> pixels wide (the pixels on
// either side of it are of another colour) that is at least 12 rows high at its left end. It
// prints "x y height buttons": buttons counts the separate groups of other colours, glyphs,
// in the bar's right third, where title bars put their buttons and no caption reaches; with
// --centres the line goes on with the x of each button's centre, to click it. Exit status 1
// when there is no such band.

#include <QImage>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLeastHeight = 12;

bool bandStartsAt(const QImage& shot, int x, int y, int width)
{
    const QRgb colour = shot.pixel(x, y);
    if (x > 0 && shot.pixel(x - 1, y) == colour)
        return false;
    if (x + width > shot.width() || (x + width < shot.width() && shot.pixel(x + width, y) == colour))
        return false;
    for (int i = 1; i < width; ++i) {
        if (shot.pixel(x + i, y) != colour)
            return false;
    }
    if (y + kLeastHeight > shot.height())
        return false;
    for (int j = 1; j < kLeastHeight; ++j) {
        if (shot.pixel(x, y + j) != colour)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool centres = argc == 4 && std::strcmp(argv[3], "--centres") == 0;
    if (argc != 3 && !centres) {
        std::fprintf(stderr, "usage: title_bar_check <screenshot.png> <width> [--centres]\n");
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "title_bar_check: cannot read %s\n", argv[1]);
        return 2;
    }
    const int width = std::stoi(argv[2]);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x + width <= shot.width(); ++x) {
            if (!bandStartsAt(shot, x, y, width))
                continue;
            const QRgb colour = shot.pixel(x, y);
            int height = 1;
            while (y + height < shot.height() && shot.pixel(x, y + height) == colour)
                ++height;
            // Each glyph as its first and last column.
            std::vector<std::pair<int, int>> glyphs;
            bool inGlyph = false;
            for (int i = width * 2 / 3; i < width; ++i) {
                bool marked = false;
                for (int j = 0; j < height && !marked; ++j)
                    marked = shot.pixel(x + i, y + j) != colour;
                if (marked && !inGlyph)
                    glyphs.emplace_back(x + i, x + i);
                if (marked)
                    glyphs.back().second = x + i;
                inGlyph = marked;
            }
            std::printf("%d %d %d %zu", x, y, height, glyphs.size());
            if (centres) {
                for (const auto& [first, last] : glyphs)
                    std::printf(" %d", (first + last) / 2);
            }
            std::printf("\n");
            return 0;
        }
    }
    return 1;
}
