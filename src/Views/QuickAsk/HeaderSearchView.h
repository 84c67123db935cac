#pragma once

#include <QWidget>

class AICustomTextField;
class AICustomTextFieldStateData;
class FastSmartSearchResultModel;
class QPushButton;

// The result page's header: the back button (normal style only), the chip of a prompt with a template and
// the one-line field for the question or a follow-up, bound to the manager's `resultPageInput`. Return asks,
// Backspace in the empty field goes back or stops; the field takes the focus 0.5 s after the header shows.
class HeaderSearchView : public QWidget
{
    Q_OBJECT
public:
    HeaderSearchView(FastSmartSearchResultModel &model, AICustomTextFieldStateData *inputStateData,
                     QWidget *parent = nullptr);

    AICustomTextField *field() const { return m_field; }
    QPushButton *backButton() const { return m_back; }
    QWidget *promptChip() const { return m_chip; }

private:
    void followManager();

    FastSmartSearchResultModel &m_model;
    QPushButton *m_back = nullptr;
    QWidget *m_chip = nullptr;
    AICustomTextField *m_field = nullptr;
};
