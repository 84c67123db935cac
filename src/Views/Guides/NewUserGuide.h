#pragma once

#include <QList>
#include <QObject>

class AppContext;
class CloseButtonProxy;
class GlobalStatus;
class NewUserGuideViewModel;

// The new-user guide's window for the whole run: shown in place of the main window and the side bar until
// the guide is finished, at most one at a time, and finished by "Skip", "Open Orbel" or its close button,
// which store "guideViewKey" and "whatsNewViewKey2.2.1", close it and send the login state again so that the
// program brings up its interface. While the guide is open it follows the quick-ask panel's visibility.
// Main thread.
class NewUserGuide : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "NewUserGuideView";

    NewUserGuide(AppContext &context, GlobalStatus &status, QObject *parent = nullptr);

    // Brings the open guide to the front, or makes and shows a new one on the pointer's screen.
    void showNewUserGuideWindow();
    // The open guide window, or null.
    static QWidget *findNewUserGuideWindow();
    void finishNewUserGuide();

    // The proxy every guide window's close button goes through (null before the first guide).
    CloseButtonProxy *guideCloseProxy() const { return m_guideCloseProxy; }

private:
    void followQuickAsk(NewUserGuideViewModel *model);

    AppContext &m_context;
    GlobalStatus &m_status;
    // The guides' subscriptions to the quick-ask panel's visibility; finishing cancels them.
    QList<int> m_guideSubscriptions;
    CloseButtonProxy *m_guideCloseProxy = nullptr;
};
