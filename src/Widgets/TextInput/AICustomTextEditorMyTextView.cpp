/*
 * Adapts QTextEdit to the editor: it routes keys, focus changes, drops and pastes. A key press
 * becomes an editing command and goes to the controller, and falls through to QTextEdit when not
 * consumed. Losing the focus either ends editing or, when the owner forbids it, takes the focus
 * back. Without a controller the view still edits text, but commands and the end of editing are
 * not reported.
 */
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Text/EditorCommand.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/Images/DroppedImage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace {
constexpr qreal kMinimumLineHeight = 20;
constexpr int kLineFragmentPadding = 5;

bool isTextInput(const QWidget *widget)
{
    return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QLineEdit *>(widget);
}
} // namespace

AICustomTextEditorView::MyTextView::MyTextView(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Tab and Shift+Tab move the focus on to the window's other controls; Ctrl+Tab types a tab.
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    // The side padding equals the placeholder's inset in the surrounding view, so typed text
    // starts where the placeholder does; change both together.
    setViewportMargins(kLineFragmentPadding, 0, kLineFragmentPadding, 0);
    applyLineHeight();
}

void AICustomTextEditorView::MyTextView::focus()
{
    QWidget *current = window() ? window()->focusWidget() : nullptr;
    if (!current || !isTextInput(current))
        return;
    // Clearing first matters when this view already holds the focus: setFocus alone would change
    // nothing, while this sends a focus-out that ends editing and settles the placeholder.
    current->clearFocus();
    setFocus(Qt::OtherFocusReason);
}

bool AICustomTextEditorView::MyTextView::hasMarkedText() const
{
    // Text being composed is not part of the document yet; Qt keeps it in the layout of the
    // caret's block.
    const QTextLayout *layout = textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

void AICustomTextEditorView::MyTextView::replaceText(const QString &text)
{
    // Turning undo off also clears the history, so undo cannot go back past a replacement. It
    // stays off until the line height is set, which would otherwise be recorded as a step.
    document()->setUndoRedoEnabled(false);
    setPlainText(text);
    applyLineHeight();
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::End);
}

void AICustomTextEditorView::MyTextView::applyLineHeight()
{
    QTextBlockFormat format;
    format.setLineHeight(kMinimumLineHeight, QTextBlockFormat::MinimumHeight);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    // Merging changes the line height alone and keeps other block formatting. As a minimum, it
    // lets a taller font still grow the line.
    all.mergeBlockFormat(format);
}

void AICustomTextEditorView::MyTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        textCursor().insertText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    if (m_controller) {
        const auto command = EditorCommands::fromKey(Qt::Key(event->key()), event->modifiers());
        // Performing the noop command (Command with Return) means doing nothing.
        if (command && (m_controller->doCommand(*command) || *command == EditorCommand::noop)) {
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void AICustomTextEditorView::MyTextView::mousePressEvent(QMouseEvent *event)
{
    // Runs before the base class, whose handling of the click then places the caret.
    focus();
    QTextEdit::mousePressEvent(event);
}

void AICustomTextEditorView::MyTextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (!m_controller)
        return;
    // The owner may keep the focus here against a click elsewhere in the window while its text is being
    // edited; the keyboard (Tab, Shift+Tab), the window losing its activation or a popup always takes it.
    if (event->reason() == Qt::MouseFocusReason && !m_controller->canEndEdit) {
        // Queued, because the focus change is still under way inside this handler. Editing has not
        // ended in this case, so the controller is not told.
        QMetaObject::invokeMethod(
            this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return;
    }
    m_controller->textDidEndEditing();
}

void AICustomTextEditorView::MyTextView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        QTextEdit::dragEnterEvent(event);
        return;
    }
    if (event->possibleActions().testFlag(Qt::LinkAction))
        event->setDropAction(Qt::LinkAction);
    event->accept();
}

void AICustomTextEditorView::MyTextView::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        // Only a drop with an image among its URLs is announced, with this view as the target;
        // other URLs go on to the base class like any drop.
        if (const auto image = DroppedImage::firstImage(event->mimeData()->urls())) {
            event->acceptProposedAction();
            NotificationCenter::shared().post(DroppedImage::notificationName(),
                                              QVariant::fromValue(DroppedImage{this, *image}));
            return;
        }
    }
    QTextEdit::dropEvent(event);
}

bool AICustomTextEditorView::MyTextView::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

void AICustomTextEditorView::MyTextView::insertFromMimeData(const QMimeData *source)
{
    // Plain text only; files without a text form insert their paths.
    if (source->hasText()) {
        // Inserting through the cursor replaces the selection and raises textChanged, which is how
        // a paste meets the character limit.
        textCursor().insertText(source->text());
        ensureCursorVisible();
    } else if (source->hasUrls()) {
        QStringList paths;
        for (const QUrl &url : source->urls())
            paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
        textCursor().insertText(paths.join(QLatin1Char(' ')));
        ensureCursorVisible();
    }
}
