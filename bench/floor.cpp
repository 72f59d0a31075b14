// SPDX-License-Identifier: MIT
// The floor for a still scene while the program's design holds: a Qt window whose 1 ms precise
// timer composes the frame (restore, mask pass, sprite pass, with the program's own BitBlt)
// and never presents it. With --empty the timer does nothing at all.
// With --ideal it is the ideal loop for a background of any size: each tick copies the whole
// background with one memcpy, makes the two 32 x 32 passes and compares the frame with the
// last one (memcmp), and presents nothing.
// --scaled-background <width> <height> <file> writes the back.jpg beside it, scaled, and ends.

#include "scene/bitblt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

velkrin::Surface load(const QString& name)
{
    const QImage image = QImage(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name)
                             .convertToFormat(QImage::Format_RGB32);
    velkrin::Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(surface.row(y).data(), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    return surface;
}

enum class Mode { Floor, Empty, Ideal };

class Floor : public QWidget {
public:
    explicit Floor(Mode mode)
        : pristine_(load(QStringLiteral("back.jpg")))
        , scene_(pristine_)
        , mask_(load(QStringLiteral("mright.bmp")))
        , sprite_(load(QStringLiteral("right.bmp")))
    {
        setFixedSize(240, 180);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("Floor"));
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        if (mode == Mode::Ideal) {
            last_ = pristine_;
            connect(&timer_, &QTimer::timeout, this, [this] {
                using namespace velkrin;
                const std::size_t bytes = static_cast<std::size_t>(scene_.bytesPerLine())
                    * static_cast<std::size_t>(scene_.height());
                std::memcpy(scene_.data(), pristine_.data(), bytes);
                BitBlt(scene_, 0, 0, 32, 32, mask_, 0, 0, MERGEPAINT);
                BitBlt(scene_, 0, 0, 32, 32, sprite_, 0, 0, SRCAND);
                if (std::memcmp(scene_.data(), last_.data(), bytes) != 0)
                    std::memcpy(last_.data(), scene_.data(), bytes);
            });
        } else if (mode == Mode::Floor) {
            connect(&timer_, &QTimer::timeout, this, [this] {
                using namespace velkrin;
                BitBlt(scene_, 0, 0, 240, 180, pristine_, 0, 0, SRCCOPY);
                BitBlt(scene_, 0, 0, 32, 32, mask_, 0, 0, MERGEPAINT);
                BitBlt(scene_, 0, 0, 32, 32, sprite_, 0, 0, SRCAND);
            });
        }
        timer_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, QImage(reinterpret_cast<const uchar*>(scene_.data()), 240, 180, QImage::Format_RGB32));
    }

private:
    velkrin::Surface pristine_;
    velkrin::Surface scene_;
    velkrin::Surface mask_;
    velkrin::Surface sprite_;
    velkrin::Surface last_;
    QTimer timer_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 5 && std::strcmp(argv[1], "--scaled-background") == 0) {
        const QCoreApplication app(argc, argv);
        const QImage back(QCoreApplication::applicationDirPath() + QStringLiteral("/back.jpg"));
        const QImage scaled = back.scaled(std::atoi(argv[2]), std::atoi(argv[3]), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
        return !back.isNull() && scaled.save(QString::fromLocal8Bit(argv[4]), "JPEG", 90) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    const auto mode = [&] {
        if (argc > 1 && std::strcmp(argv[1], "--empty") == 0)
            return Mode::Empty;
        if (argc > 1 && std::strcmp(argv[1], "--ideal") == 0)
            return Mode::Ideal;
        return Mode::Floor;
    }();
    Floor floor(mode);
    floor.show();
    return app.exec();
}
