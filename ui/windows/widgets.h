// SPDX-License-Identifier: MIT
#pragma once

#include "scene/controls.h"
#include "scene/surface.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <string>

namespace velkrin {

// A picture box: shows its persistent image and sizes itself to the picture put in it.
class PictureBoxWidget : public QWidget, public PictureBox {
    Q_OBJECT

public:
    explicit PictureBoxWidget(QWidget* parent);

    Surface& Image() override { return image_; }
    const Surface& Image() const override { return image_; }
    void SetPicture(Surface picture) override;
    double ScaleWidth() const override { return width(); }
    double ScaleHeight() const override { return height(); }
    void Refresh() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Surface image_;
    Surface presented_; // what the screen shows; out of sight, the frame last refreshed
    QImage view_;
};

// A raised panel that lies beneath other controls: a push button that is disabled, has no
// caption and takes no focus. To a screen reader it is decoration, not a button.
class PanelWidget : public QPushButton {
    Q_OBJECT

public:
    explicit PanelWidget(QWidget* parent);
};

// A label whose text is a fixed prefix and a value, transparent, sized to its text.
class LabelWidget : public QLabel, public Label {
    Q_OBJECT

public:
    LabelWidget(std::string prefix, QWidget* parent);

    std::string_view Prefix() const override { return prefix_; }
    void SetText(std::string_view text) override;

private:
    std::string prefix_;
    std::string shown_; // what the label shows, to tell a change without building a QString
};

// A captioned frame, with a caption colour of its own where one is given, which reports the
// pointer passing over its own area: its border, caption and margins, not the controls inside it.
class FrameWidget : public QGroupBox {
    Q_OBJECT

public:
    FrameWidget(const QString& caption, std::optional<QColor> captionColour, QWidget* parent);

signals:
    void MouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> captionColour_;
};

// A text box whose border is drawn whole at any scale: the style's line along its edge is lost
// at 1.25 or 1.5 device pixels a pixel.
class TextBoxWidget : public QPlainTextEdit {
    Q_OBJECT

public:
    TextBoxWidget(const QString& text, QWidget* parent);

protected:
    bool event(QEvent* event) override;
};

} // namespace velkrin
