// SPDX-License-Identifier: MIT
// The main window through the real event path: its design, key preview, ticks and what
// reaches the screen.

#include "window_test.h"

#include "ui/windows/keys.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>

#include <algorithm>
#include <vector>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

// The regions of the paint events the scene receives while the timer runs.
class ScenePaints : public QObject {
public:
    explicit ScenePaints(frmMain& form)
        : ticks_(child<QTimer>(&form, "Timer1"), &QTimer::timeout)
    {
        child<PictureBoxWidget>(&form, "picBack0")->installEventFilter(this);
    }

    std::vector<QRegion> regions;

    // Lets the timer tick twenty times at least.
    void settle()
    {
        ticks_.clear();
        QTRY_VERIFY(ticks_.count() >= 20);
    }

    // How many paints twenty ticks bring once the scene has settled.
    std::size_t whileStill()
    {
        settle();
        regions.clear();
        settle();
        return regions.size();
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }

private:
    QSignalSpy ticks_;
};

// The scene as the screen shows it, pixel for pixel.
bool screenShows(PictureBoxWidget& scene, const QImage& expected)
{
    return scene.grab().toImage().convertToFormat(QImage::Format_RGB32) == expected;
}

// A form of every kind of control, nested three deep, with rows that neither window has: what a
// row added to the design brings to the desktop, with no constructor touched.
constexpr std::array kEveryKind{
    forms::Control{.name = "Panel", .kind = forms::Kind::Panel, .box = {0, 0, 100, 90}},
    forms::Control{.name = "Box", .kind = forms::Kind::Container, .box = {2, 3, 96, 80}},
    forms::Control{.name = "Picture",
                   .kind = forms::Kind::PictureBox,
                   .parent = "Box",
                   .box = {1, 1, 16, 16},
                   .accessibleName = "A picture",
                   .visible = false},
    forms::Control{.name = "Frame",
                   .kind = forms::Kind::Frame,
                   .parent = "Box",
                   .box = {4, 20, 90, 50},
                   .caption = "Contacts",
                   .points = 9.75,
                   .captionColour = forms::kBlue},
    forms::Control{.name = "Text",
                   .kind = forms::Kind::TextBox,
                   .parent = "Frame",
                   .box = {5, 15, 80, 18},
                   .caption = "Some text",
                   .accessibleName = "Text"},
    forms::Control{.name = "Label", .kind = forms::Kind::Label, .parent = "Frame", .box = {5, 35}, .caption = "N = "},
    forms::Control{.name = "Button", .kind = forms::Kind::Button, .box = {10, 84, 60, 20}, .caption = "Go"},
    forms::Control{.name = "Item", .kind = forms::Kind::MenuItem, .caption = "Item"},
};
constexpr forms::Form kEveryKindForm{.name = "everyKind",
                                     .caption = "Every kind",
                                     .clientWidth = 120,
                                     .clientHeight = 110,
                                     .points = forms::kFormPoints,
                                     .controls = kEveryKind};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyRowIsBuiltByItsKind()
    {
        QMainWindow window;
        window.setObjectName(ToQString(kEveryKindForm.name));
        window.setWindowTitle(ToQString(kEveryKindForm.caption));
        window.setFont(FormFont(kEveryKindForm.points));
        auto* client = new QWidget(&window);
        client->setFixedSize(kEveryKindForm.clientWidth, kEveryKindForm.clientHeight);
        window.setCentralWidget(client);
        BuildControls(*client, kEveryKindForm);
        holdsToDesign(window, *client, kEveryKindForm);
        // In the table's order, which is their order from the bottom up.
        const QObjectList& children = client->children();
        QVERIFY(children.indexOf(child(&window, "Panel")) < children.indexOf(child(&window, "Box")));
    }

    void layoutFollowsTheDesign()
    {
        frmMain form;
        QVERIFY(!form.FormLoad());
        holdsToDesign(form, *form.centralWidget(), forms::frmMain);
        QVERIFY(form.minimumSize() == form.maximumSize()); // not resizable
        // Fixed at its client area under its menu bar, and nothing more.
        QCOMPARE(form.minimumSize(),
                 QSize(forms::frmMain.clientWidth, forms::frmMain.clientHeight + form.menuBar()->sizeHint().height()));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        for (const char* label : {"Label1", "Label2", "Label3"})
            QVERIFY(child<QLabel>(&form, label)->text().isEmpty()); // until the first tick
        QCOMPARE(child<QTimer>(&form, "Timer1")->interval(), forms::kTimer1Interval);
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
            x->SetText("X Pos = 208");
            y->SetText("Y Pos = 144");
            facing->SetText(std::string("Direction = ") + word);
            for (const LabelWidget* label : {x, y, facing})
                QVERIFY(label->width() >= label->sizeHint().width()); // the whole text shows
            QVERIFY2(x->x() + x->width() + kGap <= y->x(), word);
            QVERIFY2(y->x() + y->width() + kGap <= facing->x(), word);
            QVERIFY2(facing->x() + facing->width() + kGap <= frame->width(), word); // its border lies in the gap
        }
        // And no smaller than it must be: below the design size, a quarter point larger would
        // push one label's widest text into the next label or the frame's border.
        if (x->font().pointSizeF() < forms::frmMain.points) {
            QFont larger = x->font();
            larger.setPointSizeF(larger.pointSizeF() + 0.25);
            const QFontMetrics metrics(larger);
            auto right = [&](const LabelWidget* label, std::initializer_list<const char*> texts) {
                int widest = 0;
                for (const char* text : texts)
                    widest = std::max(widest, metrics.size(Qt::TextSingleLine, QString::fromLatin1(text)).width());
                return label->x() + widest + kGap;
            };
            QVERIFY2(right(x, {"X Pos = 208"}) > y->x() || right(y, {"Y Pos = 144"}) > facing->x()
                         || right(facing, {"Direction = up", "Direction = down", "Direction = left", "Direction = right"})
                             > frame->width(),
                     "a larger font would fit as well");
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

        QTRY_COMPARE(x->text(), QStringLiteral("X Pos = 0"));
        QCOMPARE(y->text(), QStringLiteral("Y Pos = 0"));
        QCOMPARE(facing->text(), QStringLiteral("Direction = right"));
        QTRY_VERIFY(sceneShows(*scene, ExpectedFrame(0, 0, "right")));

        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_A})
            QTest::keyClick(&form, key);
        QTRY_COMPARE(x->text(), QStringLiteral("X Pos = 32"));
        QCOMPARE(y->text(), QStringLiteral("Y Pos = 16"));
        QCOMPARE(facing->text(), QStringLiteral("Direction = down"));
        QTRY_VERIFY(sceneShows(*scene, ExpectedFrame(32, 16, "down")));
        for (QLabel* label : {x, y, facing})
            QCOMPARE(label->size(), label->sizeHint()); // sized to its text

        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(&form, Qt::Key_Right);
            QTest::keyClick(&form, Qt::Key_Down);
        }
        QTest::keyClick(&form, Qt::Key_Up);
        QTest::keyClick(&form, Qt::Key_Left);
        QTRY_COMPARE(x->text(), QStringLiteral("X Pos = 192"));
        QCOMPARE(y->text(), QStringLiteral("Y Pos = 128"));
        QCOMPARE(facing->text(), QStringLiteral("Direction = left"));
        QTRY_VERIFY(sceneShows(*scene, ExpectedFrame(192, 128, "left")));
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
            QCOMPARE(int(VirtualKeyCode(event)), k.code);
        }
        QCOMPARE(ShiftState(Qt::NoModifier), 0);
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
        edit->setCursorPosition(1);

        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Down);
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
        QCOMPARE(form.State(), (SpriteState{0, 32, "left"}));
        QCOMPARE(edit->cursorPosition(), 2); // nor did Left

        // Up and Down would step a spin box.
        auto* spin = new QSpinBox(form.centralWidget());
        spin->setGeometry(10, 200, 5, 5);
        spin->setValue(5);
        spin->show();
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(form.State(), (SpriteState{0, 16, "down"}));
        QCOMPARE(spin->value(), 5);
    }

    void picturesStayCrispAtAnyPixelDensity()
    {
        // Run once as it is and once with QT_SCALE_FACTOR=2: each picture pixel must become a
        // solid block of screen pixels, never a blend of its neighbours.
        frmMain form;
        QVERIFY(showLoaded(form));
        auto* scene = child<PictureBoxWidget>(&form, "picBack0");
        QTRY_VERIFY(sceneShows(*scene, ExpectedFrame(0, 0, "right")));
        for (const char* name : {"picBack0", "picRight1", "picDown0"}) {
            auto* box = child<PictureBoxWidget>(&form, name);
            const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const Surface& image = box->Image();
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
        ScenePaints paints(form);
        QTRY_VERIFY(screenShows(*scene, ExpectedFrame(0, 0, "right")));

        // Still: tick after tick composes the frame, and nothing reaches the screen.
        QCOMPARE(paints.whileStill(), std::size_t{0});

        // A move: the old square and the new, once.
        QTest::keyClick(&form, Qt::Key_Right);
        paints.settle();
        QCOMPARE(paints.regions.size(), std::size_t{1});
        QVERIFY(QRect(0, 0, 48, 32).contains(paints.regions[0].boundingRect()));
        QVERIFY(screenShows(*scene, ExpectedFrame(16, 0, "right")));

        // A turn at the edge: within the sprite's own square.
        paints.regions.clear();
        QTest::keyClick(&form, Qt::Key_Up);
        paints.settle();
        QCOMPARE(paints.regions.size(), std::size_t{1});
        QVERIFY(QRect(16, 0, 32, 32).contains(paints.regions[0].boundingRect()));
        QVERIFY(screenShows(*scene, ExpectedFrame(16, 0, "up")));

        // Painted for any other reason (an expose), the whole box; then quiet again.
        paints.regions.clear();
        scene->update();
        paints.settle();
        QCOMPARE(paints.regions.size(), std::size_t{1});
        QCOMPARE(paints.regions[0], QRegion(scene->rect()));
        QCOMPARE(paints.whileStill(), std::size_t{0});

        // Hidden and shown again, as a minimised window is restored, after moving unseen.
        form.hide();
        QTest::keyClick(&form, Qt::Key_Down);
        paints.settle();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        paints.settle();
        QVERIFY(screenShows(*scene, ExpectedFrame(16, 16, "down")));
    }

    void aBackgroundLargerThanTheBoxStaysStill()
    {
        // The design allows pictures larger than the box; what the window cuts off must not
        // count as a change on every tick.
        frmMain form;
        QVERIFY(showLoaded(form));
        auto* scene = child<PictureBoxWidget>(&form, "picBack0");
        auto* pristine = child<PictureBoxWidget>(&form, "picBack1");
        Surface large(480, 360);
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x)
                large.setPixel(x, y, 0xFF000000 | static_cast<std::uint32_t>(x * 0x0103 + y * 0x010000));
        scene->SetPicture(large);
        pristine->SetPicture(large);
        ScenePaints paints(form);
        QCOMPARE(paints.whileStill(), std::size_t{0});
        // A move inside the visible part still reaches the screen (the labels above the larger
        // picture are repainted over it too).
        QTest::keyClick(&form, Qt::Key_Right);
        paints.settle();
        QVERIFY(std::any_of(paints.regions.begin(), paints.regions.end(),
                            [](const QRegion& region) { return region.intersects(QRect(0, 0, 48, 32)); }));
    }

    void closingTheWindowStopsTheTimer()
    {
        frmMain form;
        QVERIFY(showLoaded(form));
        auto* timer = child<QTimer>(&form, "Timer1");
        QSignalSpy ticks(timer, &QTimer::timeout);
        QTRY_VERIFY(ticks.count() > 0);
        QVERIFY(form.close());
        QVERIFY(!timer->isActive());
    }

    void theMenuCommandOpensTheDialogFromTheKeyboardToo()
    {
        frmMain form;
        QVERIFY(showLoaded(form));
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(form.isActiveWindow());
        bool opened = false;
        whileAboutIsOpen([&form] { QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier); },
                         [&opened](frmAuthor&) { opened = true; });
        QVERIFY(opened);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
