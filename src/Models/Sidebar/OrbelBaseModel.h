#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIUser.h"

#include <QObject>
#include <QPointer>

#include <utility>

class LiveFetch;
class ManagedObjectContext;

// What the side-bar panel shows at its root: nothing without a default user or while the side-bar switch
// is off; the fill alone when the newest default user has no group chat; else the side bar proper for that
// user's first group chat. Follows the stored users and the switch. Main thread.
class OrbelBaseModel : public QObject
{
    Q_OBJECT
public:
    enum class Shows { nothing, fill, root };

    OrbelBaseModel(ManagedObjectContext *viewContext,
                   CurrentValueSubject<std::pair<bool, bool>> &orbelEnabled, QObject *parent = nullptr);
    ~OrbelBaseModel() override;

    // The newest stored user with "default == true", or null.
    AIUser *user() const { return m_user; }
    // The user's first group chat, in the order the store yields the user's contacts (or null).
    AIDataChatGroup *group() const { return m_group; }
    // Whether the side-bar switch is on.
    bool orbelOpend() const { return m_orbelOpend; }
    Shows shows() const;

    static AIDataChatGroup *firstGroupOf(AIUser *user);

Q_SIGNALS:
    // The user, the group or the switch changed: the root is made anew.
    void contentChanged();

private:
    void update();

    LiveFetch *m_users;
    QPointer<AIUser> m_user;
    QPointer<AIDataChatGroup> m_group;
    QMetaObject::Connection m_userConnection;
    bool m_orbelOpend = true;
};
