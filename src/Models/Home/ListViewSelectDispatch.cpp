/*
 * Holds one command per tab and tells listeners when it is written. Writers go through
 * setCommand(), select() or resetCommands(); readers ask selectedContact() or editingContact(),
 * which filter the command by its case. commandChanged() names no tab, so a listener must read
 * back the tab it cares about. Once followDeletions() has connected a context, its saves and
 * merges clear the commands that hold a deleted contact.
 */
#include "Models/Home/ListViewSelectDispatch.h"

#include "Store/Engine/ChangeSet.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatPeople.h"

#include <QSet>

ListViewSelectDispatch::DispatchCommand::DispatchCommand(Case kind, AIDataContact *contact)
    : m_case(kind)
    , m_contact(contact)
{}

ListViewSelectDispatch &ListViewSelectDispatch::shared()
{
    static ListViewSelectDispatch instance;
    return instance;
}

ListViewSelectDispatch::ListViewSelectDispatch(const DispatchCommand &initial, QObject *parent)
    : QObject(parent)
    , m_command{{TabIndex::chat, initial}, {TabIndex::contact, initial}}
{}

void ListViewSelectDispatch::setCommand(TabIndex tab, const DispatchCommand &command)
{
    m_command.insert(tab, command);
    Q_EMIT commandChanged();
}

void ListViewSelectDispatch::resetCommands()
{
    m_command = {{TabIndex::chat, DispatchCommand::none()}, {TabIndex::contact, DispatchCommand::none()}};
    Q_EMIT commandChanged();
}

void ListViewSelectDispatch::select(AIDataContact *contact, TabIndex tab)
{
    // The command is stored and signalled first, so a listener of commandChanged() still sees the
    // previous last chat model.
    setCommand(tab, DispatchCommand::select(contact));
    if (tab != TabIndex::chat)
        return;
    // Filled only while empty: choosing a bot with model X and then one with model Y leaves X. If
    // the first bot's model is itself empty, the next bot gets its turn.
    if (const auto *bot = dynamic_cast<const AIDataChatPeople *>(contact); bot && m_lastChatModel.isEmpty())
        setLastChatModel(bot->chatModel());
}

AIDataContact *ListViewSelectDispatch::selectedContact(TabIndex tab) const
{
    const DispatchCommand command = commandForTab(tab);
    const bool carries =
        command.kind() == DispatchCommand::Case::edit || command.kind() == DispatchCommand::Case::select;
    return carries ? command.contact() : nullptr;
}

AIDataContact *ListViewSelectDispatch::editingContact(TabIndex tab) const
{
    const DispatchCommand command = commandForTab(tab);
    return command.kind() == DispatchCommand::Case::edit ? command.contact() : nullptr;
}

ListViewSelectDispatch::DispatchCommand ListViewSelectDispatch::commandForTab(TabIndex tab) const
{
    return m_command.value(tab, DispatchCommand::none());
}

void ListViewSelectDispatch::setLastChatModel(const QString &model)
{
    m_lastChatModel = model;
    Q_EMIT lastChatModelChanged();
}

void ListViewSelectDispatch::setCurrentTheme(int theme)
{
    m_currentTheme = theme;
    Q_EMIT currentThemeChanged();
}

void ListViewSelectDispatch::setSupportWebapi(std::optional<bool> support)
{
    m_supportWebapi = support;
    Q_EMIT supportWebapiChanged();
}

void ListViewSelectDispatch::followDeletions(ManagedObjectContext *context)
{
    connect(context, &ManagedObjectContext::didSave, this, &ListViewSelectDispatch::dropDeleted);
    connect(context, &ManagedObjectContext::didMergeChanges, this, &ListViewSelectDispatch::dropDeleted);
}

void ListViewSelectDispatch::dropDeleted(const ChangeSet &changes)
{
    if (changes.deleted.isEmpty())
        return;
    QSet<qint64> deleted;
    for (const ObjectId &id : changes.deleted)
        deleted.insert(id.primaryKey());
    // The tabs are gathered first because setCommand() writes to m_command, which the loop below
    // is iterating.
    QList<TabIndex> holding;
    for (auto it = m_command.cbegin(); it != m_command.cend(); ++it) {
        const AIDataContact *contact = it.value().contact();
        if (contact && deleted.contains(contact->primaryKey()))
            holding.append(it.key());
    }
    // Sends one signal per cleared tab. If both tabs held the deleted contact, listeners run
    // twice, the first time with the other tab still holding it.
    for (TabIndex tab : std::as_const(holding))
        setCommand(tab, DispatchCommand::none());
}
