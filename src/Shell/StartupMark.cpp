#include "Shell/StartupMark.h"

#include "Shell/StartupMarkScript.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "WebPage/WebModel.h"

#include <QPointer>
#include <QSaveFile>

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
    ChatWebModel::mainWebModel()->addDocumentScript(QStringLiteral("startupMark"),
                                                    QString::fromLatin1(kStartupMarkScript));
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
    ChatWebModel::mainWebModel()->runJavaScript(
        QString::fromLatin1(kStartupMarkQuestion), [self](const QVariant &made) {
            if (!self || !self->m_poll.isActive())
                return;
            self->m_asked.invalidate();
            const double at = made.toDouble();
            if (at <= 0)
                return;
            self->m_poll.stop();
            // Whole or not at all: the benchmark reads it as soon as it is there.
            QSaveFile mark(self->m_path);
            if (!mark.open(QIODevice::WriteOnly) || mark.write(QByteArray::number(at, 'f', 3)) < 0 ||
                !mark.commit())
                qWarning("the start-up mark cannot be written");
            self->deleteLater();
        });
}
