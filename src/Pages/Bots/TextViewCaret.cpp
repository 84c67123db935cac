/*
 * Answers the bot list's caret questions from a text view held by a QPointer, so a destroyed view
 * reads as null.
 */
#include "Pages/Bots/TextViewCaret.h"

#include <QTextCursor>
#include <QTextDocument>

int TextViewCaret::selectionStart() const
{
    return m_textView ? m_textView->textCursor().selectionStart() : 0;
}

int TextViewCaret::textLength() const
{
    // The document counts the closing paragraph separator as a character.
    return m_textView ? m_textView->document()->characterCount() - 1 : 0;
}

void TextViewCaret::setEmptySelection(int location)
{
    if (!m_textView)
        return;
    QTextCursor cursor = m_textView->textCursor();
    // "abc" with location 10 puts the caret at 3. Moving without KeepAnchor drops any selection.
    cursor.setPosition(std::clamp(location, 0, textLength()));
    m_textView->setTextCursor(cursor);
}
