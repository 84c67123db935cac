#pragma once

#include <QHash>
#include <QMargins>
#include <QScrollArea>

#include <functional>

// A vertical list of rows of known heights in a scroll area. Only the rows in view, and a view's height
// above and below, exist as widgets: they are made when they come near the view and dropped when they leave
// it. A row keeps its widget across reloads while its key stays near the view, so hover and focus survive a
// store change. Up and Down move the focus from row to row.
class LazyVStack : public QScrollArea
{
    Q_OBJECT
public:
    struct Rows
    {
        std::function<int()> count;
        std::function<int(int index)> height;
        // Tells rows apart across reloads; unique among the rows.
        std::function<QString(int index)> key;
        std::function<QWidget *(int index)> make;
    };

    explicit LazyVStack(QWidget *parent = nullptr);

    void setRows(Rows rows);
    // Space around the rows, inside the scrolled content.
    void setPadding(const QMargins &padding);
    // Reads the count, heights and keys again and places the rows.
    void reload();

    int count() const { return int(m_keys.size()); }
    // The row's widget, or nullptr while it is away from the view.
    QWidget *rowWidget(int index) const;
    // The index of a row widget, or -1.
    int indexOf(const QWidget *row) const;
    // Scrolls the row into view; returns its widget.
    QWidget *showRow(int index);
    // The rows that exist as widgets now.
    int madeCount() const { return int(m_made.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();
    int indexAtY(int y) const;

    Rows m_rows;
    QMargins m_padding;
    QWidget *m_content;
    QStringList m_keys;
    QList<int> m_tops; // m_tops[i] is the top of row i; the last entry is the rows' total height
    QHash<QString, QWidget *> m_made;
};
