// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

#include <array>

namespace velkrin {

// The font the forms are designed in. Where the family is missing, a face of similar width
// stands in, so that texts fit the places the layout gives them.
QFont FormFont(double pointSize = 8.0);
// The design family first, then its stand-ins, most alike first.
const std::array<QString, 4>& FormFontFamilies();

} // namespace velkrin
