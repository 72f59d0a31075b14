// The floor for a still scene while the program's design holds: a Qt window whose 1 ms precise
// timer composes the frame (restore, mask pass, sprite pass, with the program's own BitBlt)
// and never presents it. With --empty the timer does nothing at all.

#include "scene/bitblt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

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

class Floor : public QWidget {
public:
    explicit Floor(bool empty)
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
        if (!empty) {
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
    QTimer timer_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Floor floor(argc > 1 && std::strcmp(argv[1], "--empty") == 0);
    floor.show();
    return app.exec();
}
