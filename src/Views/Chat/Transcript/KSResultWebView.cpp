/*
 * Shows one answer by sending its text and state to a page shared through ResultModel. Setters and
 * page messages meet in two senders: updateResultMessage answers the page's "init",
 * pushResultMessage follows a changed text or status. The page reports its content height back,
 * which resizes the widget and is passed on by pageHeightChanged. The error fields send nothing
 * themselves, so they must be set before the setMsg or setChatStatus call that should carry them.
 */
#include "Views/Chat/Transcript/KSResultWebView.h"

#include "App/GlobalStatus.h"
#include "Foundation/RelativeDateFormatter.h"
#include "Views/Chat/Transcript/KSWebView.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebModel.h"

#include <QEvent>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcResultView, "orbel.quickask.page")
} // namespace

std::function<bool()> &KSResultWebView::isSmallStyle()
{
    // Empty until someone assigns through the returned reference; a function-local static is built
    // on first use, so registering works at any point of startup.
    static std::function<bool()> registered;
    return registered;
}

KSResultWebView::KSResultWebView(QWidget *parent)
    : QWidget(parent)
    , m_webView(new KSWebView(ResultModel::webModel(), PageAddress::pageUrl(), this))
{
    setObjectName(QStringLiteral("KSResultWebView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_webView);
    setFixedHeight(int(m_height));
    GlobalStatus &status = GlobalStatus::shared();
    connect(&status, &GlobalStatus::chatContenSizeChanged, this,
            [this] { m_viewModel.updateFontSize(GlobalStatus::shared().chatContenSize()); });
}

void KSResultWebView::loadAhead()
{
    m_webView->loadAhead();
}

void KSResultWebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restored minimised window, and
    // leave the page's handler as it is.
    if (event->spontaneous())
        return;
    // The page is shared: the answer view shown last receives its actions.
    QPointer<KSResultWebView> self(this);
    ResultModel::webModel()->setOperatePageMessage([self](const PageMessage &msg) {
        if (self)
            self->webMessagesBox(msg);
    });
    m_viewModel.updateFontSize(GlobalStatus::shared().chatContenSize());
    // A view made after the shared page was loaded has told it no look yet.
    if (const QString current = theme(); current != m_sentTheme) {
        m_sentTheme = current;
        m_viewModel.updateTheme(current);
    }
}

void KSResultWebView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    const QString current = theme();
    // PaletteChange also arrives for changes that keep the window colour on the same side of the
    // limit; the page is told only of a real switch.
    if (current == m_sentTheme)
        return;
    m_sentTheme = current;
    m_viewModel.updateTheme(current);
}

QString KSResultWebView::theme() const
{
    return palette().color(QPalette::Window).lightness() < 128 ? QStringLiteral("dark")
                                                               : QStringLiteral("light");
}

void KSResultWebView::setMsg(const QString &msg)
{
    if (msg == m_msg)
        return;
    m_msg = msg;
    pushResultMessage();
}

void KSResultWebView::setChatStatus(ChatStatusType status)
{
    if (status == m_chatStatus)
        return;
    m_chatStatus = status;
    pushResultMessage();
}

QuickAskMessage KSResultWebView::baseMessage() const
{
    QuickAskMessage message;
    message.content = m_msg;
    message.isError = m_isError;
    message.errorType = m_errorType;
    message.errorAction = m_errorAction;
    return message;
}

void KSResultWebView::updateResultMessage()
{
    m_sentTheme = theme();
    m_viewModel.updateTheme(m_sentTheme);
    m_viewModel.updateFontSize(GlobalStatus::shared().chatContenSize());
    QuickAskMessage message = baseMessage();
    message.id = messageId;
    // The first form has no status in it: an empty text alone counts as loading, whatever
    // m_chatStatus says.
    message.isLoading = m_msg.isEmpty();
    m_viewModel.callChatBridge(ChatBridgeCall::updateResultMessage(message));
}

void KSResultWebView::pushResultMessage()
{
    QuickAskMessage message = baseMessage();
    switch (m_chatStatus) {
    case ChatStatusType::none:
    case ChatStatusType::finish:
        break;
    case ChatStatusType::receiving:
        message.isProcessing = true;
        break;
    case ChatStatusType::waitReceive: {
        message.isLoading = true;
        message.createAt = RelativeDateFormatter::shared().string(QDateTime::currentDateTimeUtc());
        // The first test is for a registered function, the second call asks it; calling an empty
        // std::function would throw.
        const bool small = isSmallStyle() && isSmallStyle()();
        // A new wait is the one place where the height can drop, for example from 200 back to 108.
        m_height = small ? smallHeight : initialHeight;
        setFixedHeight(int(m_height));
        Q_EMIT pageHeightChanged(m_height);
        break;
    }
    }
    m_viewModel.callChatBridge(ChatBridgeCall::updateResultMessage(message));
}

void KSResultWebView::setPageHeight(double height)
{
    // The page's reports only grow the view, up to its limit.
    if (m_height >= height)
        return;
    // From 108, a report of 150.6 stores and signals 150.6 while the widget gets 150; a later 260
    // is cut to 200, and 120 after that is ignored.
    m_height = std::min(height, maxHeight);
    setFixedHeight(int(m_height));
    Q_EMIT pageHeightChanged(m_height);
}

void KSResultWebView::webMessagesBox(const PageMessage &msg)
{
    qCDebug(lcResultView).noquote() << "chatprocess webMessagesBox"
                                    << QString::fromUtf8(
                                           QJsonDocument(msg.body()).toJson(QJsonDocument::Compact));
    const QString action = msg.actionType();
    if (action == QLatin1String("init")) {
        updateResultMessage();
    } else if (action == QLatin1String("clickLink")) {
        const QString link = msg.text(QStringLiteral("data"));
        if (!link.isEmpty())
            m_viewModel.openLink(link);
    } else if (action == QLatin1String("contentHeight")) {
        setPageHeight(msg.number(QStringLiteral("data")));
    }
}
