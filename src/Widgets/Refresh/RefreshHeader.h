#pragma once

#include "Widgets/Refresh/RefreshAnchorKeys.h"
#include "Widgets/Refresh/RefreshUpdateKeys.h"

#include <QWidget>

#include <functional>

class DelayScheduler;
class QGraphicsOpacityEffect;

namespace Refresh {

// The first row of a list that can be pulled down to refresh (inside a Refresh::ScrollView): it shows the
// caller's label at the bottom of its space and starts the caller's refresh when the scroll view decides so.
// The caller owns the running flag: the header sets it when it starts; the caller sets it back to false
// when its work is done.
class Header : public QWidget
{
    Q_OBJECT
public:
    // `label` follows the pull through progressChanged (0 hidden, 1.0 wholly in view); the header owns it.
    // `action` runs after the running flag is set.
    Header(QWidget *label, std::function<void()> action, DelayScheduler &scheduler, QWidget *parent = nullptr);
    Header(QWidget *label, std::function<void()> action, QWidget *parent = nullptr);

    bool isRefreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);

    HeaderUpdateKey::Value update() const { return m_update; }
    // Handed down by the scroll view.
    void setUpdate(const HeaderUpdateKey::Value &update);

    // What the header reports with its bounds in the scroll view's coordinates.
    HeaderAnchorKey::Value report(const QRectF &bounds) const;

    QWidget *label() const { return m_label; }

Q_SIGNALS:
    void refreshingChanged(bool refreshing);
    void progressChanged(qreal progress);

private:
    void evaluate();

    QWidget *m_label;
    QGraphicsOpacityEffect *m_opacity;
    std::function<void()> m_action;
    DelayScheduler &m_scheduler;
    HeaderUpdateKey::Value m_update;
    bool m_refreshing = false;
};

} // namespace Refresh
