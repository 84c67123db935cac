#pragma once

#include "Widgets/Refresh/RefreshAnchorKeys.h"
#include "Widgets/Refresh/RefreshUpdateKeys.h"

#include <QWidget>

#include <functional>

class DelayScheduler;

namespace Refresh {

// The last row of a list that loads more at its end (inside a Refresh::ScrollView): it starts the caller's
// load when the scroll view decides so and shows the caller's label while loading or when there is no more.
// The caller owns the running flag and sets it back to false when the rows have come.
class Footer : public QWidget
{
    Q_OBJECT
public:
    // The footer owns `label`; `action` runs after the running flag is set.
    Footer(QWidget *label, std::function<void()> action, DelayScheduler &scheduler, QWidget *parent = nullptr);
    Footer(QWidget *label, std::function<void()> action, QWidget *parent = nullptr);

    // There is nothing more to load: the footer never starts and always shows its label.
    Footer &withNoMore(bool noMore);
    // How many points before it comes into view loading may start.
    Footer &withPreloadOffset(qreal offset);
    bool noMore() const { return m_noMore; }
    qreal preloadOffset() const { return m_preloadOffset; }

    bool isRefreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);

    FooterUpdateKey::Value update() const { return m_update; }
    // Handed down by the scroll view.
    void setUpdate(const FooterUpdateKey::Value &update);

    // What the footer reports with its bounds in the scroll view's coordinates.
    FooterAnchorKey::Value report(const QRectF &bounds) const;

Q_SIGNALS:
    void refreshingChanged(bool refreshing);

private:
    void evaluate();

    QWidget *m_label;
    std::function<void()> m_action;
    DelayScheduler &m_scheduler;
    FooterUpdateKey::Value m_update;
    bool m_refreshing = false;
    bool m_noMore = false;
    qreal m_preloadOffset = 0;
};

} // namespace Refresh
