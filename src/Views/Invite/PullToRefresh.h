#pragma once

#include <QScrollArea>

class LoadingView;
class PullTrigger;
class QTimer;
class QVariantAnimation;

// A scroll area whose list the user can pull down at its top: scrolling up while already at the top, or
// dragging the content down with the mouse, pulls it; a short pause or the button's release lets it spring
// back, and a pull past the threshold then asks for more once. A spinner shows above the content while armed.
class PullToRefresh : public QScrollArea
{
    Q_OBJECT
public:
    // How long a wheel pull is held after the last turn before it springs back.
    static constexpr int letGoMs = 250;
    // A wheel notch (120) pulls this many points.
    static constexpr qreal pointsPerNotch = 15;

    explicit PullToRefresh(QWidget *parent = nullptr);

    qreal pulled() const { return m_pulled; }
    PullTrigger *trigger() const { return m_trigger; }

Q_SIGNALS:
    void refresh();

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void pullTo(qreal distance);
    void letGo();
    bool atTop() const;

    PullTrigger *m_trigger;
    LoadingView *m_spinner;
    QTimer *m_letGo;
    QVariantAnimation *m_springBack;
    qreal m_pulled = 0;
    qreal m_dragStart = -1;
};
