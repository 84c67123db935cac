#pragma once

#include "Store/Entities/AIUser.h"

#include <QPointer>
#include <QWidget>

class FastSmartAskView;
class FastSmartSearchManage;
class FastSmartSearchResultView;
class KSResultWebView;
class LiveFetch;
class ManagedObjectContext;
class SettingsStore;

// The quick-ask panel's root: the newest default user's page (the question box or the result page, as the
// manager's page type says; both made anew each time the panel turns to them), nothing without a user; 516 points wide in the small style, 660 in the
// normal one, as high as its page, on "mac-main-bg2". The result page is made anew each time the panel
// turns to it; the answer page it shows is made and loaded, hidden, shortly after the panel first shows (while
// the user types the first question), and kept; each later show brings it back if it was discarded meanwhile.
class FastSmartSearchView : public QWidget
{
    Q_OBJECT
public:
    // `defaults`: the standard settings (the translate target).
    FastSmartSearchView(FastSmartSearchManage &manager, ManagedObjectContext *viewContext,
                        SettingsStore &defaults, QWidget *parent = nullptr);

    // The user whose page shows, or null.
    AIUser *user() const { return m_user; }
    // The question page on show, or null.
    FastSmartAskView *searchPage() const { return m_searchPage; }
    // The result page on show, or null.
    FastSmartSearchResultView *resultPage() const { return m_resultPage; }
    // The one answer page, once made.
    KSResultWebView *answerPage() const;

    // How long after a show of the panel the answer page is made (or brought back): after its first frame.
    static constexpr int answerPageAheadMs = 150;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeAnswerPage();
    void followUsers();
    void followStyle();
    void followPage();
    void retireSearchPage();

    FastSmartSearchManage &m_manager;
    LiveFetch *m_users;
    QPointer<AIUser> m_user;
    ManagedObjectContext *m_viewContext;
    SettingsStore &m_defaults;
    QWidget *m_page;
    FastSmartAskView *m_searchPage = nullptr;
    FastSmartSearchResultView *m_resultPage = nullptr;
    QPointer<KSResultWebView> m_answerPage;
};
