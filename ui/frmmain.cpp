#include "frmmain.h"

#include "form_font.h"
#include "frmauthor.h"
#include "keys.h"
#include "picture_file.h"
#include "platform.h"
#include "top_level.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

#include <array>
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

// The labels sit at fixed places, so the widest text each can show must end, with a gap,
// before the next begins, whatever face stands in for the design face. Where it is wider,
// the form's font steps down until they fit.
QFont fittingFont(QFont font, const QGroupBox& frame, const std::array<const LabelWidget*, 3>& labels)
{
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
    auto fits = [&](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        return labels[0]->x() + widest(metrics, *labels[0], coordinates) + kGap <= labels[1]->x()
            && labels[1]->x() + widest(metrics, *labels[1], coordinates) + kGap <= labels[2]->x()
            && labels[2]->x() + widest(metrics, *labels[2], facings) + kGap <= frame.width();
    };
    constexpr double kSmallest = 5.0;
    while (!fits(font) && font.pointSizeF() - 0.25 >= kSmallest)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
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
    auto* Command1 = new PanelWidget(client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(1, 0, 248, 187);

    auto* scene = makePicture(client, "picBack0", "Scene", {4, 3, 240, 180});
    auto* pristine = makePicture(scene, "picBack1", "Pristine background", {0, 0, 240, 180});
    pristine->hide();
    controls_.picBack = {scene, pristine};
    controls_.picLeft = {makePicture(client, "picLeft0", "Left mask", {254, 7, kSpriteBox, kSpriteBox}),
                         makePicture(client, "picLeft1", "Left sprite", {254, 39, kSpriteBox, kSpriteBox})};
    controls_.picRight = {makePicture(client, "picRight0", "Right mask", {254, 71, kSpriteBox, kSpriteBox}),
                          makePicture(client, "picRight1", "Right sprite", {254, 103, kSpriteBox, kSpriteBox})};
    controls_.picUp = {makePicture(client, "picUp0", "Up mask", {254, 135, kSpriteBox, kSpriteBox}),
                       makePicture(client, "picUp1", "Up sprite", {254, 167, kSpriteBox, kSpriteBox})};
    controls_.picDown = {makePicture(client, "picDown0", "Down mask", {286, 7, kSpriteBox, kSpriteBox}),
                         makePicture(client, "picDown1", "Down sprite", {286, 39, kSpriteBox, kSpriteBox})};

    auto* Frame1 = new QGroupBox(QStringLiteral("Sprite Information"), client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 195, 241, 41);
    auto* Label1 = makeLabel(Frame1, "Label1", "X Pos = ", {10, 17});
    auto* Label2 = makeLabel(Frame1, "Label2", "Y Pos = ", {74, 17});
    auto* Label3 = makeLabel(Frame1, "Label3", "Direction = ", {139, 17});
    controls_.Label1 = Label1;
    controls_.Label2 = Label2;
    controls_.Label3 = Label3;
    setFont(fittingFont(font(), *Frame1, {Label1, Label2, Label3}));

    Timer1.setParent(this); // found by name among the window's controls, like the others
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(1);

    // A command on the menu bar itself, with no menu under it.
    QAction* mnuAuthor = menuBar()->addAction(QStringLiteral("&About The Author"));
    mnuAuthor->setObjectName(QStringLiteral("mnuAuthor"));
    menuBar()->setNativeMenuBar(false);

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
    // Made afresh on every opening, so each starts from its design.
    frmAuthor dialog(this);
    dialog.exec();
}

} // namespace velkrin
