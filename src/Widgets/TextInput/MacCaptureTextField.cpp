/*
 * Turns the events of a line edit into delegate calls. m_editing is cleared when the focus comes
 * or goes, so the first user edit after that reports the beginning and then the change, and later
 * edits report the change alone. The delegate is a raw pointer that the field does not own.
 */
#include "Widgets/TextInput/MacCaptureTextField.h"

#include "Widgets/TextInput/MacCaptureTextFieldDelegate.h"

#include <QKeyEvent>

MacCaptureTextField::MacCaptureTextField(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_delegate)
            return;
        if (!m_editing) {
            m_editing = true;
            m_delegate->textFieldDidBeginEditing(this);
        }
        m_delegate->textFieldDidChange(this);
    });
    // Return leaves m_editing set, so further edits without a focus change report no second
    // beginning.
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_delegate)
            m_delegate->textFieldDidEndEditing(this);
    });
}

void MacCaptureTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_editing = false;
    if (m_delegate)
        m_delegate->textFieldDidBecomeFirstResponder(this);
}

void MacCaptureTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_editing = false;
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this);
}

void MacCaptureTextField::keyPressEvent(QKeyEvent *event)
{
    if (m_delegate) {
        // Reported before the base class handles the key, so the delegate still finds the old text
        // in the field.
        if (const auto command = EditorCommands::fromKey(Qt::Key(event->key()), event->modifiers()))
            m_delegate->textFieldCommand(this, *command);
    }
    QLineEdit::keyPressEvent(event);
}
