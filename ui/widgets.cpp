#include "widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace velkrin {
namespace {

// A picture is an image to a screen reader, and a whole: the pristine background hidden inside
// the scene is not one of its parts.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// A label is read as the text it shows, through its name and through a read-only text
// interface, which readers use to speak and review it.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? label()->text() : QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int start, int end) const override { return label()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(label()->text().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* start, int* end) const override
    {
        *start = *end = 0;
        return {};
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("velkrin::LabelWidget"))
        return new LabelAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("velkrin::PictureBoxWidget"))
        return new PictureBoxAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("velkrin::PanelWidget"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Whitespace);
    return nullptr;
}

// Every widget that needs it calls this before anyone can ask for its accessible interface.
void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace

PictureBoxWidget::PictureBoxWidget(QWidget* parent)
    : QWidget(parent)
{
    installAccessibility();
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

PanelWidget::PanelWidget(QWidget* parent)
    : QPushButton(parent)
{
    installAccessibility();
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

LabelWidget::LabelWidget(std::string prefix, QWidget* parent)
    : QLabel(parent)
    , prefix_(std::move(prefix))
{
    installAccessibility();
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
