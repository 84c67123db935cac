/*
 * Shows one list of category names in one of two bodies, a sideways scrolling line or a wrapped
 * grid, and builds that body anew whenever the names or the expanded state change. A new selection
 * keeps the body: it restyles the chips, centres the chosen one on a visible line and is
 * announced. The row count sets the widget's fixed height; it comes from the grid while expanded
 * and is 1 once the line is on screen. The width measured on the line is the one the next grid
 * wraps at.
 */
#include "Views/Prompts/CateFilterView.h"

#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Views/Prompts/CategoryCell.h"
#include "Views/Prompts/FlowGridView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/EaseInOut.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// The row area's measured width less this is the wrap width's base; the grid wraps 30 narrower still.
constexpr qreal lineMargin = 28;
constexpr qreal gridMargin = 30;
constexpr int chevronSize = 20;
} // namespace

// 658 serves as the base only until the collapsed row is laid out and resizeEvent() measures the
// real one.
CateFilterView::CateFilterView(const QStringList &categories, const QString &selectedCate,
                               const QString &allName, QWidget *parent)
    : CateFilterView(categories, selectedCate, allName, 658, DelayScheduler::mainQueue(), parent)
{}

CateFilterView::CateFilterView(const QStringList &categories, const QString &selectedCate,
                               const QString &allName, qreal scrollViewWidth, DelayScheduler &scheduler,
                               QWidget *parent)
    : QWidget(parent)
    , m_scheduler(scheduler)
    , m_categories(categories)
    , m_selectedCate(selectedCate)
    , m_allName(allName)
    , m_scrollViewWidth(scrollViewWidth)
{
    setObjectName(QStringLiteral("cateFilterView"));
    setFixedHeight(m_filterHeight);

    auto *chevron = new ContentButton(this);
    chevron->setObjectName(QStringLiteral("cateFilterChevron"));
    chevron->setToolTip(tr("Show all categories"));
    chevron->setFixedSize(chevronSize, chevronSize);
    ThemedStyleSheet::apply(chevron,
                            QStringLiteral("#cateFilterChevron { border: 1px solid @mac-stroke-light; "
                                           "border-radius: 4px; background: transparent; }"));
    auto *picture = new QHBoxLayout(chevron);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->addWidget(new NamedImageLabel(QStringLiteral("chevron-down"), QSize(16, 16), chevron), 0,
                       Qt::AlignCenter);
    m_chevron = chevron;
    connect(chevron, &QAbstractButton::clicked, this, &CateFilterView::toggleExpanded);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Keeps the chevron at the far end beside the grid, which is inserted without a stretch of its
    // own; the scrolling line has a stretch of 1 and takes the free width itself.
    row->addStretch(); // the body goes before it
    auto *end = new QVBoxLayout;
    // 5 above the chevron of 20 centres it in the first row of 30, and the stretch below it holds
    // it there when the strip grows to more rows.
    end->setContentsMargins(8, 5, 0, 0);
    end->addWidget(chevron);
    end->addStretch();
    row->addLayout(end);
    rebuild();
}

void CateFilterView::setSelectedCate(const QString &name)
{
    if (name == m_selectedCate)
        return;
    // Stored before the signal goes out, so a listener that sets the same name again stops at the
    // test above instead of looping.
    m_selectedCate = name;
    // A name without a chip is still stored and announced; it leaves every chip unselected and the
    // line where it stands.
    for (CategoryCell *cell : chips())
        cell->setSelected(cell->cateTxt() == name);
    if (m_line && m_line->isVisible())
        centreOn(name);
    Q_EMIT selectedCateChanged(name);
}

void CateFilterView::setCategories(const QStringList &categories)
{
    if (categories == m_categories)
        return;
    m_categories = categories;
    // The selection is left alone even when the new list lacks it; then no chip is marked.
    rebuild();
}

void CateFilterView::toggleExpanded()
{
    // Flipped first, because rebuild(), the chevron's picture and the logged value all read the
    // new state.
    m_isExpanded = !m_isExpanded;
    rebuild();
    updateChevron();
    Analytics::log(GAEvent::DiscoverBots_filter_expand,
                   QVariantMap{{QStringLiteral("type"),
                                m_isExpanded ? QStringLiteral("true") : QStringLiteral("false")}});
}

QList<CategoryCell *> CateFilterView::chips() const
{
    // findChildren() returns the chips in the order they were made, which is the order of the
    // names.
    return m_body ? m_body->findChildren<CategoryCell *>() : QList<CategoryCell *>{};
}

QAbstractButton *CateFilterView::chevron() const
{
    return m_chevron;
}

CategoryCell *CateFilterView::chip(const QString &name) const
{
    for (CategoryCell *cell : chips()) {
        if (cell->cateTxt() == name)
            return cell;
    }
    return nullptr;
}

