/*
 * Joins a line edit to two bindings, the text and the wanted focus, in both directions. The
 * field's reports and the owner's setters both update the stored values and end in refresh(),
 * which touches the field only where it differs. Focus changes wait one event loop turn, so they
 * do not run inside the focus or key event that caused them.
 */
#include "Widgets/TextInput/TextFieldWrapper.h"

#include "Widgets/TextInput/MacCaptureTextField.h"
#include "Widgets/Style/NamedColor.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcTextField, "orbel.viewkit.textfield")

namespace {
QFont fontOf(TextFieldType type)
{
    QFont font = QApplication::font();
    if (type == TextFieldType::phoneCode) {
        font.setPixelSize(20);
        font.setWeight(QFont::DemiBold);
    } else {
        font.setPixelSize(15);
    }
    return font;
}
} // namespace

TextFieldWrapper::TextFieldWrapper(TextFieldType type, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    m_field = new MacCaptureTextField(this);
    m_field->setCaptureDelegate(this);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    NamedColor::setRole(m_field, QPalette::Base, QStringLiteral("clear"));
    NamedColor::setRole(m_field, QPalette::Text, QStringLiteral("mac-text-header"));
    m_field->setFont(fontOf(type));
    m_field->setPlaceholderText(TextFieldTypes::placeholder(type).value_or(QString()));
    if (type == TextFieldType::phoneCode)
        m_field->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setFocusProxy(m_field);
}

void TextFieldWrapper::setText(const QString &text)
{
    // Only a real change is signalled, but refresh() runs regardless, since the field can differ
    // from an unchanged m_text.
    if (text != m_text) {
        m_text = text;
        Q_EMIT textChanged(m_text);
    }
    refresh();
}

void TextFieldWrapper::setTextFieldChanged(bool focused)
{
    if (focused != m_textFieldChanged) {
        m_textFieldChanged = focused;
        Q_EMIT textFieldChangedChanged(focused);
    }
    refresh();
}

void TextFieldWrapper::refresh()
{
    if (m_field->text() != m_text) {
        // Keep the caret where it was, less what was taken out.
        const int removed = int(m_field->text().size() - m_text.size());
        // With "12a3" in the field, the caret at 3 and "123" bound, one character is removed and
        // the caret lands at 2, just behind the "2". A longer bound text makes the difference
        // negative and moves the caret right.
        const int caret = m_field->cursorPosition() - removed;
        m_field->setText(m_text);
        m_field->setCursorPosition(qBound(0, caret, int(m_text.size())));
    }
    // A refresh for the text alone stops here, so it does not move the focus.
    if (m_lastEditing == m_textFieldChanged)
        return;
    m_lastEditing = m_textFieldChanged;
    QTimer::singleShot(0, this, [this, focused = m_textFieldChanged] {
        qCDebug(lcTextField) << "field" << int(m_type) << (focused ? "takes" : "gives up") << "the focus";
        if (focused)
            m_field->setFocus(Qt::OtherFocusReason);
        else if (m_field->hasFocus())
            m_field->clearFocus();
    });
}

void TextFieldWrapper::textFieldDidBecomeFirstResponder(MacCaptureTextField *)
{
    QTimer::singleShot(0, this, [this] { setTextFieldChanged(true); });
}

void TextFieldWrapper::textFieldDidEndEditing(MacCaptureTextField *)
{
    // Return reports the end, and the focus loss it leads to reports it again. By then the binding
    // is false, so the second report stops here and onCommit is not sent twice.
    if (!m_textFieldChanged)
        return;
    QTimer::singleShot(0, this, [this] { setTextFieldChanged(false); });
    if (m_type != TextFieldType::phoneCode)
        Q_EMIT onCommit(m_field->text());
}

void TextFieldWrapper::textFieldDidChange(MacCaptureTextField *)
{
    // No value means the kind refuses the text: m_text stays, and refresh() puts it back into the
    // field.
    if (const auto accepted = TextFieldTypes::accepted(m_type, m_field->text())) {
        if (*accepted != m_text) {
            m_text = *accepted;
            Q_EMIT textChanged(m_text);
        }
    }
    // Refused text, or a digit field's extra characters, leave the field at once.
    refresh();
    // This kind commits here instead of at the end of editing, and does so even when the edit was
    // refused, with the text still bound.
    if (m_type == TextFieldType::phoneCode)
        Q_EMIT onCommit(m_text);
}

void TextFieldWrapper::textFieldDidBeginEditing(MacCaptureTextField *)
{
    Q_EMIT onEditingChanged(true);
}

void TextFieldWrapper::textFieldCommand(MacCaptureTextField *, EditorCommand command)
{
    if (command != EditorCommand::deleteBackward || m_type != TextFieldType::phoneCode)
        return;
    // The command comes before the line edit performs it, so the clearing waits until that is
    // done. An empty field reports no edit on Delete, yet onCommit still goes out from here.
    QTimer::singleShot(0, this, [this] {
        setText(QString());
        Q_EMIT onCommit(QString());
    });
}
