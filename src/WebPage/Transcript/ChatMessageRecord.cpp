/*
 * Turns one chat message into the JSON object the page's calls carry: the fixed fields are written
 * every time, the optional ones after them when set.
 */
#include "WebPage/Transcript/ChatMessageRecord.h"

namespace {

// A value that is set but empty is still written, as "", so the page can tell it from an unset
// one, whose key is missing.
void insertIfSet(QJsonObject &object, const char *key, const std::optional<QString> &value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

} // namespace

QJsonObject ChatMessageRecord::toJson() const
{
    // The page gets the sender as a word, so fromUser false gives "assistant"; "type" is "text"
    // for every record.
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("role"), fromUser ? QStringLiteral("user") : QStringLiteral("assistant")},
        {QStringLiteral("type"), QStringLiteral("text")},
        {QStringLiteral("isGuide"), isGuide},
        {QStringLiteral("isProcessing"), isProcessing},
        {QStringLiteral("isLoading"), isLoading},
        {QStringLiteral("isError"), isError},
        {QStringLiteral("errorType"), errorType},
        {QStringLiteral("createAt"), createAt},
    };
    insertIfSet(object, "content", content);
    insertIfSet(object, "policy", policy);
    insertIfSet(object, "policyDes", policyDes);
    insertIfSet(object, "searchKeywords", searchKeywords);
    insertIfSet(object, "avatar", avatar);
    insertIfSet(object, "people", people);
    insertIfSet(object, "promptName", promptName);
    insertIfSet(object, "promptImage", promptImage);
    insertIfSet(object, "model", model);
    insertIfSet(object, "imageUrl", imageUrl);
    insertIfSet(object, "quoteText", quoteText);
    if (isAnswer4Image)
        object.insert(QStringLiteral("isAnswer4Image"), true);
    return object;
}
