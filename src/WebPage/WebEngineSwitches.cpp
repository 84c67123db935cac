/*
 * Settles the web engine's flags by rewriting two environment variables in place, so `apply()` has
 * to run before the engine reads them.
 */
#include "WebPage/WebEngineSwitches.h"

#include <QList>

namespace {

QByteArray withoutRemoteDebugging(const QByteArray &chromiumFlags)
{
    QList<QByteArray> kept;
    for (const QByteArray &flag : chromiumFlags.split(' ')) {
        // A prefix match drops a flag with or without its value: "--remote-debugging-port=9222
        // --mute-audio" leaves "--mute-audio".
        if (!flag.isEmpty() && !flag.startsWith("--remote-debugging") &&
            !flag.startsWith("--auto-open-devtools"))
            kept.append(flag);
    }
    return kept.join(' ');
}

} // namespace

namespace WebEngineSwitches {

QByteArray programFlags(const QByteArray &givenFlags, bool devtools)
{
    QList<QByteArray> flags = (devtools ? givenFlags : withoutRemoteDebugging(givenFlags)).split(' ');
    // Splitting an empty value gives one empty item; without this the result would start with a
    // space.
    flags.removeAll(QByteArray());
    // One renderer per site instead of one per page.
    if (!flags.contains("--process-per-site"))
        flags.append("--process-per-site");
    return flags.join(' ');
}

void apply()
{
    const bool devtools = qgetenv("ORBEL_WEB_DEVTOOLS") == "1";
    if (!devtools)
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", programFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), devtools));
}

} // namespace WebEngineSwitches
