#pragma once

#include <QObject>
#include <QStringList>

class AppContext;
class GlobalStatus;
class SettingsStore;

// The General settings page: appearance, the side bar's hover opening, the quick text tools with the
// applications where they stay off, opening at login and the chat text size. It owns no setting: each change
// goes through the context or the app-wide status and logs one event, and the switches show what those
// publish while the page is on screen. Main thread only.
class GeneralPageModel : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *showSidebarOpenToggleKey = "ShowSidebarOpenToggleKey";
    enum Theme { light = 0, dark = 1, followSystem = 2 };

    GeneralPageModel(AppContext &context, GlobalStatus &status, SettingsStore &standard,
                     QObject *parent = nullptr);
    ~GeneralPageModel() override;

    // The page came on screen: reads the appearance and the stored size (a stored size other than 14 runs
    // the size action once) and follows the published switches. Hidden: follows nothing.
    void appear();
    void disappear();

    int theme() const { return m_theme; }
    float contentSize() const { return m_contentSize; }
    bool sidebarEnabled() const { return m_sidebar; }
    bool textToolsEnabled() const { return m_textTools; }
    bool openAtLogin() const { return m_openAtLogin; }

    void chooseAppearance(int theme);
    void setSidebarEnabled(bool enabled);
    void setTextToolsEnabled(bool enabled);
    void setOpenAtLogin(bool enabled);
    // The slider's value changed (12..20): stored, published to the chat views and logged.
    void setContentSize(float size);

    // --- The disabled-applications list (while the text tools' switch is on) ------------------------------
    // Identifiers in display order: sorted when the list comes on screen, then as they arrive.
    const QStringList &appBlackList() const { return m_appBlackList; }
    // The name stored for the identifier; the identifier itself when the name is no text.
    QString appName(const QString &bundleId) const;
    void listAppear();
    void listDisappear();
    void removeApp(const QString &bundleId);

Q_SIGNALS:
    void changed();
    void appBlackListChanged();

private:
    void follow();

    AppContext &m_context;
    GlobalStatus &m_status;
    SettingsStore &m_standard;
    int m_theme = followSystem;
    float m_contentSize = 14;
    bool m_sidebar = false;
    bool m_textTools = false;
    bool m_openAtLogin = false;
    QList<int> m_subscriptions; // launchStart, textToolEnabled, orbelEnabled
    QStringList m_appBlackList;
    int m_disableInfo = -1;
};
