#include "widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace velkrin {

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
    repaint();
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
    // No smoothing is asked for, so on a high-density screen the picture is scaled by
    // repeating pixels and stays sharp.
    const QRect area = event->rect() & view_.rect();
    painter.drawImage(area, view_, area);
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
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    adjustSize();
}

FrameWidget::FrameWidget(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setMouseTracking(true);
}

void FrameWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over the text box inside go to the text box, which keeps them; only the frame's
    // own border, caption and margins arrive here.
    emit MouseMove();
    QGroupBox::mouseMoveEvent(event);
}

} // namespace velkrin
