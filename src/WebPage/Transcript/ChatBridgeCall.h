#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct ChatMessageRecord;
struct QuickAskMessage;

// One call from the program into the chat page: `window.chatBridge("<name>", <payload>)`. The name is one
// of the page's fixed calls; the payload is written as JSON, so any text in it stays a JavaScript string.
class ChatBridgeCall
{
public:
    enum class Name {
        UpdateTheme,
        UpdateFontSize,
        InitMessage,
        UpdateMessages,
        PrependMessages,
        InitCookie,
        Logout,
        UpdateResultMessage
    };

    ChatBridgeCall(Name name, const QJsonObject &payload = QJsonObject());

    Name name() const { return m_name; }
    QJsonObject payload() const { return m_payload; }
    // The JavaScript statement to evaluate in the page. It carries the payload as it stands (with the
    // access token for "initCookie"), so it is never logged.
    QString script() const;

    static QString nameText(Name name);

    // The page's calls with their payloads.
    // "updateTheme" of the chat page ("isGroupChat" is "1" or "0") ...
    static ChatBridgeCall updateTheme(const QString &theme, const QJsonObject &localizable, bool isGroupChat);
    // ... and of the quick-ask page (no "isGroupChat").
    static ChatBridgeCall updateResultTheme(const QString &theme, const QString &copiedText);
    // Nothing for a size under 11 points.
    static std::optional<ChatBridgeCall> updateFontSize(int size);
    // "latestIds" none means no latest answer (sent as [null]); groupTip and sessionId are left out when
    // empty; "hasOlder": the conversation has messages before these (the page asks for them by page).
    static ChatBridgeCall initMessage(const QList<ChatMessageRecord> &messages,
                                      const std::optional<QStringList> &latestIds, const QString &groupTip,
                                      const QString &sessionId, bool hasOlder = false);
    // The page of messages just before the oldest one shown, oldest first.
    static ChatBridgeCall prependMessages(const QList<ChatMessageRecord> &messages, bool hasOlder,
                                          const QString &sessionId);
    // Each record carries `sessionId` (left out when empty).
    static ChatBridgeCall updateMessages(const QList<ChatMessageRecord> &messages,
                                         const QStringList &latestIds, const QString &sessionId);
    // The address alone: the page has no use for the sign-in token, so it never gets it.
    static ChatBridgeCall initCookie(const QString &signCookieUrl);
    static ChatBridgeCall logout();
    static ChatBridgeCall updateResultMessage(const QuickAskMessage &message);

private:
    Name m_name;
    QJsonObject m_payload;
};
