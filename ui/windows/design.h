#pragma once

#include "scene/forms.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <string_view>

namespace velkrin {

// Gives a widget its control's name, place, size, visibility and accessible name as designed.
void Place(QWidget& widget, const forms::Control& control);

template <typename W>
W* Placed(W* widget, const forms::Control& control)
{
    Place(*widget, control);
    return widget;
}

[[nodiscard]] QString ToQString(std::string_view text);
[[nodiscard]] QColor ToQColor(forms::Colour colour);

} // namespace velkrin
