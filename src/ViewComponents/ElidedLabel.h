#pragma once

#include <QWidget>

// One line of plain text cut at its end with an ellipsis when it is wider than the label. The text is never
// read as markup. Font and colour come from the style sheet or the palette (WindowText).
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
