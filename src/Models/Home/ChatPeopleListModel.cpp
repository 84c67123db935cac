/*
 * Supplies the chats list from a live query and decides which chat is open. The rows come from
 * m_fetch, whose changes are passed on as contactsChanged, and the sections are filtered from them
 * on each call. selectDefaultChat() tries a known id, then an existing group, then queues
 * createGroupChat(); a contact that is found or made goes to selectChat(). appeared() starts
 * following notifications and makes the first choice, while disappeared() only stops the
 * following, so a list shown again keeps its selection.
 */
#include "Models/Home/ChatPeopleListModel.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Home/PeopleListCellModel.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {
// Takes the first group in the given order; with the order of contactsRequest() that is the one
// chatted in last.
AIDataChatGroup *firstGroup(const QList<AIDataContact *> &contacts)
{
    for (AIDataContact *contact : contacts) {
        if (auto *group = dynamic_cast<AIDataChatGroup *>(contact))
            return group;
    }
    return nullptr;
}
} // namespace

ChatPeopleListModel::ChatPeopleListModel(const ChatListEnvironment &environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_fetch(new LiveFetch(environment.viewContext, contactsRequest(environment.user), this))
{
    // Signals are chained to one signal without arguments, so a listener has to ask for the rows
    // again.
    connect(m_fetch, &QAbstractItemModel::modelReset, this, &ChatPeopleListModel::contactsChanged);
    connect(m_fetch, &QAbstractItemModel::dataChanged, this, &ChatPeopleListModel::contactsChanged);
}

ChatPeopleListModel::~ChatPeopleListModel() = default;

FetchRequest ChatPeopleListModel::contactsRequest(const AIUser *user)
{
    // The live list and the direct query in createGroupChat() share this request, so both go by
    // the same conditions and order. False beside a sort key means descending; creationTime
    // decides between equal recentChatTime values.
    return {QStringLiteral("AIDataContact"),
            user ? Predicate::eq(QStringLiteral("user"), user) &&
                       Predicate::ne(QStringLiteral("removed"), true) &&
                       Predicate::eq(QStringLiteral("add"), true)
                 : Predicate::none(),
            {{QStringLiteral("recentChatTime"), false}, {QStringLiteral("creationTime"), false}},
            0};
}

QList<AIDataContact *> ChatPeopleListModel::contacts() const
{
    return m_fetch->objectsAs<AIDataContact>();
}

bool ChatPeopleListModel::hasPinnedChats() const
{
    const QList<AIDataContact *> all = contacts();
    return std::any_of(all.cbegin(), all.cend(), [](AIDataContact *contact) { return contact->top(); });
}

QList<AIDataContact *> ChatPeopleListModel::contactsInSection(ChatSectionType type) const
{
    QList<AIDataContact *> result;
    for (AIDataContact *contact : contacts()) {
        // One comparison serves both sections: a pinned contact gives true == true for top and
        // true == false for recent, so each contact belongs to exactly one.
        if (contact->top() == (type == ChatSectionType::top))
            result.append(contact);
    }
    return result;
}

QList<ChatPeopleListModel::ChatSectionItem> ChatPeopleListModel::sectionedChats()
{
    return {{ChatSectionType::top, QCoreApplication::translate("ChatPeopleList", "Pinned"),
             QStringLiteral("chat_pin")},
            {ChatSectionType::recent, QCoreApplication::translate("ChatPeopleList", "Recent"),
             QStringLiteral("chat_recent")}};
}

QList<ChatPeopleListModel::ChatSectionItem> ChatPeopleListModel::shownSections() const
{
    QList<ChatSectionItem> shown = sectionedChats();
    // Relies on Pinned being the first entry of sectionedChats(); a new order there must change
    // this too.
    if (!hasPinnedChats())
        shown.removeFirst();
    return shown;
}

void ChatPeopleListModel::selectDefaultChat()
{
    // Set before the choice is made, so makeFirstSelection() does not start another one while a
    // new group is still queued.
    m_setedDefault = true;
    QString key;
    // The contact already selected on the tab comes before the stored id, which is read only when
    // nothing is selected.
    AIDataContact *selected =
        m_environment.selectDispatch ? m_environment.selectDispatch->selectedContact(Tab::chat) : nullptr;
    if (selected)
        key = selected->id();
    else if (m_environment.defaults)
        key = m_environment.defaults->lastChatRobotID().value_or(QString());
    const QList<AIDataContact *> listed = contacts();
    if (!key.isEmpty()) {
        // An id that is no longer listed, such as that of a removed contact, matches nothing and
        // the search goes on to the groups.
        for (AIDataContact *contact : listed) {
            if (contact->id() == key) {
                selectChat(contact);
                return;
            }
        }
    }
    if (AIDataChatGroup *group = firstGroup(listed)) {
        selectChat(group);
        return;
    }
    if (m_environment.viewContext) {
        // The model may be destroyed before the queued step runs, so the step reaches it through a
        // weak pointer.
        QPointer<ChatPeopleListModel> self(this);
        m_environment.viewContext->perform([self] {
            if (self)
                self->createGroupChat();
        });
    }
}

void ChatPeopleListModel::selectChat(AIDataContact *contact)
{
    // A null contact leaves the current selection as it is.
    if (!contact)
        return;
    if (m_environment.selectDispatch)
        m_environment.selectDispatch->select(contact, Tab::chat);
    PeopleListCellModel::openChat(contact, m_environment.viewContext, m_environment.selectDispatch,
                                  Tab::chat);
}

void ChatPeopleListModel::reopenSelectedChat()
{
    if (!m_environment.selectDispatch)
        return;
    // Unlike selectChat(), this does not set the selection, and with nothing selected it does not
    // look for another chat.
    if (AIDataContact *selected = m_environment.selectDispatch->selectedContact(Tab::chat))
        PeopleListCellModel::openChat(selected, m_environment.viewContext, m_environment.selectDispatch,
                                      Tab::chat);
}

void ChatPeopleListModel::createGroupChat()
{
    // Tested again here because the step runs later and the environment holds both objects weakly:
    // either may have gone since it was queued.
    ManagedObjectContext *context = m_environment.viewContext;
    if (!context || !m_environment.user)
        return;
    // Two triggers in one turn each queue this step: the later one finds the group the first one made
    // (a fresh query sees the context's unsaved records too) and selects it.
    QList<AIDataContact *> listed;
    for (ManagedObject *object : context->execute(contactsRequest(m_environment.user)))
        listed.append(static_cast<AIDataContact *>(object));
    if (AIDataChatGroup *group = firstGroup(listed)) {
        selectChat(group);
        return;
    }
    AIDataChatGroup *group = AIDataChatGroup::createDefaultGroup(context, m_environment.user);
    if (!context->saveData())
        refresh(); // the list shows the group all the same
    // Reached after a failed save too, so the new group is opened either way.
    selectChat(group);
}

void ChatPeopleListModel::appeared()
{
    // A second call without disappeared() in between must not connect again, or each notification
    // would be handled twice.
    if (!m_notifications) {
        m_notifications = connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                                  &ChatPeopleListModel::handleNotification);
    }
    // At once, while the window is being shown: its first frame has the last conversation, not the
    // placeholder.
    makeFirstSelection();
}

