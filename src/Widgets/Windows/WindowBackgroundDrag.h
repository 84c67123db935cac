#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Drags a window by its background: a left-button drag on the watched widget (or on a child that leaves
// the press to it) moves the widget's window with the pointer. willMove() comes once per drag, just before
// the first move. With a resize margin, a press that close to the window's edge hands a resize to the
// window manager instead.
class WindowBackgroundDrag : public QObject
{
    Q_OBJECT
public:
    // Watches `watched` and is owned by it.
    explicit WindowBackgroundDrag(QWidget *watched);

    // Points from the window's edge in which a press resizes; 0 (the default) never resizes.
    void setResizeMargin(int points) { m_resizeMargin = points; }

Q_SIGNALS:
    void willMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool startResize(const QPoint &globalPos);

    QWidget *m_watched;
    int m_resizeMargin = 0;
    bool m_pressed = false;
    bool m_moving = false;
    QPoint m_pressAt;
    QPoint m_windowAt;
};
