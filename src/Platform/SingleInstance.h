#pragma once

#include <QLockFile>
#include <QObject>

#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimer;

// One Orbel per user: the first instance holds a lock file and listens on a local socket in the runtime
// directory (this user only); a later one hands its URL, or a reopen, to it and quits. Messages are
// length-framed, capped and carry their send time; the first instance answers each with one byte and drops
// one older than a launch waits (that launch has given up). A connection gets a deadline, connections
// beyond a cap are closed at once, and a server that stopped listening listens again.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kMaxMessage = 70 * 1024;
    static constexpr int kMaxConnections = 16;
    static constexpr int kConnectionDeadlineMs = 2000;
    // How long a later launch keeps trying to reach a first instance that holds the lock (which answers
    // only once its start-up is done).
    static constexpr int kHandoverWaitMs = 8000;

    enum class Handover {
        delivered, // the first instance took the URL or reopen
        refused,   // it answered but refused the message (too long)
        noAnswer   // nothing answered in time
    };

    // `folder` is where the lock and the socket live (the runtime directory in the program).
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (it then listens); false when another one runs.
    bool tryBecomePrimary();
    // Hands a URL (or, when empty, a reopen) to the first instance, trying again until `waitMs` passed.
    Handover sendToPrimary(const QString &url, int waitMs = kHandoverWaitMs);
    // Hands a command-line action (a name such as "quick-ask") to the first instance, in the same way.
    Handover sendActionToPrimary(const QString &action, int waitMs = kHandoverWaitMs);
    // Before the application object: hands the action to a first instance that listens, waiting for its
    // answer as above; none when nothing listens (the launch then starts as usual). Takes no lock.
    std::optional<Handover> sendActionIfListening(const QString &action);

    QString socketPath() const;

Q_SIGNALS:
    void urlReceived(const QString &url);
    void reopenRequested();
    void actionRequested(const QString &action);

private:
    Handover send(const QByteArray &message, int waitMs);
    void listen();
    void keepListening();
    void onNewConnection();
    void readFrom(QLocalSocket *socket);
    void answer(QLocalSocket *socket, char reply);

    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    QTimer *m_watch = nullptr;
    bool m_listenFailed = false;
    int m_open = 0;
    bool m_overCap = false;
};
