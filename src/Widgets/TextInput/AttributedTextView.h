#pragma once

#include <QSizeF>
#include <QTextEdit>

#include <optional>

// Styled read-only text (Qt rich text; callers escape any user text they put in it) that reports the height
// it needs at the owner's width. The height is measured one turn of the event loop after the text changes,
// and not again while the same text is set.
class AttributedTextView : public QTextEdit
{
    Q_OBJECT
    Q_PROPERTY(qreal height READ measuredHeight NOTIFY heightChanged)
public:
    explicit AttributedTextView(QWidget *parent = nullptr);

    void setAttributedText(const std::optional<QString> &html);
    void setSelectable(bool selectable);
    // The inset of the text inside the view, on each side.
    void setInsetSize(const QSizeF &inset);
    // The width at which the height is measured.
    void setMeasureWidth(qreal width) { m_width = width; }

    qreal measuredHeight() const { return m_height; }
    // The height of the text laid out at the width, without the inset, in whole points.
    static qreal measure(const QString &html, const QFont &font, qreal width);

Q_SIGNALS:
    // Emitted at every measurement.
    void heightChanged(qreal height);

private:
    std::optional<QString> m_html;
    qreal m_width = 0;
    qreal m_height = 0;
};
