#include "Platform/SingleInstance.h"

#include <QDataStream>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <optional>

Q_LOGGING_CATEGORY(lcInstance, "orbel.platform.instance")

namespace {
const QByteArray kReopen = QByteArrayLiteral("reopen");
const QByteArray kUrlPrefix = QByteArrayLiteral("url\n");
const QByteArray kActionPrefix = QByteArrayLiteral("action\n");
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
constexpr int kRetryPauseMs = 200;
constexpr int kWatchIntervalMs = 1000;
// A frame: the message's size (qint32), when the launch began to send it (qint64, ms since 1970), the
// message.
constexpr int kFrameHead = 12;

int remaining(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

// One attempt: the first instance's answer byte, or none when it did not answer before `deadline`.
// `sentAt`: when the launch began to hand over, which its wait counts from.
std::optional<char> sendOnce(const QString &path, const QByteArray &message, qint64 sentAt,
                             const QDeadlineTimer &deadline, bool *connected = nullptr)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(remaining(deadline)))
        return std::nullopt;
    if (connected)
        *connected = true;
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly)
        << qint32(message.size()) << sentAt;
    // Only the size of an over-long message goes out: the first instance refuses it from that.
    if (message.size() <= SingleInstance::kMaxMessage)
        frame += message;
    socket.write(frame);
    socket.flush();
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remaining(deadline)))
            return std::nullopt;
    }
    char reply = 0;
    socket.getChar(&reply);
    return reply;
}
} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(QDir(folder).filePath(QStringLiteral("orbel.lock")))
{
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("orbel.socket"));
}

bool SingleInstance::tryBecomePrimary()
{
    QDir().mkpath(m_folder);
    // A lock left by a crashed instance is taken over (QLockFile checks whether its process lives).
    if (!m_lock.tryLock(100))
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    listen();
    // The server closes itself when it cannot take a connection (no descriptors left), and its socket
    // file may be removed under it: either way it listens again.
    m_watch = new QTimer(this);
    connect(m_watch, &QTimer::timeout, this, &SingleInstance::keepListening);
    m_watch->start(kWatchIntervalMs);
    return true;
}

void SingleInstance::listen()
{
    m_server->close();
    QLocalServer::removeServer(socketPath());
    const bool ok = m_server->listen(socketPath());
    if (!ok && !m_listenFailed)
        qCWarning(lcInstance) << "cannot listen for other launches:" << m_server->errorString();
    m_listenFailed = !ok;
}

void SingleInstance::keepListening()
{
    if (m_server->isListening() && QFileInfo::exists(socketPath()))
        return;
    if (!m_listenFailed)
        qCWarning(lcInstance) << "the socket for other launches stopped; listening again";
    listen();
}

SingleInstance::Handover SingleInstance::sendToPrimary(const QString &url, int waitMs)
{
    return send(url.isEmpty() ? kReopen : kUrlPrefix + url.toUtf8(), waitMs);
}

SingleInstance::Handover SingleInstance::sendActionToPrimary(const QString &action, int waitMs)
{
    return send(kActionPrefix + action.toUtf8(), waitMs);
}

std::optional<SingleInstance::Handover> SingleInstance::sendActionIfListening(const QString &action)
{
    bool connected = false;
    const std::optional<char> reply =
        sendOnce(socketPath(), kActionPrefix + action.toUtf8(), QDateTime::currentMSecsSinceEpoch(),
                 QDeadlineTimer(kHandoverWaitMs), &connected);
    if (!connected)
        return std::nullopt;
    if (!reply)
        return Handover::noAnswer;
    return *reply == kAccepted ? Handover::delivered : Handover::refused;
}

SingleInstance::Handover SingleInstance::send(const QByteArray &message, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    const qint64 sentAt = QDateTime::currentMSecsSinceEpoch();
    for (;;) {
        if (const std::optional<char> reply = sendOnce(socketPath(), message, sentAt, deadline))
            return *reply == kAccepted ? Handover::delivered : Handover::refused;
        if (deadline.hasExpired())
            return Handover::noAnswer;
        QThread::msleep(qMin(kRetryPauseMs, remaining(deadline)));
    }
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_open >= kMaxConnections) {
            if (!m_overCap)
                qCWarning(lcInstance)
                    << "more than" << kMaxConnections << "connections from other launches; closing new ones";
            m_overCap = true;
            delete socket;
            continue;
        }
        ++m_open;
        connect(socket, &QObject::destroyed, this, [this] {
            if (--m_open == 0)
                m_overCap = false;
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A launch says what it has at once; a silent or slow peer does not hold a place for long.
        QTimer::singleShot(kConnectionDeadlineMs, socket, [socket] {
            qCDebug(lcInstance) << "a connection from another launch timed out";
            socket->abort();
        });
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < kFrameHead)
        return;
    qint32 size = 0;
    qint64 sentAt = 0;
    QDataStream(socket->peek(kFrameHead)) >> size >> sentAt;
    if (size < 0 || size > kMaxMessage) {
        qCWarning(lcInstance) << "refused a message of" << size << "bytes from another launch (at most"
                              << kMaxMessage << "are taken)";
        answer(socket, kRefused);
        return;
    }
    if (socket->bytesAvailable() < kFrameHead + size)
        return;
    socket->read(kFrameHead);
    const QByteArray message = socket->read(size);
    // A launch that waited longer than this has given up and ended; a primary that was stopped meanwhile
    // must not act on what it finds queued.
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - sentAt;
    if (age > kHandoverWaitMs) {
        qCWarning(lcInstance) << "dropped a message another launch sent" << age / 1000.0
                              << "s ago (it has given up)";
        answer(socket, kRefused);
        return;
    }
    answer(socket, kAccepted);
    if (message == kReopen)
        Q_EMIT reopenRequested();
    else if (message.startsWith(kUrlPrefix))
        Q_EMIT urlReceived(QString::fromUtf8(message.mid(kUrlPrefix.size())));
    else if (message.startsWith(kActionPrefix))
        Q_EMIT actionRequested(QString::fromUtf8(message.mid(kActionPrefix.size())));
}

void SingleInstance::answer(QLocalSocket *socket, char reply)
{
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(&reply, 1);
    socket->disconnectFromServer();
}
