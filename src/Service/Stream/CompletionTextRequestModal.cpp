/*
 * Builds the JSON body of a streamed completion request. The constructor fills in the app name,
 * time zone and app version, the caller sets the public members, and toJson writes them out as
 * they stand at that moment, so later changes do not reach a body already made.
 */
#include "Service/Stream/CompletionTextRequestModal.h"

#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"

#include <QJsonArray>
#include <QTimeZone>

namespace AINetwork::CompletionText {

namespace {
template <typename T>
void insertWhenSet(QJsonObject &object, const QString &key, const std::optional<T> &value)
{
    // Presence decides, not the value: search set to false is sent as false, while an unset search
    // leaves the key out.
    if (value)
        object.insert(key, *value);
}
} // namespace

RequestModal::RequestModal()
    : appName(AINetwork::appName())
    , m_tzName(QString::fromUtf8(QTimeZone::systemTimeZoneId()))
    , m_appVersion(AINetwork::PublicConfigure::shared().appVersion())
{}

QJsonObject RequestModal::toJson() const
{
    // These keys are sent even when nothing was assigned; an untouched prompt goes out as an empty
    // string.
    QJsonObject object{
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("stream"), stream},
        {QStringLiteral("tz_name"), m_tzName},
        {QStringLiteral("app_name"), appName},
        {QStringLiteral("app_version"), m_appVersion},
        {QStringLiteral("from"), from},
        {QStringLiteral("prompt_key"), promptKey},
    };
    insertWhenSet(object, QStringLiteral("system"), system);
    insertWhenSet(object, QStringLiteral("cid"), cid);
    insertWhenSet(object, QStringLiteral("eid"), eid);
    insertWhenSet(object, QStringLiteral("model"), model);
    // A string list needs turning into a JSON array first, so the template does not fit; a set but
    // empty list is sent as [].
    if (chatModels)
        object.insert(QStringLiteral("chat_models"), QJsonArray::fromStringList(*chatModels));
    insertWhenSet(object, QStringLiteral("search"), search);
    insertWhenSet(object, QStringLiteral("filter_search_history"), filter_search_history);
    insertWhenSet(object, QStringLiteral("re_answer_by_mid"), re_answer_by_mid);
    insertWhenSet(object, QStringLiteral("auto_search"), auto_search);
    insertWhenSet(object, QStringLiteral("image_id"), imageId);
    insertWhenSet(object, QStringLiteral("force_ocr"), forceOcr);
    return object;
}

} // namespace AINetwork::CompletionText
