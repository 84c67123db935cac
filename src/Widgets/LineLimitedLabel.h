#pragma once

#include <QWidget>

// Plain text wrapped at word boundaries onto at most `maxLines` lines; text that does not fit ends its last
// line with an ellipsis. The text is never read as markup. Font and colour come from the style sheet or the
// palette (WindowText); the lines are aligned as set (centred by default).
class LineLimitedLabel : public QWidget
{
    Q_OBJECT
public:
    LineLimitedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setAlignment(Qt::Alignment alignment);
    // Extra space between lines, in points.
    void setLineSpacing(int spacing);

    // The lines as drawn at `width` (the widget's width when none).
    QStringList shownLines(int width = -1) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    int m_maxLines;
    int m_lineSpacing = 0;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};
