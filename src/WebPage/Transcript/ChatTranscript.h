#pragma once

#include "Foundation/LatestThrottle.h"
#include "Store/Entities/AIDataContact.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "WebPage/Transcript/PageMessage.h"
#include "WebPage/Transcript/SessionMessagesQuery.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class AIDataChatMessage;
class AIDataChatPeople;
class AIDataChatSession;

// What the transcript view of one session does, apart from showing the page: it sends the whole
// conversation when the view appears, when the session changes and when the page asks for it, then only
// the newest messages while answers arrive (at most one update per 0.5 s), keeps the session's list of
// the latest answer ids, and carries out the page's actions. Main thread.
class ChatTranscript : public QObject
{
    Q_OBJECT
public:
    // Opens a link outside the program; true when it was handed on.
    using LinkOpener = std::function<bool(const QUrl &url)>;
    // Shows the image preview window for an image address at a size in points.
    using PreviewOpener = std::function<void(const QString &url, const QSize &size)>;

    static constexpr int updateIntervalMs = 500;
    // Opening a conversation sends its newest messages; older ones go by page as the page scrolls up.
    static constexpr int pageSize = 50;

    ChatTranscript(AIDataChatSession *session, bool isOrbel, AIDataContact *contact,
                   QObject *parent = nullptr);

    ChatWebModel *viewModel() { return m_viewModel; }
    AIDataChatSession *session() const;
    AIDataContact *contact() const { return m_contact; }
    bool isOrbel() const { return m_isOrbel; }
    // The conversation's newest messages, those the page may show, oldest first: the first page when it
    // opens, the older pages the page asked for and every message added since.
    const QList<AIDataChatMessage *> &messages() const { return m_query.messages(); }

    // The view came on screen.
    void appear();
    // The view shows another session now.
    void setSession(AIDataChatSession *session);
    // "light" or "dark"; a change is sent to the page.
    void setTheme(const QString &theme);
    QString theme() const { return m_theme.isEmpty() ? QStringLiteral("light") : m_theme; }

    void initPage();
    // This transcript built the page last, and the page has not loaded again since.
    bool pageShowsThis() const;
    // The page of messages before the message `id` (the oldest the page shows).
    void sendOlderPage(const QString &id);
    void messageCountChanged(int count);

    // The page's actions.
    void webMessagesBox(const PageMessage &msg);
    void openPageLink(const QString &link);
    AIDataChatMessage *findMessage(const QString &id) const;
    void showImagePreview(const QString &url);
    // Another answer to the question of the answer `id`: from the same bot ("re_answer" sets the
    // answer-again flag; "web" or `search` asks for web search), or sent again as a new message when the
    // question quoted a text or an image. Needs two messages in the session.
    void answerAgain(const QString &type, bool search, const QString &id);
    // The answer's question answered again by `bot` (a comparison); counts as a sent message for the
    // rating prompt.
    void answerWithBot(AIDataChatPeople *bot, const QString &id);
    // In a group chat, the text without "@" + a member's name, trimmed; otherwise the text as it is.
    QString removeMemberMentions(const QString &text) const;
    void setPreviewOpener(PreviewOpener opener) { m_previewOpener = std::move(opener); }

    // The preview window's size for an image of `points`: half its width within 200 ... 1000, the height
    // that keeps its shape within 100 ... 800.
    static QSize previewSize(const QSizeF &points);
    // "https://" + the service host + "/index.html" on the page scheme.
    static QUrl htmlUrl();

    // Set by the actions that ask for another answer to an existing one.
    std::optional<QString> lastOperMsgId;
    const QStringList &currentOperMsgIds() const { return m_currentOperMsgIds; }
    int msgCount() const { return m_msgCount; }
    int trackingCount() const { return m_trackingCount; }
    bool isInited() const { return m_isInited; }

    // Where links and the bot policy go (tests record them); by default the desktop opens links, and the
    // shell sets the bots' disclaimer window as the policy's.
    static void setLinkOpener(LinkOpener opener);
    static void setPolicyWindowOpener(std::function<void()> opener);

private:
    void onMessagesChanged();
    void setTrackingCount(int count);
    void deliverUpdate();
    void sendUpdate(const QList<AIDataChatMessage *> &messages);
    void writeRecentMsgIds(const QStringList &ids);
    void sendInitCookie();
    void quoteMessage(const QString &id);
    QList<ChatMessageRecord> records(const QList<AIDataChatMessage *> &messages) const;
    void compareAction(const QString &type, const QString &id);
    // The answer's question, else the newest message of the user's own.
    AIDataChatMessage *questionOf(AIDataChatMessage *answer) const;

    ChatWebModel *m_viewModel;
    QPointer<AIDataContact> m_contact;
    bool m_isOrbel;
    QString m_theme;
    SessionMessagesQuery m_query;
    LatestThrottle m_throttle;
    QStringList m_currentOperMsgIds;
    int m_msgCount = 0;
    bool m_isInited = false;
    // The page's ready count when the transcript was last built.
    int m_builtAtReady = 0;
    int m_trackingCount = 0;
    // Store keys of the messages changed since the page's last update.
    QSet<qint64> m_changedKeys;
    PreviewOpener m_previewOpener;
};
