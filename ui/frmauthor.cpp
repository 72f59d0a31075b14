#include "frmauthor.h"

#include "design.h"
#include "form_font.h"
#include "title_bar.h"
#include "top_level.h"
#include "widgets.h"

#include <QApplication>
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

FrameWidget* makeFrame(QWidget* parent, const forms::Control& control)
{
    auto* frame
        = Placed(new FrameWidget(ToQString(control.caption), ToQColor(control.captionColour.value()), parent), control);
    // The font given here reaches the children too, so the text boxes set theirs back below.
    frame->setFont(FormFont(control.points));
    return frame;
}

QPlainTextEdit* makeText(FrameWidget* frame, const forms::Control& control, const QString& more = {})
{
    auto* box = Placed(new TextBoxWidget(ToQString(control.caption) + more, frame), control);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(FormFont(kDesign.points));
    // Colour changes are formatting, not edits to be undone: kept, they would grow with every
    // pass of the pointer.
    box->document()->setUndoRedoEnabled(false);
    return box;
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

    Picture1 = Placed(new QWidget(this), kDesign["Picture1"]);
    // Created first so that it lies beneath everything else, as a raised panel.
    Command1 = Placed(new PanelWidget(Picture1), kDesign["Command1"]);
    Frame1 = makeFrame(Picture1, kDesign["Frame1"]);
    Text1 = makeText(Frame1, kDesign["Text1"]);
    Frame2 = makeFrame(Picture1, kDesign["Frame2"]);
    Text2 = makeText(Frame2, kDesign["Text2"], installedLine());

    cmdOk = Placed(new QPushButton(ToQString(kDesign["cmdOk"].caption), Picture1), kDesign["cmdOk"]);
    cmdOk->setDefault(true);
    cmdOk->setFocus();

    connect(Frame1, &FrameWidget::MouseMove, this, &frmAuthor::Frame1MouseMove);
    connect(Frame2, &FrameWidget::MouseMove, this, &frmAuthor::Frame2MouseMove);
    connect(cmdOk, &QPushButton::clicked, this, &frmAuthor::cmdOkClick);

    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setWindowTitle(ToQString(kDesign.caption));
    AddTitleBar(*this);

    KeepFixedSize(*this);
    KeepOnScreen(*this);
    // Gone from the screen, the dialog could not be answered; it ends as "Bye " ends it.
    CloseWhenDestroyedElsewhere(*this, [this] { cmdOkClick(); });
    if (opener != nullptr)
        CentreFrameOn(*this, opener->window()->frameGeometry());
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
    accept();
}

} // namespace velkrin
