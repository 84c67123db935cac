#pragma once

#include <QWidget>

class QPushButton;
class QStackedWidget;
class SignInAccountStep;
class SignInCodeStep;
class SignInSheetModel;

// The sign-in sheet: the account step or the code step, and under either the terms block. A click that no
// control takes ends all editing and closes the country picker.
class KSSignInAccountView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimumWidth = 461;
    static constexpr int height = 540;

    explicit KSSignInAccountView(SignInSheetModel &model, QWidget *parent = nullptr);

    SignInAccountStep *accountStep() const { return m_account; }
    SignInCodeStep *codeStep() const { return m_code; }
    QPushButton *termsButton() const { return m_terms; }
    QPushButton *privacyButton() const { return m_privacy; }

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refresh();

    SignInSheetModel &m_model;
    QStackedWidget *m_steps;
    SignInAccountStep *m_account;
    SignInCodeStep *m_code;
    QPushButton *m_terms;
    QPushButton *m_privacy;
};
