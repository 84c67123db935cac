#pragma once

#include "Foundation/Text/TextFieldType.h"
#include "Widgets/TextInput/MacCaptureTextFieldDelegate.h"

#include <QWidget>

class MacCaptureTextField;

// A field of the sign-in forms. Its kind decides placeholder, font and which typed text reaches the
// binding `text`; text the kind refuses disappears from the field at once. `textFieldChanged` is the
// focus binding: the owner sets it to move the focus into or out of the field, and the field's own focus
// changes write it back.
class TextFieldWrapper : public QWidget, private MacCaptureTextFieldDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(
        bool textFieldChanged READ textFieldChanged WRITE setTextFieldChanged NOTIFY textFieldChangedChanged)
public:
    explicit TextFieldWrapper(TextFieldType type, QWidget *parent = nullptr);

    TextFieldType textFieldType() const { return m_type; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool textFieldChanged() const { return m_textFieldChanged; }
    void setTextFieldChanged(bool focused);

    MacCaptureTextField *field() const { return m_field; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void textFieldChangedChanged(bool focused);
    // The text when a field ends editing (a verification digit: after every change, and "" on Delete).
    void onCommit(const QString &text);
    // True when the user begins editing.
    void onEditingChanged(bool editing);

private:
    // Shows the binding's text and applies a changed focus binding once.
    void refresh();

    void textFieldDidBecomeFirstResponder(MacCaptureTextField *field) override;
    void textFieldDidEndEditing(MacCaptureTextField *field) override;
    void textFieldDidChange(MacCaptureTextField *field) override;
    void textFieldDidBeginEditing(MacCaptureTextField *field) override;
    void textFieldCommand(MacCaptureTextField *field, EditorCommand command) override;

    TextFieldType m_type;
    MacCaptureTextField *m_field = nullptr;
    QString m_text;
    bool m_textFieldChanged = false;
    // The last focus binding applied to the field.
    bool m_lastEditing = false;
};
