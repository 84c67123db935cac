#pragma once

#include "App/GlobalStatus.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class AIUser;
class AccountPageModel;
class CloseButtonProxy;
class LiveFetch;
class SettingsPageArea;
class SettingsSideBarEntry;
class SettingsWindowModel;

// The settings window's content: the side bar (192 points) listing the pages that exist, and the page area
// that shows the chosen page. A page is built on its first choice and kept, so it keeps its state across
// switches. The pages' user is the newest default user, else the store's current user. Escape that no
// control inside takes closes the window, as its close button does.
class KSSettingView : public QWidget
{
    Q_OBJECT
public:
    using Page = GlobalStatus::SettingsPage;

    static constexpr const char *windowIdentifier = "KSSettingView";
    static constexpr int sideBarWidth = 192;
    static constexpr int contentWidth = 765;
    static constexpr int contentHeight = 596;

    // Opens the window on `page` (General when none; the first listed page when that one does not exist
    // yet), or brings the open one forward and, only when a page is given, switches it there. `source`
    // names the opener and is not kept. Needs SettingsEnvironment.
    static void show(std::optional<Page> page = std::nullopt,
                     const std::optional<QString> &source = std::nullopt);
    // The first window whose identifier begins with "KSSettingView".
    static QWidget *existingWindow();

    KSSettingView(Page first, CloseButtonProxy &proxy, QWidget *parent = nullptr);
    ~KSSettingView() override;

    SettingsWindowModel &model() const { return *m_model; }
    AccountPageModel &accountModel() const { return *m_account; }
    // The built page of `page`, or null.
    QWidget *pageView(Page page) const { return m_pages.value(page); }
    SettingsSideBarEntry *entry(Page page) const { return m_entries.value(page); }
    QList<Page> listedPages() const;
    AIUser *user() const { return m_user; }

    // Whether the page has a view: the account page, or one an area registered.
    static bool pageExists(Page page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildPage(Page page);
    void showPage(Page page);
    void updateUser();

    QPointer<CloseButtonProxy> m_close;
    SettingsWindowModel *m_model;
    AccountPageModel *m_account;
    LiveFetch *m_users = nullptr;
    QPointer<AIUser> m_user;
    SettingsPageArea *m_area;
    QHash<Page, QWidget *> m_pages;
    QHash<Page, SettingsSideBarEntry *> m_entries;
};
