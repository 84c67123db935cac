#pragma once

#include "Widgets/Refresh/RefreshAnchorKeys.h"
#include "Widgets/Refresh/RefreshUpdateKeys.h"

#include <QObject>

#include <functional>
#include <optional>

class DelayScheduler;

namespace Refresh {

// The decisions of a list that can be pulled down to refresh and loads more at its end: from where the
// header and footer are, when a refresh or a load starts and ends, how far the list is moved up so that the
// header stays hidden until it is pulled into view, and the values handed down to them. Main thread.
class Modifier : public QObject
{
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    // A load attempt within this time of the previous one is refused (and moves the guard).
    static constexpr qint64 footerGuardMs = 100;

    // `scheduler` runs the step that ends a refresh one event-loop turn later; `clock` times the footer's
    // guard (a steady clock when empty).
    explicit Modifier(bool isEnabled, DelayScheduler &scheduler, Clock clock = {}, QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    // Raised by one each time a header refresh ends: the list is built afresh, from its top.
    int id() const { return m_id; }
    HeaderUpdateKey::Value headerUpdate() const { return m_headerUpdate; }
    FooterUpdateKey::Value footerUpdate() const { return m_footerUpdate; }
    // The list's top inset: minus the larger of the header's height and the row height at rest, 0 while a
    // refresh runs.
    qreal headerPadding() const { return m_headerPadding; }
    // The list's least row height.
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }

    // The header's measurement: `items` as the headers reported them.
    void updateHeader(const HeaderAnchorKey::Value &items);
    // The footer's measurement; `visibleHeight` is the height of the scroll view.
    void updateFooter(const FooterAnchorKey::Value &items, qreal visibleHeight);

Q_SIGNALS:
    void headerUpdateChanged();
    void footerUpdateChanged();
    void idChanged(int id);
    void headerPaddingChanged(qreal padding);

private:
    void setHeaderUpdate(const HeaderUpdateKey::Value &value);
    void setHeaderPadding(qreal padding);

    bool m_isEnabled;
    DelayScheduler &m_scheduler;
    Clock m_clock;
    int m_id = 0;
    HeaderUpdateKey::Value m_headerUpdate;
    qreal m_headerPadding = 0;
    qreal m_headerPreviousProgress = 0;
    FooterUpdateKey::Value m_footerUpdate;
    std::optional<qint64> m_footerPreviousRefreshAt;
    qreal m_rowHeight = 24;
};

} // namespace Refresh
