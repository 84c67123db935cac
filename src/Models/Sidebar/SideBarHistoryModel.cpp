/*
 * Serves one contact's sessions from a live query and derives the texts its rows show. The query
 * is fixed at construction: it matches the contact's sessions if the contact belongs to the given
 * user, and nothing otherwise. Row previews and the contact's stored recent text both go through
 * previewText(), so the two agree.
 */
#include "Models/Sidebar/SideBarHistoryModel.h"

#include "Foundation/Log/GAEvent.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"
#include "Foundation/Text/StringHelpers.h"

#include <QJsonObject>

#include <algorithm>

namespace {
AIDataChatMessage *newestMessage(const AIDataChatSession *session)
{
    const QList<AIDataChatMessage *> messages = session->messages();
    // Creation time decides, not the list's order. Among equal times max_element keeps the first
    // one, and an empty list yields the end iterator, hence the null below.
    const auto newest = std::max_element(messages.cbegin(), messages.cend(), [](auto *a, auto *b) {
        return a->creationTime() < b->creationTime();
    });
    return newest == messages.cend() ? nullptr : *newest;
}
} // namespace

SideBarHistoryModel::SideBarHistoryModel(AIUser *user, AIDataContact *contact, QObject *parent)
    : QObject(parent)
    , m_contact(contact)
    , m_sessions(new LiveFetch(contact ? contact->managedObjectContext() : nullptr,
                               sessionsRequest(user, contact), this))
{}

FetchRequest SideBarHistoryModel::sessionsRequest(const AIUser *user, const AIDataContact *contact)
{
    const bool mine = user && contact && contact->user() == user;
    return {QStringLiteral("AIDataChatSession"),
            mine ? Predicate::eq(QStringLiteral("chatRecipient"), contact) : Predicate::none(),
            {{QStringLiteral("creationTime"), false}},
            0};
}

QList<AIDataChatSession *> SideBarHistoryModel::sessionList() const
{
    return m_sessions->objectsAs<AIDataChatSession>();
}

QString SideBarHistoryModel::displayName(const AIDataChatSession *session)
{
    // The raw stored value is tested, so only a null name is replaced by the translated text.
    if (session->value(QStringLiteral("name")).isNull())
        return QCoreApplication::translate("SideBarHistoryView", "new session");
    return session->name();
}

QString SideBarHistoryModel::latestMessage(const AIDataChatSession *session)
{
    const AIDataChatMessage *newest = newestMessage(session);
    return newest ? previewText(newest->message(), newest->messageFormat()) : QString();
}

QString SideBarHistoryModel::previewText(const QString &message, qint64 messageFormat)
{
    if (messageFormat != 1)
        return message;
    const std::optional<QJsonObject> object = StringHelpers::jsonObject(message);
    if (!object)
        return QString();
    const QJsonValue greeting = object->value(QStringLiteral("greeting"));
    switch (greeting.type()) {
    case QJsonValue::String:
        return greeting.toString();
    case QJsonValue::Double:
        // The shortest form that reads back as the same number is used, so a greeting of 2.50 is
        // shown as "2.5".
        return QString::number(greeting.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return greeting.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A missing "greeting" lands here too, as do null, arrays and nested objects.
    default:
        return QString();
    }
}

void SideBarHistoryModel::openSession(AIDataChatSession *session)
{
    if (!session || !m_contact)
        return;
    Analytics::log(GAEvent::Chat_history_chose);
    m_contact->setChatSessionId(session->id());
    // With a single session the recent text is left as it is; only the session id changes.
    if (m_contact->sessions().size() >= 2) {
        const AIDataChatMessage *newest = newestMessage(session);
        // The list's subtitle shows the preview, never a greeting's stored JSON.
        m_contact->setValue(QStringLiteral("recentChatText"),
                            newest ? QVariant(previewText(newest->message(), newest->messageFormat()))
                                   : QVariant());
    }
    // One save covers both the session id and the recent text, so it has to come after them.
    if (ManagedObjectContext *context = m_contact->managedObjectContext())
        context->saveData();
}
