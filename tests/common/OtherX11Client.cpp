#include "OtherX11Client.h"

#include <QtTest>

OtherX11Client::~OtherX11Client()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool OtherX11Client::start(const QRect &geometry)
{
    m_geometry = geometry;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(ORBEL_OTHER_X11_CLIENT_PATH),
                    {QString::number(geometry.x()), QString::number(geometry.y()),
                     QString::number(geometry.width()), QString::number(geometry.height())});
    if (!m_process.waitForStarted(5000)) {
        qWarning() << "other X client did not start:" << m_process.errorString();
        return false;
    }
    QByteArray output;
    QDeadlineTimer deadline(15000);
    while (!output.contains("ready") && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        output += m_process.readAllStandardOutput();
    }
    if (!output.contains("ready")) {
        qWarning() << "other X client never showed its window";
        return false;
    }
    return true;
}
