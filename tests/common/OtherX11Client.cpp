/*
 * Runs the helper program as a child process, reads its standard output until the line that
 * announces the window, and kills it when the object goes.
 */
#include "OtherX11Client.h"

#include <QtTest>

OtherX11Client::~OtherX11Client()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool OtherX11Client::start(const QRect &geometry, const QStringList &extra)
{
    m_geometry = geometry;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList args{QString::number(geometry.x()), QString::number(geometry.y()),
                           QString::number(geometry.width()), QString::number(geometry.height())};
    m_process.start(QStringLiteral(ORBEL_OTHER_X11_CLIENT_PATH), args + extra);
    if (!m_process.waitForStarted(5000)) {
        qWarning() << "other X client did not start:" << m_process.errorString();
        return false;
    }
    QByteArray output;
    QDeadlineTimer deadline(15000);
    // The newline must have arrived too, as a read can end inside the window id and leave only its
    // first digits.
    const auto readyLine = [&output] {
        const qsizetype at = output.indexOf("ready");
        return at >= 0 && output.indexOf('\n', at) > at;
    };
    while (!readyLine() && !deadline.hasExpired()) {
        // False when the time left runs out or the process ends; all reads share the one 15-second
        // limit.
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        output += m_process.readAllStandardOutput();
    }
    if (!readyLine()) {
        qWarning() << "other X client never showed its window";
        return false;
    }
    const QByteArray line = output.mid(output.indexOf("ready")).split('\n').first();
    // Skips "ready " (six characters): "ready 4194311" gives 4194311.
    m_windowId = line.mid(6).trimmed().toULongLong();
    return true;
}
