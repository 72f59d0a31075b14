// The two windows through the real event path: layout, key preview, ticks, the About dialog.

#include "mask_formula.h"
#include "ui/form_font.h"
#include "ui/frmauthor.h"
#include "ui/frmmain.h"
#include "ui/keys.h"
#include "ui/startup.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTranslator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace velkrin;

namespace {

// Looks through the whole object tree below parent, so nested controls, actions and timers are
// found by name alike. A missing name aborts the whole run through qFatal, which is why callers
// use the result without a null check.
template <typename T = QWidget>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

// Converting to RGB32 sets the top byte of every pixel to 0xFF, so the values can be compared
// directly with those of a Surface. An unreadable file yields a null image.
QImage asset(const QString& name)
{
    return QImage(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name)
        .convertToFormat(QImage::Format_RGB32);
}

// The frame the scene must show, worked out from the asset files themselves.
QImage expectedFrame(int x0, int y0, const char* facing)
{
    // The loops below do not clip: the 32 x 32 square at (x0, y0) must lie inside the background.
    // In a 240 x 180 picture that allows x0 up to 208 and y0 up to 148.
    QImage frame = asset(QStringLiteral("back.jpg"));
    const QImage mask = asset(QStringLiteral("m%1.bmp").arg(QLatin1String(facing)));
    const QImage sprite = asset(QStringLiteral("%1.bmp").arg(QLatin1String(facing)));
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i < 32; ++i) {
            const QRgb back = frame.pixel(x0 + i, y0 + j);
            frame.setPixel(x0 + i, y0 + j, testing::Masked(back, mask.pixel(i, j), sprite.pixel(i, j)));
        }
    }
    return frame;
}

// Compares the frame composed in memory, whether or not it has been painted yet; screenShows
// checks what is drawn. The loops run over the surface's size, so expected must be at least as
// large.
bool sceneShows(const PictureBoxWidget& scene, const QImage& expected)
{
    const Surface& s = scene.Image();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != expected.pixel(x, y))
                return false;
    return true;
}

// Loads the main window and shows it, as the program's entry does.
bool showLoaded(frmMain& form)
{
    // FormLoad returns something that tests true when loading failed, hence the negated calls
    // throughout these tests.
    if (form.FormLoad())
        return false;
    form.show();
    // Waiting for the exposure matters to the callers: before it the window may not have been
    // painted, and pointer events need its native window.
    return QTest::qWaitForWindowExposed(&form);
}

// Runs check once the modal dialog that open brings up is there, then lets the test go on.
void whileAboutIsOpen(const std::function<void()>& open, const std::function<void(frmAuthor&)>& check)
{
    // A failing QVERIFY inside check returns from check alone, so ran can still become true after
    // a failure, which the test framework has recorded by then. It stays false when no dialog was
    // found.
    bool ran = false;
    // The timer has to be set before open() is called, because open() blocks in the dialog's own
    // event loop until the dialog closes. The zero timeout fires inside that loop, when the dialog
    // is already the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmAuthor*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            qWarning("the About dialog is not the active modal window");
            return;
        }
        check(*dialog);
        ran = true;
        // A check may have closed the dialog itself, by Enter or a click on its button. Otherwise
        // it is accepted here, or open() would not return.
        if (dialog->isVisible())
            dialog->accept();
    });
    open();
    QVERIFY(ran);
}

void whileAboutIsOpen(QAction* menu, const std::function<void(frmAuthor&)>& check)
{
    whileAboutIsOpen([menu] { menu->trigger(); }, check);
}

// Moves the pointer over pos of widget, delivered to the widget's own window as the window
// system would, whatever other window lies at the same place on the screen.
void moveOver(QWidget* widget, QPoint pos)
{
    // pos is in widget's own coordinates and is mapped to those of its top-level window. Qt then
    // picks the control under the pointer, so a child lying over that point gets the event instead
    // of widget.
    QWidget* window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, pos));
}

