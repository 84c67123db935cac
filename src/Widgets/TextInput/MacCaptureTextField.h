#pragma once

#include <QLineEdit>

class MacCaptureTextFieldDelegate;

// The line edit of the sign-in forms' fields (TextFieldWrapper): it reports focus, edits and editing
// commands to its delegate and performs them as usual.
class MacCaptureTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit MacCaptureTextField(QWidget *parent = nullptr);

    void setCaptureDelegate(MacCaptureTextFieldDelegate *delegate) { m_delegate = delegate; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    MacCaptureTextFieldDelegate *m_delegate = nullptr;
    // Whether the user has changed the text since the field gained the focus.
    bool m_editing = false;
};
