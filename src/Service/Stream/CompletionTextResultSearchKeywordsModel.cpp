/*
 * Reads the data object of a keyword event into a record. The two plain strings go through the
 * shared reader and the nested search results through readSnippets; a failure in either rejects
 * the whole record.
 */
#include "Service/Stream/CompletionTextResultSearchKeywordsModel.h"

#include "Service/Stream/StreamJson.h"

#include <QJsonArray>

namespace AINetwork::CompletionText {

namespace {
// Missing or null counts as success and leaves `out` unset, whereas an empty array sets it to an
// empty list.
bool readSnippets(const QJsonValue &value, std::optional<QList<QMap<QString, QString>>> &out)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray())
        return false;
    // Collected locally so that `out` is untouched on failure: [{"a":"x"},{"a":5}] returns false
    // and the good first entry is dropped too.
    QList<QMap<QString, QString>> snippets;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isObject())
            return false;
        const QJsonObject object = item.toObject();
        QMap<QString, QString> snippet;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!it.value().isString())
                return false;
            snippet.insert(it.key(), it.value().toString());
        }
        snippets.append(snippet);
    }
    out = snippets;
    return true;
}
} // namespace

std::optional<ResultSearchKeywordsModel> ResultSearchKeywordsModel::fromJson(const QJsonObject &object)
{
    ResultSearchKeywordsModel record;
    const bool ok =
        StreamJson::readOptional(object, QStringLiteral("search_keywords"), record.search_keywords) &&
        StreamJson::readOptional(object, QStringLiteral("chat_model"), record.chat_model) &&
        readSnippets(object.value(QStringLiteral("search_snippets")), record.search_snippets);
    if (!ok)
        return std::nullopt;
    return record;
}

} // namespace AINetwork::CompletionText