// The colour most unlike the background among the pixels a widget draws in the given area:
// the colour of its text, where the strokes of the glyphs are wider than a pixel.
QColor inkIn(QWidget& widget, QRect area, QColor background)
{
    const QImage image = widget.grab(area).toImage();
    QColor ink = background;
    // Starting at -1 makes the first pixel count even when it equals the background; an empty area
    // returns the background itself. Among equally distant pixels the first one found wins.
    int most = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                + std::abs(c.blue() - background.blue());
            // Distance is the sum of the three channel differences. On white, pure blue scores 255
            // + 255 + 0 = 510 while a half-blended edge pixel (128, 128, 255) scores 254, so the
            // solid part of a stroke decides.
            if (distance > most) {
                most = distance;
                ink = c;
            }
        }
    }
    return ink;
}

// The colour a text box draws its text in, as drawn.
QColor textColour(QPlainTextEdit& text)
{
    // Grabbing the viewport leaves out the border and the scroll bar, whose colours could
    // otherwise be further from the background than the text is.
    return inkIn(*text.viewport(), text.viewport()->rect(), text.palette().color(QPalette::Base));
}

// Records the regions of the paint events a widget receives.
class PaintLog : public QObject {
public:
    // One entry per paint event, so the size of the list is the number of times the widget was
    // painted since the last clear.
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        // Returning false lets the event go on to the widget, which still paints as usual while
        // being watched.
        return false;
    }
};

// The scene as the screen shows it, pixel for pixel.
bool screenShows(PictureBoxWidget& scene, const QImage& expected)
{
    // grab() draws the widget through a paint event of its own, which a PaintLog on the scene
    // records too, so the log must be cleared before paints are counted again. Image equality
    // includes the size, so this can only hold at a device pixel ratio of 1.
    return scene.grab().toImage().convertToFormat(QImage::Format_RGB32) == expected;
}

} // namespace

