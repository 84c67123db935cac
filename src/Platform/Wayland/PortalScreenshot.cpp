/*
 * Asks the desktop portal for one picture of all screens and cuts it into a snapshot per screen.
 * take subscribes to the answer, sends the call and starts the time limit; the answer, a call
 * error or the timer then leads to finish, whichever is first. finish clears the waiting state and
 * the request path, by which later events of the same request are recognised and ignored.
 */
#include "Platform/Wayland/PortalScreenshot.h"

#include "Platform/Wayland/PortalRequest.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPortalShot, "orbel.platform.portalscreenshot")

namespace {
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");

// Errors that mean there is nobody to ask, as opposed to a portal that is there and refuses.
bool meansNoPortal(QDBusError::ErrorType type)
{
    return type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface ||
           type == QDBusError::UnknownMethod || type == QDBusError::UnknownObject ||
           type == QDBusError::Disconnected;
}
} // namespace

PortalScreenshot::PortalScreenshot(const QDBusConnection &bus, int answerLimitMs, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(answerLimitMs);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        qCWarning(lcPortalShot) << "the desktop's portal did not answer the screenshot request in"
                                << m_limit.interval() << "ms";
        finish(Outcome::timedOut);
    });
}

PortalScreenshot::PortalScreenshot()
    : PortalScreenshot(QDBusConnection::sessionBus())
{}

void PortalScreenshot::take(const QList<QRect> &screenFrames)
{
    // A call made during a running request is ignored: its frames are not kept, and it gets no
    // `finished` of its own.
    if (isWaiting())
        return;
    m_frames = screenFrames;
    m_waiting = true;
    if (!m_bus.isConnected()) {
        // Queued so that `finished` is not emitted from inside take, before the caller has control
        // back.
        QMetaObject::invokeMethod(this, [this] { finish(Outcome::noPortal); }, Qt::QueuedConnection);
        return;
    }
    const QString token = QStringLiteral("orbelshot%1").arg(m_nextToken++);
    m_requestPath = PortalRequest::requestPath(m_bus, token);
    // Subscribed before the call: the answer may come before the call returns.
    m_bus.connect(PortalRequest::service, m_requestPath, PortalRequest::interface, PortalRequest::response, this,
                  SLOT(answered(uint, QVariantMap)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path, kScreenshot, QStringLiteral("Screenshot"));
    call.setArguments({QString(), QVariantMap{{QStringLiteral("handle_token"), token},
                                              {QStringLiteral("interactive"), false},
                                              {QStringLiteral("modal"), false}}});
    m_limit.start();
    const QString sentFor = m_requestPath;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_limit.interval()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, sentFor] {
        watcher->deleteLater();
        // finish empties m_requestPath and a new request sets another, so an error that arrives
        // late matches neither.
        if (!watcher->isError() || m_requestPath != sentFor)
            return;
        const QDBusError error = watcher->error();
        if (error.type() == QDBusError::Timeout || error.type() == QDBusError::NoReply) {
            finish(Outcome::timedOut);
            return;
        }
        qCWarning(lcPortalShot).noquote() << "the desktop's portal refused the screenshot:" << error.name()
                                          << error.message();
        finish(meansNoPortal(error.type()) ? Outcome::noPortal : Outcome::failed);
    });
}

void PortalScreenshot::answered(uint response, const QVariantMap &results)
{
    if (!isWaiting())
        return;
    if (response == 1) {
        finish(Outcome::declined);
        return;
    }
    if (response != 0) {
        qCWarning(lcPortalShot) << "the desktop's portal could not take the screenshot (answer" << response << ")";
        finish(Outcome::failed);
        return;
    }
    const std::optional<QList<SOScreenData>> screens = readPicture(results);
    if (!screens) {
        finish(Outcome::badPicture);
        return;
    }
    finish(Outcome::picture, *screens);
}

std::optional<QList<SOScreenData>> PortalScreenshot::readPicture(const QVariantMap &results) const
{
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    // Also catches an answer without a "uri", since an empty URL is not a local file.
    if (!uri.isLocalFile()) {
        qCWarning(lcPortalShot) << "the desktop's portal named no picture file";
        return std::nullopt;
    }
    const QString file = uri.toLocalFile();
    QImageReader reader(file);
    // Read in full before the file is removed; the removal happens even when the picture cannot be
    // read.
    const QImage picture = reader.read();
    // The portal wrote it for this capture alone; the capture stays in memory.
    QFile::remove(file);
    if (picture.isNull()) {
        qCWarning(lcPortalShot).noquote() << "the desktop's portal gave no readable picture:" << reader.errorString();
        return std::nullopt;
    }
    std::optional<QList<SOScreenData>> screens = cut(picture, m_frames);
    if (!screens)
        qCWarning(lcPortalShot) << "the desktop's picture is" << picture.size() << "for screens of" << m_frames;
    return screens;
}

void PortalScreenshot::finish(Outcome outcome, const QList<SOScreenData> &screens)
{
    // All state is reset before the signal goes out, so a receiver may call take again from its
    // slot.
    m_limit.stop();
    m_waiting = false;
    if (!m_requestPath.isEmpty())
        m_bus.disconnect(PortalRequest::service, m_requestPath, PortalRequest::interface, PortalRequest::response,
                         this, SLOT(answered(uint, QVariantMap)));
    m_requestPath.clear();
    Q_EMIT finished(outcome, screens);
}

std::optional<QList<SOScreenData>> PortalScreenshot::cut(const QImage &picture, const QList<QRect> &screenFrames)
{
    // Bounding rectangle of all frames. It may start at negative coordinates, when a screen lies
    // left of or above the main one.
    QRect desktop;
    for (const QRect &frame : screenFrames)
        desktop = desktop.united(frame);
    if (picture.isNull() || desktop.isEmpty())
        return std::nullopt;
    // The width sets the scale and the height has to agree with it. Two 1920x1080 screens side by
    // side make a desktop of 3840x1080; a picture of 7680x2160 gives scale 2 and fits, with up to
    // 2 pixels of difference in height allowed.
    const qreal scale = qreal(picture.width()) / desktop.width();
    // A scaled picture's height may be a pixel off by rounding.
    if (qAbs(desktop.height() * scale - picture.height()) > qMax<qreal>(1, scale))
        return std::nullopt;
    QList<SOScreenData> screens;
    for (const QRect &frame : screenFrames) {
        // Frames are moved so that the desktop's corner is pixel 0: with screens at x -1920 and 0
        // and scale 2, the second starts at pixel 3840. Clipping to the picture matters because
        // copy would fill the part beyond its edge with blank pixels after rounding.
        const QRect pixels = QRectF((frame.x() - desktop.x()) * scale, (frame.y() - desktop.y()) * scale,
                                    frame.width() * scale, frame.height() * scale)
                                 .toRect()
                                 .intersected(picture.rect());
        const QImage part = picture.copy(pixels);
        QPixmap image = QPixmap::fromImage(part);
        // Makes the pixmap's size count the picture's own pixels; the frame stored next to it
        // keeps the screen's logical size.
        image.setDevicePixelRatio(1);
        screens.append({frame, image, part, {}});
    }
    return screens;
}
