/*
 * Shows a web sign-in page in a window of its own, around a single web view that outlasts the
 * windows. show() builds the window and its content; the content borrows the shared view, installs
 * a message handler for the page's origin and loads the page. Messages then go to the content's
 * WebSignInModel, which can close the window through the callback it was given. The destructor
 * ends the loan: model detached, handler removed, view handed back.
 */
#include "Views/Login/KSAppleLoginView.h"

#include "App/AppContext.h"
#include "WebPage/WebModel.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/CloseButtonProxy.h"
#include "Widgets/Windows/DraggableViewAppKit.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Becomes null by itself when the model is deleted, so a later appleLoginWebModel() makes a new
// one instead of using a dead pointer.
QPointer<WebModel> signInWebModel;
} // namespace

WebModel &KSAppleLoginView::appleLoginWebModel()
{
    if (!signInWebModel) {
        signInWebModel = new WebModel(true, qApp);
        // Web views must go before the application object does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, signInWebModel,
                         &KSAppleLoginView::releaseWebModel);
    }
    return *signInWebModel;
}

void KSAppleLoginView::releaseWebModel()
{
    delete signInWebModel.data();
}

CloseButtonProxy &KSAppleLoginView::appleLoginCloseProxy()
{
    // One proxy serves the windows in turn: show() gives it a new close block and target for each
    // window it builds.
    static auto *proxy = new CloseButtonProxy(qApp);
    return *proxy;
}

KSAppleLoginView::KSAppleLoginView(const QUrl &page, WebSignInModel::Callback loginCallBack, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_model(std::move(loginCallBack), [this] {
        // The window is looked up by name at the time of the call, so nothing happens if it is
        // already gone. WA_DeleteOnClose deletes through the event loop, so this content is still
        // there when close() returns.
        if (QWidget *window = existingWindow())
            window->close();
    })
{
    setObjectName(QStringLiteral("appleLoginContent"));
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QStringLiteral("#appleLoginContent { background: @mac-white-black; }"));
    setFixedSize(contentWidth, contentHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    WebModel &web = appleLoginWebModel();
    column->addWidget(web.web());
    // Before load(), so that the handler is in place for the page's first message.
    installPageHandler();
    // Each opening starts on the sign-in page (the shared view may still show the last result).
    web.load(m_page);
}

KSAppleLoginView::~KSAppleLoginView()
{
    // The handler outlives no window: a late message reaches nobody.
    m_model.detach();
    WebModel &web = appleLoginWebModel();
    web.setSignInMessageHandler(QUrl(), nullptr);
    // The web view is the model's; it waits unparented for the next opening.
    if (web.web()->parent() == this) {
        // Left as a child, the shared view would be deleted with this widget. The parent test
        // spares a view that another content has taken over.
        web.web()->hide();
        web.web()->setParent(nullptr);
    }
}

void KSAppleLoginView::installPageHandler()
{
    QPointer<KSAppleLoginView> self(this);
    // Drops path, query and fragment: a page at /login?a=1#top leaves only its scheme, host and
    // port.
    QUrl origin = m_page.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    appleLoginWebModel().setSignInMessageHandler(origin, [self](const QJsonValue &body) {
        if (self)
            self->m_model.handlePageMessage(body);
    });
}

QWidget *KSAppleLoginView::existingWindow()
{
    return TopLevelWindow::named(QLatin1String(windowIdentifier), TopLevelWindow::Shown::notHidden);
}

void KSAppleLoginView::show(WebSignInModel::Callback loginCallBack)
{
    if (QWidget *open = existingWindow()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *window = new DraggableViewAppKit(nullptr);
    window->setObjectName(QLatin1String(windowIdentifier));
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(window, QStringLiteral("#KSAppleLoginView { background: @mac-invite-bg; }"));
    // One text, so that a translation words the whole title.
    window->setWindowTitle(tr("Apple Log in"));
    auto *content = new KSAppleLoginView(WebSignInModel::signInPage(AppContext::shared().webSiteURL()),
                                         std::move(loginCallBack), window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->setFixedSize(contentWidth, contentHeight);

    CloseButtonProxy &proxy = appleLoginCloseProxy();
    QPointer<KSAppleLoginView> view(content);
    // The proxy outlives the window, hence the guarded pointer. Although the window closes first,
    // its content is deleted only later, so the model still hears of the press.
    proxy.setCloseBlock([view](QWidget *target) {
        if (target)
            target->close();
        if (view)
            view->m_model.closeButtonPressed();
    });
    proxy.setWindow(window);
    proxy.wireCloseButton(window);

    centerWindowOnMouseScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}
