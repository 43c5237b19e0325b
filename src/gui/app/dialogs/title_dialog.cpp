/*
 * Edits the project title in a small text box that limits what is typed or pasted. Key presses and
 * pastes both ask Room how much still fits, while a title set by LoadValues bypasses the limit.
 * StoreValues reads the box through Text, so that the comparison with the stored title sees the
 * characters unaltered.
 */
#include "gui/app/dialogs/title_dialog.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "gui/app/text_codec.h"

TTitleMemo::TTitleMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("TitleMemo"));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

QString TTitleMemo::Text() const
{
    // The raw text keeps no-break spaces but marks line ends with Unicode separators, which are
    // turned back into newlines here.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Selected characters count as free, since input replaces them: 78 characters with 5 selected
// leave room for 7. A loaded title of 90 with no selection gives -10.
int TTitleMemo::Room() const
{
    return MaxLength - static_cast<int>(toPlainText().size()) +
           static_cast<int>(textCursor().selectedText().size());
}

void TTitleMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignoring the event passes Enter on to the parent widget instead of breaking the line.
        event->ignore();
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    // Only printable input is held back, so Backspace, Delete and the arrow keys still work in a
    // full box. The event is accepted so that the swallowed key goes no further.
    if (printable && Room() < typed.size() && !(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TTitleMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    // A negative count would make left() return the whole text, so an overlong title would let any
    // paste through.
    const int room = std::max(Room(), 0);
    textCursor().insertText(source->text().left(room));
}

TdlgTitle::TdlgTitle(TMainState& state)
    : TInputDialog(state, &TMainState::TitleDlgOpen, QStringLiteral("Project Title"), true)
{
    auto* contents = new QWidget;
    auto* frame = new QFrame(contents);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* label = new QLabel(QStringLiteral("Enter text line for project description:"), frame);
    titleMemo_ = new TTitleMemo(frame);
    titleMemo_->setFixedSize(360, 64);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(label);
    frameLayout->addWidget(titleMemo_);
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(frame);
    SetContents(contents);
}

void TdlgTitle::LoadValues()
{
    titleMemo_->setPlainText(FromAnsi(Project().Title));
}

void TdlgTitle::StoreValues()
{
    const std::string title = ToAnsi(titleMemo_->Text());
    // The comparison is made on the ANSI bytes, the form in which the project holds the title.
    if (title == Project().Title)
        return;
    Project().Title = title;
    State().SetModified(true);
}
