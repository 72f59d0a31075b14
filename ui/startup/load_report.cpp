// SPDX-License-Identifier: MIT
#include "load_report.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace velkrin {

int ReportLoadError(const LoadError& error)
{
    const std::string text = DescribeLoadError(error);
    std::fprintf(stderr, "%s\n", text.c_str());
    // On a platform without a screen a message box would wait for a click no one can give.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Velkrin cannot start"), QString::fromStdString(text));
    return EXIT_FAILURE;
}

} // namespace velkrin
