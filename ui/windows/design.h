// SPDX-License-Identifier: MIT
#pragma once

#include "scene/forms.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cassert>
#include <string_view>

namespace velkrin {

// Builds every control of the form by its kind, in the order of its table, which is also their
// order from bottom to top, each in the parent the design names; a control with none goes in
// client, a menu item on the menu bar of client's main window. Each has its name, place, size,
// caption, font, colours, visibility and accessible name as designed. A window then fetches
// only the controls it talks to, by name.
void BuildControls(QWidget& client, const forms::Form& form);

// The built control of that design name among the window's children. The name is the design's
// own (`kDesign["Frame1"]`), so a misspelt one does not build.
template <typename T>
T& Built(const QObject& window, const forms::Control& control)
{
    T* found
        = window.findChild<T*>(QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())));
    assert(found != nullptr && "a control of the design, built by BuildControls, of that type");
    return *found;
}

[[nodiscard]] QString ToQString(std::string_view text);
[[nodiscard]] QColor ToQColor(forms::Colour colour);

} // namespace velkrin
