/*
 * Turns the measured bounds of a list's header and footer into refresh and load decisions. Each
 * measurement is judged against the decision and progress kept from the one before, so the calls
 * must come in the order of the movement. Results leave through signals, and a finished refresh
 * takes one further scheduled step to clear the progress.
 */
#include "Widgets/Refresh/RefreshModifier.h"

#include "Foundation/DelayScheduler.h"

#include <QElapsedTimer>

#include <cmath>

namespace Refresh {

namespace {
qint64 steadyNow()
{
    // Counts from the first call, so only differences between two readings mean anything.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
} // namespace

Modifier::Modifier(bool isEnabled, DelayScheduler &scheduler, Clock clock, QObject *parent)
    : QObject(parent)
    , m_isEnabled(isEnabled)
    , m_scheduler(scheduler)
    , m_clock(clock ? std::move(clock) : Clock(steadyNow))
{
    m_headerUpdate.enable = isEnabled;
    m_footerUpdate.enable = isEnabled;
}

void Modifier::updateHeader(const HeaderAnchorKey::Value &items)
{
    // Nothing is pulled while more rows load.
    if (items.isEmpty() || m_footerUpdate.refresh)
        return;
    const HeaderAnchorKey::Item &item = items.first();
    const QRectF &r = item.bounds;
    // The share of the header below the view's top edge: with a height of 40, a bottom at 30 gives
    // 0.75 and one at 60 gives 1.5.
    qreal p = r.bottom() / r.height();
    // A header without height at position 0 gives 0 / 0, which is not a number.
    if (std::isnan(p) || p < 0)
        p = 0;

    // Weighs the header's running flag against the last decision. From 1.5 back to 1.2 starts a
    // refresh; from 1.2 to 0.9 does not.
    bool refresh = false;
    if (item.refreshing && m_headerUpdate.refresh) {
        refresh = true;
    } else if (!item.refreshing && !m_headerUpdate.refresh) {
        // Pulled beyond its full height and now moving back while still wholly in view.
        refresh = m_headerPreviousProgress > 1.0 && p < m_headerPreviousProgress && p >= 1.0;
    } else if (!item.refreshing) {
        // The caller has finished: the list starts afresh and the progress goes back one turn later.
        ++m_id;
        Q_EMIT idChanged(m_id);
        // Copies the value when the step runs, so it keeps the refresh flag stored below rather
        // than the one still set here.
        m_scheduler.schedule(0, this, [this] {
            HeaderUpdateKey::Value value = m_headerUpdate;
            value.progress = 0;
            setHeaderUpdate(value);
        });
    } else {
        // The header runs although no refresh was decided here, as when the caller raises the flag
        // itself; the decision follows it.
        refresh = true;
    }

    setHeaderUpdate({m_headerUpdate.enable, p, refresh});
    // With a row height of 24, a header 40 high rests at -40 and one 16 high at -24.
    setHeaderPadding(refresh ? 0 : -std::max(r.height(), m_rowHeight));
    m_headerPreviousProgress = p;
}

void Modifier::updateFooter(const FooterAnchorKey::Value &items, qreal visibleHeight)
{
    // Nothing loads while the header is pulled.
    if (items.isEmpty() || m_headerUpdate.progress != 0)
        return;
    const FooterAnchorKey::Item &item = items.first();
    const QRectF &r = item.bounds;
    const bool running = m_footerUpdate.refresh;

    bool refresh = false;
    // With a view 500 high and a footer at 520, no preload gives 500 - 520 = -20 and nothing
    // loads; a preload of 50 gives 30 and passes. A footer near the list's top never loads, and a
    // finished load ends here.
    if (r.top() <= m_rowHeight || r.top() <= r.height() || (running && !item.refreshing)
        || item.preloadOffset + (visibleHeight - r.top()) <= 0) {
        refresh = false;
    } else {
        // The time is stored for refused attempts too: after one at 1000, those at 1060 and 1150
        // are both refused, the latter being only 90 after the one before.
        const qint64 now = m_clock();
        refresh = running || !m_footerPreviousRefreshAt || now - *m_footerPreviousRefreshAt >= footerGuardMs;
        m_footerPreviousRefreshAt = now;
    }

    const FooterUpdateKey::Value value{m_footerUpdate.enable, refresh};
    if (value == m_footerUpdate)
        return;
    m_footerUpdate = value;
    Q_EMIT footerUpdateChanged();
}

void Modifier::setHeaderUpdate(const HeaderUpdateKey::Value &value)
{
    m_headerUpdate = value;
    Q_EMIT headerUpdateChanged();
}

void Modifier::setHeaderPadding(qreal padding)
{
    if (padding == m_headerPadding)
        return;
    m_headerPadding = padding;
    Q_EMIT headerPaddingChanged(padding);
}

} // namespace Refresh
