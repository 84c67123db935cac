/*
 * Keeps the chat page in step with one chat session and carries out what the user does in the
 * page. Once the page is ready, initPage() sends the whole starting state; until then updates are
 * held back by m_isInited. After that, store changes arrive through the message query, are
 * gathered as changed keys, and leave through the throttle as updates of the newest, tracked
 * messages. Tracking ends when those messages are settled. In the other direction,
 * webMessagesBox() sorts the page's actions into loading older messages, asking again, quoting,
 * opening links and previewing images.
 */
#include "WebPage/Transcript/ChatTranscript.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "App/Links/CommentOnStarLink.h"
#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ChatPageSettings.h"
#include "Core/Chat/ContactAttachments.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "WebPage/PageAddress.h"
#include "WebPage/Transcript/KSQuoteDisplayProvider.h"
#include "WebPage/Transcript/PolicyLink.h"
#include "WebPage/Transcript/QuestionLink.h"
#include "WebPage/WebPage.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QScreen>

Q_LOGGING_CATEGORY(lcTranscript, "orbel.page.transcript")

namespace {

// A function-local static, so the opener exists from its first use on; it is the desktop's own
// until setLinkOpener() replaces it for every transcript.
ChatTranscript::LinkOpener &linkOpener()
{
    static ChatTranscript::LinkOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// Starts empty, and calling an empty std::function throws, so openPageLink() checks it first.
std::function<void()> &policyWindowOpener()
{
    static std::function<void()> opener;
    return opener;
}

// A message without a source type doesn't count as an answer, nor as a question of the user in
// questionOf().
bool isAnswer(const AIDataChatMessage *message)
{
    const std::optional<ChatSourceObj> source = message->sourceType();
    return source && source->source() == ChatSourceObj::SourceType::other;
}

// Any status but these two counts as settled, an empty or failed one included, so deliverUpdate()
// doesn't keep tracking a message that will not go on.
bool isSettled(const AIDataChatMessage *message)
{
    const QString status = message->chatStatus();
    return status != QLatin1String("waitReceive") && status != QLatin1String("receiving");
}

// The stored ids of the latest answers: a JSON array of strings, else none.
std::optional<QStringList> storedRecentIds(const AIDataChatSession *session)
{
    if (!session)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(session->recentMsgIds().toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QStringList ids;
    for (const QJsonValue value : document.array()) {
        // One element that is no string voids the whole list: ["a1", 2] gives none. An empty array
        // gives a list without ids, which still counts as stored.
        if (!value.isString())
            return std::nullopt;
        ids.append(value.toString());
    }
    return ids;
}

// The cast of a null recipient gives null, so a session without one is treated as no group chat.
bool isGroupChat(const AIDataChatSession *session)
{
    return session && dynamic_cast<AIDataChatGroup *>(session->chatRecipient());
}

// The transcript that last built each page (the main window's, the side bar's).
QPointer<ChatTranscript> &lastBuilder(bool isOrbel)
{
    // One slot per page, as several transcripts can take turns on it. A QPointer becomes null when
    // its transcript is destroyed, so a new one created at the same address isn't taken for the
    // builder.
    static QPointer<ChatTranscript> builders[2];
    return builders[isOrbel ? 1 : 0];
}

} // namespace

ChatTranscript::ChatTranscript(AIDataChatSession *session, bool isOrbel, AIDataContact *contact,
                               QObject *parent)
    : QObject(parent)
    , m_viewModel(new ChatWebModel(this))
    , m_contact(contact)
    , m_isOrbel(isOrbel)
    , m_query(pageSize)
    , m_throttle(updateIntervalMs, [this] { deliverUpdate(); })
{
    m_viewModel->setIsOrbel(isOrbel);
    m_query.setSession(session);
    // Connected after the session is set, so a change signalled while setting it doesn't reach
    // onMessagesChanged().
    connect(&m_query, &SessionMessagesQuery::changed, this, &ChatTranscript::onMessagesChanged);

    GlobalStatus &status = GlobalStatus::shared();
    m_viewModel->updateFontSize(int(status.chatContenSize()));
    // Passing this as the context ends the connection with the transcript; the shared status
    // object would otherwise call into a destroyed one.
    connect(&status, &GlobalStatus::chatContenSizeChanged, this,
            [this, &status] { m_viewModel->updateFontSize(int(status.chatContenSize())); });
}

// A session deleted from the store is reported as none, so callers need one null check for both
// cases.
AIDataChatSession *ChatTranscript::session() const
{
    AIDataChatSession *session = m_query.session();
    return session && !session->isDeleted() ? session : nullptr;
}

QUrl ChatTranscript::htmlUrl()
{
    return PageAddress::pageUrl();
}

void ChatTranscript::setLinkOpener(LinkOpener opener)
{
    linkOpener() = std::move(opener);
}

void ChatTranscript::setPolicyWindowOpener(std::function<void()> opener)
{
    policyWindowOpener() = std::move(opener);
}

void ChatTranscript::appear()
{
    m_viewModel->setSession(session());
    // A page still loading asks for its state once it is ready ("init"): the transcript is built then.
    if (m_viewModel->isPageReady() && !pageShowsThis())
        initPage();
}

void ChatTranscript::setSession(AIDataChatSession *session)
{
    // Compared by id, so another object for the same session doesn't rebuild the page. A null
    // session passes through and empties the view.
    const AIDataChatSession *shown = m_viewModel->session();
    if (session && shown && shown->id() == session->id())
        return;
    m_query.setSession(session);
    m_viewModel->setSession(session);
    // From here until initPage() has run, updates and requests for older messages are dropped, so
    // none of them mixes the new session with the old page. A page not yet ready gets its state
    // when it sends "init".
    m_isInited = false;
    if (m_viewModel->isPageReady())
        initPage();
}

void ChatTranscript::setTheme(const QString &theme)
{
    if (theme == m_theme)
        return;
    const bool first = m_theme.isEmpty();
    m_theme = theme;
    if (first)
        return; // the page learns it with its initial state
    qCDebug(lcTranscript) << "appearance changed to" << theme;
    m_viewModel->updateTheme(theme);
}

// True while the page still holds what this transcript built. If it was built at ready count 1 and
// the page reloads, the count becomes 2 and the content is gone; if another transcript built the
// same page since, that one's messages are on it. Both cases need a new initPage().
bool ChatTranscript::pageShowsThis() const
{
    const int ready = m_viewModel->pageReadyCount();
    return m_isInited && ready >= 0 && ready == m_builtAtReady && lastBuilder(m_isOrbel) == this;
}

void ChatTranscript::initPage()
{
    // Noted before anything is sent, so pageShowsThis() compares against the page load this state
    // was meant for.
    m_builtAtReady = m_viewModel->pageReadyCount();
    lastBuilder(m_isOrbel) = this;
    m_viewModel->updateTheme(theme());
    m_viewModel->updateFontSize(int(GlobalStatus::shared().chatContenSize()));

    const QList<AIDataChatMessage *> &all = messages();
    // Only the newest pageSize messages go at first. A shorter conversation starts at 0, and the
    // page asks for the rest through "loadOlder".
    const qsizetype first = qMax<qsizetype>(0, all.size() - pageSize);

    AIDataChatSession *shown = m_viewModel->session();
    std::optional<QStringList> latestIds;
    if (const std::optional<QStringList> stored = storedRecentIds(shown)) {
        // Stored ids may name messages that are gone, so they are matched against the query first.
        // The last message stands in only when nothing usable is stored.
        latestIds = m_query.presentIds(*stored);
    } else if (!all.isEmpty()) {
        latestIds = QStringList{all.last()->id()};
    }

    QString groupTip;
    if (isGroupChat(shown) && !ChatPageSettings::groupTipClosed(UserDefaultHelper::shared()))
        groupTip =
            tr("🌟 New feature: Group chat now lets you chat with multiple AI bots at once! Just use @ to "
               "mention them in the input box. By default, one bot will answer if you don't mention "
               "multiples.");

    m_viewModel->callChatBridge(ChatBridgeCall::initMessage(records(all.mid(first)), latestIds, groupTip,
                                                            shown ? shown->id() : QString(),
                                                            first > 0 || m_query.hasOlder()));
    m_viewModel->scheduleGreeting();

    // The page now holds the full state, so counting starts from here and earlier changes are
    // forgotten; otherwise messages just sent would be taken for new ones.
    lastOperMsgId.reset();
    m_currentOperMsgIds.clear();
    m_msgCount = m_query.count();
    m_changedKeys.clear();
    m_isInited = true;
}

// Messages the view model makes no record of are skipped, so the result can be shorter than the
// list.
QList<ChatMessageRecord> ChatTranscript::records(const QList<AIDataChatMessage *> &list) const
{
    QList<ChatMessageRecord> made;
    made.reserve(list.size());
    for (const AIDataChatMessage *message : list) {
        if (std::optional<ChatMessageRecord> record = m_viewModel->handleAIDataChatMessage(message))
            made.append(std::move(*record));
    }
    return made;
}

// Sends the messages just before the one with this id, the oldest the page shows. With a page size
// of 20 and the id at position 50, positions 30 to 49 go; at position 5, with nothing older to
// load, 0 to 4 go. An id that isn't found sends nothing.
void ChatTranscript::sendOlderPage(const QString &id)
{
    if (!m_isInited)
        return;
    const QList<AIDataChatMessage *> &all = messages();
    const auto indexOf = [&all, &id] {
        const auto at = std::find_if(all.cbegin(), all.cend(),
                                     [&id](const AIDataChatMessage *message) { return message->id() == id; });
        return at == all.cend() ? qsizetype(-1) : at - all.cbegin();
    };
    qsizetype end = indexOf();
    if (end >= 0 && end < pageSize && m_query.hasOlder()) {
        // Loaded only when fewer than a full page lies before the id. Messages added in front move
        // its position, so it is looked up again.
        m_query.loadOlder(pageSize);
        end = indexOf();
    }
    if (end < 0)
        return;
    const qsizetype first = qMax<qsizetype>(0, end - pageSize);
    const AIDataChatSession *shown = m_viewModel->session();
    m_viewModel->callChatBridge(ChatBridgeCall::prependMessages(records(all.mid(first, end - first)),
                                                                first > 0 || m_query.hasOlder(),
                                                                shown ? shown->id() : QString()));
}

void ChatTranscript::onMessagesChanged()
{
    // Keys are gathered before the count is compared, because new messages start tracking there
    // and their update needs these keys.
    m_changedKeys.unite(m_query.takeChangedKeys());
    // The query already folded the changes of one turn into this call: the page's update follows at once.
    messageCountChanged(m_query.count());
    // When the number tracked stays the same, setTrackingCount() returns early, so the update is
    // triggered here. With nothing tracked the keys are dropped, or they would pile up and go out
    // with a later answer.
    if (m_trackingCount > 0)
        m_throttle.trigger();
    else
        m_changedKeys.clear();
}

// The count is the number of newest messages followed for updates; 0 stops following.
void ChatTranscript::setTrackingCount(int count)
{
    if (count == m_trackingCount)
        return;
    m_trackingCount = count;
    if (count > 0)
        m_throttle.trigger();
}

void ChatTranscript::deliverUpdate()
{
    const QList<AIDataChatMessage *> &all = messages();
    // Capped at the messages present, so mid() below never starts at a negative position after a
    // deletion.
    const qsizetype tracked = qMin<qsizetype>(m_trackingCount, all.size());
    if (tracked <= 0)
        return;
    const QList<AIDataChatMessage *> newest = all.mid(all.size() - tracked);
    // Only the messages that changed since the last update go: the page keeps the others by id.
    QList<AIDataChatMessage *> changed;
    for (AIDataChatMessage *message : newest) {
        if (m_changedKeys.contains(message->primaryKey()))
            changed.append(message);
    }
    m_changedKeys.clear();
    if (!changed.isEmpty())
        sendUpdate(changed);
    // The check comes after sending, so the final state of an answer reaches the page before
    // tracking stops. It covers all tracked messages, not just the changed ones: one still
    // receiving keeps the rest tracked.
    if (std::all_of(newest.cbegin(), newest.cend(), isSettled))
        setTrackingCount(0);
}

// Finds out how many messages were added and which answers are now the latest. Going from 4 to 6,
// the last two are looked at: a question and its answer make that answer the latest one, and both
// are tracked.
void ChatTranscript::messageCountChanged(int count)
{
    if (!m_isInited)
        return;
    if (count < m_msgCount) {
        // Messages were deleted: count from here, or the next ones would never be tracked.
        m_msgCount = count;
        return;
    }
    if (count == m_msgCount)
        return;
    const QList<AIDataChatMessage *> &all = messages();
    const int tracked = int(qMin<qsizetype>(count - m_msgCount, all.size()));
    m_msgCount = count;

    QStringList newIds;
    bool onlyAnswers = tracked > 0;
    for (const AIDataChatMessage *message : all.mid(all.size() - tracked)) {
        if (isAnswer(message))
            newIds.append(message->id());
        else
            onlyAnswers = false;
    }
    QStringList latest = newIds;
    const std::optional<QStringList> stored = storedRecentIds(m_viewModel->session());
    // Applies when nothing but answers came in after answerAgain() or answerWithBot() noted an id.
    // With a1 and a2 stored, a1 asked again and a3 arriving, the latest become a2 and a3.
    if (onlyAnswers && lastOperMsgId && !lastOperMsgId->isEmpty() && stored) {
        // Answers added to an earlier question replace the one they were asked for.
        latest = *stored;
        latest.removeAll(*lastOperMsgId);
        latest += newIds;
    } else {
        // A new question ends the earlier request; a leftover id would make later answers join the
        // old list.
        lastOperMsgId.reset();
    }
    writeRecentMsgIds(latest);
    // Set before tracking starts, because sendUpdate() sends this list with each update.
    m_currentOperMsgIds = latest;
    qCDebug(lcTranscript) << "recentMsg:" << latest;
    setTrackingCount(tracked);
}

void ChatTranscript::writeRecentMsgIds(const QStringList &ids)
{
    ManagedObjectContext *context = m_contact ? m_contact->managedObjectContext() : nullptr;
    if (!context)
        return;
    const QString json =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Indented));
    // Both pointers are guarded because the transcript or the context may be gone by the time the
    // block runs.
    context->perform([self = QPointer(this), context = QPointer(context), json] {
        if (!self || !context)
            return;
        if (AIDataChatSession *shown = self->m_viewModel->session())
            shown->setRecentMsgIds(json);
        context->saveData();
    });
}

