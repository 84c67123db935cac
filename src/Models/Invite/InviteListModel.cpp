#include "Models/Invite/InviteListModel.h"

#include "Service/InviteEndpoints.h"
#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/ServiceError.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// The reply's object when it is a non-empty object whose "code" is the integer 0.
std::optional<QJsonObject> successful(const std::optional<QByteArray> &body)
{
    if (!body)
        return std::nullopt;
    const std::optional<QJsonObject> object = AINetwork::dictionaryFromJSONData(*body);
    if (!object || object->isEmpty() || JsonReader::toInt64(object->value(QLatin1String("code"))) != 0)
        return std::nullopt;
    return object;
}

// "data" and its "list" of objects; none when either is missing or mistyped.
std::optional<std::pair<QJsonObject, QJsonArray>> listOf(const QJsonObject &reply)
{
    const QJsonObject data = reply.value(QLatin1String("data")).toObject();
    const QJsonValue list = data.value(QLatin1String("list"));
    if (data.isEmpty() || !list.isArray())
        return std::nullopt;
    const QJsonArray entries = list.toArray();
    for (const QJsonValue &entry : entries)
        if (!entry.isObject())
            return std::nullopt;
    return std::pair{data, entries};
}

QList<InvitationInfo> rows(const QJsonArray &entries)
{
    QList<InvitationInfo> result;
    for (const QJsonValue &entry : entries)
        result.append(InvitationInfo::fromJson(entry));
    return result;
}
} // namespace

InviteListModel::InviteListModel(QObject *parent)
    : QObject(parent)
{}

InviteListModel::~InviteListModel()
{
    if (m_request)
        m_request->cancel();
}

void InviteListModel::loadFirstPage()
{
    m_type = Type::loading;
    m_page = 1;
    Q_EMIT changed();
    request(m_page, true);
}

void InviteListModel::loadMoreIfNeeded()
{
    // A pull while a page is on its way would ask for the same page again and show its rows twice.
    if (m_noMore || m_request || m_type != Type::success)
        return;
    m_page = int(m_infos.size() / pageSize) + 1;
    request(m_page, false);
}

void InviteListModel::request(int page, bool first)
{
    if (m_request)
        m_request->cancel();
    m_request = AINetwork::inviteList(page, pageSize);
    const AINetwork::ServiceRequest *sent = m_request.get();
    m_request->response(this, [this, first, sent](const RequestResult<AINetwork::RawReply> &result) {
        if (m_request.get() == sent)
            m_request.reset();
        // The reply comes as it is whatever its status; a transport failure has no body.
        const std::optional<QByteArray> body =
            result.ok() ? std::optional(result.value().body) : std::nullopt;
        if (first)
            applyFirstPageReply(body);
        else
            applyNextPageReply(body);
    });
}

void InviteListModel::applyFirstPageReply(const std::optional<QByteArray> &body)
{
    const std::optional<QJsonObject> reply = successful(body);
    if (!reply) {
        m_type = Type::error;
    } else if (const auto list = listOf(*reply); !list) {
        m_type = Type::nodata;
    } else {
        m_reward35 = JsonReader::toInt64(list->first.value(QLatin1String("reward_3dot5_count"))).value_or(0);
        m_rewardGpt4 = JsonReader::toInt64(list->first.value(QLatin1String("reward_gpt4_count"))).value_or(0);
        m_infos = rows(list->second);
        m_type = Type::success;
        m_noMore = list->second.size() < pageSize;
    }
    Q_EMIT changed();
}

void InviteListModel::applyNextPageReply(const std::optional<QByteArray> &body)
{
    const std::optional<QJsonObject> reply = successful(body);
    if (!reply)
        return; // the user may pull again
    if (const auto list = listOf(*reply); !list) {
        m_noMore = true;
    } else {
        m_infos.append(rows(list->second));
        m_noMore = list->second.size() < pageSize;
    }
    Q_EMIT changed();
}
