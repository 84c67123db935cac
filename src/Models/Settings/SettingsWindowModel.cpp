/*
 * Keeps the chosen settings page in step between the side bar, the app-wide status and the views.
 * Clicks and posted notifications both pass through selectPage(), which records a page on its
 * first choice, announces it for building and then announces the selection. The title and icon
 * lookups are static and need no window.
 */
#include "Models/Settings/SettingsWindowModel.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"

#include <QCoreApplication>

SettingsWindowModel::SettingsWindowModel(GlobalStatus &status, Page first, bool guided, QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_shown{first}
    , m_select(first)
{
    // The first page is already in m_shown and gets no pageOpened(), so a view has to build it
    // from shownPages().
    if (guided)
        m_menuList = {Page::general,     Page::aiProvider, Page::shortcut,
                      Page::quickAction, Page::account,    Page::about};
    else
        m_menuList = {Page::general, Page::shortcut, Page::quickAction, Page::account, Page::about};
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
            &SettingsWindowModel::notificationPosted);
}

void SettingsWindowModel::selectPage(Page page)
{
    // The page is appended before the signal, so a slot reading shownPages() finds it there. A
    // second choice of the same page skips this, but still sends selectMenuChanged().
    if (!m_shown.contains(page)) {
        m_shown.append(page);
        Q_EMIT pageOpened(page);
    }
    m_select = page;
    m_status.setSelectMenu(page);
    Q_EMIT selectMenuChanged(page);
}

void SettingsWindowModel::sideBarEntryTapped(Page page)
{
    selectPage(page);
    // The logged type is the translated title, so it changes with the language and with the
    // wording in title().
    Analytics::log(GAEvent::Setting_menu_chosed, QVariantMap{{QStringLiteral("type"), title(page)}});
}

void SettingsWindowModel::notificationPosted(const QString &name, const QVariant &payload)
{
    // The payload must hold a Page itself: a plain int has another meta type and is ignored, not
    // converted.
    if (name != QLatin1String(changeSelectMenuName) || payload.metaType() != QMetaType::fromType<Page>())
        return;
    selectPage(payload.value<Page>());
}

QString SettingsWindowModel::title(Page page)
{
    // Without a default label the compiler can warn when a new page has no title; a value outside
    // the enum falls through to the empty string.
    switch (page) {
    case Page::general:
        return QCoreApplication::translate("SettingsWindowModel", "General");
    case Page::shortcut:
        return QCoreApplication::translate("SettingsWindowModel", "Shortcuts");
    case Page::quickAction:
        return QCoreApplication::translate("SettingsWindowModel", "Prompts");
    case Page::aiProvider:
        return QCoreApplication::translate("SettingsWindowModel", "AI Provider");
    case Page::account:
        return QCoreApplication::translate("SettingsWindowModel", "Account");
    case Page::about:
        return QCoreApplication::translate("SettingsWindowModel", "About");
    }
    return {};
}

QString SettingsWindowModel::iconName(Page page)
{
    switch (page) {
    case Page::general:
        return QStringLiteral("sliders-horizontal");
    case Page::shortcut:
        return QStringLiteral("shortcuts");
    case Page::quickAction:
        return QStringLiteral("quickAction");
    case Page::aiProvider:
        return QStringLiteral("ic_rate");
    case Page::account:
        return QStringLiteral("setting_account");
    case Page::about:
        return QStringLiteral("about");
    }
    return {};
}