void ChatTranscript::sendUpdate(const QList<AIDataChatMessage *> &list)
{
    if (!m_isInited)
        return;
    const AIDataChatSession *shown = m_viewModel->session();
    const bool groupChat = isGroupChat(shown);
    QList<ChatMessageRecord> records;
    for (const AIDataChatMessage *message : list) {
        // In a group chat, messages of format 1 are left out of updates.
        if (groupChat && message->messageFormat() == 1)
            continue;
        if (std::optional<ChatMessageRecord> record = m_viewModel->handleAIDataChatMessage(message))
            records.append(std::move(*record));
    }
    // Sent even when no record is left, since the list of latest ids may matter to the page by
    // itself.
    m_viewModel->callChatBridge(
        ChatBridgeCall::updateMessages(records, m_currentOperMsgIds, shown ? shown->id() : QString()));
}

// The single entry for the page's messages, chosen by action type; an unknown action is ignored.
void ChatTranscript::webMessagesBox(const PageMessage &msg)
{
    qCDebug(lcTranscript).noquote() << "chatprocess webMessagesBox"
                                    << QString::fromUtf8(
                                           QJsonDocument(msg.body()).toJson(QJsonDocument::Compact));
    const QString action = msg.actionType();
    if (action == QLatin1String("init")) {
        sendInitCookie();
        // An "init" that waited for this view (the page loaded ahead of it) may find the transcript built
        // already, when the view appeared on the ready page first: built once.
        if (!pageShowsThis())
            initPage();
    } else if (action == QLatin1String("loadOlder")) {
        sendOlderPage(msg.text(QStringLiteral("id")));
    } else if (action == QLatin1String("clickLink")) {
        const QString link = msg.text(QStringLiteral("data"));
        if (!link.isEmpty())
            openPageLink(link);
    } else if (action == QLatin1String("quoteAction")) {
        quoteMessage(msg.text(QStringLiteral("data")));
    } else if (action == QLatin1String("closeGroupChatTip")) {
        ChatPageSettings::setGroupTipClosed(UserDefaultHelper::shared());
        Analytics::log(GAEvent::chat_message_copied);
    } else if (action == QLatin1String("clickImg")) {
        showImagePreview(msg.text(QStringLiteral("imageUrl")));
    } else if (action == QLatin1String("searchOnLine")) {
        // Fields read as text forms: a missing "data" is "null", answered again without web search.
        answerAgain(msg.textForm(QStringLiteral("data")),
                    msg.textForm(QStringLiteral("isSearch")) == QLatin1String("search"),
                    msg.textForm(QStringLiteral("id")));
    } else if (action == QLatin1String("compareAction")) {
        compareAction(msg.textForm(QStringLiteral("data")), msg.textForm(QStringLiteral("id")));
    }
}

