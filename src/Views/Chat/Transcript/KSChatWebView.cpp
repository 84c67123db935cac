/*
 * Joins one chat transcript to the long-lived page that the isOrbel flag selects. Page messages
 * arrive through one handler set on the shared model, so the constructor and each show claim it
 * before calling appear(). Appearance goes the other way: palette changes reach the transcript as
 * a theme name.
 */
#include "Views/Chat/Transcript/KSChatWebView.h"

#include "Views/Chat/Image/ImageQuickView.h"
#include "Views/Chat/Transcript/KSWebView.h"
#include "WebPage/Transcript/ChatTranscript.h"
#include "WebPage/WebModel.h"

#include <QEvent>
#include <QVBoxLayout>

KSChatWebView::KSChatWebView(AIDataChatSession *session, bool isOrbel, AIDataContact *contact,
                             QWidget *parent)
    : QWidget(parent)
    , m_transcript(new ChatTranscript(session, isOrbel, contact, this))
    , m_webView(new KSWebView(ChatWebModel::webModel(isOrbel), ChatTranscript::htmlUrl(), this))
{
    setObjectName(QStringLiteral("KSChatWebView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    // Theme and preview opener are set before appear() below, so both are in place when the page
    // gets its transcript.
    m_transcript->setTheme(appearance());
    m_transcript->setPreviewOpener([](const QString &url, const QSize &size) {
        ImageQuickView::showWindow(url, size.width(), size.height());
    });
    installPageHandler();
    // A page that is ready gets its transcript now, not once the view is shown: the page draws it while the
    // rest of the window is built.
    m_transcript->appear();
}

void KSChatWebView::installPageHandler()
{
    m_transcript->viewModel()->setIsOrbel(m_transcript->isOrbel());
    // The model can keep this handler longer than the view lives; the QPointer then reads null and
    // messages are dropped.
    ChatWebModel::webModel(m_transcript->isOrbel())
        ->setOperatePageMessage([transcript = QPointer(m_transcript)](const PageMessage &message) {
            if (transcript)
                transcript->webMessagesBox(message);
        });
}

void KSChatWebView::setSession(AIDataChatSession *session)
{
    m_transcript->setSession(session);
}

void KSChatWebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Another view may have claimed the page's handler since construction.
    installPageHandler();
    m_transcript->appear();
}

void KSChatWebView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_transcript->setTheme(appearance());
}

QString KSChatWebView::appearance() const
{
    // Lightness runs from 0 to 255: 40 gives "dark", 128 already "light".
    return palette().color(QPalette::Window).lightness() < 128 ? QStringLiteral("dark")
                                                               : QStringLiteral("light");
}
