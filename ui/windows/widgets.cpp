// SPDX-License-Identifier: MIT
#include "widgets.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>

namespace velkrin {
namespace {

// The innermost pixel of each side of `r`. Filled, not stroked: a line of pen width one lies
// half outside the pixel it is drawn on, and at 1.25 or 1.5 device pixels a pixel it can fall
// wholly on device pixels the widget may not paint; a filled pixel always covers one of its own.
void fillOutline(QPainter& painter, const QRect& r, const QColor& colour)
{
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

QRect toQRect(const Rect& r)
{
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

Rect fromQRect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

PictureBoxWidget::PictureBoxWidget(QWidget* parent)
    : QWidget(parent)
{
    // The image covers the whole box, so Qt need not clear it first; black shows only
    // where no picture has been loaded yet.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxWidget::SetPicture(Surface picture)
{
    image_ = std::move(picture);
    resize(image_.width(), image_.height());
    update();
}

void PictureBoxWidget::Refresh()
{
    // The timer composes a frame every millisecond, and most are the frame already on the
    // screen; only what differs goes to the display: nothing for a still scene, the old and
    // the new square for a move.
    const Rect changed = ChangedArea(image_, presented_, image_.bounds());
    if (changed.empty())
        return;
    // Only what can be seen is painted: a picture larger than its place is partly cut off by
    // the window or covered by the controls above it. Every difference lies within `changed`,
    // so only that much of each part is compared again.
    QRegion shown;
    for (const QRect& part : visibleRegion())
        shown += toQRect(ChangedArea(image_, presented_, fromQRect(part).intersected(changed)));
    if (!shown.isEmpty())
        repaint(shown);
    // What is out of sight is painted whenever it comes into sight, so it counts as shown too.
    // Left different, it was compared pixel by pixel, and the visible region asked for, on
    // every tick: that took a 480 x 360 background twice the cost of composing it.
    if (presented_.width() != image_.width() || presented_.height() != image_.height()) {
        presented_ = image_; // nothing of it painted yet: the window is hidden
        return;
    }
    const auto x = static_cast<std::ptrdiff_t>(changed.x);
    for (auto y = static_cast<int>(changed.y); y < changed.y + changed.height; ++y)
        std::copy_n(image_.row(y).begin() + x, changed.width, presented_.row(y).begin() + x);
}

void PictureBoxWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect all = rect();
    if (image_.width() < all.width() || image_.height() < all.height())
        painter.fillRect(event->rect(), Qt::black);
    if (image_.width() == 0 || image_.height() == 0)
        return;
    // The view wraps the buffer without copying it, and is made again only when the buffer
    // itself has changed, so that a frame costs no allocation here.
    if (view_.constBits() != reinterpret_cast<const uchar*>(image_.data()) || view_.width() != image_.width()
        || view_.height() != image_.height()) {
        view_ = QImage(reinterpret_cast<const uchar*>(image_.data()), image_.width(), image_.height(),
                       image_.bytesPerLine(), QImage::Format_RGB32);
    }
    // Whatever is painted is what the screen will show, whoever asked for it: a refresh, or
    // the window system after an expose, a restore or a change of pixel density.
    if (presented_.width() != image_.width() || presented_.height() != image_.height())
        presented_ = Surface(image_.width(), image_.height());
    // No smoothing is asked for, so on a high-density screen the picture is scaled by
    // repeating pixels and stays sharp.
    for (const QRect& part : event->region()) {
        const QRect area = part & view_.rect();
        if (area.isEmpty())
            continue;
        painter.drawImage(area, view_, area);
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::copy_n(image_.row(y).begin() + area.left(), area.width(), presented_.row(y).begin() + area.left());
    }
}

PanelWidget::PanelWidget(QWidget* parent)
    : QPushButton(parent)
{
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

LabelWidget::LabelWidget(std::string prefix, QWidget* parent)
    : QLabel(parent)
    , prefix_(std::move(prefix))
{
}

void LabelWidget::SetText(std::string_view text)
{
    // Most ticks leave the labels as they were; only a real change costs a conversion and a
    // relayout.
    if (text == shown_)
        return;
    shown_.assign(text);
    const QString before = QLabel::text();
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    adjustSize();
    // The label announces its new name itself; readers that follow its text hear this.
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, before, QLabel::text());
        QAccessible::updateAccessibility(&event);
    }
}

FrameWidget::FrameWidget(const QString& caption, std::optional<QColor> captionColour, QWidget* parent)
    : QGroupBox(caption, parent)
    , captionColour_(captionColour)
{
    setMouseTracking(true);
}

void FrameWidget::paintEvent(QPaintEvent*)
{
    // The caption's colour goes to the style for this drawing only. Set on the frame itself, a
    // palette would reach every control inside, and each opening of a window would bring the
    // style new palettes to cache its drawings by.
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    if (captionColour_)
        option.palette.setColor(QPalette::WindowText, *captionColour_);
    // The style draws its border from a translucent picture, whose faint alpha a display of 30
    // bits a pixel keeps in 2 bits, as nothing at all. The border is drawn here, opaque, in the
    // style's outline colour, around the caption.
    const QRect caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const QRect border = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    painter.save();
    painter.setClipRegion(QRegion(rect()) - caption.adjusted(-2, 0, 2, 0));
    fillOutline(painter, border, option.palette.color(QPalette::Window).darker(140));
    fillOutline(painter, border.adjusted(1, 1, -1, -1), option.palette.color(QPalette::Light));
    painter.restore();
}

void FrameWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over the text box inside go to the text box, which keeps them; only the frame's
    // own border, caption and margins arrive here.
    emit MouseMove();
    QGroupBox::mouseMoveEvent(event);
}

TextBoxWidget::TextBoxWidget(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
{
}

bool TextBoxWidget::event(QEvent* event)
{
    // The box paints its border in its own paint event; the text is painted by the viewport.
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint && frameShape() != QFrame::NoFrame) {
        // In the style's colour, so at a scale of 1 nothing changes.
        QPainter painter(this);
        fillOutline(painter, frameRect(), palette().color(QPalette::Window).darker(140).lighter(108));
    }
    return handled;
}

} // namespace velkrin
