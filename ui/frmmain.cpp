#include "frmmain.h"

#include "form_font.h"
#include "frmauthor.h"
#include "keys.h"
#include "picture_file.h"
#include "startup.h"
#include "top_level.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>

#include <span>

namespace velkrin {
namespace {

constexpr QSize kClientSize(323, 245);
constexpr int kSpriteBox = 32;

PictureBoxWidget* makePicture(QWidget* parent, const char* name, const char* accessibleName, QRect geometry)
{
    auto* box = new PictureBoxWidget(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(QLatin1String(accessibleName));
    box->setGeometry(geometry);
    return box;
}

// A label gets no accessible name of its own: a screen reader then reads, and announces
// changes of, the text it shows.
LabelWidget* makeLabel(QWidget* parent, const char* name, const char* prefix, QPoint at)
{
    auto* label = new LabelWidget(prefix, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setFont(FormFont());
    auto* client = new QWidget(this);
    client->setFixedSize(kClientSize);
    setCentralWidget(client);

    // Created first so that it lies beneath the scene, as a raised panel around it.
    Command1 = new PanelWidget(client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(1, 0, 248, 187);

    picBack[0] = makePicture(client, "picBack0", "Scene", {4, 3, 240, 180});
    picBack[1] = makePicture(picBack[0], "picBack1", "Pristine background", {0, 0, 240, 180});
    picBack[1]->hide();
    picLeft[0] = makePicture(client, "picLeft0", "Left mask", {254, 7, kSpriteBox, kSpriteBox});
    picLeft[1] = makePicture(client, "picLeft1", "Left sprite", {254, 39, kSpriteBox, kSpriteBox});
    picRight[0] = makePicture(client, "picRight0", "Right mask", {254, 71, kSpriteBox, kSpriteBox});
    picRight[1] = makePicture(client, "picRight1", "Right sprite", {254, 103, kSpriteBox, kSpriteBox});
    picUp[0] = makePicture(client, "picUp0", "Up mask", {254, 135, kSpriteBox, kSpriteBox});
    picUp[1] = makePicture(client, "picUp1", "Up sprite", {254, 167, kSpriteBox, kSpriteBox});
    picDown[0] = makePicture(client, "picDown0", "Down mask", {286, 7, kSpriteBox, kSpriteBox});
    picDown[1] = makePicture(client, "picDown1", "Down sprite", {286, 39, kSpriteBox, kSpriteBox});

    Frame1 = new QGroupBox(QStringLiteral("Sprite Information"), client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 195, 241, 41);
    Label1 = makeLabel(Frame1, "Label1", "X Pos = ", {10, 17});
    Label2 = makeLabel(Frame1, "Label2", "Y Pos = ", {74, 17});
    Label3 = makeLabel(Frame1, "Label3", "Direction = ", {139, 17});

    FitFormFont();

    Timer1.setParent(this); // found by name among the window's controls, like the others
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(1);

    // A command on the menu bar itself, with no menu under it.
    mnuAuthor = menuBar()->addAction(QStringLiteral("&About The Author"));
    mnuAuthor->setObjectName(QStringLiteral("mnuAuthor"));
    menuBar()->setNativeMenuBar(false);

    controls_ = SceneControls{{picBack[0], picBack[1]},
                              {picUp[0], picUp[1]},
                              {picDown[0], picDown[1]},
                              {picLeft[0], picLeft[1]},
                              {picRight[0], picRight[1]},
                              Label1,
                              Label2,
                              Label3};

    connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1Timer);
    connect(mnuAuthor, &QAction::triggered, this, &frmMain::mnuAuthorClick);
    // Key preview: the window sees every key before whichever of its controls has the focus.
    qApp->installEventFilter(this);

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Velkrin"));

    adjustSize();
    KeepFixedSize(*this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        CentreFrameOn(*this, screen->availableGeometry());
}

void frmMain::FitFormFont()
{
    // The labels sit at fixed places, so the widest text each can show must end, with a gap,
    // before the next begins, whatever face stands in for the design face. Where it is wider,
    // the form's font steps down until they fit.
    constexpr int kGap = 2;
    const QString coordinates[] = {QString::number(kMaxX), QString::number(kMaxY)};
    const QString facings[]
        = {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("left"), QStringLiteral("right")};
    auto widest = [](const QFontMetrics& metrics, const LabelWidget& label, std::span<const QString> values) {
        const QString prefix = QString::fromUtf8(label.Prefix().data(), static_cast<qsizetype>(label.Prefix().size()));
        int width = 0;
        for (const QString& value : values)
            width = std::max(width, metrics.size(Qt::TextSingleLine, prefix + value).width());
        return width;
    };
    auto fits = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        return Label1->x() + widest(metrics, *Label1, coordinates) + kGap <= Label2->x()
            && Label2->x() + widest(metrics, *Label2, coordinates) + kGap <= Label3->x()
            && Label3->x() + widest(metrics, *Label3, facings) + kGap <= Frame1->width();
    };
    QFont font = this->font();
    constexpr double kSmallest = 5.0;
    while (!fits(font) && font.pointSizeF() - 0.25 >= kSmallest)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    setFont(font);
}

std::optional<LoadError> frmMain::FormLoad()
{
    const auto folder = ExecutableDirectory();
    if (!folder)
        return LoadError{{}, "the folder that holds the program cannot be found, and its pictures are there"};
    if (auto error = StartScene(state_, controls_, *folder, LoadPicture))
        return error;
    Timer1.start();
    return std::nullopt;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    // An ignored key travels up from the focused control through its parents, passing this
    // filter at each; only its first receiver counts, so each press moves the sprite once.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* first = QWidget::keyboardGrabber();
    if (first == nullptr)
        first = QApplication::focusWidget();
    if (first == nullptr)
        first = widget->window();
    if (widget != first || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);

    const auto& key = static_cast<const QKeyEvent&>(*event);
    const std::int16_t code = VirtualKeyCode(key);
    FormKeyDown(code, ShiftState(key.modifiers()));
    // The arrows belong to the sprite; they must not also move the focus between controls.
    return code >= kKeyLeft && code <= kKeyDown;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Timer1.stop();
    QMainWindow::closeEvent(event);
}

void frmMain::FormKeyDown(std::int16_t keyCode, int shift)
{
    MoveSprite(state_, keyCode, shift);
}

void frmMain::Timer1Timer()
{
    DrawScene(state_, controls_);
}

void frmMain::mnuAuthorClick()
{
    {
        // Made afresh on every opening, so each starts from its design.
        frmAuthor dialog(this);
        dialog.exec();
    }
    // The style keeps the pieces it draws in the toolkit's pixmap cache, keyed by palette, and
    // every dialog's text boxes have palettes of their own: what it cached for this one is
    // never drawn again, and kept about 5 kB an opening until the cache's 10 MB were full.
    QPixmapCache::clear();
}

} // namespace velkrin
