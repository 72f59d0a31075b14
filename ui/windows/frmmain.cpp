// SPDX-License-Identifier: MIT
#include "frmmain.h"

#include "design.h"
#include "form_font.h"
#include "frmauthor.h"
#include "keys.h"
#include "picture_file.h"

#include "ui/os/platform.h"
#include "ui/window_system/top_level.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>

#include <array>
#include <span>

namespace velkrin {
namespace {

constexpr const forms::Form& kDesign = forms::frmMain;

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
        const QString prefix = ToQString(label.Prefix());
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
    setObjectName(ToQString(kDesign.name));
    setFont(FormFont(kDesign.points));
    auto* client = new QWidget(this);
    client->setFixedSize(kDesign.clientWidth, kDesign.clientHeight);
    setCentralWidget(client);
    BuildControls(*client, kDesign);

    auto picture = [this](const forms::Control& control) { return &Built<PictureBoxWidget>(*this, control); };
    controls_.picBack = {picture(kDesign["picBack0"]), picture(kDesign["picBack1"])};
    controls_.picLeft = {picture(kDesign["picLeft0"]), picture(kDesign["picLeft1"])};
    controls_.picRight = {picture(kDesign["picRight0"]), picture(kDesign["picRight1"])};
    controls_.picUp = {picture(kDesign["picUp0"]), picture(kDesign["picUp1"])};
    controls_.picDown = {picture(kDesign["picDown0"]), picture(kDesign["picDown1"])};
    auto* Label1 = &Built<LabelWidget>(*this, kDesign["Label1"]);
    auto* Label2 = &Built<LabelWidget>(*this, kDesign["Label2"]);
    auto* Label3 = &Built<LabelWidget>(*this, kDesign["Label3"]);
    controls_.Label1 = Label1;
    controls_.Label2 = Label2;
    controls_.Label3 = Label3;
    setFont(fittingFont(font(), Built<FrameWidget>(*this, kDesign["Frame1"]), {Label1, Label2, Label3}));

    Timer1.setParent(this); // found by name among the window's controls, like the others
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(forms::kTimer1Interval);

    connect(&Timer1, &QTimer::timeout, this, &frmMain::Timer1Timer);
    connect(&Built<QAction>(*this, kDesign["mnuAuthor"]), &QAction::triggered, this, &frmMain::mnuAuthorClick);
    // Key preview: the window sees every key before whichever of its controls has the focus.
    qApp->installEventFilter(this);

    FinishTopLevel(*this,
                   {.flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                    .caption = ToQString(kDesign.caption),
                    .end = [this] { close(); }});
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
    // While a modal dialog is open the window takes no keys, even before the dialog has been
    // made active and the focus is still here.
    if (widget != first || widget->window() != this || QApplication::activeModalWidget() != nullptr)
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
    // Made afresh on every opening, so each starts from its design. Its own loop runs until it
    // is answered, not until it is hidden: a compositor that cannot bring it back otherwise
    // gets it shown afresh.
    frmAuthor dialog(this);
    QEventLoop answered;
    connect(&dialog, &QDialog::finished, &answered, &QEventLoop::quit);
    dialog.show(); // modal to the whole program, as its design makes it
    answered.exec(QEventLoop::DialogExec);
}

} // namespace velkrin