// The fixed kinds are tested before a member is looked up, so "search" and "none" can't be taken
// for a bot. A kind that matches nothing asks nothing and logs nothing. A search is logged as
// "web", the others under their own kind.
void ChatTranscript::compareAction(const QString &type, const QString &id)
{
    const auto logged = [](const QString &kind) {
        Analytics::log(GAEvent::chat_get_answer_from, QVariantMap{{QStringLiteral("type"), kind}});
    };
    if (type == QLatin1String("search")) {
        answerAgain(QStringLiteral("web"), true, id);
        logged(QStringLiteral("web"));
    } else if (type == QLatin1String("none")) {
        answerAgain(QStringLiteral("re_answer"), false, id);
        logged(type);
    } else if (AIDataChatPeople *member = ChatActions::memberOfKind(session(), type)) {
        answerWithBot(member, id);
        logged(type);
    }
}

// Uses the question the answer is linked to. Without a link, or without an answer, it walks back
// from the newest message to the user's last question, which may be null in a conversation that
// has none.
AIDataChatMessage *ChatTranscript::questionOf(AIDataChatMessage *answer) const
{
    if (answer && answer->askMessage())
        return answer->askMessage();
    const QList<AIDataChatMessage *> &all = messages();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        const std::optional<ChatSourceObj> source = (*it)->sourceType();
        if (source && source->source() == ChatSourceObj::SourceType::me)
            return *it;
    }
    return nullptr;
}

