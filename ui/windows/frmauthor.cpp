// SPDX-License-Identifier: MIT
#include "frmauthor.h"

#include "design.h"
#include "form_font.h"
#include "widgets.h"

#include "ui/window_system/top_level.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace velkrin {
namespace {

constexpr const forms::Form& kDesign = forms::frmAuthor;

// The install's documentation, found from the program's own folder, so that an install moved
// to another prefix, or a package, names its own; run from the build, where there is none yet,
// the package's. Only this front end knows where it is installed.
QString installedLine()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(program.absoluteFilePath(QStringLiteral(VELKRIN_DOC_FROM_PROGRAM)));
    const QString docs = QFileInfo::exists(installed + QStringLiteral("/copyright"))
        ? installed
        : QStringLiteral(VELKRIN_PACKAGE_DOC_DIR);
    return QStringLiteral("\nInstalled: ") + docs + QStringLiteral(" and \"man velkrin\".");
}

} // namespace

QColor TextColour(const QPlainTextEdit& text)
{
    QTextCursor first(text.document());
    first.movePosition(QTextCursor::NextCharacter);
    const QBrush brush = first.charFormat().foreground();
    return brush.style() == Qt::NoBrush ? text.palette().color(QPalette::Text) : brush.color();
}

void SetTextColour(QPlainTextEdit& text, QColor colour)
{
    // The colour is the text's own format, not the box's palette: a new palette would be one
    // more for the style to cache its drawings by, on every change.
    if (TextColour(text) == colour)
        return;
    QTextCharFormat format;
    format.setForeground(colour);
    QTextCursor all(text.document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
}

frmAuthor::frmAuthor(QWidget* opener)
    : QDialog(opener)
{
    setObjectName(ToQString(kDesign.name));
    setFont(FormFont(kDesign.points));
    resize(kDesign.clientWidth, kDesign.clientHeight);

    BuildControls(*this, kDesign);
    Text1 = &Built<QPlainTextEdit>(*this, kDesign["Text1"]);
    Text2 = &Built<QPlainTextEdit>(*this, kDesign["Text2"]);
    Text2->setPlainText(Text2->toPlainText() + installedLine());
    auto& cmdOk = Built<QPushButton>(*this, kDesign["cmdOk"]);
    cmdOk.setDefault(true);
    cmdOk.setFocus();

    connect(&Built<FrameWidget>(*this, kDesign["Frame1"]), &FrameWidget::MouseMove, this, &frmAuthor::Frame1MouseMove);
    connect(&Built<FrameWidget>(*this, kDesign["Frame2"]), &FrameWidget::MouseMove, this, &frmAuthor::Frame2MouseMove);
    connect(&cmdOk, &QPushButton::clicked, this, &frmAuthor::cmdOkClick);

    // Gone from the screen, the dialog could not be answered; it ends as "Bye " ends it.
    FinishTopLevel(*this,
                   {.flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                    .caption = ToQString(kDesign.caption),
                    .end = [this] { cmdOkClick(); }});
    setModal(true);
}

void frmAuthor::Frame1MouseMove()
{
    SetTextColour(*Text1, ToQColor(forms::kHighlight));
    SetTextColour(*Text2, ToQColor(forms::kPlain));
}

void frmAuthor::Frame2MouseMove()
{
    SetTextColour(*Text2, ToQColor(forms::kHighlight));
    SetTextColour(*Text1, ToQColor(forms::kPlain));
}

void frmAuthor::cmdOkClick()
{
    HandBackToOpener(*this);
    accept();
}

} // namespace velkrin
