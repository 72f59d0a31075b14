// SPDX-License-Identifier: MIT
// The floor for any program on this toolkit: a 240x180 window that, on a 1 ms precise timer,
// copies one full image into itself and repaints at once. The arrow keys move a 32x32 square
// 16 pixels, so that key-to-screen time can be measured the same way as for the program.
// With --label it also shows one line of text, which is what it takes to bring in the fonts.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstring>

class Baseline : public QWidget {
public:
    Baseline()
    {
        background_ = QImage(QCoreApplication::applicationDirPath() + QStringLiteral("/back.jpg"))
                          .convertToFormat(QImage::Format_RGB32);
        frame_ = QImage(240, 180, QImage::Format_RGB32);
        setFixedSize(240, 180);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("Baseline"));
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            std::memcpy(frame_.bits(), background_.constBits(), static_cast<std::size_t>(frame_.sizeInBytes()));
            for (int y = y_; y < y_ + 32; ++y)
                std::memset(frame_.scanLine(y) + x_ * 4, 0xFF, 32 * 4);
            repaint();
        });
        timer_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, frame_);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Right)
            x_ = std::min(208, x_ + 16);
        else if (event->key() == Qt::Key_Left)
            x_ = std::max(0, x_ - 16);
        else if (event->key() == Qt::Key_Down)
            y_ = std::min(144, y_ + 16);
        else if (event->key() == Qt::Key_Up)
            y_ = std::max(0, y_ - 16);
        else
            QWidget::keyPressEvent(event);
    }

private:
    QImage background_;
    QImage frame_;
    QTimer timer_;
    int x_ = 0;
    int y_ = 0;
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Baseline window;
    if (QCoreApplication::arguments().contains(QStringLiteral("--label"))) {
        auto* label = new QLabel(QStringLiteral("X Pos = 0"), &window);
        label->move(10, 10);
    }
    window.show();
    return app.exec();
}