// Each private slot is a test that QTest runs in order of declaration. Every test that needs a
// main window builds its own, so sprite positions do not carry over; what belongs to the whole
// application, such as the locale and translators, must be put back by the test that changes it.
class FormsTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowLayout()
    {
        frmMain form;
        QVERIFY(!form.FormLoad());
        QCOMPARE(form.windowTitle(), QStringLiteral("Velkrin"));
        QCOMPARE(form.centralWidget()->size(), QSize(323, 245));
        QVERIFY(form.minimumSize() == form.maximumSize()); // not resizable
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);

        // Rectangles are relative to each control's parent: picBack1 sits at (0, 0) because its
        // parent is picBack0, as checked further down. The sprite boxes stand in steps of 32
        // pixels, six in the column at x = 254 and two at x = 286.
        const struct {
            const char* name;
            QRect geometry;
        } layout[] = {
            {"Command1", {1, 0, 248, 187}},    {"picBack0", {4, 3, 240, 180}},  {"picBack1", {0, 0, 240, 180}},
            {"picLeft0", {254, 7, 32, 32}},    {"picLeft1", {254, 39, 32, 32}}, {"picRight0", {254, 71, 32, 32}},
            {"picRight1", {254, 103, 32, 32}}, {"picUp0", {254, 135, 32, 32}},  {"picUp1", {254, 167, 32, 32}},
            {"picDown0", {286, 7, 32, 32}},    {"picDown1", {286, 39, 32, 32}}, {"Frame1", {8, 195, 241, 41}},
        };
        for (const auto& control : layout)
            QCOMPARE(child(&form, control.name)->geometry(), control.geometry);
        // Only the labels' positions are fixed by the design; their sizes follow their text.
        QCOMPARE(child(&form, "Label1")->pos(), QPoint(10, 17));
        QCOMPARE(child(&form, "Label2")->pos(), QPoint(74, 17));
        QCOMPARE(child(&form, "Label3")->pos(), QPoint(139, 17));
        QCOMPARE(child<QGroupBox>(&form, "Frame1")->title(), QStringLiteral("Sprite Information"));
        QVERIFY(!child(&form, "Command1")->isEnabled());
        QVERIFY(child(&form, "picBack1")->isHidden());
        QCOMPARE(child(&form, "picBack1")->parentWidget(), child(&form, "picBack0"));
        for (const char* label : {"Label1", "Label2", "Label3"})
            QVERIFY(child<QLabel>(&form, label)->text().isEmpty()); // until the first tick

        auto* menu = child<QAction>(&form, "mnuAuthor");
        // The ampersand marks the shortcut letter and is not part of the visible text, so it is
        // dropped before comparing.
        QCOMPARE(menu->text().remove(QLatin1Char('&')), QStringLiteral("About The Author"));
        QVERIFY(menu->menu() == nullptr);
        QVERIFY(!child(&form, "picBack0")->accessibleName().isEmpty());
    }

    void labelsFitWhateverTheFace()
    {
        // Run once as it is and once with a font configuration that lists only DejaVu, which
        // is wider than the design face and its first stand-in.
        frmMain form;
        QVERIFY(!form.FormLoad());
        auto* x = child<LabelWidget>(&form, "Label1");
        auto* y = child<LabelWidget>(&form, "Label2");
        auto* facing = child<LabelWidget>(&form, "Label3");
        const QWidget* frame = child(&form, "Frame1");
        constexpr int kGap = 2;
        for (const char* word : {"up", "down", "left", "right"}) {
            // 208 and 144 are the furthest positions the sprite reaches in steps of 16: 240 - 32 =
            // 208, and 144 is the last multiple of 16 within 180 - 32 = 148. They stand for the
            // long texts the labels must hold.
            x->SetText("X Pos = 208");
            y->SetText("Y Pos = 144");
            facing->SetText(std::string("Direction = ") + word);
            for (const LabelWidget* label : {x, y, facing})
                QVERIFY(label->width() >= label->sizeHint().width()); // the whole text shows
            // With the labels at x = 10, 74 and 139 in a frame 241 wide, the gap of 2 leaves at
            // most 62, 63 and 100 pixels for the three texts.
            QVERIFY2(x->x() + x->width() + kGap <= y->x(), word);
            QVERIFY2(y->x() + y->width() + kGap <= facing->x(), word);
            QVERIFY2(facing->x() + facing->width() + kGap <= frame->width(), word); // its border lies in the gap
        }
        qInfo("labels in %s at %.2f pt", qPrintable(QFontInfo(x->font()).family()), x->font().pointSizeF());
    }

    void labelsAndSceneFollowTheKeys()
    {
        frmMain form;
        QVERIFY(showLoaded(form));
        auto* scene = child<PictureBoxWidget>(&form, "picBack0");
        auto* x = child<QLabel>(&form, "Label1");
        auto* y = child<QLabel>(&form, "Label2");
        auto* facing = child<QLabel>(&form, "Label3");

        // The text appears with a timer tick, so the first comparison waits for it. The other two
        // labels are compared at once, which relies on one tick writing all three.
        QTRY_COMPARE(x->text(), QStringLiteral("X Pos = 0"));
        QCOMPARE(y->text(), QStringLiteral("Y Pos = 0"));
        QCOMPARE(facing->text(), QStringLiteral("Direction = right"));
        QTRY_VERIFY(sceneShows(*scene, expectedFrame(0, 0, "right")));

        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_A})
            QTest::keyClick(&form, key);
        // Two steps right give 2 x 16 = 32 and one step down gives 16. Space and A are no arrows
        // and must change neither the position nor the direction.
        QTRY_COMPARE(x->text(), QStringLiteral("X Pos = 32"));
        QCOMPARE(y->text(), QStringLiteral("Y Pos = 16"));
        QCOMPARE(facing->text(), QStringLiteral("Direction = down"));
        QTRY_VERIFY(sceneShows(*scene, expectedFrame(32, 16, "down")));
        for (QLabel* label : {x, y, facing}) {
            QCOMPARE(label->size(), label->sizeHint()); // sized to its text
            QVERIFY(!label->autoFillBackground());      // the frame shows through
        }

        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(&form, Qt::Key_Right);
            QTest::keyClick(&form, Qt::Key_Down);
        }
        QTest::keyClick(&form, Qt::Key_Up);
        QTest::keyClick(&form, Qt::Key_Left);
        // Twenty presses would lead far past the edge, but the sprite stops at (208, 144). One
        // step up and one left from there give (192, 128), and the last arrow pressed sets the
        // direction.
        QTRY_COMPARE(x->text(), QStringLiteral("X Pos = 192"));
        QCOMPARE(y->text(), QStringLiteral("Y Pos = 128"));
        QCOMPARE(facing->text(), QStringLiteral("Direction = left"));
        QTRY_VERIFY(sceneShows(*scene, expectedFrame(192, 128, "left")));
    }

    void keysGetTheirWindowsCodes()
    {
        const struct {
            Qt::Key key;
            int code;
        } keys[] = {
            {Qt::Key_Left, 37},   {Qt::Key_Up, 38},       {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
            {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},    {Qt::Key_Space, 32}, {Qt::Key_0, 48},
            {Qt::Key_9, 57},      {Qt::Key_A, 65},        {Qt::Key_Z, 90},     {Qt::Key_Escape, 27},
            {Qt::Key_Tab, 9},     {Qt::Key_F1, 112},      {Qt::Key_F12, 123},  {Qt::Key_Delete, 46},
            {Qt::Key_Home, 36},   {Qt::Key_PageDown, 34}, {Qt::Key_Eacute, 0}, {Qt::Key_VolumeUp, 0},
        };
        for (const auto& k : keys) {
            const QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier);
            // Both Enter keys share code 13, and a key without a code in the table's sense, such
            // as Eacute or VolumeUp, must give 0 rather than a stray value that might match an
            // arrow.
            QCOMPARE(int(VirtualKeyCode(event)), k.code);
        }
        QCOMPARE(ShiftState(Qt::NoModifier), 0);
        // The state is a sum of bits: Shift with Alt gives 5 and Ctrl gives 2. The keypad flag
        // adds nothing, so arrows on the keypad count as unmodified.
        QCOMPARE(ShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
        QCOMPARE(ShiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
    }

    void arrowsReachTheSpriteWhicheverControlHasTheFocus()
    {
        frmMain form;
        QVERIFY(!form.FormLoad());
        // A control that would use the arrows itself, to show that the window sees them first.
        auto* edit = new QLineEdit(QStringLiteral("abc"), form.centralWidget());
        edit->setGeometry(0, 200, 5, 5);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // With the cursor between "a" and "b", a Left or a Right that slipped through to the edit
        // would move it and be noticed.
        edit->setCursorPosition(1);

        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Down);
        // Shift and Ctrl do not alter the step: one Right gives x = 16 and two Downs give y = 32.
        // The state is read without waiting, as the keys change it directly and ticks only draw
        // it.
        QCOMPARE(form.State(), (SpriteState{16, 32, "down"}));
        QCOMPARE(edit->cursorPosition(), 1); // the arrows did not also reach the edit
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_X);
        QCOMPARE(edit->text(), QStringLiteral("axbc")); // other keys still do
        QCOMPARE(form.State(), (SpriteState{16, 32, "down"}));

        // Auto-repeated presses each move one step.
        for (int i = 0; i < 3; ++i)
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_Left, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_Left, QString(), Qt::NoModifier);
        // The first press takes x from 16 to 0 and the edge holds it there for the other two; the
        // release moves nothing. The cursor is at 2 since the typed "x".
        QCOMPARE(form.State(), (SpriteState{0, 32, "left"}));
        QCOMPARE(edit->cursorPosition(), 2); // nor did Left

        // Up and Down would step a spin box.
        auto* spin = new QSpinBox(form.centralWidget());
        spin->setGeometry(10, 200, 5, 5);
        spin->setValue(5);
        // The edit was shown along with the form, but a child added to a window already on the
        // screen stays hidden, and cannot take the focus, until it is shown itself.
        spin->show();
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Down);
        // y goes 32, 16, 0 and back to 16. Had the same keys reached the spin box, it would read 5
        // + 1 + 1 - 1 = 6.
        QCOMPARE(form.State(), (SpriteState{0, 16, "down"}));
        QCOMPARE(spin->value(), 5);
    }

    void aboutDialogLayout()
    {
        frmMain form;
        QVERIFY(showLoaded(form));
        whileAboutIsOpen(child<QAction>(&form, "mnuAuthor"), [](frmAuthor& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("About The Author"));
            QCOMPARE(dialog.size(), QSize(327, 262));
            QVERIFY(dialog.isModal());
            QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
            QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
            QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            const struct {
                const char* name;
                QRect geometry;
            } layout[] = {
                {"Picture1", {1, 2, 326, 258}}, {"Command1", {0, 0, 322, 254}}, {"Frame1", {7, 4, 306, 134}},
                {"Text1", {11, 19, 283, 105}},  {"Frame2", {8, 141, 306, 80}},  {"Text2", {10, 19, 283, 50}},
                {"cmdOk", {95, 226, 137, 22}},
            };
            for (const auto& control : layout)
                QCOMPARE(child(&dialog, control.name)->geometry(), control.geometry);
            auto* ok = child<QPushButton>(&dialog, "cmdOk");
            QCOMPARE(ok->text(), QStringLiteral("Bye "));
            QVERIFY(ok->isDefault());
            QVERIFY(!child(&dialog, "Command1")->isEnabled());
            for (const char* frame : {"Frame1", "Frame2"}) {
                auto* box = child<QGroupBox>(&dialog, frame);
                // The caption is drawn blue, and only the caption.
                const QRect caption(0, 0, box->width(), box->fontMetrics().height());
                // The strip is one text line high at the top of the box. Within it the pixel
                // furthest from the window colour belongs to the caption, provided its strokes are
                // solid enough.
                QCOMPARE(inkIn(*box, caption, box->palette().color(QPalette::Window)), QColor(0, 0, 255));
                // The design face or a stand-in, asked for by a name that is installed, so the
                // face drawn is the one asked for.
                const QStringList families(FormFontFamilies().begin(), FormFontFamilies().end());
                QVERIFY2(families.contains(box->font().family()), qPrintable(box->font().family()));
                // QFontInfo reports the face actually used, so equality shows that no silent
                // substitution took place.
                QCOMPARE(QFontInfo(box->font()).family(), box->font().family());
                QCOMPARE(box->font().pointSizeF(), 9.75);
            }
            QCOMPARE(child<QGroupBox>(&dialog, "Frame1")->title(), QStringLiteral("About the author"));
            QCOMPARE(child<QGroupBox>(&dialog, "Frame2")->title(), QStringLiteral("Contacts"));
            for (const char* name : {"Text1", "Text2"}) {
                auto* text = child<QPlainTextEdit>(&dialog, name);
                QVERIFY(text->isReadOnly());
                QVERIFY(!text->toPlainText().isEmpty());
                QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                // Child widgets inherit their parent's font unless told otherwise, so without a
                // font of its own the text box would take on the frame's 9.75 points.
                QVERIFY(text->font().pointSizeF() < 9.75); // the caption's font stays on the caption
            }
            QVERIFY(
                child<QPlainTextEdit>(&dialog, "Text1")->toPlainText().contains(QStringLiteral("Velkrin developers")));
        });
    }

    void aboutDialogHighlightsAndClosesOnlyThroughBye()
    {
        frmMain form;
        QVERIFY(showLoaded(form));
        auto* menu = child<QAction>(&form, "mnuAuthor");
        const QColor blue(0, 0, 255);
        const QColor black(0, 0, 0);
        // Filled during the first opening and compared in the second, so it has to outlive both
        // callbacks.
        QColor defaultColour;

        QSignalSpy ticks(child<QTimer>(&form, "Timer1"), &QTimer::timeout);
        const SpriteState before = form.State();
        whileAboutIsOpen(menu, [&](frmAuthor& dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* frame1 = child(&dialog, "Frame1");
            auto* frame2 = child(&dialog, "Frame2");
            auto* text1 = child<QPlainTextEdit>(&dialog, "Text1");
            auto* text2 = child<QPlainTextEdit>(&dialog, "Text2");
            // Read before the pointer is moved over any frame, so it is the colour of the
            // untouched design, which need not be the black that an unlit box gets later.
            defaultColour = textColour(*text1);
            QCOMPARE(textColour(*text2), defaultColour);

            // Over the text box, its text or its border, is not over the frame's own area.
            for (QPoint over : {text1->geometry().center(), text1->geometry().topLeft() + QPoint(1, 1)}) {
                moveOver(frame1, over);
                QCOMPARE(textColour(*text1), defaultColour);
            }
            // Text1 begins at x = 11 inside the frame, so x = 4 is on the bare strip to its left.
            moveOver(frame1, QPoint(4, 60)); // the frame's margin
            QCOMPARE(textColour(*text1), blue);
            QCOMPARE(textColour(*text2), black);
            moveOver(frame1, QPoint(3, 70)); // again: nothing changes
            QCOMPARE(textColour(*text1), blue);
            QCOMPARE(textColour(*text2), black);
            // Text2 covers y from 19 to 68 and Frame2 is 80 high, so y = 74 is on the bare strip
            // below the text.
            moveOver(frame2, QPoint(150, 74));
            QCOMPARE(textColour(*text2), blue);
            QCOMPARE(textColour(*text1), black);
            moveOver(frame1, QPoint(4, 60)); // and back
            QCOMPARE(textColour(*text1), blue);
            QCOMPARE(textColour(*text2), black);
            moveOver(frame2, QPoint(150, 74));
            QCOMPARE(textColour(*text2), blue);
            QCOMPARE(textColour(*text1), black);
            moveOver(child(&dialog, "Command1"), QPoint(2, 250)); // leaving keeps the highlight
            QCOMPARE(textColour(*text2), blue);

            // Escape and close() would each dismiss an ordinary dialog; this one must stay visible
            // after both.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.close(); // what the window manager's close button would ask
            QVERIFY(dialog.isVisible());

            // The main window takes no keys now, but its timer keeps drawing.
            QTest::keyClick(&form, Qt::Key_Right);
            QTest::keyClick(&dialog, Qt::Key_Down);
            // Ticks counted before this point are dropped, so those awaited next must have fired
            // while the dialog was open.
            ticks.clear();
            QTRY_VERIFY(ticks.count() > 5);

            auto* scroll = text1->verticalScrollBar();
            // Scrolled to the end on purpose, so that finding 0 in the second opening shows a
            // fresh start and not merely an untouched scroll bar.
            scroll->setValue(scroll->maximum());
            QVERIFY(scroll->value() > 0);

            // The key goes to the text box and not to the button, to show that Enter works from
            // where the reader is.
            QTest::keyClick(child(&dialog, "Text1"), Qt::Key_Return);
            QVERIFY(!dialog.isVisible()); // Enter pressed "Bye "
        });
        // Covers both arrows sent while the dialog was open: the Right to the main window and the
        // Down to the dialog.
        QCOMPARE(form.State(), before);

        // Every opening starts from the design again.
        whileAboutIsOpen(menu, [&](frmAuthor& dialog) {
            QCOMPARE(textColour(*child<QPlainTextEdit>(&dialog, "Text1")), defaultColour);
            QCOMPARE(textColour(*child<QPlainTextEdit>(&dialog, "Text2")), defaultColour);
            QCOMPARE(child<QPlainTextEdit>(&dialog, "Text1")->verticalScrollBar()->value(), 0);
            QTest::mouseClick(child(&dialog, "cmdOk"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        QTest::keyClick(&form, Qt::Key_Down);
        QCOMPARE(form.State(), (SpriteState{0, 16, "down"})); // keys work again once it is closed

        // The menu command can be reached from the keyboard too.
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(form.isActiveWindow());
        bool opened = false;
        // Alt+A is the shortcut from the ampersand in "&About The Author". Such shortcuts work
        // only in the active window, hence the wait above.
        whileAboutIsOpen([&form] { QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier); },
                         [&opened](frmAuthor&) { opened = true; });
        QVERIFY(opened);
    }

    void toolkitTextsFollowTheLanguageAndOursDoNot()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        InstallToolkitTranslations(*qApp);
        auto* translator = qApp->findChild<QTranslator*>();
        // The locale is reset before the check below, because a failing QVERIFY leaves the test at
        // once and would otherwise keep German for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(translator != nullptr, "no German translation of the toolkit (package qt6-translations-l10n)");
        // Runs however the test ends, including by a failed check, so the German texts do not leak
        // into later tests.
        const auto removeTranslator = qScopeGuard([translator] {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        });

        frmMain form;
        QVERIFY(showLoaded(form));
        whileAboutIsOpen(child<QAction>(&form, "mnuAuthor"), [](frmAuthor& dialog) {
            // createStandardContextMenu hands the menu over to its caller, so the pointer here has
            // to delete it.
            const std::unique_ptr<QMenu> menu(child<QPlainTextEdit>(&dialog, "Text1")->createStandardContextMenu());
            QStringList texts;
            // An entry such as "&Copy", a tab and "Ctrl+C" is cut down to "Copy": the shortcut
            // mark goes, and so does all that follows the tab.
            for (const QAction* action : menu->actions())
                texts.append(action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
            QVERIFY2(texts.contains(QStringLiteral("Kopieren")), qPrintable(texts.join(QLatin1Char('|'))));
            QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join(QLatin1Char('|'))));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("About The Author"));
            QCOMPARE(child<QPushButton>(&dialog, "cmdOk")->text(), QStringLiteral("Bye "));
            QCOMPARE(child<QGroupBox>(&dialog, "Frame2")->title(), QStringLiteral("Contacts"));
            QTest::mouseClick(child(&dialog, "cmdOk"), Qt::LeftButton);
        });
        QCOMPARE(form.windowTitle(), QStringLiteral("Velkrin"));
        QCOMPARE(child<QAction>(&form, "mnuAuthor")->text(), QStringLiteral("&About The Author"));
        QCOMPARE(child<QGroupBox>(&form, "Frame1")->title(), QStringLiteral("Sprite Information"));
        QTRY_COMPARE(child<QLabel>(&form, "Label3")->text(), QStringLiteral("Direction = right"));
    }

    void picturesStayCrispAtAnyPixelDensity()
    {
        // Run once as it is and once with QT_SCALE_FACTOR=2: each picture pixel must become a
        // solid block of screen pixels, never a blend of its neighbours.
        frmMain form;
        QVERIFY(showLoaded(form));
        auto* scene = child<PictureBoxWidget>(&form, "picBack0");
        // Waits until the first frame is composed. Nothing below runs the event loop, so no tick
        // can change an image between the grab and the comparison.
        QTRY_VERIFY(sceneShows(*scene, expectedFrame(0, 0, "right")));
        for (const char* name : {"picBack0", "picRight1", "picDown0"}) {
            auto* box = child<PictureBoxWidget>(&form, name);
            const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const Surface& image = box->Image();
            // At ratio 2 the 240 x 180 scene is grabbed as 480 x 360, and screen pixel (5, 3) must
            // equal picture pixel (2, 1) by integer division. The comparison needs a whole-number
            // ratio.
            const int ratio = qRound(shown.devicePixelRatio());
            QCOMPARE(shown.size(), QSize(image.width(), image.height()) * ratio);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    QCOMPARE(shown.pixel(x, y), image.pixel(x / ratio, y / ratio));
        }
    }

    void onlyWhatChangedIsPresented()
    {
        frmMain form;
        QVERIFY(showLoaded(form));
        auto* scene = child<PictureBoxWidget>(&form, "picBack0");
        QSignalSpy ticks(child<QTimer>(&form, "Timer1"), &QTimer::timeout);
        PaintLog paints;
        scene->installEventFilter(&paints);
        // Waiting for ticks also runs the event loop, so repaints already requested are delivered
        // before the log is read.
        auto settle = [&] { // twenty ticks at least
            ticks.clear();
            QTRY_VERIFY(ticks.count() >= 20);
        };
        QTRY_VERIFY(screenShows(*scene, expectedFrame(0, 0, "right")));

        // Still: tick after tick composes the frame, and nothing reaches the screen.
        settle();
        // The settling before this lets late paints of the newly shown window arrive, and the
        // clear drops them together with those caused by screenShows.
        paints.regions.clear();
        settle();
        QCOMPARE(paints.regions.size(), std::size_t{0});

        // A move: the old square and the new, once.
        QTest::keyClick(&form, Qt::Key_Right);
        settle();
        QCOMPARE(paints.regions.size(), std::size_t{1});
        // The old square covers x from 0 to 31 and the new one 16 to 47, so together they fit in
        // 48 x 32. A single paint event has to carry both.
        QVERIFY(QRect(0, 0, 48, 32).contains(paints.regions[0].boundingRect()));
        QVERIFY(screenShows(*scene, expectedFrame(16, 0, "right")));

        // A turn at the edge: within the sprite's own square.
        paints.regions.clear();
        QTest::keyClick(&form, Qt::Key_Up);
        settle();
        QCOMPARE(paints.regions.size(), std::size_t{1});
        // At y = 0 the sprite cannot go up but still turns, so it stays at (16, 0) and only its 32
        // x 32 square may be repainted.
        QVERIFY(QRect(16, 0, 32, 32).contains(paints.regions[0].boundingRect()));
        QVERIFY(screenShows(*scene, expectedFrame(16, 0, "up")));

        // Painted for any other reason (an expose), the whole box; then quiet again.
        paints.regions.clear();
        scene->update();
        settle();
        QCOMPARE(paints.regions.size(), std::size_t{1});
        QCOMPARE(paints.regions[0], QRegion(scene->rect()));
        paints.regions.clear();
        settle();
        QCOMPARE(paints.regions.size(), std::size_t{0});

        // Hidden and shown again, as a minimised window is restored, after moving unseen.
        form.hide();
        QTest::keyClick(&form, Qt::Key_Down);
        // Ticks must go on while the window is hidden, or this wait would fail. The new position
        // is composed unseen and has to be on the screen after show().
        settle();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        settle();
        QVERIFY(screenShows(*scene, expectedFrame(16, 16, "down")));
    }

    void closingTheWindowStopsTheTimer()
    {
        frmMain form;
        QVERIFY(showLoaded(form));
        QSignalSpy ticks(child<QTimer>(&form, "Timer1"), &QTimer::timeout);
        // Seeing a tick first proves that the timer was running, so the zero at the end means
        // closing stopped it.
        QTRY_VERIFY(ticks.count() > 0);
        QVERIFY(form.close());
        ticks.clear();
        // qWait keeps the event loop running, so a timer still active would be heard here; a plain
        // sleep would deliver no ticks and prove nothing.
        QTest::qWait(30);
        QCOMPARE(ticks.count(), 0);
    }
};

// Supplies main() with the application object the widgets need and runs the tests. The moc include
// after it is required because a class with Q_OBJECT is defined in this source file, and it must
// come after that class.
QTEST_MAIN(FormsTest)
#include "forms_test.moc"
