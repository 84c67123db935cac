/*
 * Builds the JSON object that describes one answer to the page. Role, type and guide flag are
 * fixed; the rest comes from the fields. "errorType" is sent even when empty, unlike the optional
 * entries added at the end.
 */
#include "WebPage/Transcript/QuickAskMessage.h"

QJsonObject QuickAskMessage::toJson() const
{
    QJsonObject object{
        {QStringLiteral("content"), content},
        {QStringLiteral("isGuide"), false},
        {QStringLiteral("role"), QStringLiteral("assistant")},
        {QStringLiteral("type"), QStringLiteral("text")},
        {QStringLiteral("isError"), isError},
        {QStringLiteral("errorType"), errorType},
        {QStringLiteral("isProcessing"), isProcessing},
        {QStringLiteral("isLoading"), isLoading},
    };
    if (!id.isEmpty())
        object.insert(QStringLiteral("id"), id);
    // The error type serves as the key: type "quota" with caption "Upgrade" gives {"quota":
    // "Upgrade"}.
    if (!errorType.isEmpty())
        object.insert(QStringLiteral("errorAction"), QJsonObject{{errorType, errorAction}});
    if (!createAt.isEmpty())
        object.insert(QStringLiteral("createAt"), createAt);
    return object;
}
