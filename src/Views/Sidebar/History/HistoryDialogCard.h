#pragma once

#include <QWidget>

class QBoxLayout;
class QPushButton;

// The card the history's two dialogs share: 344 by 182 points, a title row, a middle row and a row of
// buttons at the trailing end.
class HistoryDialogCard : public QWidget
{
    Q_OBJECT
public:
    enum class ButtonKind { cancel, remove, save };

    static constexpr int cardWidth = 344;
    static constexpr int cardHeight = 182;

    explicit HistoryDialogCard(QWidget *parent = nullptr);

    QBoxLayout *titleRow() const { return m_titleRow; }
    QBoxLayout *middleRow() const { return m_middleRow; }
    QBoxLayout *buttonRow() const { return m_buttonRow; }
    // A button of the card, text translated by the caller; appended to the button row.
    QPushButton *addButton(ButtonKind kind, const QString &text);
    // The button's font size: 13 points for a text with a CJK ideograph, else 14.
    static int buttonFontSize(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_titleRow;
    QBoxLayout *m_middleRow;
    QBoxLayout *m_buttonRow;
};
