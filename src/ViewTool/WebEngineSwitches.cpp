/*
 * Edits the environment variables the web engine reads at its start, so apply() has to run before
 * then.
 */
#include "ViewTool/WebEngineSwitches.h"

#include <QList>

namespace WebEngineSwitches {

QByteArray withoutRemoteDebugging(const QByteArray &chromiumFlags)
{
    QList<QByteArray> kept;
    // Doubled spaces give empty pieces, which are dropped as well: "--a  --remote-debugging-port=1
    // --b" becomes "--a --b".
    for (const QByteArray &flag : chromiumFlags.split(' ')) {
        if (!flag.isEmpty() && !flag.startsWith("--remote-debugging") &&
            !flag.startsWith("--auto-open-devtools"))
            kept.append(flag);
    }
    return kept.join(' ');
}

void apply()
{
    if (qgetenv("ORBEL_WEB_DEVTOOLS") == "1")
        return;
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", withoutRemoteDebugging(flags));
}

} // namespace WebEngineSwitches
