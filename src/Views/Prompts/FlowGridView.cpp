/*
 * Wraps items into rows at a width fixed in the constructor, not at the width of the rectangle it
 * is given. The wrapping itself works on bare widths in buildRows(), and size hint, row count and
 * placement all go through it, so they agree. Only placement emits rowCountChanged, and only for a
 * count other than the last reported.
 */
#include "Views/Prompts/FlowGridView.h"

#include <QWidget>

FlowGridView::FlowGridView(qreal viewportWidth, int rowHeight, int spacing, QWidget *parent)
    : QLayout(parent)
    , m_viewportWidth(viewportWidth)
    , m_rowHeight(rowHeight)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowGridView::~FlowGridView()
{
    qDeleteAll(m_items);
}

QList<FlowRow> FlowGridView::buildRows(const QList<qreal> &widths, qreal viewportWidth, qreal spacing)
{
    QList<FlowRow> rows;
    qreal remaining = 0;
    for (int index = 0; index < widths.size(); ++index) {
        const qreal width = widths.at(index);
        // With a wrap width of 100 and a gap of 6, widths 50 and 43 share a row, as 50 - 6 - 43
        // leaves 1; 50 and 44 leave 0, so the second starts a new row.
        if (!rows.isEmpty() && remaining - spacing - width > 0) {
            rows.last().append(index);
            remaining -= spacing + width;
        } else {
            rows.append(FlowRow{index});
            remaining = viewportWidth - width;
        }
    }
    return rows;
}

QList<FlowRow> FlowGridView::rows() const
{
    QList<qreal> widths;
    widths.reserve(m_items.size());
    for (QLayoutItem *item : m_items)
        widths.append(item->sizeHint().width());
    return buildRows(widths, m_viewportWidth, m_spacing);
}

int FlowGridView::rowCount() const
{
    return int(rows().size());
}

void FlowGridView::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowGridView::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The item now belongs to the caller; the destructor deletes only those still in the list.
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSize FlowGridView::sizeHint() const
{
    return QSize(int(m_viewportWidth), rowCount() * m_rowHeight);
}

void FlowGridView::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QList<FlowRow> placed = rows();
    int y = rect.top();
    for (const FlowRow &row : placed) {
        int x = rect.left();
        for (const int index : row) {
            QLayoutItem *item = m_items.at(index);
            const QSize size = item->sizeHint();
            // Centred in the row's height: an item 23 high in a row of 30 starts 3 below its top.
            item->setGeometry(QRect(x, y + (m_rowHeight - size.height()) / 2, size.width(), size.height()));
            x += size.width() + m_spacing;
        }
        y += m_rowHeight;
    }
    // Only items report rows: with none the strip keeps the height it has.
    if (!m_items.isEmpty() && placed.size() != m_reportedRows) {
        // Stored before the signal, so a layout pass set off by a listener finds this count
        // already reported.
        m_reportedRows = int(placed.size());
        Q_EMIT rowCountChanged(m_reportedRows);
    }
}
