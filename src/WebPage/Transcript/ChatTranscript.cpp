#include "WebPage/Transcript/ChatTranscript.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/AIChatManage.h"
#include "Core/Chat/ContactAttachments.h"
#include "App/AppContext.h"
#include "App/Links/CommentOnStarLink.h"
#include "App/GlobalStatus.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Core/Chat/ChatPageSettings.h"
#include "WebPage/Transcript/KSQuoteDisplayProvider.h"
#include "WebPage/PageAddress.h"
#include "WebPage/Transcript/QuestionLink.h"
#include "WebPage/WebPage.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTranscript, "orbel.page.transcript")

namespace {

ChatTranscript::LinkOpener &linkOpener()
{
    static ChatTranscript::LinkOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

std::function<void()> &policyWindowOpener()
{
    static std::function<void()> opener;
    return opener;
}

bool isAnswer(const AIDataChatMessage *message)
{
    const std::optional<ChatSourceObj> source = message->sourceType();
    return source && source->source() == ChatSourceObj::SourceType::other;
}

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
        if (!value.isString())
            return std::nullopt;
        ids.append(value.toString());
    }
    return ids;
}

bool isGroupChat(const AIDataChatSession *session)
{
    return session && dynamic_cast<AIDataChatGroup *>(session->chatRecipient());
}

} // namespace

ChatTranscript::ChatTranscript(AIDataChatSession *session, bool isOrbel, AIDataContact *contact,
                               QObject *parent)
    : QObject(parent)
    , m_viewModel(new ChatWebModel(this))
    , m_contact(contact)
    , m_isOrbel(isOrbel)
    , m_throttle(updateIntervalMs, [this] { deliverUpdate(); })
{
    m_viewModel->setIsOrbel(isOrbel);
    m_query.setSession(session);
    connect(&m_query, &SessionMessagesQuery::changed, this, &ChatTranscript::onMessagesChanged);

    GlobalStatus &status = GlobalStatus::shared();
    m_viewModel->updateFontSize(int(status.chatContenSize()));
    connect(&status, &GlobalStatus::chatContenSizeChanged, this,
            [this, &status] { m_viewModel->updateFontSize(int(status.chatContenSize())); });
}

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
    initPage();
}

void ChatTranscript::setSession(AIDataChatSession *session)
{
    const AIDataChatSession *shown = m_viewModel->session();
    if (session && shown && shown->id() == session->id())
        return;
    m_query.setSession(session);
    m_viewModel->setSession(session);
    m_isInited = false;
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

void ChatTranscript::initPage()
{
    m_viewModel->updateTheme(theme());
    m_viewModel->updateFontSize(int(GlobalStatus::shared().chatContenSize()));

    const QList<AIDataChatMessage *> &all = messages();
    QList<ChatMessageRecord> records;
    records.reserve(all.size());
    for (const AIDataChatMessage *message : all) {
        if (std::optional<ChatMessageRecord> record = m_viewModel->handleAIDataChatMessage(message))
            records.append(std::move(*record));
    }

    AIDataChatSession *shown = m_viewModel->session();
    std::optional<QStringList> latestIds;
    if (const std::optional<QStringList> stored = storedRecentIds(shown)) {
        const QSet<QString> wanted(stored->cbegin(), stored->cend());
        latestIds = QStringList();
        for (const AIDataChatMessage *message : all) {
            if (wanted.contains(message->id()))
                latestIds->append(message->id());
        }
    } else if (!all.isEmpty()) {
        latestIds = QStringList{all.last()->id()};
    }

    QString groupTip;
    if (isGroupChat(shown) && !ChatPageSettings::groupTipClosed(UserDefaultHelper::shared()))
        groupTip =
            tr("🌟 New feature: Group chat now lets you chat with multiple AI bots at once! Just use @ to "
               "mention them in the input box. By default, one bot will answer if you don't mention "
               "multiples.");

    m_viewModel->callChatBridge(
        ChatBridgeCall::initMessage(records, latestIds, groupTip, shown ? shown->id() : QString()));
    m_viewModel->scheduleGreeting();

    lastOperMsgId.reset();
    m_currentOperMsgIds.clear();
    m_msgCount = int(all.size());
    m_isInited = true;
}

void ChatTranscript::onMessagesChanged()
{
    const int count = int(messages().size());
    QTimer::singleShot(0, this, [this, count] { messageCountChanged(count); });
    if (m_trackingCount > 0)
        m_throttle.trigger();
}

void ChatTranscript::setTrackingCount(int count)
{
    if (count == m_trackingCount)
        return;
    m_trackingCount = count;
    onMessagesChanged();
}

void ChatTranscript::deliverUpdate()
{
    const QList<AIDataChatMessage *> &all = messages();
    const qsizetype tracked = qMin<qsizetype>(m_trackingCount, all.size());
    if (tracked > 0)
        updateMessages(all.mid(all.size() - tracked));
}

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
    if (onlyAnswers && lastOperMsgId && !lastOperMsgId->isEmpty() && stored) {
        // Answers added to an earlier question replace the one they were asked for.
        latest = *stored;
        latest.removeAll(*lastOperMsgId);
        latest += newIds;
    } else {
        lastOperMsgId.reset();
    }
    writeRecentMsgIds(latest);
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
    context->perform([self = QPointer(this), context = QPointer(context), json] {
        if (!self || !context)
            return;
        if (AIDataChatSession *shown = self->m_viewModel->session())
            shown->setRecentMsgIds(json);
        context->saveData();
    });
}

