#pragma once

#include "Store/Entities/AIDataChatSession.h"
#include "Store/Values/ChatSourceObj.h"
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/ChatMessageRecord.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AIDataChatMessage;
class AIDataChatPeople;
class WebModel;

// The bridge object of one chat transcript: drives the main window's or the side bar's chat page (chosen
// by isOrbel at each call), sends the theme and text size, turns stored messages into the page's
// records, tells the page when the user signs out, and posts a bot's greeting into its first chat.
// Main thread.
class ChatWebModel : public QObject
{
    Q_OBJECT
public:
    // Where page calls go: the side bar's page (true) or the main window's (false).
    using BridgeWriter = std::function<void(bool isOrbel, const ChatBridgeCall &call)>;

    static constexpr int greetingDelayMs = 100;

    explicit ChatWebModel(QObject *parent = nullptr);

    AIDataChatSession *session() const;
    bool isOrbel() const { return m_isOrbel; }
    void setIsOrbel(bool isOrbel) { m_isOrbel = isOrbel; }

    // Gives the model its session. A session new to the chosen page fails the answers a request that no
    // longer runs left waiting.
    void setSession(AIDataChatSession *session);
    // Posts the bot's greeting 0.1 s later when the session is the bot's first, still empty, chat.
    void scheduleGreeting();
    void postGreeting();

    void callChatBridge(const ChatBridgeCall &call) const;
    // The chosen page has said it is ready for its state (always, while calls are recorded).
    bool isPageReady() const;
    // How many times the chosen page has said it is ready; -1 while calls are recorded and no page is made
    // (each "init" counts as new).
    int pageReadyCount() const;
    // "light" or "dark", with the page's interface texts.
    void updateTheme(const QString &theme) const;
    // Sizes under 11 points send nothing.
    void updateFontSize(int size) const;
    // The page's record of a stored message; none when the page does not show it (a group chat's greeting).
    std::optional<ChatMessageRecord> handleAIDataChatMessage(const AIDataChatMessage *message) const;
    // The page's interface texts, adjusted to the session's chat partner.
    QJsonObject localizable() const;

    // The two chat pages, made on first use and kept for the run.
    static WebModel *mainWebModel();
    static WebModel *sideBarWebModel();
    static WebModel *webModel(bool isOrbel);
    // Deletes the two pages (they are made again when asked for); done when the program quits, and by tests
    // before their application object goes.
    static void releasePages();
    // The id of the session last given to each page.
    static std::optional<QString> shownSessionId(bool isOrbel);

    // Replaces where page calls go (tests record them); an empty writer restores the pages.
    static void setBridgeWriter(BridgeWriter writer);

private:
    bool isGroupChat() const;
    std::optional<ChatSourceObj::SourceType> sourceOf(const AIDataChatMessage *message) const;
    std::optional<QString> avatarOf(const AIDataChatPeople *bot) const;

    QPointer<AIDataChatSession> m_session;
    bool m_isOrbel = true;
    // "<avatar>.avatar" by stored avatar value.
    mutable QHash<QString, std::optional<QString>> m_avatarNames;
    // Who wrote a message, by stored value.
    mutable QHash<QString, std::optional<ChatSourceObj::SourceType>> m_sources;
};
