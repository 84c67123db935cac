#pragma once

#include "Widgets/Refresh/PullableScrollArea.h"
#include "Widgets/Refresh/RefreshModifier.h"

namespace Refresh {

class Footer;
class Header;

// A scroll area whose list can be pulled down to refresh and loads more at its end. Its content holds a
// Refresh::Header as the first row and a Refresh::Footer as the last (either may be missing); the scroll
// view measures where they are one event-loop turn after anything moves, lets its Refresh::Modifier decide,
// hands the decisions down to them and keeps the header out of view until it is pulled in. A finished
// refresh scrolls the list back to its top.
class ScrollView : public PullableScrollArea
{
    Q_OBJECT
public:
    explicit ScrollView(bool isEnabled, QWidget *parent = nullptr);
    // `scheduler` queues the measurements and the steps after them; `clock` times the footer's guard.
    ScrollView(bool isEnabled, DelayScheduler &scheduler, Modifier::Clock clock, QWidget *parent = nullptr);

    Modifier *modifier() const { return m_modifier; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Queues one measurement for the next turn; more asks within the turn add nothing.
    void scheduleUpdate();
    void measure();
    QList<Header *> headers() const;
    QList<Footer *> footers() const;
    QRectF boundsOf(const QWidget *row) const;
    void watch(QWidget *row);

    DelayScheduler &m_scheduler;
    Modifier *m_modifier;
    bool m_updatePending = false;
};

} // namespace Refresh