void ChatTranscript::answerAgain(const QString &type, bool search, const QString &id)
{
    if (m_query.count() < 2)
        return;
    // Noted before the request starts, so messageCountChanged() can put the new answer in this
    // one's place when it arrives.
    lastOperMsgId = id;
    AIDataChatMessage *answer = findMessage(id);
    AIDataChatMessage *question = questionOf(answer);
    AIDataChatSession *current = session();
    ChatActions *actions = AppContext::shared().chatActions();
    if (!question || !current || !actions)
        return;
    AIDataContact *partner = current->chatRecipient();
    // The bot that gave the answer is asked again; the recipient's default one steps in when the
    // answer is missing or came from no single bot.
    AIDataChatPeople *bot = answer ? dynamic_cast<AIDataChatPeople *>(answer->relatedRecipient()) : nullptr;
    if (!bot && partner)
        bot = partner->defaultRobot();
    // The two flags come from the type: "web" with search gives true and false, "re_answer"
    // without search gives false and true.
    actions->answerAgain(current, question, bot, type == QLatin1String("web") || search,
                         type == QLatin1String("re_answer"));
}

void ChatTranscript::answerWithBot(AIDataChatPeople *bot, const QString &id)
{
    if (m_query.count() < 2)
        return;
    lastOperMsgId = id;
    AIDataChatMessage *question = questionOf(findMessage(id));
    ChatActions *actions = AppContext::shared().chatActions();
    if (!question || !bot || !actions)
        return;
    // Reached once question and bot are known, so the sent-message count below doesn't grow for
    // requests that were dropped.
    actions->answerWithBot(session(), question, bot);
    AppContext &context = AppContext::shared();
    CommentOnStarLink::countSentMessage(context.defaults().localStorage(), context.commentOnStar());
}

