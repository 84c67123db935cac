/*
 * Builds the calls the program makes into the chat page and writes each one out as a line of
 * JavaScript. Each static builder pairs a fixed call name with a JSON payload, in the field names
 * and value forms that call uses. The result is a plain value that keeps no link to the records it
 * was built from. Nothing reaches the page here: script() turns the value into text, and
 * evaluating that text is the caller's work.
 */
#include "WebPage/Transcript/ChatBridgeCall.h"

#include "WebPage/Transcript/ChatMessageRecord.h"
#include "WebPage/Transcript/QuickAskMessage.h"

#include <QJsonDocument>

ChatBridgeCall::ChatBridgeCall(Name name, const QJsonObject &payload)
    : m_name(name)
    , m_payload(payload)
{}

// These words are the page's half of the contract: a name changed here without the same change in
// the page makes a call the page doesn't know.
QString ChatBridgeCall::nameText(Name name)
{
    // With no default branch, a compiler that checks enum switches can point out a name added to
    // Name but not here.
    switch (name) {
    case Name::UpdateTheme:
        return QStringLiteral("updateTheme");
    case Name::UpdateFontSize:
        return QStringLiteral("updateFontSize");
    case Name::InitMessage:
        return QStringLiteral("initMessage");
    case Name::UpdateMessages:
        return QStringLiteral("updateMessages");
    case Name::PrependMessages:
        return QStringLiteral("prependMessages");
    case Name::InitCookie:
        return QStringLiteral("initCookie");
    case Name::Logout:
        return QStringLiteral("logout");
    case Name::UpdateResultMessage:
        return QStringLiteral("updateResultMessage");
    }
    // Reached only for a value outside the enum; script() would then write an empty call name.
    return QString();
}

// A font size call, for example, becomes window.chatBridge("updateFontSize", {"size":14}).
QString ChatBridgeCall::script() const
{
    // A call without fields, such as logout, still passes an object, so the page's second argument
    // is never undefined.
    QString payload = QStringLiteral("{}");
    if (!m_payload.isEmpty()) {
        // Compact: a whole transcript's call is built and parsed several times faster than indented.
        payload = QString::fromUtf8(QJsonDocument(m_payload).toJson(QJsonDocument::Compact));
        // Line and paragraph separators are valid in JSON but ended string literals in older script
        // engines; escaped they mean the same to both.
        payload.replace(QChar(0x2028), QStringLiteral("\\u2028"));
        payload.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    }
    // The name goes between the quotes unescaped, which holds because nameText() returns fixed
    // words and no outside text.
    return QStringLiteral("window.chatBridge(\"") + nameText(m_name) + QStringLiteral("\", ") + payload +
           QLatin1Char(')');
}

ChatBridgeCall ChatBridgeCall::updateTheme(const QString &theme, const QJsonObject &localizable,
                                           bool isGroupChat)
{
    return ChatBridgeCall(Name::UpdateTheme,
                          QJsonObject{{QStringLiteral("theme"), theme},
                                      {QStringLiteral("localizable"), localizable},
                                      {QStringLiteral("isGroupChat"),
                                       isGroupChat ? QStringLiteral("1") : QStringLiteral("0")}});
}

// Shares the call name "updateTheme" with the chat page's version; here "localizable" holds the
// single text "copied".
ChatBridgeCall ChatBridgeCall::updateResultTheme(const QString &theme, const QString &copiedText)
{
    return ChatBridgeCall(
        Name::UpdateTheme,
        QJsonObject{{QStringLiteral("theme"), theme},
                    {QStringLiteral("localizable"), QJsonObject{{QStringLiteral("copied"), copiedText}}}});
}

std::optional<ChatBridgeCall> ChatBridgeCall::updateFontSize(int size)
{
    // A size of 10 yields no call at all, while 11 yields {"size":11}; callers must check the
    // result before using it.
    if (size < 11)
        return std::nullopt;
    return ChatBridgeCall(Name::UpdateFontSize, QJsonObject{{QStringLiteral("size"), size}});
}

ChatBridgeCall ChatBridgeCall::initMessage(const QList<ChatMessageRecord> &messages,
                                           const std::optional<QStringList> &latestIds,
                                           const QString &groupTip, const QString &sessionId, bool hasOlder)
{
    QJsonArray records;
    for (const ChatMessageRecord &message : messages)
        records.append(message.toJson());
    // A list that is present but empty is sent as [], which the page can tell apart from the
    // [null] of no list.
    const QJsonArray latest =
        latestIds ? QJsonArray::fromStringList(*latestIds) : QJsonArray{QJsonValue::Null};
    QJsonObject payload{{QStringLiteral("messages"), records},
                        {QStringLiteral("latestIds"), latest},
                        {QStringLiteral("isDeviceLogIn"), false}};
    // Written only when true, so a missing "hasOlder" stands for false; prependMessages writes it
    // both ways.
    if (hasOlder)
        payload.insert(QStringLiteral("hasOlder"), true);
    if (!groupTip.isEmpty())
        payload.insert(QStringLiteral("groupTip"), groupTip);
    if (!sessionId.isEmpty())
        payload.insert(QStringLiteral("sessionId"), sessionId);
    return ChatBridgeCall(Name::InitMessage, payload);
}

ChatBridgeCall ChatBridgeCall::updateMessages(const QList<ChatMessageRecord> &messages,
                                              const QStringList &latestIds, const QString &sessionId)
{
    QJsonArray records;
    // The session id goes into each record here, not once beside the list as in initMessage. It is
    // added to the JSON object made for this call, so the caller's records stay as they were.
    for (const ChatMessageRecord &message : messages) {
        QJsonObject record = message.toJson();
        if (!sessionId.isEmpty())
            record.insert(QStringLiteral("sessionId"), sessionId);
        records.append(record);
    }
    return ChatBridgeCall(Name::UpdateMessages,
                          QJsonObject{{QStringLiteral("msgs"), records},
                                      {QStringLiteral("ids"), QJsonArray::fromStringList(latestIds)}});
}

// The list goes out in the order given, so the caller must pass it oldest first. "hasOlder" false
// tells the page that nothing is left to ask for.
ChatBridgeCall ChatBridgeCall::prependMessages(const QList<ChatMessageRecord> &messages, bool hasOlder,
                                               const QString &sessionId)
{
    QJsonArray records;
    for (const ChatMessageRecord &message : messages)
        records.append(message.toJson());
    QJsonObject payload{{QStringLiteral("msgs"), records}, {QStringLiteral("hasOlder"), hasOlder}};
    if (!sessionId.isEmpty())
        payload.insert(QStringLiteral("sessionId"), sessionId);
    return ChatBridgeCall(Name::PrependMessages, payload);
}

ChatBridgeCall ChatBridgeCall::initCookie(const QString &signCookieUrl)
{
    return ChatBridgeCall(Name::InitCookie, QJsonObject{{QStringLiteral("url"), signCookieUrl}});
}

ChatBridgeCall ChatBridgeCall::logout()
{
    return ChatBridgeCall(Name::Logout);
}

ChatBridgeCall ChatBridgeCall::updateResultMessage(const QuickAskMessage &message)
{
    return ChatBridgeCall(Name::UpdateResultMessage, message.toJson());
}
