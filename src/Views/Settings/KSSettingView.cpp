/*
 * Assembles the settings window and routes page choices through its model. The static show()
 * reuses a visible window or creates one around a new view. A side bar click goes to the model,
 * whose signals then come back to buildPage() and showPage(), so entries and page area follow the
 * model and not the click. updateUser() picks the user that pages are built with and passes later
 * changes to the account page. SettingsEnvironment has to be filled before any of this runs.
 */
#include "Views/Settings/KSSettingView.h"

#include "Foundation/DelayScheduler.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Models/Settings/AccountPageModel.h"
#include "Models/Settings/SettingsWindowModel.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Views/Settings/KSSettingNewAccountView.h"
#include "Views/Settings/SettingsEnvironment.h"
#include "Views/Settings/SettingsPageArea.h"
#include "Views/Settings/SettingsPageRegistry.h"
#include "Views/Settings/SettingsSideBarEntry.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/CloseButtonProxy.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
#settingsSideBar { background: @mac-bg-3; }
#settingsSideBarLine { background: @setting-sidebar-seperator; }
#settingsPageArea { background: @setting-ct-light; }
#settingsSideBar QScrollArea, #settingsSideBar QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
)";

// Looks the window up at the moment of the call, so the account model can hold this action without
// holding a window pointer. With no visible settings window it does nothing.
void closeSettingsWindow()
{
    if (QWidget *window = KSSettingView::existingWindow())
        window->close();
}
} // namespace