QString ChatTranscript::removeMemberMentions(const QString &text) const
{
    return ChatActions::withoutMentions(session(), text);
}

void ChatTranscript::sendInitCookie()
{
    QUrl cookieUrl = PageAddress::serviceBaseUrl();
    QString path = cookieUrl.path();
    // Trailing slashes go first, or the joined path would hold a double one: "/api/" becomes
    // "/api/v1/image/sign-cookie", and a bare "/" becomes "/v1/image/sign-cookie".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    cookieUrl.setPath(path + QStringLiteral("/v1/image/sign-cookie"));
    m_viewModel->callChatBridge(ChatBridgeCall::initCookie(cookieUrl.toString(QUrl::FullyEncoded)));
}

void ChatTranscript::openPageLink(const QString &link)
{
    // The program's own links are matched first: questions are asked in this session and policy
    // links open a window, so neither gets as far as the scheme check for outside links.
    UserDefaultHelper &defaults = UserDefaultHelper::shared();
    if (const std::optional<QString> question =
            QuestionLink::question(ChatPageSettings::questionLinkPrefix(defaults), link)) {
        if (ChatActions *actions = AppContext::shared().chatActions())
            actions->askQuestionLink(session(), *question);
        return;
    }
    if (PolicyLink::matches(ChatPageSettings::policyLinkPrefix(defaults), link)) {
        if (policyWindowOpener())
            policyWindowOpener()();
        return;
    }
    // Links come from answers: only web and mail addresses leave the program.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || !WebPage::isOpenableLink(url)) {
        qCDebug(lcTranscript) << "refused to open a link of scheme" << url.scheme();
        return;
    }
    if (linkOpener())
        linkOpener()(WebPage::linkToOpen(url));
}

