/*
 * Drives one web page shared by the whole process. The page and the two replaceable hooks live in
 * function-local statics, so ResultModel objects have no state of their own and are
 * interchangeable. Theme and font size pass through callChatBridge(), which picks the writer or
 * the page; links take a separate way, through a check, to the opener.
 */
#include "WebPage/Transcript/ResultModel.h"

#include "WebPage/WebModel.h"
#include "WebPage/WebPage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcResult, "orbel.quickask.link")

QPointer<WebModel> &page()
{
    static QPointer<WebModel> model;
    return model;
}
ResultModel::BridgeWriter &bridgeWriter()
{
    static ResultModel::BridgeWriter writer;
    return writer;
}
ResultModel::LinkOpener &linkOpener()
{
    static ResultModel::LinkOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}
} // namespace

WebModel *ResultModel::webModel()
{
    QPointer<WebModel> &model = page();
    // The QPointer becomes null when the page is deleted, so a call after releasePage() makes a
    // new page. The application object must exist by then, as it is the parent and the source of
    // the quit signal.
    if (!model) {
        QCoreApplication *app = QCoreApplication::instance();
        model = new WebModel(app);
        // Web views must go before the application object does.
        QObject::connect(app, &QCoreApplication::aboutToQuit, model, [] { releasePage(); });
    }
    return model;
}

void ResultModel::releasePage()
{
    // Deleting null does nothing and the QPointer clears itself, so repeated calls are harmless.
    delete page().data();
}

void ResultModel::setBridgeWriter(BridgeWriter writer)
{
    bridgeWriter() = std::move(writer);
}

void ResultModel::setLinkOpener(LinkOpener opener)
{
    linkOpener() = std::move(opener);
}

void ResultModel::callChatBridge(const ChatBridgeCall &call) const
{
    // With a writer set, webModel() is not reached and no page is created.
    if (bridgeWriter()) {
        bridgeWriter()(call);
        return;
    }
    webModel()->callChatBridge(call);
}

void ResultModel::updateTheme(const QString &theme) const
{
    callChatBridge(
        ChatBridgeCall::updateResultTheme(theme, QCoreApplication::translate("ResultModel", "Copied")));
}

void ResultModel::updateFontSize(double size) const
{
    // Converting NaN or infinity to int is undefined, so this comes before the cast. A size of
    // 13.9 is sent on as 13.
    if (!std::isfinite(size))
        return;
    if (const std::optional<ChatBridgeCall> call = ChatBridgeCall::updateFontSize(int(std::trunc(size))))
        callChatBridge(*call);
}

void ResultModel::openLink(const QString &link) const
{
    const QUrl url(link, QUrl::StrictMode);
    // Links come from answers: only web and mail addresses leave the program.
    if (link.isEmpty() || !url.isValid() || !WebPage::isOpenableLink(url)) {
        qCDebug(lcResult) << "refused to open a link of scheme" << url.scheme();
        return;
    }
    // Calling an empty std::function throws; with an empty opener set, the link is dropped
    // instead.
    if (linkOpener())
        linkOpener()(WebPage::linkToOpen(url));
}
