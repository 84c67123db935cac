#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class SignInSheetModel;
class TextFieldWrapper;

// The sheet's code step: "Back" (only once the countdown is over), "Verification code", the number the code
// went to, the warning line, six one-digit boxes, and the resend control with its countdown. A click that no
// control takes clears the boxes' focus.
class SignInCodeStep : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxCount = 6;

    explicit SignInCodeStep(SignInSheetModel &model, QWidget *parent = nullptr);

    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *warningLabel() const { return m_warning; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *resendButton() const { return m_resend; }
    TextFieldWrapper *box(int index) const { return m_boxes.at(index); }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refresh();

    SignInSheetModel &m_model;
    QPushButton *m_back;
    QWidget *m_backSpace;
    QLabel *m_subtitle;
    QLabel *m_warning;
    QWidget *m_boxGap;
    std::array<TextFieldWrapper *, boxCount> m_boxes{};
    std::array<QWidget *, boxCount> m_lines{};
    QPushButton *m_resend;
};
