#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CategoryCell;
class DelayScheduler;
class FlowGridView;
class QAbstractButton;
class QPropertyAnimation;
class QScrollArea;

// The strip of category chips above a list: collapsed, one row that scrolls sideways without bars and
// centres the selected chip; expanded, every chip in wrapped rows. The chevron at the end switches between
// them. The strip asks for 30 points per row (filterHeight) and takes that height itself. A click on a chip
// selects its name (again on a re-click) and logs it.
class CateFilterView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    static constexpr int chipGap = 6;
    static constexpr int allScrollDelayMs = 500;
    static constexpr int centreScrollMs = 300;

    // `allName` is the all-categories entry, scrolled back into view when the row comes on screen while it
    // is still selected. The wrap width starts at `scrollViewWidth` and follows the collapsed row's width.
    CateFilterView(const QStringList &categories, const QString &selectedCate, const QString &allName,
                   qreal scrollViewWidth, DelayScheduler &scheduler, QWidget *parent = nullptr);
    CateFilterView(const QStringList &categories, const QString &selectedCate, const QString &allName,
                   QWidget *parent = nullptr);

    int filterHeight() const { return m_filterHeight; }
    int rowCount() const { return m_rowCount; }
    bool isExpanded() const { return m_isExpanded; }
    qreal scrollViewWidth() const { return m_scrollViewWidth; }

    QString selectedCate() const { return m_selectedCate; }
    void setSelectedCate(const QString &name);
    QStringList categories() const { return m_categories; }
    void setCategories(const QStringList &categories);

    // The chevron: switches the layout and logs the new state.
    void toggleExpanded();

    // The chips shown now, in order; the chevron; the collapsed row (null while expanded).
    QList<CategoryCell *> chips() const;
    QAbstractButton *chevron() const;
    QScrollArea *line() const { return m_line; }

Q_SIGNALS:
    void filterHeightChanged(int height);
    void selectedCateChanged(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void setRowCount(int rows);
    void chipClicked(const QString &name);
    void lineShown();
    void centreOn(const QString &name);
    CategoryCell *chip(const QString &name) const;
    void updateChevron();

    DelayScheduler &m_scheduler;
    QStringList m_categories;
    QString m_selectedCate;
    QString m_allName;
    int m_rowCount = 1;
    int m_filterHeight = rowHeight;
    bool m_isExpanded = false;
    qreal m_scrollViewWidth;
    QWidget *m_body = nullptr; // the row or the grid
    QPointer<QScrollArea> m_line;
    QAbstractButton *m_chevron;
    QPropertyAnimation *m_scroll = nullptr;
};
