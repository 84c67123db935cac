#pragma once

#include "Models/Home/ListViewSelectDispatch.h"
#include "Store/Engine/FetchRequest.h"
#include "Store/Entities/AIDataChatPeople.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class AIUser;
class LiveFetch;
class ManagedObjectContext;

// The decisions of the bots tab's list (AIContactListView): the user's bots that are not removed (also
// those taken off the chats list), in sections by the first character of their Latin index name, rebuilt
// after every save and merge of the view context; and the two operation rows, which set the bots tab's
// command. Main thread.
class AIContactListModel : public QObject
{
    Q_OBJECT
public:
    // One section: its key (one user-perceived character, or "#" for bots without one) and its bots in
    // fetch order.
    struct SectionItem
    {
        QString id;
        QList<AIDataChatPeople *> subItems;
    };
    enum class Operation { create, discover };

    AIContactListModel(AIUser *user, ManagedObjectContext *viewContext, ListViewSelectDispatch *selectDispatch,
                       QObject *parent = nullptr);
    ~AIContactListModel() override;

    // The user's bots not marked removed, by Latin index name; none without a user.
    static FetchRequest contactsRequest(const AIUser *user);
    // Sections in one pass over bots sorted by Latin index name; "#" last and only with members.
    static QList<SectionItem> rebuildSections(const QList<AIDataChatPeople *> &bots);
    // The first user-perceived character of the text (empty for an empty text).
    static QString sectionKey(const QString &latinIndexedName);

    const QList<SectionItem> &sectionedContacts() const { return m_sections; }
    ListViewSelectDispatch *selectDispatch() const { return m_selectDispatch; }

    // The operation row's command on the bots tab, and its analytics event with {"from": "contact"}.
    void runOperation(Operation operation);
    // Whether the bots tab's command is the operation's.
    bool operationSelected(Operation operation) const;

Q_SIGNALS:
    void sectionsChanged();
    // The bots tab's command changed (the operation rows' highlight follows).
    void operationsChanged();

private:
    void refresh();

    LiveFetch *m_fetch;
    QPointer<ListViewSelectDispatch> m_selectDispatch;
    QList<SectionItem> m_sections;
};
