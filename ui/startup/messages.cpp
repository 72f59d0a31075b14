// SPDX-License-Identifier: MIT
#include "messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velkrin {
namespace {

// Filters what the toolkit reports, through state shared by the whole file. A message is dropped
// when silent is set, otherwise offered to the listener, checked for a failed thread start and
// passed to the previous handler. Listening and silencing work only once HandleToolkitMessages has
// run.
QtMessageHandler toolkitHandler = nullptr;
DisplayListener* displayListener = nullptr;
bool silent = false;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (silent)
        return;
    if (displayListener != nullptr) {
        if (type == QtWarningMsg && context.category != nullptr
            && std::string_view(context.category) == "qt.qpa.plugin")
            displayListener->PlatformMissing();
        if (type == QtFatalMsg)
            displayListener->Unreachable();
    }
    // QThread's warning has no category of its own to tell it by.
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        // From "... error (Resource temporarily unavailable)", section keeps what follows the
        // first bracket and chopped drops the closing one.
        std::fprintf(stderr,
                     "Velkrin stopped: the system would not start a thread the toolkit needs (%s); memory "
                     "or processes are likely short.\n",
                     qPrintable(message.section(QLatin1Char('('), 1).chopped(1)));
        std::_Exit(EXIT_FAILURE);
    }
    toolkitHandler(type, context, message);
}

} // namespace

void HandleToolkitMessages()
{
    // Call once: a second call would store handle as its own successor, and it would recurse
    // without end.
    toolkitHandler = qInstallMessageHandler(handle);
}

void ListenForDisplay(DisplayListener* listener)
{
    displayListener = listener;
}

void SilenceToolkitMessages()
{
    silent = true;
}

} // namespace velkrin
