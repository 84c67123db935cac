#include "Views/Guides/NewUserGuide.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "Views/Guides/GuideWindow.h"
#include "Views/Guides/NewUserGuideView.h"
#include "Widgets/Windows/CloseButtonProxy.h"

#include <QHBoxLayout>
#include <QPointer>

NewUserGuide::NewUserGuide(AppContext &context, GlobalStatus &status, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_status(status)
{}

void NewUserGuide::showNewUserGuideWindow()
{
    if (QWidget *open = findNewUserGuideWindow()) {
        GuideWindow::makeKeyAndOrderFront(open);
        return;
    }
    auto *model = new NewUserGuideViewModel(m_context, m_status, [this] { finishNewUserGuide(); });
    connect(model, &NewUserGuideViewModel::quickAskButtonShown, this,
            [this, model] { followQuickAsk(model); });
    // The window is as wide as the widest page's guide from the start, the guide centred in it: it keeps
    // its size from page to page instead of growing under the pointer on the last one.
    auto *holder = new QWidget;
    holder->setFixedWidth(NewUserGuideViewModel::moreGuideWidth);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new NewUserGuideView(model), 0, Qt::AlignHCenter);
    auto *window =
        new GuideWindow(QString::fromLatin1(windowIdentifier), QStringLiteral("mac-guide-bg"), holder);
    window->showOnPointerScreen(tr("Welcome to Orbel"));

    if (!m_guideCloseProxy)
        m_guideCloseProxy = new CloseButtonProxy(this);
    // The close button finishes the guide rather than merely closing its window.
    m_guideCloseProxy->setCloseBlock([this](QWidget *) { finishNewUserGuide(); });
    m_guideCloseProxy->wireCloseButton(window);
}

QWidget *NewUserGuide::findNewUserGuideWindow()
{
    return GuideWindow::find(QString::fromLatin1(windowIdentifier));
}

void NewUserGuide::followQuickAsk(NewUserGuideViewModel *model)
{
    // Every appearance of "Quick Ask (%@)" adds one; they last until the guide is finished. The panel opened
    // by its own hot key counts too, and each closing of the panel brings the guide back to the front.
    QPointer<NewUserGuideViewModel> guide(model);
    m_guideSubscriptions.append(m_context.showStatueAskWindow.subscribe(this, [guide](const bool &showing) {
        if (showing) {
            if (guide)
                guide->setAskShowing();
        } else if (auto *window = static_cast<GuideWindow *>(findNewUserGuideWindow())) {
            GuideWindow::makeKeyAndOrderFront(window);
        }
    }));
}

void NewUserGuide::finishNewUserGuide()
{
    for (int subscription : std::as_const(m_guideSubscriptions))
        m_context.showStatueAskWindow.unsubscribe(subscription);
    m_guideSubscriptions.clear();
    SettingsStore &settings = m_context.defaults().localStorage();
    settings.setValue(SettingsKeys::guideViewKey, true);
    settings.setValue(SettingsKeys::whatsNewViewKey, true);
    if (QWidget *window = findNewUserGuideWindow())
        window->close();
    m_context.loginState.send(m_context.loginState.value());
}
