/*
 * Keeps the root's user, group and switch state in step with their sources. Store signals from the
 * live query and property changes of the current user both run update(), which looks up user and
 * first group again and emits contentChanged() only if one of them differs. The switch handler
 * does the same for its flag, and shows() derives the answer from these three fields on demand.
 */
#include "Models/Sidebar/OrbelBaseModel.h"

#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIUser.h"

OrbelBaseModel::OrbelBaseModel(ManagedObjectContext *viewContext,
                               CurrentValueSubject<std::pair<bool, bool>> &orbelEnabled, QObject *parent)
    : QObject(parent)
    , m_users(new LiveFetch(viewContext,
                            {AIUser::entityName(),
                             Predicate::eq(QStringLiteral("default"), true),
                             {{QStringLiteral("updateTime"), false}},
                             0},
                            this))
{
    connect(m_users, &QAbstractItemModel::modelReset, this, &OrbelBaseModel::update);
    connect(m_users, &QAbstractItemModel::dataChanged, this, &OrbelBaseModel::update);
    orbelEnabled.subscribe(this, [this](const std::pair<bool, bool> &enabled) {
        // Only the pair's first member counts here; a change of the second alone emits nothing.
        if (enabled.first == m_orbelOpend)
            return;
        m_orbelOpend = enabled.first;
        Q_EMIT contentChanged();
    });
    update();
}

OrbelBaseModel::~OrbelBaseModel() = default;

OrbelBaseModel::Shows OrbelBaseModel::shows() const
{
    if (!m_user || !m_orbelOpend)
        return Shows::nothing;
    return m_group ? Shows::root : Shows::fill;
}

AIDataChatGroup *OrbelBaseModel::firstGroupOf(AIUser *user)
{
    if (!user)
        return nullptr;
    const QList<AIDataChatGroup *> groups = user->chatGroups();
    return groups.isEmpty() ? nullptr : groups.constFirst();
}

void OrbelBaseModel::update()
{
    const QList<AIUser *> users = m_users->objectsAs<AIUser>();
    AIUser *user = users.isEmpty() ? nullptr : users.constFirst();
    // Property changes are followed for the current user only, so the old connection is cut before
    // another is made. Without that, a former default user would keep triggering lookups.
    if (user != m_user) {
        disconnect(m_userConnection);
        m_userConnection = user
                               ? connect(user, &ManagedObject::propertyChanged, this, &OrbelBaseModel::update)
                               : QMetaObject::Connection();
    }
    AIDataChatGroup *group = firstGroupOf(user);
    if (user == m_user && group == m_group)
        return;
    m_user = user;
    m_group = group;
    Q_EMIT contentChanged();
}
