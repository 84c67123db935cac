#include "Platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInstance, "orbel.platform.instance")

namespace {
const QByteArray kReopen = QByteArrayLiteral("reopen");
const QByteArray kUrlPrefix = QByteArrayLiteral("url\n");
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
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        qCWarning(lcInstance) << "cannot listen for other instances:" << m_server->errorString();
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::sendToPrimary(const QString &url, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray message = url.isEmpty() ? kReopen : kUrlPrefix + url.toUtf8();
    if (message.size() > kMaxMessage)
        return false;
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << qint32(message.size());
    frame += message;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    qint32 size = 0;
    QDataStream(socket->peek(4)) >> size;
    if (size < 0 || size > kMaxMessage) {
        qCWarning(lcInstance) << "oversized message from another instance dropped";
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + size)
        return;
    socket->read(4);
    const QByteArray message = socket->read(size);
    socket->disconnectFromServer();
    if (message == kReopen)
        Q_EMIT reopenRequested();
    else if (message.startsWith(kUrlPrefix))
        Q_EMIT urlReceived(QString::fromUtf8(message.mid(kUrlPrefix.size())));
}
