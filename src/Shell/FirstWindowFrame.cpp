/*
 * A filter on the whole application and a timer race to reach run(); the first to arrive takes the
 * callback out of m_then, which makes a later call return at once.
 */
#include "Shell/FirstWindowFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void FirstWindowFrame::after(int limitMs, Matches matches, std::function<void()> then)
{
    new FirstWindowFrame(limitMs, std::move(matches), std::move(then));
}

FirstWindowFrame::FirstWindowFrame(int limitMs, Matches matches, std::function<void()> then)
    : QObject(QCoreApplication::instance())
    , m_matches(std::move(matches))
    , m_then(std::move(then))
{
    // Filtering at the application sees paints of windows that do not exist yet.
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(limitMs, this, &FirstWindowFrame::run);
}

bool FirstWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A widget paints inside its window's repaint, which flushes to the display right after: the next turn
    // comes after that flush.
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen) && m_matches(window)) {
            // Removed before queuing, so further paints in this turn do not queue run() again.
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &FirstWindowFrame::run, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstWindowFrame::run()
{
    if (!m_then)
        return;
    // Needed on the timeout path, where no paint has removed the filter.
    QCoreApplication::instance()->removeEventFilter(this);
    // m_then is emptied before the call, so a timeout firing inside a callback that spins the
    // event loop cannot run it twice.
    std::exchange(m_then, {})();
    deleteLater();
}
