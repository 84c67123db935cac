#pragma once

#include <QWidget>

class QLabel;
class SignInSheetModel;

// The sheet's code step: "Verification code" and the number the code went to.
class SignInCodeStep : public QWidget
{
    Q_OBJECT
public:
    explicit SignInCodeStep(SignInSheetModel &model, QWidget *parent = nullptr);

    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    void refresh();

    SignInSheetModel &m_model;
    QLabel *m_subtitle;
};
