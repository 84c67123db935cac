#pragma once

#include "Widgets/Modifiers/TagType.h"

#include <QPointF>
#include <QWidget>

// A red badge over the top-trailing corner of a widget, shown while available and while the widget is. It
// lies over the widget, outside any layout, in the widget's parent (so a dot may overhang the widget's
// edge), so showing or hiding it changes nothing else.
class TagAddModifier : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dotSize = 9;
    static constexpr int textHeight = 10;
    static constexpr int textPadding = 4;

    // `offset` moves a dot (x to the right, y down); a text badge ignores it.
    TagAddModifier(QWidget *content, const TagType &type, bool available, QPointF offset, bool showBorder);

    bool isAvailable() const { return m_available; }
    void setAvailable(bool available);
    // The badge's rectangle in the content, as drawn.
    QRectF badgeRect() const;
    // The same for a content size: `textWidth` is the width of a text badge's string.
    static QRectF badgeRect(QSize content, const TagType &type, QPointF offset, qreal textWidth,
                            Qt::LayoutDirection direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;
    void place();
    void updateShown();

    QWidget *m_content;
    TagType m_type;
    bool m_available;
    QPointF m_offset;
    bool m_showBorder;
};
