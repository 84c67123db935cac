#pragma once

#include <QObject>

// A pull at the top of a list: the content dragged down past a threshold and let go calls refresh() once.
// The trigger is a 50-point strip lying just above the list's top; its frame (y down from the list's top)
// decides: its middle more than 10 below the top arms it, its bottom back within 10 of the top fires it.
class PullTrigger : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal height = 50;
    static constexpr qreal threshold = 10;

    using QObject::QObject;

    // Armed: the spinner shows until the pull is let go.
    bool needRefresh() const { return m_needRefresh; }

    // The strip's frame as it moves.
    void frameChanged(qreal middle, qreal bottom);
    // The list pulled `distance` points down past its top (0 at rest).
    void pulled(qreal distance) { frameChanged(distance - height / 2, distance); }

Q_SIGNALS:
    void needRefreshChanged(bool needRefresh);
    void refresh();

private:
    enum class Zone { none, arming, firing };

    Zone m_zone = Zone::firing; // at rest the strip lies above the top
    bool m_needRefresh = false;
};
