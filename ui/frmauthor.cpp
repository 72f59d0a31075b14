#include "frmauthor.h"

#include "form_font.h"
#include "top_level.h"
#include "widgets.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace velkrin {
namespace {

const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

const char* const kAuthorText
    = "Velkrin was made by the Velkrin developers, as a small demonstration of drawing a sprite "
      "over a scene with a mask.\n\n"
      "It is free software under the MIT licence: you may use, copy, change and pass it on, "
      "free of charge or not, as long as the copyright notice and the licence go with it. "
      "It comes with no warranty of any kind.";

const char* const kContactsText = "Source and notes: the project's repository, README.md and LICENSE.\n"
                                  "Installed: " VELKRIN_DOC_DIR " and \"man velkrin\".";

FrameWidget* makeFrame(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* frame = new FrameWidget(QLatin1String(caption), kBlue, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(geometry);
    // The font given here reaches the children too, so the text boxes set theirs back below.
    frame->setFont(FormFont(9.75));
    return frame;
}

QPlainTextEdit* makeText(FrameWidget* frame, const char* name, const char* accessibleName, const char* text,
                         QRect geometry)
{
    auto* box = new QPlainTextEdit(QString::fromUtf8(text), frame);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(QLatin1String(accessibleName));
    box->setGeometry(geometry);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(FormFont());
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
    setObjectName(QStringLiteral("frmAuthor"));
    setFont(FormFont());
    resize(327, 262);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(1, 2, 326, 258);

    // Created first so that it lies beneath everything else, as a raised panel.
    Command1 = new PanelWidget(Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(0, 0, 322, 254);

    Frame1 = makeFrame(Picture1, "Frame1", "About the author", {7, 4, 306, 134});
    Text1 = makeText(Frame1, "Text1", "About the author", kAuthorText, {11, 19, 283, 105});
    Frame2 = makeFrame(Picture1, "Frame2", "Contacts", {8, 141, 306, 80});
    Text2 = makeText(Frame2, "Text2", "Contacts", kContactsText, {10, 19, 283, 50});

    cmdOk = new QPushButton(QStringLiteral("Bye "), Picture1);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(95, 226, 137, 22);
    cmdOk->setDefault(true);
    cmdOk->setFocus();

    connect(Frame1, &FrameWidget::MouseMove, this, &frmAuthor::Frame1MouseMove);
    connect(Frame2, &FrameWidget::MouseMove, this, &frmAuthor::Frame2MouseMove);
    connect(cmdOk, &QPushButton::clicked, this, &frmAuthor::cmdOkClick);

    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setWindowTitle(QStringLiteral("About The Author"));

    KeepFixedSize(*this);
    if (opener != nullptr)
        CentreFrameOn(*this, opener->window()->frameGeometry());
}

void frmAuthor::Frame1MouseMove()
{
    SetTextColour(*Text1, kBlue);
    SetTextColour(*Text2, kBlack);
}

void frmAuthor::Frame2MouseMove()
{
    SetTextColour(*Text2, kBlue);
    SetTextColour(*Text1, kBlack);
}

void frmAuthor::cmdOkClick()
{
    accept();
}

} // namespace velkrin
