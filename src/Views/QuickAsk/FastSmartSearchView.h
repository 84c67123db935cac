#pragma once

#include "Store/Entities/AIUser.h"

#include <QPointer>
#include <QWidget>

class FastSmartSearchManage;
class LiveFetch;
class ManagedObjectContext;

// The quick-ask panel's root: the newest default user's page (the question box or the result page, as the
// manager's page type says), nothing without a user; 516 points wide in the small style, 660 in the
// normal one, as high as its page, on "mac-main-bg2".
class FastSmartSearchView : public QWidget
{
    Q_OBJECT
public:
    FastSmartSearchView(FastSmartSearchManage &manager, ManagedObjectContext *viewContext,
                        QWidget *parent = nullptr);

    // The user whose page shows, or null.
    AIUser *user() const { return m_user; }

private:
    void followUsers();
    void followStyle();

    FastSmartSearchManage &m_manager;
    LiveFetch *m_users;
    QPointer<AIUser> m_user;
    QWidget *m_page;
};
