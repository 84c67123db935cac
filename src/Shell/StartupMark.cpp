#include "Shell/StartupMark.h"

#include "WebPage/Transcript/ChatWebModel.h"
#include "WebPage/WebModel.h"

#include <QFile>
#include <QPointer>

namespace {
// True once a message is on the visible page and two animation frames have begun since it was seen
// there: the frame that first showed it has been painted. The start-up benchmark's floor program asks its
// empty page the same.
const char *const kShownAndPainted =
    "(() => { if (window.__startMark === 2) return true;"
    " if (!window.__startMark && document.visibilityState === 'visible'"
    "     && document.querySelector('#transcript .msg')) {"
    "   window.__startMark = 1;"
    "   requestAnimationFrame(() => requestAnimationFrame(() => { window.__startMark = 2; })); }"
    " return false; })()";
} // namespace

void StartupMark::installIfAsked(QObject *parent)
{
    const QString path = qEnvironmentVariable("ORBEL_STARTUP_MARK");
    if (!path.isEmpty())
        new StartupMark(path, parent);
}

StartupMark::StartupMark(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
    connect(&m_poll, &QTimer::timeout, this, &StartupMark::poll);
    m_poll.start(10);
}

void StartupMark::poll()
{
    // An answer is lost when the page's document changes under the question: ask again after a while.
    if (m_asked.isValid() && !m_asked.hasExpired(100))
        return;
    m_asked.start();
    QPointer<StartupMark> self(this);
    ChatWebModel::mainWebModel()->runJavaScript(QString::fromLatin1(kShownAndPainted),
                                                [self](const QVariant &done) {
                                                    if (!self || !self->m_poll.isActive())
                                                        return;
                                                    self->m_asked.invalidate();
                                                    if (!done.toBool())
                                                        return;
                                                    self->m_poll.stop();
                                                    QFile mark(self->m_path);
                                                    if (!mark.open(QIODevice::WriteOnly))
                                                        qWarning("the start-up mark cannot be written");
                                                    self->deleteLater();
                                                });
}