void CateFilterView::updateChevron()
{
    if (auto *picture = m_chevron->findChild<NamedImageLabel *>())
        picture->setImageName(m_isExpanded ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"));
    m_chevron->setToolTip(m_isExpanded ? tr("Show one row") : tr("Show all categories"));
}

void CateFilterView::rebuild()
{
    if (m_scroll)
        m_scroll->stop();
    delete m_body;
    m_body = nullptr;
    m_line = nullptr;

    auto makeChip = [this](const QString &name, QWidget *parent) {
        auto *cell = new CategoryCell(name, parent);
        cell->setSelected(name == m_selectedCate);
        connect(cell, &QAbstractButton::clicked, this, [this, name] { chipClicked(name); });
        return cell;
    };

    // The cast holds because the constructor installs a QHBoxLayout. The body goes in at index 0,
    // ahead of the stretch and the chevron.
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    if (m_isExpanded) {
        auto *grid = new QWidget;
        // Given the grid as parent, the flow becomes its layout and is deleted along with it.
        auto *flow = new FlowGridView(m_scrollViewWidth - gridMargin, rowHeight, chipGap, grid);
        for (const QString &name : std::as_const(m_categories))
            flow->addWidget(makeChip(name, grid));
        grid->setFixedWidth(int(m_scrollViewWidth - gridMargin));
        // Later layout passes report a changed count through this; the count for the first build
        // is read directly below, before any pass has run.
        connect(flow, &FlowGridView::rowCountChanged, this, &CateFilterView::setRowCount);
        m_body = grid;
        layout->insertWidget(0, grid, 0, Qt::AlignTop | Qt::AlignLeft);
        // The grid measures its chips at once; with none the strip keeps its height.
        if (!m_categories.isEmpty())
            setRowCount(flow->rowCount());
        return;
    }

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cateFilterLine"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(rowHeight);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *chipsRow = new QHBoxLayout(strip);
    // Each chip keeps 1 on its leading side.
    chipsRow->setContentsMargins(1, 0, 0, 0);
    // 6 between chips plus the 1 that each keeps in front makes 7.
    chipsRow->setSpacing(chipGap + 1);
    // Makes the strip as wide as all its chips together. The scroll area does not resize its
    // widget, so this width against the viewport's decides how far the line can scroll.
    chipsRow->setSizeConstraint(QLayout::SetFixedSize);
    for (const QString &name : std::as_const(m_categories))
        chipsRow->addWidget(makeChip(name, strip), 0, Qt::AlignVCenter);
    strip->setFixedHeight(rowHeight);
    scroll->setWidget(strip);
    m_body = scroll;
    m_line = scroll;
    // The bar is hidden, yet its value still moves the viewport, so animating the value scrolls
    // the chips.
    m_scroll = new QPropertyAnimation(scroll->horizontalScrollBar(), "value", scroll);
    m_scroll->setDuration(centreScrollMs);
    m_scroll->setEasingCurve(easeInOutCurve());
    layout->insertWidget(0, scroll, 1);
    // A body replaced while the strip is already on screen brings no show event to it, so the work
    // of showEvent() is done here.
    if (isVisible())
        lineShown();
}

void CateFilterView::setRowCount(int rows)
{
    if (rows == m_rowCount)
        return;
    m_rowCount = rows;
    const int height = rows * rowHeight;
    if (height == m_filterHeight)
        return;
    // Both the stored and the actual height are set before the signal, so a listener that asks for
    // either gets the new one: for 3 rows, 90.
    m_filterHeight = height;
    setFixedHeight(height);
    Q_EMIT filterHeightChanged(height);
}

void CateFilterView::chipClicked(const QString &name)
{
    setSelectedCate(name);
    // A click on the chip already selected emits no signal but is logged all the same.
    Analytics::log(GAEvent::DiscoverBots_filter_switch, QVariantMap{{QStringLiteral("filter"), name}});
}

// Runs when the collapsed line comes on screen, from showEvent() or from a rebuild while visible.
// The height drops to one row at once; the scroll to the all-categories chip waits 500 ms.
void CateFilterView::lineShown()
{
    setRowCount(1);
    // Remembers which line this call was for. If a toggle or new categories replace it during the
    // wait, the delayed call sees a null or different line and does nothing.
    QPointer<QScrollArea> line = m_line;
    // Reads the selection when it fires: only a still-selected all-categories chip is brought back.
    m_scheduler.schedule(allScrollDelayMs, this, [this, line] {
        if (!line || line != m_line || m_selectedCate != m_allName)
            return;
        if (CategoryCell *cell = chip(m_allName))
            line->ensureWidgetVisible(cell, 0, 0);
    });
}

void CateFilterView::centreOn(const QString &name)
{
    CategoryCell *cell = chip(name);
    if (!cell || !m_line)
        return;
    QScrollBar *bar = m_line->horizontalScrollBar();
    // Puts the chip's middle in the middle of the viewport, within the bar's range. In a viewport
    // 600 wide, a middle at 400 gives 400 - 300 = 100; one at 200 gives -100 and is held at the
    // minimum.
    const int target = qBound(bar->minimum(), cell->geometry().center().x() - m_line->viewport()->width() / 2,
                              bar->maximum());
    if (!m_scroll)
        return;
    // Restarting from the bar's present value lets a second choice in mid-scroll carry on from
    // where the line stands rather than jump.
    m_scroll->stop();
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

void CateFilterView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_line)
        lineShown();
}

void CateFilterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Measured on the collapsed row only: while expanded the grid keeps the width it wraps at.
    if (m_line && m_line->width() > 0)
        m_scrollViewWidth = m_line->width() - lineMargin;
}

void CateFilterView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppPalette::color(QStringLiteral("mac-bg-light")));
}
