/*
 * Filters the application object's events and, on one of the chosen type, calls the stored
 * function for each followed object in the order they were added.
 */
#include "Widgets/Style/ApplicationEventFollower.h"

#include <QCoreApplication>

ApplicationEventFollower::ApplicationEventFollower(QEvent::Type type, std::function<void(QObject *)> apply)
    : m_type(type)
    , m_apply(std::move(apply))
{
    // The application object must exist by now.
    QCoreApplication::instance()->installEventFilter(this);
}

void ApplicationEventFollower::follow(QObject *object)
{
    if (m_objects.contains(object))
        return;
    m_objects.append(object);
    connect(object, &QObject::destroyed, this, [this, object] { m_objects.removeAll(object); });
}

bool ApplicationEventFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == m_type) {
        // A copy: an apply may make or end followed objects (a style sheet applied again replaces its
        // keeper).
        const QList<QObject *> objects = m_objects;
        // Objects ended by an earlier call are skipped; ones added meanwhile wait for the next
        // event.
        for (QObject *object : objects) {
            if (m_objects.contains(object))
                m_apply(object);
        }
    }
    return false;
}