void ChatTranscript::updateMessages(const QList<AIDataChatMessage *> &list)
{
    if (!m_isInited || list.isEmpty())
        return;
    const bool settled = std::all_of(list.cbegin(), list.cend(), isSettled);
    const AIDataChatSession *shown = m_viewModel->session();
    const bool groupChat = isGroupChat(shown);
    QList<ChatMessageRecord> records;
    for (const AIDataChatMessage *message : list) {
        if (groupChat && message->messageFormat() == 1)
            continue;
        if (std::optional<ChatMessageRecord> record = m_viewModel->handleAIDataChatMessage(message))
            records.append(std::move(*record));
    }
    m_viewModel->callChatBridge(
        ChatBridgeCall::updateMessages(records, m_currentOperMsgIds, shown ? shown->id() : QString()));
    if (settled)
        setTrackingCount(0);
}

void ChatTranscript::webMessagesBox(const PageMessage &msg)
{
    qCDebug(lcTranscript).noquote() << "chatprocess webMessagesBox"
                                    << QString::fromUtf8(
                                           QJsonDocument(msg.body()).toJson(QJsonDocument::Compact));
    const QString action = msg.actionType();
    if (action == QLatin1String("init")) {
        sendInitCookie();
        initPage();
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

void ChatTranscript::compareAction(const QString &type, const QString &id)
{
    const auto logged = [&type] {
        Analytics::log(GAEvent::chat_get_answer_from, QVariantMap{{QStringLiteral("type"), type}});
    };
    if (type == QLatin1String("search")) {
        answerAgain(QStringLiteral("web"), true, id);
        Analytics::log(GAEvent::chat_get_answer_from,
                       QVariantMap{{QStringLiteral("type"), QStringLiteral("web")}});
    } else if (type == QLatin1String("none")) {
        answerAgain(QStringLiteral("re_answer"), false, id);
        logged();
    } else if (type == QLatin1String("claude2") || type == QLatin1String("gpt-4")) {
        const PeopleObj::ChatbotType kind = type == QLatin1String("claude2")
                                                ? PeopleObj::ChatbotType::claude2Bot
                                                : PeopleObj::ChatbotType::gpt4Bot;
        AIDataChatSession *current = session();
        auto *group = current ? dynamic_cast<AIDataChatGroup *>(current->chatRecipient()) : nullptr;
        if (!group)
            return;
        const QList<AIDataChatPeople *> members = group->people();
        for (AIDataChatPeople *member : members) {
            const std::optional<PeopleObj> people = member->peopleType();
            if (people && people->chatbotType() == kind) {
                answerWithBot(member, id);
                logged();
                return;
            }
        }
    }
}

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
    if (messages().size() < 2)
        return;
    lastOperMsgId = id;
    AIDataChatMessage *answer = findMessage(id);
    AIDataChatMessage *question = questionOf(answer);
    AIDataChatSession *current = session();
    AIChatManage *engine = AppContext::shared().chatManage();
    if (!question || !current || !engine)
        return;
    AIDataContact *partner = current->chatRecipient();
    AIDataChatPeople *bot = answer ? dynamic_cast<AIDataChatPeople *>(answer->relatedRecipient()) : nullptr;
    if (!bot && partner)
        bot = partner->defaultRobot();
    if (!bot)
        return;
    const auto nonEmpty = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional(text);
    };
    if (!question->quoteText().isEmpty()) {
        if (partner) {
            partner->setValue(QStringLiteral("recentChatQuoteText"), QVariant());
            AppContext::shared().saveData();
        }
        engine->sendMessage(question->message(), current, {bot}, question, std::nullopt, std::nullopt,
                            std::nullopt, question->quoteText(), question->prompt(),
                            nonEmpty(question->promptLanguage()), false);
        return;
    }
    if (!question->quoteImageId().isEmpty() && !question->quoteImageUrl().isEmpty()) {
        // The input's own attachment goes: the quoted image is sent again in its place.
        ContactAttachments::shared().clearRecentChatImage(partner);
        engine->sendMessage(question->message(), current, {bot}, question, question->quoteImageId(),
                            question->quoteImageOcr(), question->quoteImageUrl(), std::nullopt, nullptr,
                            std::nullopt, false);
        Analytics::log(GAEvent::chat_answeragain_clicked);
        return;
    }
    AIChatManage::Send send;
    send.text = removeMemberMentions(question->message());
    send.session = current;
    send.chatRecipient = {bot};
    send.searchObj = question;
    send.prompt = question->prompt();
    engine->reAnswer(send, type == QLatin1String("web") || search, type == QLatin1String("re_answer"));
}

