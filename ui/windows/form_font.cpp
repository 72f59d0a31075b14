// SPDX-License-Identifier: MIT
#include "form_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace velkrin {

QFont FormFont(double pointSize)
{
    // Asked for a family it does not have, Qt searches the system's whole fallback list for
    // it; asking for the first installed one by name ends in the same face without the search.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& candidate : FormFontFamilies()) {
            if (installed.contains(candidate, Qt::CaseInsensitive))
                return candidate;
        }
        return FormFontFamilies().front(); // none of them: the toolkit's fallback decides
    }();
    QFont font(family);
    font.setPointSizeF(pointSize);
    return font;
}

const std::array<QString, 4>& FormFontFamilies()
{
    static const std::array<QString, 4> families{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                                 QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    return families;
}

} // namespace velkrin
