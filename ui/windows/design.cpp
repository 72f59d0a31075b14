// SPDX-License-Identifier: MIT
#include "design.h"

#include "accessibility.h"
#include "form_font.h"
#include "widgets.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>
#include <optional>
#include <string>

namespace velkrin {
namespace {

QWidget* makeWidget(const forms::Control& control, QWidget& parent)
{
    const QString caption = ToQString(control.caption);
    switch (control.kind) {
    case forms::Kind::Panel: return new PanelWidget(&parent);
    case forms::Kind::PictureBox: return new PictureBoxWidget(&parent);
    case forms::Kind::Frame: {
        std::optional<QColor> colour;
        if (control.captionColour)
            colour = ToQColor(*control.captionColour);
        return new FrameWidget(caption, colour, &parent);
    }
    case forms::Kind::Label:
        // A label gets no accessible name of its own: a screen reader then reads, and
        // announces changes of, the text it shows.
        return new LabelWidget(std::string(control.caption), &parent);
    case forms::Kind::TextBox: {
        auto* box = new TextBoxWidget(caption, &parent);
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Colour changes are formatting, not edits to be undone: kept, they would grow with
        // every pass of the pointer.
        box->document()->setUndoRedoEnabled(false);
        return box;
    }
    case forms::Kind::Button: return new QPushButton(caption, &parent);
    case forms::Kind::Container: return new QWidget(&parent);
    case forms::Kind::MenuItem: break;
    }
    return nullptr;
}

void place(QWidget& widget, const forms::Control& control)
{
    widget.setObjectName(ToQString(control.name));
    if (!control.accessibleName.empty())
        widget.setAccessibleName(ToQString(control.accessibleName));
    // A label's size is its text's, set when it has one.
    if (control.kind == forms::Kind::Label)
        widget.move(control.box.x, control.box.y);
    else
        widget.setGeometry(control.box.x, control.box.y, control.box.width, control.box.height);
    if (!control.visible)
        widget.hide();
}

// A font given to a control reaches the controls inside it too, so a control inside one whose
// font is its own sets the window's back; any other takes its parent's.
void giveFont(QWidget& widget, const forms::Control& control, const QWidget& parent, const forms::Form& form)
{
    const double points = control.points > 0 ? control.points : form.points;
    if (parent.font().pointSizeF() != points)
        widget.setFont(FormFont(points));
}

// A command on the menu bar itself, with no menu under it; Alt and its first letter choose it.
void addMenuItem(QWidget& client, const forms::Control& control)
{
    auto* window = qobject_cast<QMainWindow*>(client.window());
    assert(window != nullptr && "a menu item needs a main window's menu bar");
    QAction* item = window->menuBar()->addAction(QLatin1Char('&') + ToQString(control.caption));
    item->setObjectName(ToQString(control.name));
    window->menuBar()->setNativeMenuBar(false);
}

} // namespace

void BuildControls(QWidget& client, const forms::Form& form)
{
    InstallAccessibility();
    std::map<std::string_view, QWidget*> built;
    for (const forms::Control& control : form.controls) {
        if (control.kind == forms::Kind::MenuItem) {
            addMenuItem(client, control);
            continue;
        }
        QWidget* parent = &client;
        if (!control.parent.empty()) {
            const auto found = built.find(control.parent);
            assert(found != built.end() && "a parent comes before its controls in the table");
            parent = found->second;
        }
        QWidget* widget = makeWidget(control, *parent);
        place(*widget, control);
        giveFont(*widget, control, *parent, form);
        if (control.kind == forms::Kind::Label)
            widget->adjustSize();
        built.emplace(control.name, widget);
    }
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(forms::Colour colour)
{
    return {colour.red, colour.green, colour.blue};
}

} // namespace velkrin
