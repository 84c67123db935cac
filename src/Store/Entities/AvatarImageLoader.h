#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// Fetches avatar image bytes with a memory cache and a disk cache. Only http(s) addresses reach the network,
// through a network manager of its own: the service's headers (the Authorization token above all) never go
// to an avatar host. Local files are read only from the avatar folder. Main thread only.
class AvatarImageLoader : public QObject
{
    Q_OBJECT
public:
    explicit AvatarImageLoader(const QString &diskCacheFolder, QObject *parent = nullptr);

    static AvatarImageLoader &shared();
    static bool isAllowedRemote(const QUrl &url);

    using Done = std::function<void(const QByteArray &bytes)>;
    // Calls `done` once, on the main thread, with the bytes or with nothing when the image cannot be had.
    // Nothing is called once `receiver` is gone.
    void loadRemote(const QUrl &url, QObject *receiver, Done done);
    void loadFile(const QString &pathInAvatarFolder, QObject *receiver, Done done);

private:
    void finish(const QString &key, const QByteArray &bytes);

    QNetworkAccessManager *m_network;
    QCache<QString, QByteArray> m_memory;
    QHash<QString, QList<QPair<QPointer<QObject>, Done>>> m_waiting;
};
