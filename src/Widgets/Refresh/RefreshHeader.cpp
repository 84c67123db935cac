/*
 * Shows a caller's label in a list's pull-down row and starts the caller's refresh when the value
 * handed down calls for it. setUpdate and setRefreshing both end in evaluate, which queues a start
 * if one is due and then sets the label's visibility and opacity. The queued step raises the
 * running flag before it runs the action.
 */
#include "Widgets/Refresh/RefreshHeader.h"

#include "Foundation/DelayScheduler.h"
#include "Widgets/Refresh/RefreshHeaderRules.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace Refresh {

Header::Header(QWidget *label, std::function<void()> action, DelayScheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_action(std::move(action))
    , m_scheduler(scheduler)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch above keeps the label at the bottom edge, the part that comes into view first
    // during a pull.
    layout->addStretch(1);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    m_label->setGraphicsEffect(m_opacity);
    evaluate();
}

Header::Header(QWidget *label, std::function<void()> action, QWidget *parent)
    : Header(label, std::move(action), DelayScheduler::mainQueue(), parent)
{
}

void Header::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged(refreshing);
    evaluate();
}

void Header::setUpdate(const HeaderUpdateKey::Value &update)
{
    // Compared before the old value is overwritten; afterwards the two would be equal and
    // progressChanged would not be sent.
    const bool progressMoved = update.progress != m_update.progress;
    m_update = update;
    if (progressMoved)
        Q_EMIT progressChanged(update.progress);
    // Runs even when the progress stood still, because enable or refresh may have changed alone.
    evaluate();
}

HeaderAnchorKey::Value Header::report(const QRectF &bounds) const
{
    return HeaderRules::report(bounds, m_refreshing);
}

void Header::evaluate()
{
    if (HeaderRules::shouldStart(m_update, m_refreshing)) {
        m_scheduler.schedule(0, this, [this] {
            // Several changes within one turn start the refresh once.
            if (m_refreshing)
                return;
            setRefreshing(true);
            if (m_action)
                m_action();
        });
    }
    m_label->setVisible(m_update.enable);
    m_opacity->setOpacity(HeaderRules::labelOpacity(m_update, m_refreshing));
}

} // namespace Refresh
