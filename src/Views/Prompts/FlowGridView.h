#pragma once

#include <QLayout>
#include <QList>

// One row of a flow: the indexes of its items, in order.
using FlowRow = QList<int>;

// Places its items left to right in rows no wider than a fixed wrap width, each row `rowHeight` high, the
// items `spacing` apart, and reports how many rows it uses. Items are measured by their size hints before
// they are placed.
class FlowGridView : public QLayout
{
    Q_OBJECT
public:
    FlowGridView(qreal viewportWidth, int rowHeight, int spacing, QWidget *parent = nullptr);
    ~FlowGridView() override;

    // The rows for items of these widths. An item joins the current row when the room left after it and
    // its gap is still more than 0; an item never waits for a row of its own, so the first row holds the
    // first item and one wider than the wrap width fills a row alone.
    static QList<FlowRow> buildRows(const QList<qreal> &widths, qreal viewportWidth, qreal spacing);

    int rowCount() const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override { return sizeHint(); }
    void setGeometry(const QRect &rect) override;

Q_SIGNALS:
    void rowCountChanged(int rows);

private:
    QList<FlowRow> rows() const;

    QList<QLayoutItem *> m_items;
    qreal m_viewportWidth;
    int m_rowHeight;
    int m_spacing;
    int m_reportedRows = -1;
};
