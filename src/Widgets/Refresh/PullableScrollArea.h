#pragma once

#include <QScrollArea>

class QTimer;
class QVariantAnimation;

// A scroll area whose content the user can pull down at its top: scrolling up while already at the top, or
// dragging the content down with the mouse, pulls it; a short pause after the last wheel turn or the
// button's release lets it spring back. The content moves down by the pull from its rest inset.
class PullableScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // How long a wheel pull is held after the last turn before it springs back.
    static constexpr int letGoMs = 250;
    // A wheel notch (120) pulls this many points.
    static constexpr qreal pointsPerNotch = 15;

    explicit PullableScrollArea(QWidget *parent = nullptr);

    qreal pulled() const { return m_pulled; }

Q_SIGNALS:
    void pulledChanged(qreal distance);

protected:
    bool viewportEvent(QEvent *event) override;
    // Where the content's top rests without a pull; negative keeps its first points out of view.
    void setRestInset(int inset);

private:
    void pullTo(qreal distance);
    void letGo();
    bool atTop() const;

    QTimer *m_letGo;
    QVariantAnimation *m_springBack;
    qreal m_pulled = 0;
    qreal m_dragStart = -1;
    int m_restInset = 0;
};
