#pragma once

#include <QAbstractButton>

// One row of the send-key list: its label, a check mark when it is the chosen one, a hover background.
class ShortCutCell : public QAbstractButton
{
    Q_OBJECT
public:
    ShortCutCell(const QString &label, bool isSelected, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_selected;
    bool m_hover = false;
};
