/*
 * Wraps a caller's label in a list's last row and starts loading when the value handed down asks
 * for it. evaluate compares that value with the running and no-more flags, queues the start on the
 * scheduler and then sets the label's visibility and the row's height. The caller's action runs
 * from the queued step, not from within setUpdate.
 */
#include "Widgets/Refresh/RefreshFooter.h"

#include "Foundation/DelayScheduler.h"
#include "Widgets/Refresh/RefreshFooterRules.h"

#include <QVBoxLayout>

namespace Refresh {

Footer::Footer(QWidget *label, std::function<void()> action, DelayScheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_action(std::move(action))
    , m_scheduler(scheduler)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The footer keeps its row while the label is hidden, so its place at the end can come into view.
    QSizePolicy policy = m_label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_label->setSizePolicy(policy);
    // The default value has enable off, so the row has no height and no label until setUpdate
    // hands down an enabled one.
    evaluate();
}

Footer::Footer(QWidget *label, std::function<void()> action, QWidget *parent)
    : Footer(label, std::move(action), DelayScheduler::mainQueue(), parent)
{
}

Footer &Footer::withNoMore(bool noMore)
{
    m_noMore = noMore;
    evaluate();
    return *this;
}

Footer &Footer::withPreloadOffset(qreal offset)
{
    // Needs no evaluate: the offset only travels with the next report.
    m_preloadOffset = offset;
    return *this;
}

void Footer::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged(refreshing);
    evaluate();
}

void Footer::setUpdate(const FooterUpdateKey::Value &update)
{
    m_update = update;
    evaluate();
}

FooterAnchorKey::Value Footer::report(const QRectF &bounds) const
{
    return FooterRules::report(bounds, m_preloadOffset, m_refreshing, m_noMore);
}

void Footer::evaluate()
{
    if (FooterRules::shouldStart(m_update, m_refreshing, m_noMore)) {
        m_scheduler.schedule(0, this, [this] {
            // evaluate may queue several starts before the first one runs; that one sets the flag
            // and the others end here.
            if (m_refreshing || m_noMore)
                return;
            // The flag goes up before the action, so an action that finishes at once can already
            // set it back to false.
            setRefreshing(true);
            if (m_action)
                m_action();
        });
    }
    m_label->setVisible(m_update.enable && FooterRules::showsLabel(m_refreshing, m_noMore));
    setMaximumHeight(m_update.enable ? QWIDGETSIZE_MAX : 0);
}

} // namespace Refresh
