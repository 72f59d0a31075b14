// SPDX-License-Identifier: MIT
// Renders the README's picture offscreen: the main window after a few key presses, beside the
// About dialog with its first text highlighted, at twice the size with crisp pixels.
//
//   QT_QPA_PLATFORM=offscreen velkrin_screenshot <output.png>
// Runs from the build's bin folder, where the pictures lie.

#include "ui/windows/frmauthor.h"
#include "ui/windows/frmmain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdio>

using namespace velkrin;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkrin_screenshot <output.png>\n");
        return 2;
    }
    frmMain form;
    if (form.FormLoad())
        return 1;
    form.show();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                        Qt::Key_Down, Qt::Key_Down, Qt::Key_Left}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
    }
    QTimer::singleShot(100, &app, &QApplication::quit);
    app.exec();
    const QPixmap main = form.grab();

    frmAuthor about(&form);
    about.show();
    QWidget* frame1 = about.findChild<QWidget*>(QStringLiteral("Frame1"));
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 60), frame1->mapToGlobal(QPointF(4, 60)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(frame1, &move);
    QTimer::singleShot(50, &app, &QApplication::quit);
    app.exec();
    const QPixmap dialog = about.grab();

    constexpr int kGap = 12;
    QImage sheet(main.width() + kGap + dialog.width(), std::max(main.height(), dialog.height()), QImage::Format_RGB32);
    sheet.fill(QColor(0x30, 0x34, 0x3c));
    QPainter painter(&sheet);
    painter.drawPixmap(0, 0, main);
    painter.drawPixmap(main.width() + kGap, 0, dialog);
    painter.end();
    return sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
               .save(QString::fromLocal8Bit(argv[1]))
        ? 0
        : 1;
}