// The environment's status and context are dereferenced unchecked and must be set. Its standard
// settings and its store may be null: guided is then false, and no user is fetched.
KSSettingView::KSSettingView(Page first, CloseButtonProxy &proxy, QWidget *parent)
    : QWidget(parent)
    , m_close(&proxy)
    , m_area(new SettingsPageArea)
{
    const SettingsEnvironment &environment = SettingsEnvironment::shared();
    const bool guided = environment.standard
                            ? environment.standard->boolValue(QLatin1String(SettingsWindowModel::guidedKey))
                            : false;
    m_model = new SettingsWindowModel(*environment.status, first, guided, this);
    // Must exist before buildPage(), which hands it to the account page by reference.
    m_account = new AccountPageModel(*environment.context, {closeSettingsWindow, environment.showInvite},
                                     DelayScheduler::mainQueue(), this);
    setObjectName(QStringLiteral("KSSettingViewContent"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    // The block gets the window as an argument and captures nothing, so it cannot outlive
    // something it refers to. Closing also destroys the window, because show() sets
    // WA_DeleteOnClose.
    proxy.setCloseBlock([](QWidget *window) {
        if (window)
            window->close();
    });

    if (environment.store) {
        // Fetches the users marked default, sorted by updateTime descending, so the first result
        // is the newest. updateUser() relies on that order.
        m_users = new LiveFetch(environment.store->viewContext(),
                                {AIUser::entityName(),
                                 Predicate::eq(QStringLiteral("default"), true),
                                 {{QStringLiteral("updateTime"), false}},
                                 0},
                                this);
        // The choice of user depends on both the fetched list and the store's current user, so a
        // change in either one repeats it.
        connect(m_users, &QAbstractItemModel::modelReset, this, &KSSettingView::updateUser);
        connect(environment.store, &PersistenceController::currentUserChanged, this,
                &KSSettingView::updateUser);
    }
    // Runs before the first buildPage(), so that the first page is created with its user.
    updateUser();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *sideBar = new QWidget;
    sideBar->setObjectName(QStringLiteral("settingsSideBar"));
    sideBar->setAttribute(Qt::WA_StyledBackground);
    sideBar->setFixedWidth(sideBarWidth);
    auto *sideRow = new QHBoxLayout(sideBar);
    sideRow->setContentsMargins(0, 0, 0, 0);
    sideRow->setSpacing(0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *list = new QWidget;
    auto *entries = new QVBoxLayout(list);
    // Below the window's title bar area, as the design keeps the list clear of its buttons.
    entries->setContentsMargins(16, 16, 16, 0);
    entries->setSpacing(12);
    for (const Page page : m_model->menuList()) {
        // Pages on the menu without a view get no entry. listedPages() depends on this, as it
        // takes the presence of an entry as the sign that a page is listed.
        if (!pageExists(page))
            continue;
        auto *entry =
            new SettingsSideBarEntry(SettingsWindowModel::title(page), SettingsWindowModel::iconName(page));
        entry->setObjectName(QStringLiteral("settingsEntry-%1").arg(int(page)));
        // The click only informs the model. The entry's selected look changes later, in
        // showPage().
        connect(entry, &QAbstractButton::clicked, this, [this, page] { m_model->sideBarEntryTapped(page); });
        m_entries.insert(page, entry);
        entries->addWidget(entry);
    }
    entries->addStretch();
    scroll->setWidget(list);
    sideRow->addWidget(scroll);
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("settingsSideBarLine"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedWidth(1);
    sideRow->addWidget(line);
    row->addWidget(sideBar);

    m_area->setObjectName(QStringLiteral("settingsPageArea"));
    m_area->setAttribute(Qt::WA_StyledBackground);
    row->addWidget(m_area, 1);

    connect(m_model, &SettingsWindowModel::pageOpened, this, &KSSettingView::buildPage);
    connect(m_model, &SettingsWindowModel::selectMenuChanged, this, &KSSettingView::showPage);
    // The model received the first page in its constructor, before these connections existed, so
    // that page is built and shown by hand. Building comes first, since showPage() can only switch
    // to a page already in m_pages.
    buildPage(first);
    showPage(first);
}

KSSettingView::~KSSettingView() = default;

bool KSSettingView::pageExists(Page page)
{
    return page == Page::account || SettingsPageRegistry::shared().contains(page);
}

// Walks the menu instead of the entries, because a QHash has no dependable order and the result
// should follow the side bar.
QList<KSSettingView::Page> KSSettingView::listedPages() const
{
    QList<Page> listed;
    for (const Page page : m_model->menuList()) {
        if (m_entries.contains(page))
            listed.append(page);
    }
    return listed;
}

// Creates a page at most once; a repeated call returns early and leaves the existing view and its
// state alone. The user is the one known at this moment.
void KSSettingView::buildPage(Page page)
{
    if (m_pages.contains(page))
        return;
    QWidget *view = nullptr;
    if (page == Page::account) {
        view = new KSSettingNewAccountView(*m_account, m_user);
    } else if (const SettingsPageRegistry::Factory factory = SettingsPageRegistry::shared().factory(page)) {
        view = factory(m_user, m_area);
    }
    if (!view)
        view = new QWidget; // "AI Provider" and pages that do not exist: an empty area
    // Empty areas are kept as well, so choosing such a page really switches to it and does not
    // leave the previous page in view.
    m_pages.insert(page, view);
    m_area->addWidget(view);
}

// Sets the selected state on all entries, which clears the old one without remembering it. For a
// page that has no entry, none stays selected.
void KSSettingView::showPage(Page page)
{
    if (QWidget *view = m_pages.value(page))
        m_area->setCurrentWidget(view);
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry)
        entry.value()->setSelected(entry.key() == page);
}

// Prefers the first default user, then the store's current user, then null. With an empty fetch
// and a store, for example, currentUser() decides; without a store the result is null.
void KSSettingView::updateUser()
{
    const SettingsEnvironment &environment = SettingsEnvironment::shared();
    const QList<AIUser *> defaults = m_users ? m_users->objectsAs<AIUser>() : QList<AIUser *>{};
    AIUser *user = !defaults.isEmpty() ? defaults.constFirst()
                                       : (environment.store ? environment.store->currentUser() : nullptr);
    // The fetch can reset without the choice changing; stopping here spares the account page a
    // needless reconnect and redraw.
    if (user == m_user)
        return;
    m_user = user;
    // Before the account page is built the lookup gives null, the cast stays null, and the page
    // later takes m_user when it is created.
    if (auto *account = qobject_cast<KSSettingNewAccountView *>(m_pages.value(Page::account)))
        account->setUser(user);
}

bool KSSettingView::eventFilter(QObject *watched, QEvent *event)
{
    // Escape that no control inside took (a sheet, a list, a recorder) reaches the window: it closes the
    // window as its close button does.
    if (watched == window() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Escape counts: with Shift or another modifier the event goes on as usual.
        // The tracked pointer also covers a proxy that is already gone.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_close) {
            m_close->close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KSSettingView::mousePressEvent(QMouseEvent *event)
{
    // A click beside the controls ends any text editing.
    if (QWidget *focused = window()->focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

QWidget *KSSettingView::existingWindow()
{
    return TopLevelWindow::find(
        [](const QString &name) { return name.startsWith(QLatin1String(windowIdentifier)); },
        TopLevelWindow::Shown::visible);
}

void KSSettingView::show(std::optional<Page> page, const std::optional<QString> &source)
{
    Q_UNUSED(source)
    SettingsEnvironment &environment = SettingsEnvironment::shared();
    // Stored before the window is looked for, so the status holds the requested page whether a
    // window is reused or created.
    if (page)
        environment.status->setSelectMenu(*page);
    if (QWidget *window =
            TopLevelWindow::named(QLatin1String(windowIdentifier), TopLevelWindow::Shown::visible)) {
        window->raise();
        window->activateWindow();
        // Only a plain QWidget is at hand here, so the page travels to the open view as a
        // notification. Without a page the window keeps the one it shows.
        if (page)
            NotificationCenter::shared().post(QLatin1String(SettingsWindowModel::changeSelectMenuName),
                                              QVariant::fromValue(*page));
        return;
    }

    Page first = page.value_or(Page::general);
    if (!pageExists(first)) {
        // Open on the first page the side bar lists.
        const QList<Page> order{Page::general, Page::shortcut, Page::quickAction, Page::account, Page::about};
        // If neither general, shortcut nor quickAction is registered, the search ends at account,
        // which pageExists() accepts without a registration. So a page is always found.
        for (const Page candidate : order) {
            if (pageExists(candidate)) {
                first = candidate;
                break;
            }
        }
    }
    // CustomizeWindowHint drops the default decorations, leaving just the title and the close
    // button: no minimise or maximise.
    auto *window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setObjectName(QLatin1String(windowIdentifier));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("KSSettingView", "Setting"));
    auto *proxy = new CloseButtonProxy(window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new KSSettingView(first, *proxy);
    layout->addWidget(view);
    // Key events are sent to the window object, not to the view inside it, so the view must filter
    // them for Escape to work.
    window->installEventFilter(view);
    // Of the 765 points of width the side bar takes 192, which leaves 573 for the page. The size
    // is settled before centring, which depends on it.
    window->setFixedSize(contentWidth, contentHeight);
    proxy->setWindow(window);
    proxy->wireCloseButton(window);
    centerWindowOnMouseScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}
