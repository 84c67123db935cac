/*
 * Turns a live query for a user's bots into sections for a list, and passes the operation rows'
 * choices to a shared dispatch object. A reset or data change of the query leads to refresh(),
 * which rebuilds the sections from scratch and signals the views. The operation rows keep no state
 * here: running one writes a command to the dispatch, and the highlight is read back from it.
 */
#include "Models/Bots/AIContactListModel.h"

#include "Foundation/Log/GAEvent.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIUser.h"

#include <QTextBoundaryFinder>

namespace {
// Used both to set the command and to compare with it, so a row's highlight matches what the row
// sets.
ListViewSelectDispatch::DispatchCommand commandOf(AIContactListModel::Operation operation)
{
    return operation == AIContactListModel::Operation::create ? ListViewSelectDispatch::DispatchCommand::create()
                                                              : ListViewSelectDispatch::DispatchCommand::discover();
}
} // namespace

AIContactListModel::AIContactListModel(AIUser *user, ManagedObjectContext *viewContext,
                                       ListViewSelectDispatch *selectDispatch, QObject *parent)
    : QObject(parent)
    , m_fetch(new LiveFetch(viewContext, contactsRequest(user), this))
    , m_selectDispatch(selectDispatch)
{
    // Changed data can alter a name and with it the bot's section, so both signals lead to a full
    // rebuild.
    connect(m_fetch, &QAbstractItemModel::modelReset, this, &AIContactListModel::refresh);
    connect(m_fetch, &QAbstractItemModel::dataChanged, this, &AIContactListModel::refresh);
    if (m_selectDispatch)
        connect(m_selectDispatch, &ListViewSelectDispatch::commandChanged, this,
                &AIContactListModel::operationsChanged);
    // Fills the sections at once. No view can be connected during construction, so a view reads
    // sectionedContacts() first and follows the signal afterwards.
    refresh();
}

AIContactListModel::~AIContactListModel() = default;

// The sort by latinIndexedName is what rebuildSections() relies on; another order would break up
// its sections.
FetchRequest AIContactListModel::contactsRequest(const AIUser *user)
{
    return {AIDataChatPeople::entityName(),
            user ? Predicate::eq(QStringLiteral("user"), user) && Predicate::ne(QStringLiteral("removed"), true)
                 : Predicate::none(),
            {{QStringLiteral("latinIndexedName"), true}},
            0};
}

QString AIContactListModel::sectionKey(const QString &latinIndexedName)
{
    if (latinIndexedName.isEmpty())
        return QString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, latinIndexedName);
    const qsizetype end = graphemes.toNextBoundary();
    // The boundary is a UTF-16 offset, so a letter with combining marks stays whole; without a
    // usable boundary the first code unit is taken.
    return latinIndexedName.left(end > 0 ? end : 1);
}

QList<AIContactListModel::SectionItem> AIContactListModel::rebuildSections(const QList<AIDataChatPeople *> &bots)
{
    // Collected apart from the others, because bots without a key sort first but are shown last.
    SectionItem others{QStringLiteral("#"), {}};
    QList<SectionItem> sections;
    for (AIDataChatPeople *bot : bots) {
        const QString key = sectionKey(bot->latinIndexedName());
        // Only the last section is compared, which needs sorted input: "Al", "Anna", "Bo" give "A"
        // with two bots and "B" with one, while "Al", "Bo", "Anna" would give "A" twice. An empty
        // key never matches here, since no section is stored with one.
        if (!sections.isEmpty() && sections.last().id == key)
            sections.last().subItems.append(bot);
        else if (!key.isEmpty())
            sections.append({key, {bot}});
        else
            others.subItems.append(bot);
    }
    if (!others.subItems.isEmpty())
        sections.append(others);
    return sections;
}

void AIContactListModel::refresh()
{
    // The sections hold plain pointers to the query's objects, so the whole list is replaced
    // rather than patched.
    m_sections = rebuildSections(m_fetch->objectsAs<AIDataChatPeople>());
    Q_EMIT sectionsChanged();
}

void AIContactListModel::runOperation(Operation operation)
{
    // The dispatch is held by a QPointer and may be gone; the event below is logged even then.
    if (m_selectDispatch)
        m_selectDispatch->setCommand(TabIndex::contact, commandOf(operation));
    Analytics::log(operation == Operation::create ? GAEvent::Contacts_robot_create
                                                  : GAEvent::DiscoverBots_btn_clicked,
                   QVariantMap{{QStringLiteral("from"), QStringLiteral("contact")}});
}

bool AIContactListModel::operationSelected(Operation operation) const
{
    // Without a dispatch neither row is highlighted.
    return m_selectDispatch && m_selectDispatch->commandForTab(TabIndex::contact) == commandOf(operation);
}
