#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace velkrin {

// Where a Wayland compositor leaves title bars to its clients (weston, mutter), the toolkit's
// own title bar offers minimise, maximise and close whatever a window allows, so a click could
// take a modal dialog off the screen for good or maximise a window of fixed size. There the
// windows draw this one instead: the caption, a drag that moves the window, and only the
// buttons the window's flags name. On compositors that offer to draw title bars (KWin, sway)
// they draw them; cage offers and draws none, as a kiosk needs none. On X11 the window
// manager draws them.
//
// Decided once, after the application has connected to its display and before any window is
// made.
void ChooseTitleBars();

// Puts a title bar on the top-level window when the windows draw their own, above everything
// the window holds, which moves down by the bar's height; the window grows by as much. Call it
// once the window's controls are in place and before its size is fixed.
void AddTitleBar(QWidget& window);

// The bar itself, the width of its window.
class TitleBar : public QWidget {
public:
    explicit TitleBar(QWidget& window);

    [[nodiscard]] QColor captionColour() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget& window_;
    std::vector<QAbstractButton*> buttons_; // from the corner inwards
};

} // namespace velkrin
