// SPDX-License-Identifier: MIT
#include "title_bar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace velkrin {
namespace {

// A title bar button: its glyph drawn in the caption's colour, on a lighter ground while the
// pointer is over it.
class TitleButton : public QAbstractButton {
public:
    enum class Glyph { Minimise, Close };

    TitleButton(TitleBar& bar, Glyph glyph, const QString& name)
        : QAbstractButton(&bar)
        , glyph_(glyph)
    {
        setObjectName(name);
        setAccessibleName(name);
        // Clicking a button leaves the keyboard focus with the window's own controls.
        setFocusPolicy(Qt::NoFocus);
        // Has the button repainted as the pointer enters and leaves, which the underMouse() test
        // in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        // Leaves 2 pixels above and below, matching the offset in TitleBar::resizeEvent. The bar's
        // height must be fixed before a button is made: a bar 28 high gives a side of 24.
        const int side = bar.height() - 4;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto* bar = static_cast<const TitleBar*>(parentWidget());
        if (underMouse())
            painter.fillRect(rect(), QColor(255, 255, 255, isDown() ? 96 : 56));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(bar->captionColour(), 1.6));
        // The glyph keeps to the middle 40 percent: a 24 pixel button is inset by 7.2 on each
        // side, leaving a square of 9.6.
        const QRectF glyph = QRectF(rect()).adjusted(width() * 0.3, height() * 0.3, -width() * 0.3, -height() * 0.3);
        if (glyph_ == Glyph::Close) {
            painter.drawLine(glyph.topLeft(), glyph.bottomRight());
            painter.drawLine(glyph.bottomLeft(), glyph.topRight());
        } else {
            painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        }
    }

private:
    Glyph glyph_;
};

} // namespace

void AddTitleBar(QWidget& window)
{
    auto* bar = new TitleBar(window);
    const int height = bar->height();
    // A layout would put its children back after a move, so it is given a larger top margin
    // instead. Without one, the children are shifted by hand and the window is made taller to hold
    // them.
    if (window.layout() != nullptr) {
        QMargins margins = window.contentsMargins();
        margins.setTop(margins.top() + height);
        window.setContentsMargins(margins);
    } else {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The bar is already a direct child of the window by now and has to stay at the top.
            if (child != bar)
                child->move(child->pos() + QPoint(0, height));
        }
        window.resize(window.width(), window.height() + height);
    }
    bar->raise();
}

TitleBar::TitleBar(QWidget& window)
    : QWidget(&window)
    , window_(window)
{
    setObjectName(QStringLiteral("titleBar"));
    // Fixed first, because setGeometry below and the buttons' side both read this height.
    setFixedHeight(fontMetrics().height() + 12);
    setGeometry(0, 0, window.width(), height());
    const Qt::WindowFlags flags = window.windowFlags();
    if (flags & Qt::WindowCloseButtonHint) {
        auto* close = new TitleButton(*this, TitleButton::Glyph::Close, QStringLiteral("Close"));
        // Goes through QWidget::close, so the window's closeEvent can still refuse.
        connect(close, &QAbstractButton::clicked, &window, &QWidget::close);
        buttons_.push_back(close);
    }
    if (flags & Qt::WindowMinimizeButtonHint) {
        auto* minimise = new TitleButton(*this, TitleButton::Glyph::Minimise, QStringLiteral("Minimize"));
        connect(minimise, &QAbstractButton::clicked, &window, &QWidget::showMinimized);
        buttons_.push_back(minimise);
    }
    // Title, activation and size changes are delivered to the window, not to this child, so the
    // bar has to listen in on them.
    window.installEventFilter(this);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::ActivationChange: update(); break;
        // Following the window's width brings on resizeEvent, which moves the buttons to the new
        // corner.
        case QEvent::Resize: resize(window_.width(), height()); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QColor TitleBar::captionColour() const
{
    // Pairs with the ground chosen in paintEvent by the same test; change both together or the
    // caption may become hard to read.
    return palette().color(window_.isActiveWindow() ? QPalette::HighlightedText : QPalette::WindowText);
}

void TitleBar::resizeEvent(QResizeEvent*)
{
    // Right to left, as title bars set them out: close at the corner, minimise beside it.
    int right = width() - 2;
    // In a bar 400 wide with buttons of 24, close lands at 374 and minimise at 348, with 2 pixels
    // between them.
    for (QAbstractButton* button : buttons_) {
        right -= button->width();
        button->move(right, 2);
        right -= 2;
    }
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(window_.isActiveWindow() ? QPalette::Highlight : QPalette::Mid));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(captionColour());
    painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, window_.windowTitle());
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    // The window system carries the drag on from here, so no mouse moves are handled. The handle
    // is null until the native window has been created.
    if (event->button() == Qt::LeftButton && window_.windowHandle() != nullptr)
        window_.windowHandle()->startSystemMove();
}

} // namespace velkrin