void ChatPeopleListModel::makeFirstSelection()
{
    if (!m_setedDefault)
        selectDefaultChat();
}

void ChatPeopleListModel::disappeared()
{
    disconnect(m_notifications);
    // Leaves an empty connection, which is what appeared() tests before it connects.
    m_notifications = {};
}

void ChatPeopleListModel::handleNotification(const QString &name, const QVariant &payload)
{
    if (name == QLatin1String("LoginSuccessNotificationName") ||
        name == QLatin1String("ChooseARobotNotificationName")) {
        // Chooses again even if a choice was made before, since this path does not look at
        // m_setedDefault.
        selectDefaultChat();
    } else if (name == QLatin1String("AddARobotNotificationName")) {
        reopenSelectedChat();
    } else if (name == QLatin1String("ChatWithSelectedPeopleNotificationName")) {
        // The partner comes as a QObject pointer under "contact"; anything else is ignored.
        auto *given = dynamic_cast<AIDataContact *>(
            qvariant_cast<QObject *>(payload.toMap().value(QStringLiteral("contact"))));
        ManagedObjectContext *context = m_environment.viewContext;
        // The thread is compared before objectID() is read, so a contact living on another thread
        // is not touched further. The id is then looked up in this model's own context, so the
        // selection works with that context's object and not with the one that was sent.
        if (given && context && given->thread() == context->thread())
            selectChat(context->object<AIDataContact>(given->objectID()));
    }
}

void ChatPeopleListModel::refresh()
{
    m_fetch->refetch();
}
