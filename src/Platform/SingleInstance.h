#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One Orbel per user: the first instance holds a lock file and listens on a local socket in the runtime
// directory (this user only); a later one hands its URL, or a reopen, to it and quits. Messages are
// length-framed and capped.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kMaxMessage = 70 * 1024;

    // `folder` is where the lock and the socket live (the runtime directory in the program).
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (it then listens); false when another one runs.
    bool tryBecomePrimary();
    // Hands a URL (or, when empty, a reopen) to the first instance. False when none answers.
    bool sendToPrimary(const QString &url, int timeoutMs = 3000);

    QString socketPath() const;

Q_SIGNALS:
    void urlReceived(const QString &url);
    void reopenRequested();

private:
    void onNewConnection();
    void readFrom(QLocalSocket *socket);

    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
