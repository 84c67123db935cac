#pragma once

#include <QWidget>

// One line of plain text cut at its end with an ellipsis when it is wider than the label. The text is never
// read as markup. It is drawn in the palette's WindowText colour (a named colour when one is given) and the
// widget's font. Rows made by the hundred use it without a style sheet, which is costly per widget.
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    // The text in `pixelSize` and the named colour `colorName` (following the look).
    ElidedLabel(int pixelSize, const QString &colorName, QWidget *parent = nullptr);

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
