/*
 * Keeps the scrolled content as tall as all rows together while making widgets only for those near
 * the viewport. reload() reads the callbacks into a list of keys and a list of running tops.
 * place() turns the scroll position into a range of indexes, reuses widgets by key, makes missing
 * ones and drops the others. Scrolling, resizing and reloading all end in place().
 */
#include "Widgets/LazyVStack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

LazyVStack::LazyVStack(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(m_content);
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // m_tops holds one entry more than m_keys even with no rows; indexAtY() relies on it when it
    // leaves out the last.
    m_tops.append(0);
}

void LazyVStack::setRows(Rows rows)
{
    m_rows = std::move(rows);
    reload();
}

void LazyVStack::setPadding(const QMargins &padding)
{
    m_padding = padding;
    reload();
}

void LazyVStack::reload()
{
    const int n = m_rows.count ? m_rows.count() : 0;
    m_keys.clear();
    m_tops.clear();
    m_keys.reserve(n);
    m_tops.reserve(n + 1);
    int top = 0;
    for (int i = 0; i < n; ++i) {
        m_tops.append(top);
        // Heights 40, 60 and 50 give the tops 0, 40 and 100 and the total 150.
        top += m_rows.height(i);
        m_keys.append(m_rows.key(i));
    }
    m_tops.append(top);
    // Both lists must be complete by now: a new height can move the scroll bar and so reach
    // place() through scrollContentsBy().
    m_content->setFixedHeight(top + m_padding.top() + m_padding.bottom());
    place();
}

QWidget *LazyVStack::rowWidget(int index) const
{
    if (index < 0 || index >= m_keys.size())
        return nullptr;
    return m_made.value(m_keys.at(index));
}

int LazyVStack::indexOf(const QWidget *row) const
{
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it) {
        if (it.value() == row)
            return int(m_keys.indexOf(it.key()));
    }
    return -1;
}

QWidget *LazyVStack::showRow(int index)
{
    if (index < 0 || index >= m_keys.size())
        return nullptr;
    const int top = m_padding.top() + m_tops.at(index);
    const int bottom = m_padding.top() + m_tops.at(index + 1);
    QScrollBar *bar = verticalScrollBar();
    const int visible = viewport()->height();
    // Scrolls no further than needed: in a view 300 high at position 0, a row from 380 to 420
    // moves the bar to 120.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + visible)
        bar->setValue(bottom - visible);
    place();
    return rowWidget(index);
}

int LazyVStack::indexAtY(int y) const
{
    // The last row whose top lies at or above y.
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend() - 1, y);
    // With tops 0, 40 and 100, y = 50 gives row 1. A y above the rows gives row 0, and one below
    // them the last row.
    return std::max(0, int(it - m_tops.cbegin()) - 1);
}

void LazyVStack::place()
{
    const int visible = viewport()->height();
    const int scrolled = verticalScrollBar()->value() - m_padding.top();
    QHash<QString, QWidget *> kept;
    if (!m_keys.isEmpty()) {
        const int first = indexAtY(scrolled - visible);
        const int last = indexAtY(scrolled + 2 * visible);
        const int width = viewport()->width() - m_padding.left() - m_padding.right();
        for (int i = first; i <= last; ++i) {
            const QString &key = m_keys.at(i);
            // Taking the widget out leaves in m_made just the rows that fell out of range, which
            // are dropped below.
            QWidget *row = m_made.take(key);
            if (!row) {
                row = m_rows.make(i);
                row->setParent(m_content);
            }
            row->setGeometry(m_padding.left(), m_padding.top() + m_tops.at(i), width,
                             m_tops.at(i + 1) - m_tops.at(i));
            row->show();
            kept.insert(key, row);
        }
    }
    for (QWidget *gone : std::as_const(m_made)) {
        gone->hide();
        // Deletion waits for the event loop, because place() can run while the row is still
        // handling an event.
        gone->deleteLater();
    }
    m_made = kept;
}

void LazyVStack::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    place();
}

void LazyVStack::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    place();
}

void LazyVStack::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    QWidget *focused = QApplication::focusWidget();
    // Climbs from the focused widget to the row that holds it; focus outside the rows ends at null
    // and gives index -1.
    while (focused && focused->parentWidget() != m_content)
        focused = focused->parentWidget();
    const int current = indexOf(focused);
    if (step == 0 || event->modifiers() != Qt::NoModifier || current < 0) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    // The next row that takes the keyboard (section headers do not).
    for (int i = current + step; i >= 0 && i < count(); i += step) {
        QWidget *row = showRow(i);
        if (row && row->focusPolicy() & Qt::TabFocus) {
            row->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    event->accept();
}
