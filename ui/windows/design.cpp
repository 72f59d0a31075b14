#include "design.h"

namespace velkrin {

void Place(QWidget& widget, const forms::Control& control)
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

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(forms::Colour colour)
{
    return {colour.red, colour.green, colour.blue};
}

} // namespace velkrin
