/*
 * Builds a scrolling grid of avatar cells and keeps one name as the selection. The constructor
 * creates the cells from the name list and rings the one that matches. A click goes through
 * setSelectName, which updates the rings, before the signals tell the host.
 */
#include "Views/Bots/KSSystemImageView.h"

#include "Views/Bots/SystemAvatarCell.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QScrollArea>

namespace {
constexpr int gridWidth = 520; // 592 less 36 on each side
constexpr int spacing = 16;
} // namespace

QStringList KSSystemImageView::avatarNames()
{
    QStringList names;
    for (int n = 1; n <= 30; ++n)
        names.append(QStringLiteral("custom%1").arg(n));
    return names;
}

// A row of n cells has n - 1 gaps, so one gap is added to the grid width before dividing by cell
// plus gap. At 72 that is 536 / 88 = 6. A cell wider than the grid still gives 1, which keeps the
// divisions by the column count valid.
int KSSystemImageView::columnsFor(int cellWidth)
{
    return qMax(1, (gridWidth + spacing) / (qMax(1, cellWidth) + spacing));
}

KSSystemImageView::KSSystemImageView(const QString &selectName, int cellWidth, QWidget *parent)
    : AvatarSheet(QStringLiteral("systemImage"), {tr("System avatar"), 40, 0}, parent)
    , m_selectName(selectName)
    , m_scroll(new QScrollArea(this))
{
    setFixedSize(592, 546);
    QVBoxLayout *column = this->column();

    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("systemImageGrid"));
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, spacing, 0, spacing);
    cells->setHorizontalSpacing(spacing);
    cells->setVerticalSpacing(spacing);
    const int columns = columnsFor(cellWidth);
    const QStringList names = avatarNames();
    for (int i = 0; i < names.size(); ++i) {
        auto *cell = new SystemAvatarCell(names[i], cellWidth, grid);
        cell->setChosen(names[i] == m_selectName);
        // Fills row by row: with six columns, index 7 lands in row 1, column 1.
        cells->addWidget(cell, i / columns, i % columns, Qt::AlignCenter);
        // The selection is stored first, so selectName() is already current for receivers, and the
        // close request comes last.
        connect(cell, &QAbstractButton::clicked, this, [this, name = names[i]] {
            setSelectName(name);
            Q_EMIT selectNameChanged(name);
            Q_EMIT closeRequested();
        });
        m_cells.append(cell);
    }
    m_scroll->setObjectName(QStringLiteral("systemImageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sheet's own colour shows through the scroll area, its viewport and the grid.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, "
                                           "QWidget#systemImageGrid { background: transparent; }"));
    m_scroll->setWidget(grid);
    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(36, 0, 36, 0);
    gridRow->addWidget(m_scroll);
    column->addLayout(gridRow, 1);
}

// Emits no signal, so a host can call it from its own change handler without a loop. A name that
// matches no cell leaves none ringed.
void KSSystemImageView::setSelectName(const QString &name)
{
    m_selectName = name;
    for (QAbstractButton *button : std::as_const(m_cells)) {
        // The cast holds because the constructor appends nothing but SystemAvatarCell objects.
        auto *cell = static_cast<SystemAvatarCell *>(button);
        cell->setChosen(cell->name() == name);
    }
}
