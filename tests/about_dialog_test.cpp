// SPDX-License-Identifier: MIT
// The About dialog through the real event path: its design, the highlight, its only way out,
// and the main window it blocks.

#include "window_test.h"

#include "ui/startup/application.h"

#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTranslator>

#include <memory>
#include <optional>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// The dialog's two texts as drawn.
struct Texts {
    QColor text1;
    QColor text2;
};

Texts texts(frmAuthor& dialog)
{
    return {textColour(*child<QPlainTextEdit>(&dialog, "Text1")), textColour(*child<QPlainTextEdit>(&dialog, "Text2"))};
}

// The toolkit's translation into the language, installed as the program installs it, for as
// long as the result lives; null where the translation is not installed.
std::unique_ptr<QTranslator, void (*)(QTranslator*)> toolkitTranslation(QLocale::Language language)
{
    QLocale::setDefault(QLocale(language));
    InstallToolkitTranslations(*qApp);
    QLocale::setDefault(QLocale::c());
    return {qApp->findChild<QTranslator*>(), [](QTranslator* translator) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }};
}

} // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(showLoaded(form_.emplace())); }

    void cleanup() { form_.reset(); }

    void layoutFollowsTheDesign()
    {
        whileAboutIsOpen(*form_, [](frmAuthor& dialog) {
            holdsToDesign(dialog, dialog, forms::frmAuthor);
            QVERIFY(dialog.isModal());
            QCOMPARE(dialog.minimumSize(), dialog.size()); // not resizable
            QCOMPARE(dialog.maximumSize(), dialog.size());
            QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
            QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
            QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QVERIFY(child<QPushButton>(&dialog, "cmdOk")->isDefault());
            QVERIFY(child<QPlainTextEdit>(&dialog, "Text2")->toPlainText().contains(QStringLiteral("man velkrin")));
        });
    }

    // Each step points at a place and names the two texts' colours that must follow it;
    // `plain` is the text boxes' own colour, before any highlight.
    void highlightFollowsThePointer()
    {
        whileAboutIsOpen(*form_, [](frmAuthor& dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* frame1 = child(&dialog, "Frame1");
            auto* frame2 = child(&dialog, "Frame2");
            auto* text1 = child(&dialog, "Text1");
            const QColor plain = texts(dialog).text1;
            QCOMPARE(texts(dialog).text2, plain); // both start in the default colour

            const struct {
                const char* what;
                QWidget* over;
                QPoint at;
                QColor text1;
                QColor text2;
            } steps[] = {
                {"the middle of the first text box", frame1, text1->geometry().center(), plain, plain},
                {"the first text box's border", frame1, text1->geometry().topLeft() + QPoint(1, 1), plain, plain},
                {"the first frame's margin", frame1, {4, 60}, kBlue, kBlack},
                {"the first frame again", frame1, {3, 70}, kBlue, kBlack},
                {"the second frame", frame2, {150, 74}, kBlack, kBlue},
                {"the first frame once more", frame1, {4, 60}, kBlue, kBlack},
                {"the second frame once more", frame2, {150, 74}, kBlack, kBlue},
                {"the panel, out of both frames", child(&dialog, "Command1"), {2, 250}, kBlack, kBlue},
                {"the second text box", frame2, child(&dialog, "Text2")->geometry().center(), kBlack, kBlue},
            };
            for (const auto& step : steps) {
                moveOver(step.over, step.at);
                const Texts now = texts(dialog);
                QVERIFY2(now.text1 == step.text1, step.what);
                QVERIFY2(now.text2 == step.text2, step.what);
            }
        });
    }

    void byeCloses()
    {
        whileAboutIsOpen(*form_, [](frmAuthor& dialog) {
            QTest::mouseClick(child(&dialog, "cmdOk"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
    }

    void keysWhereverTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        for (const char* name : {"cmdOk", "Text1", "Text2"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void keysWhereverTheFocus()
    {
        // The arrows and Escape neither reach the sprite nor close the dialog; Enter presses "Bye ".
        QFETCH(QString, focus);
        const SpriteState before = form_->State();
        whileAboutIsOpen(*form_, [&](frmAuthor& dialog) {
            QWidget* focused = child(&dialog, qPrintable(focus));
            focused->setFocus();
            for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Escape}) {
                QTest::keyClick(focused, key);
                QVERIFY(dialog.isVisible());
            }
            QCOMPARE(form_->State(), before);
            QTest::keyClick(focused, Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(form_->State(), before);
    }

    void escapeDoesNotClose()
    {
        whileAboutIsOpen(*form_, [](frmAuthor& dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(dialog.isVisible());
            QVERIFY(QApplication::activeModalWidget() == &dialog);
        });
    }

    void theCloseRequestDoesNotClose()
    {
        whileAboutIsOpen(*form_, [](frmAuthor& dialog) {
            QVERIFY(!dialog.close()); // what a window manager's close button would ask
            QVERIFY(dialog.isVisible());
        });
    }

    void theBlockedMainWindowDoesNotClose()
    {
        // Whoever asks (a Wayland compositor's close button or kill comes to this same call),
        // the main window stays while the dialog is open, and the dialog is still the one to
        // answer; answered, the main window closes as before.
        whileAboutIsOpen(*form_, [&](frmAuthor& dialog) {
            QVERIFY(!form_->close());
            QVERIFY(form_->isVisible());
            QVERIFY(dialog.isVisible());
            QVERIFY(QApplication::activeModalWidget() == &dialog);
            QTRY_VERIFY(dialog.isActiveWindow());
            QTest::mouseClick(child(&dialog, "cmdOk"), Qt::LeftButton);
        });
        QVERIFY(form_->close());
        QVERIFY(!form_->isVisible());
    }

    void minimisedComesBack()
    {
        // Some window managers offer to minimise any window, this one too, whatever it asks for.
        whileAboutIsOpen(*form_, [](frmAuthor& dialog) {
            QTRY_VERIFY(dialog.isActiveWindow());
            dialog.showMinimized();
            QTRY_VERIFY(dialog.isActiveWindow() && !dialog.isMinimized());
            QVERIFY(QApplication::activeModalWidget() == &dialog);
        });
        // Answered before it could come back, it stays closed.
        whileAboutIsOpen(*form_, [](frmAuthor& dialog) {
            dialog.showMinimized();
            QTest::mouseClick(child(&dialog, "cmdOk"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(!dialog.isVisible());
        });
    }

    void mainWindowTakesNoKeysButKeepsDrawing()
    {
        const SpriteState before = form_->State();
        QSignalSpy ticks(child<QTimer>(&*form_, "Timer1"), &QTimer::timeout);
        whileAboutIsOpen(*form_, [&](frmAuthor& dialog) {
            QTest::keyClick(&*form_, Qt::Key_Right);
            QTest::keyClick(&dialog, Qt::Key_Down);
            ticks.clear();
            QTRY_VERIFY(ticks.count() > 5);
            QCOMPARE(form_->State(), before);
        });
        QCOMPARE(form_->State(), before);
        QTest::keyClick(&*form_, Qt::Key_Down);
        QCOMPARE(form_->State(), (SpriteState{0, 16, "down"})); // keys work again once it is closed
    }

    void eachOpeningStartsFresh()
    {
        Texts first;
        whileAboutIsOpen(*form_, [&first](frmAuthor& dialog) {
            first = texts(dialog);
            moveOver(child(&dialog, "Frame1"), {4, 60});
            QCOMPARE(texts(dialog).text1, kBlue);
            auto* scroll = child<QPlainTextEdit>(&dialog, "Text1")->verticalScrollBar();
            scroll->setValue(scroll->maximum());
            QVERIFY(scroll->value() > 0);
        });
        whileAboutIsOpen(*form_, [&first](frmAuthor& dialog) {
            const Texts again = texts(dialog);
            QCOMPARE(again.text1, first.text1);
            QCOMPARE(again.text2, first.text2);
            QCOMPARE(child<QPlainTextEdit>(&dialog, "Text1")->verticalScrollBar()->value(), 0);
        });
    }

    void toolkitTextsFollowTheLanguageAndOursDoNot()
    {
        const auto translation = toolkitTranslation(QLocale::German);
        QVERIFY2(translation, "no German translation of the toolkit (package qt6-translations-l10n)");

        frmMain form;
        QVERIFY(showLoaded(form));
        whileAboutIsOpen(form, [](frmAuthor& dialog) {
            const std::unique_ptr<QMenu> menu(child<QPlainTextEdit>(&dialog, "Text1")->createStandardContextMenu());
            QStringList items;
            for (const QAction* action : menu->actions())
                items.append(action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
            QVERIFY2(items.contains(QStringLiteral("Kopieren")), qPrintable(items.join(QLatin1Char('|'))));
            QVERIFY2(items.contains(QStringLiteral("Alles auswählen")), qPrintable(items.join(QLatin1Char('|'))));
            holdsToDesign(dialog, dialog, forms::frmAuthor);
        });
        holdsToDesign(form, *form.centralWidget(), forms::frmMain);
        QTRY_COMPARE(child<QLabel>(&form, "Label3")->text(), QStringLiteral("Direction = right"));
    }

    void rightToLeftLanguagesLeaveTheFormsAsDesigned()
    {
        for (const QLocale::Language language : {QLocale::Arabic, QLocale::Hebrew}) {
            const auto translation = toolkitTranslation(language);
            QVERIFY2(translation, "no right-to-left translation of the toolkit (package qt6-translations-l10n)");
            // The translation itself asks for right to left.
            QCOMPARE(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"), QStringLiteral("RTL"));

            frmMain form;
            QVERIFY(showLoaded(form));
            QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
            holdsToDesign(form, *form.centralWidget(), forms::frmMain);
            // The menu command stays at the left of the menu bar.
            QVERIFY(form.menuBar()->actionGeometry(child<QAction>(&form, "mnuAuthor")).left() < 20);
            whileAboutIsOpen(form, [](frmAuthor& dialog) {
                holdsToDesign(dialog, dialog, forms::frmAuthor);
                auto* text = child<QPlainTextEdit>(&dialog, "Text1");
                QVERIFY(text->verticalScrollBar()->mapTo(text, QPoint(0, 0)).x()
                        > text->width() / 2); // scroll bar at the right
                auto* frame = child<QGroupBox>(&dialog, "Frame1");
                const QRect caption(0, 0, frame->width() / 2, frame->fontMetrics().height());
                QCOMPARE(inkIn(*frame, caption, frame->palette().color(QPalette::Window)), QColor(0, 0, 255));
            });
        }
    }

private:
    std::optional<frmMain> form_;
};

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
