// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

namespace velkrin {

// The program's name and version, as --version and the desktop read them.
void NameApplication();

// The toolkit's own texts, such as a text box's context menu, in the user's language where its
// translations are installed; the program's own texts and the forms' layout are the design's in
// any language.
void InstallToolkitTranslations(QGuiApplication& app);

// The application with its name, desktop id, icon and the toolkit's translations.
class Application : public QApplication {
public:
    Application(int& argc, char* argv[]);
};

} // namespace velkrin
