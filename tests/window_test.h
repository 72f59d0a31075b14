// SPDX-License-Identifier: MIT
#pragma once

// What the tests of the two windows share: finding controls, showing the main window loaded,
// reaching the modal dialog while it runs, pointing, reading colours as drawn, and holding a
// window to its design.

#include "expected_frame.h"
#include "scene/forms.h"
#include "ui/windows/design.h"
#include "ui/windows/form_font.h"
#include "ui/windows/frmauthor.h"
#include "ui/windows/frmmain.h"
#include "ui/windows/widgets.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace velkrin::testing {

template <typename T = QWidget>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

inline bool sceneShows(const PictureBoxWidget& scene, const QImage& expected)
{
    const Surface& s = scene.Image();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != expected.pixel(x, y))
                return false;
    return true;
}

// Loads the main window and shows it, as the program's entry does.
inline bool showLoaded(frmMain& form)
{
    if (form.FormLoad())
        return false;
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// Runs check once the modal dialog that open brings up is there, then lets the test go on.
// The dialog is closed afterwards if the check left it open.
inline void whileAboutIsOpen(const std::function<void()>& open, const std::function<void(frmAuthor&)>& check)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmAuthor*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            qWarning("the About dialog is not the active modal window");
            return;
        }
        check(*dialog);
        ran = true;
        if (dialog->isVisible())
            dialog->accept();
    });
    open();
    QVERIFY(ran);
}

inline void whileAboutIsOpen(frmMain& form, const std::function<void(frmAuthor&)>& check)
{
    whileAboutIsOpen([&form] { child<QAction>(&form, "mnuAuthor")->trigger(); }, check);
}

// Moves the pointer over pos of widget, delivered to the widget's own window as the window
// system would, whatever other window lies at the same place on the screen.
inline void moveOver(QWidget* widget, QPoint pos)
{
    QWidget* window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, pos));
}

// The colour most unlike the background among the pixels a widget draws in the given area:
// the colour of its text, where the strokes of the glyphs are wider than a pixel.
inline QColor inkIn(QWidget& widget, QRect area, QColor background)
{
    const QImage image = widget.grab(area).toImage();
    QColor ink = background;
    int most = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                + std::abs(c.blue() - background.blue());
            if (distance > most) {
                most = distance;
                ink = c;
            }
        }
    }
    return ink;
}

// The colour a text box draws its text in, as drawn.
inline QColor textColour(QPlainTextEdit& text)
{
    return inkIn(*text.viewport(), text.viewport()->rect(), text.palette().color(QPalette::Base));
}

// Holds every control of a built window to the design it was built from: kind, parent, place,
// size, caption, accessible name, font, caption colour and visibility. `client` is the widget
// whose interior the top-level controls are placed in.
inline void holdsToDesign(QWidget& window, QWidget& client, const forms::Form& design)
{
    QCOMPARE(window.objectName(), ToQString(design.name));
    QCOMPARE(window.windowTitle(), ToQString(design.caption));
    QCOMPARE(client.size(), QSize(design.clientWidth, design.clientHeight));
    const QStringList families(FormFontFamilies().begin(), FormFontFamilies().end());
    for (const forms::Control& control : design.controls) {
        const QString name = ToQString(control.name);
        const QString caption = ToQString(control.caption);
        if (control.kind == forms::Kind::MenuItem) {
            auto* item = window.findChild<QAction*>(name);
            QVERIFY2(item != nullptr, qPrintable(name));
            QCOMPARE(item->text().remove(QLatin1Char('&')), caption);
            QVERIFY(item->menu() == nullptr);
            continue;
        }
        auto* widget = window.findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        const QWidget* parent = widget->parentWidget();
        if (control.parent.empty())
            QCOMPARE(parent, &client);
        else
            QCOMPARE(parent->objectName(), ToQString(control.parent));
        const forms::Box& box = control.box;
        if (control.kind == forms::Kind::Label)
            QCOMPARE(widget->pos(), QPoint(box.x, box.y));
        else
            QCOMPARE(widget->geometry(), QRect(box.x, box.y, box.width, box.height));
        if (!control.accessibleName.empty())
            QCOMPARE(widget->accessibleName(), ToQString(control.accessibleName));
        QCOMPARE(widget->isHidden(), !control.visible);
        // The design face or a stand-in, asked for by a name that is installed, so the face
        // drawn is the one asked for; at the design's size, or the window's where it gives none.
        QVERIFY2(families.contains(widget->font().family()), qPrintable(name));
        QCOMPARE(QFontInfo(widget->font()).family(), widget->font().family());
        QCOMPARE(widget->font().pointSizeF(), control.points > 0 ? control.points : window.font().pointSizeF());

        switch (control.kind) {
        case forms::Kind::Panel:
            QVERIFY2(qobject_cast<PanelWidget*>(widget) != nullptr, qPrintable(name));
            QVERIFY(!widget->isEnabled());
            QVERIFY(static_cast<PanelWidget*>(widget)->text().isEmpty());
            break;
        case forms::Kind::PictureBox:
            QVERIFY2(qobject_cast<PictureBoxWidget*>(widget) != nullptr, qPrintable(name));
            break;
        case forms::Kind::Frame: {
            auto* frame = qobject_cast<QGroupBox*>(widget);
            QVERIFY2(frame != nullptr, qPrintable(name));
            QCOMPARE(frame->title(), caption);
            if (control.captionColour) {
                // Drawn in its colour, and only the caption.
                const QRect top(0, 0, frame->width(), frame->fontMetrics().height());
                QCOMPARE(inkIn(*frame, top, frame->palette().color(QPalette::Window)),
                         ToQColor(*control.captionColour));
            }
            break;
        }
        case forms::Kind::Label: {
            auto* label = qobject_cast<LabelWidget*>(widget);
            QVERIFY2(label != nullptr, qPrintable(name));
            QCOMPARE(ToQString(label->Prefix()), caption);
            QVERIFY(!label->autoFillBackground()); // the frame shows through
            break;
        }
        case forms::Kind::TextBox: {
            auto* text = qobject_cast<QPlainTextEdit*>(widget);
            QVERIFY2(text != nullptr, qPrintable(name));
            QVERIFY(text->isReadOnly());
            QVERIFY(text->toPlainText().startsWith(caption));
            QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            break;
        }
        case forms::Kind::Button: {
            auto* button = qobject_cast<QPushButton*>(widget);
            QVERIFY2(button != nullptr, qPrintable(name));
            QCOMPARE(button->text(), caption);
            break;
        }
        case forms::Kind::Container: QCOMPARE(widget->metaObject(), &QWidget::staticMetaObject); break;
        case forms::Kind::MenuItem: break;
        }
    }
}

} // namespace velkrin::testing