AIDataChatMessage *ChatTranscript::findMessage(const QString &id) const
{
    for (AIDataChatMessage *message : messages()) {
        if (message->id() == id)
            return message;
    }
    return nullptr;
}

void ChatTranscript::quoteMessage(const QString &id)
{
    Analytics::log(GAEvent::chat_message_quoted);
    AIDataContact *contact = m_contact;
    if (!contact)
        return;
    ContactAttachments &attachments = ContactAttachments::shared();
    const AIDataChatMessage *message = findMessage(id);
    // A message with an image is quoted as that image alone, and its text is left out.
    if (message && !message->quoteImageUrl().isEmpty()) {
        attachments.quoteImage(contact, message->quoteImageUrl(), message->quoteImageId());
        return;
    }
    // An image attached earlier is cleared first, so it doesn't stay beside the quoted text. An id
    // that isn't found quotes an empty text.
    attachments.clearRecentChatImage(contact);
    attachments.quoteText(contact, message ? message->message() : QString());
}

QSize ChatTranscript::previewSize(const QSizeF &points)
{
    if (points.width() <= 0 || points.height() <= 0)
        return {};
    // Half the width, kept within 200 to 1000, sets the scale for the height, which is then kept
    // within 100 to 800. So 1600 × 1200 gives 800 × 600, while 3000 × 200 gives 1000 × 100: at the
    // limits the image's proportions are not kept.
    const qreal width = qBound<qreal>(200, points.width() / 2, 1000);
    const qreal height = qBound<qreal>(100, points.height() * width / points.width(), 800);
    return QSize(qRound(width), qRound(height));
}

void ChatTranscript::showImagePreview(const QString &url)
{
    if (url.isEmpty())
        return;
    KSQuoteDisplayProvider(url).image(this, [this, url](const QImage &image) {
        // Checked when the image arrives, not when it is asked for; a failed load or a missing
        // opener shows nothing.
        if (image.isNull() || !m_previewOpener)
            return;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
        // The image's size is in pixels, so it is divided by the screen's scale first: 1600 × 1200
        // at scale 2 is 800 × 600 points and opens at 400 × 300.
        const QSize size = previewSize(QSizeF(image.size()) / scale);
        if (size.isValid())
            m_previewOpener(url, size);
    });
}