void ChatTranscript::answerWithBot(AIDataChatPeople *bot, const QString &id)
{
    if (messages().size() < 2)
        return;
    lastOperMsgId = id;
    AIDataChatMessage *question = questionOf(findMessage(id));
    AIChatManage *engine = AppContext::shared().chatManage();
    if (!question || !bot || !engine)
        return;
    AIChatManage::Send send;
    send.text = removeMemberMentions(question->message());
    send.session = session();
    send.chatRecipient = {bot};
    send.searchObj = question;
    send.prompt = question->prompt();
    engine->reAnswer(send, false, false);
    AppContext &context = AppContext::shared();
    CommentOnStarLink::countSentMessage(context.defaults().localStorage(), context.commentOnStar());
}

QString ChatTranscript::removeMemberMentions(const QString &text) const
{
    AIDataChatSession *current = session();
    auto *group = current ? dynamic_cast<AIDataChatGroup *>(current->chatRecipient()) : nullptr;
    if (!group)
        return text;
    QString result = text;
    const QList<AIDataChatPeople *> members = group->people();
    for (const AIDataChatPeople *member : members) {
        // A member without a name would take every "@" with it.
        if (!member->name().isEmpty())
            result.remove(QLatin1Char('@') + member->name());
    }
    return result.trimmed();
}

void ChatTranscript::sendInitCookie()
{
    QUrl cookieUrl = PageAddress::serviceBaseUrl();
    QString path = cookieUrl.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    cookieUrl.setPath(path + QStringLiteral("/v1/image/sign-cookie"));
    const std::optional<SignInRecord> &record = AppContext::shared().userLoginInfo();
    const QString token = record ? record->token().value_or(QString()) : QString();
    m_viewModel->callChatBridge(ChatBridgeCall::initCookie(cookieUrl.toString(QUrl::FullyEncoded), token));
}

void ChatTranscript::openPageLink(const QString &link)
{
    UserDefaultHelper &defaults = UserDefaultHelper::shared();
    if (const std::optional<QString> question =
            QuestionLink::question(ChatPageSettings::questionLinkPrefix(defaults), link)) {
        AIDataChatSession *current = session();
        AIDataContact *partner = current ? current->chatRecipient() : nullptr;
        AIDataChatPeople *bot = partner ? partner->defaultRobot() : nullptr;
        AIChatManage *engine = AppContext::shared().chatManage();
        if (!bot || !engine || question->isEmpty())
            return;
        AIChatManage::Send send;
        send.text = *question;
        send.session = current;
        send.chatRecipient = {bot};
        engine->send(send);
        return;
    }
    if (link.startsWith(ChatPageSettings::policyLinkPrefix(defaults))) {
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
        linkOpener()(url);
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
    if (message && !message->quoteImageUrl().isEmpty()) {
        attachments.quoteImage(contact, message->quoteImageUrl(), message->quoteImageId());
        return;
    }
    attachments.clearRecentChatImage(contact);
    attachments.quoteText(contact, message ? message->message() : QString());
}

QSize ChatTranscript::previewSize(const QSizeF &points)
{
    if (points.width() <= 0 || points.height() <= 0)
        return {};
    const qreal width = qBound<qreal>(200, points.width() / 2, 1000);
    const qreal height = qBound<qreal>(100, points.height() * width / points.width(), 800);
    return QSize(qRound(width), qRound(height));
}

void ChatTranscript::showImagePreview(const QString &url)
{
    if (url.isEmpty())
        return;
    KSQuoteDisplayProvider(url).image(this, [this, url](const QImage &image) {
        if (image.isNull() || !m_previewOpener)
            return;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
        const QSize size = previewSize(QSizeF(image.size()) / scale);
        if (size.isValid())
            m_previewOpener(url, size);
    });
}
