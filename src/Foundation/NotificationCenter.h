#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The app-wide bus of named notifications: post a name with a payload; connect to posted() and compare
// the name. Post from the main thread.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    static NotificationCenter &shared()
    {
        static NotificationCenter *center = new NotificationCenter;
        return *center;
    }
    void post(const QString &name, const QVariant &payload = {}) { Q_EMIT posted(name, payload); }

Q_SIGNALS:
    void posted(const QString &name, const QVariant &payload);
};
