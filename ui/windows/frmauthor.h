// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace velkrin {

// The modal About dialog. It highlights the text whose frame the pointer last passed over,
// and its only way out is its button.
class frmAuthor : public QDialog {
    Q_OBJECT

public:
    explicit frmAuthor(QWidget* opener);

    // Escape and the window manager's close request both come here; neither closes it.
    void reject() override { }

private:
    void Frame1MouseMove();
    void Frame2MouseMove();
    void cmdOkClick();

    // The controls it talks to, of those built from its design.
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
};

// The colour a text box draws its text in.
[[nodiscard]] QColor TextColour(const QPlainTextEdit& text);
void SetTextColour(QPlainTextEdit& text, QColor colour);

} // namespace velkrin
