#include "toolkit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>

namespace velkrin {

QFont FormFont(double pointSize)
{
    // Asked for a family it does not have, Qt searches the system's whole fallback list for
    // it, which at start-up costs more than laying out the window; so the first of these that
    // is installed is asked for by name.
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

std::jthread ReadFontConfiguration()
{
    return std::jthread([] { FcInit(); });
}

std::filesystem::path ExecutableDirectory()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

std::int16_t VirtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<std::int16_t>(key); // Qt numbers these as ASCII, as Windows does
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<std::int16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0)
        | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

bool ScreenExpected()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int ReportNoScreen()
{
    std::fputs("Velkrin cannot start: there is no display to show its window on (neither DISPLAY nor "
               "WAYLAND_DISPLAY is set). Start it from a desktop session.\n",
               stderr);
    return EXIT_FAILURE;
}

std::string DescribeLoadError(const LoadError& error)
{
    return "Velkrin cannot start: the picture file " + error.path.string() + " could not be loaded: " + error.reason
        + ". Velkrin looks for its nine pictures beside the program itself, in " + error.path.parent_path().string()
        + ".";
}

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
