/*
 * Reads and moves the caret in the controller's text view; with no controller or no text view the
 * getters give 0 and setEmptySelection() does nothing.
 */
#include "Views/Bots/ControllerCaret.h"

#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"

#include <QTextCursor>
#include <QTextDocument>

QTextEdit *ControllerCaret::textView() const
{
    return m_controller ? m_controller->textView() : nullptr;
}

int ControllerCaret::selectionStart() const
{
    QTextEdit *view = textView();
    return view ? view->textCursor().selectionStart() : 0;
}

int ControllerCaret::textLength() const
{
    // The document counts the closing paragraph separator as a character.
    QTextEdit *view = textView();
    return view ? view->document()->characterCount() - 1 : 0;
}

void ControllerCaret::setEmptySelection(int location)
{
    QTextEdit *view = textView();
    if (!view)
        return;
    QTextCursor cursor = view->textCursor();
    // QTextCursor refuses a position outside the document. For "hello", characterCount() is 6 and
    // textLength() 5, so a location of 9 becomes 5.
    cursor.setPosition(std::clamp(location, 0, textLength()));
    view->setTextCursor(cursor);
}
