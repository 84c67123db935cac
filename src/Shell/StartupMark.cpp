#include "Shell/StartupMark.h"

#include "Shell/FirstWindowFrame.h"
#include "Shell/StartupMarkScript.h"
#include "Views/Guides/NewUserGuide.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Login/KSSignInView.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "WebPage/WebModel.h"

#include <QDateTime>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>

namespace {
// Whole or not at all: the benchmark reads it as soon as it is there.
void writeMark(const QString &path, double atMs)
{
    QSaveFile mark(path);
    if (!mark.open(QIODevice::WriteOnly) || mark.write(QByteArray::number(atMs, 'f', 3)) < 0 ||
        !mark.commit())
        qWarning("the start-up mark cannot be written");
}
// The windows the start brings up for the user: the new user's guide, the sign-in window or the main window
// (not the launcher icon, which comes beside them).
bool isFirstInterface(const QWidget *window)
{
    const QString name = window->objectName();
    return name == QLatin1String(NewUserGuide::windowIdentifier) ||
           name == QLatin1String(KSSignInView::windowIdentifier) ||
           name.contains(KSAppHomeWindow::windowIdentifier);
}
} // namespace

void StartupMark::installIfAsked(QObject *parent)
{
    const QString path = qEnvironmentVariable("ORBEL_STARTUP_MARK");
    if (!path.isEmpty())
        new StartupMark(path, parent);
    const QString firstWindow = qEnvironmentVariable("ORBEL_FIRST_WINDOW_MARK");
    if (!firstWindow.isEmpty())
        FirstWindowFrame::after(kFirstWindowLimitMs, &isFirstInterface, [firstWindow] {
            writeMark(firstWindow, double(QDateTime::currentMSecsSinceEpoch()));
        });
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
    ChatWebModel::mainWebModel()->runJavaScript(QString::fromLatin1(kStartupMarkQuestion),
                                                [self](const QVariant &made) {
                                                    if (!self || !self->m_poll.isActive())
                                                        return;
                                                    self->m_asked.invalidate();
                                                    const double at = made.toDouble();
                                                    if (at <= 0)
                                                        return;
                                                    self->m_poll.stop();
                                                    writeMark(self->m_path, at);
                                                    self->deleteLater();
                                                });
}
