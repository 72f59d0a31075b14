// SPDX-License-Identifier: MIT
// The title bar the windows draw where a Wayland compositor leaves it to them: exactly the
// buttons the window's flags name, from the corner inwards, each doing what it shows; and the
// program's two windows, whose flags name minimise and close on the main window and nothing on
// the dialog.

#include "ui/windows/frmauthor.h"
#include "ui/windows/frmmain.h"
#include "ui/window_system/title_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace velkrin;

namespace {

// The bar's buttons by name, from its right end leftwards, after checking that they lie inside
// it, in one row, packed against its right end; its window shown, as the bar lays out its
// buttons when it is.
QStringList offered(TitleBar& bar)
{
    bar.window()->show();
    if (!QTest::qWaitForWindowExposed(bar.window()))
        qWarning() << "the window was not shown";
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : bar.findChildren<QAbstractButton*>())
        buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() > b->x(); });
    QStringList names;
    int right = bar.width();
    for (QAbstractButton* button : buttons) {
        if (!bar.rect().contains(button->geometry()) || button->geometry().right() >= right
            || right - button->geometry().right() > 8)
            qWarning() << button->objectName() << "lies at" << button->geometry() << "in a bar of" << bar.size();
        else
            names << button->objectName();
        right = button->x();
    }
    return names;
}

} // namespace

class TitleBarTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsAreTheFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("buttons");
        const Qt::WindowFlags base = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        QTest::newRow("minimise and close")
            << int(base | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
            << QStringList{"Close", "Minimize"};
        QTest::newRow("close") << int(base | Qt::WindowCloseButtonHint) << QStringList{"Close"};
        QTest::newRow("minimise") << int(base | Qt::WindowMinimizeButtonHint) << QStringList{"Minimize"};
        QTest::newRow("none, a dialog") << int(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                                        << QStringList{};
    }

    void buttonsAreTheFlags()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, buttons);
        QWidget window;
        window.setWindowFlags(Qt::WindowFlags(flags));
        window.resize(323, 200);
        TitleBar bar(window);
        QCOMPARE(bar.width(), window.width());
        QCOMPARE(offered(bar), buttons);
    }

    void theWindowsOfferTheirDesignsButtons()
    {
        frmMain main;
        TitleBar mainBar(main);
        QCOMPARE(offered(mainBar), (QStringList{"Close", "Minimize"}));
        frmAuthor dialog(&main);
        TitleBar dialogBar(dialog);
        QCOMPARE(offered(dialogBar), QStringList{});
    }

    void eachButtonDoesWhatItShows()
    {
        QWidget window;
        window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        window.resize(323, 200);
        auto* bar = new TitleBar(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(bar->findChild<QAbstractButton*>("Minimize"), Qt::LeftButton);
        QTRY_VERIFY(window.isMinimized());
        window.showNormal();
        QTest::mouseClick(bar->findChild<QAbstractButton*>("Close"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TitleBarTest)
#include "title_bar_test.moc"
