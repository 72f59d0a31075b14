// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace velkrin {

// Puts a title bar on the top-level window, above everything the window holds, which moves down
// by the bar's height; the window grows by as much. Call it once the window's flags and
// controls are in place and before its size is fixed.
void AddTitleBar(QWidget& window);

// The title bar the windows draw where the compositor leaves title bars to them: the caption, a
// drag that moves the window, and only the buttons the window's flags name. The width of its
// window.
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
