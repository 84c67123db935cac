/*
 * Turns stored chat messages into records for a web page and routes calls to the main window's
 * page or the side bar's. The pages, the id of the session last given to each and the optional
 * writer are statics shared by all models; the session, the page choice and two decoding caches
 * belong to one model. Page calls pass through callChatBridge, which prefers the writer and
 * otherwise uses a page that already exists. Call setSession first: without a session postGreeting
 * does nothing and the records and texts fall back to defaults. postGreeting packs a greeting as
 * JSON, which greetingContent later unpacks into Markdown.
 */
#include "WebPage/Transcript/ChatWebModel.h"

#include "App/AppContext.h"
#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ChatPageSettings.h"
#include "Core/Chat/ChatStatus.h"
#include "Core/Prompts/PromptIcons.h"
#include "Foundation/RelativeDateFormatter.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/Stream/StreamErrorText.h"
#include "Service/Stream/StreamMessages.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "WebPage/Transcript/QuestionLink.h"
#include "WebPage/WebModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace {

// Empty until setBridgeWriter fills it. An empty std::function tests false, and that test is how
// the other methods choose between the writer and the real pages.
ChatWebModel::BridgeWriter &bridgeWriter()
{
    static ChatWebModel::BridgeWriter writer;
    return writer;
}

// Returned by reference so that webModel can store a new page in it. The QPointer turns null when
// the page is deleted, wherever that happens, so a stale page is never handed out.
QPointer<WebModel> &pageModel(bool isOrbel)
{
    static QPointer<WebModel> main;
    static QPointer<WebModel> sideBar;
    return isOrbel ? sideBar : main;
}

// Holds no value until a page gets its first session. Signing out and releasing the pages both
// leave it as it is.
std::optional<QString> &shownId(bool isOrbel)
{
    static std::optional<QString> main;
    static std::optional<QString> sideBar;
    return isOrbel ? sideBar : main;
}

// A Markdown link label shows these literally only when escaped.
QString escapedLabel(QString text)
{
    // Backslashes go first: done last, this step would double the ones just put before the
    // brackets. The label a[0] becomes a\[0\].
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('['), QStringLiteral("\\["));
    text.replace(QLatin1Char(']'), QStringLiteral("\\]"));
    return text;
}

// The content of a greeting stored by the greeting step: {"greeting": ..., "firstCommands": [...]}.
std::optional<QString> greetingContent(const QString &stored)
{
    // Text that is not a JSON object parses to an empty object here, so it ends as an empty
    // greeting and gives no content.
    const QJsonObject object = QJsonDocument::fromJson(stored.toUtf8()).object();
    const QString greeting = object.value(QStringLiteral("greeting")).toString();
    const QJsonArray commands = object.value(QStringLiteral("firstCommands")).toArray();
    // Only the first command is offered, even when the array holds more; a first entry that is not
    // a string counts as no command.
    const QString firstCommand = commands.isEmpty() ? QString() : commands.first().toString();
    if (greeting.isEmpty())
        return std::nullopt;
    if (firstCommand.isEmpty())
        return greeting; // a greeting alone still shows, never as an empty card
    const QString link =
        QuestionLink::make(ChatPageSettings::questionLinkPrefix(UserDefaultHelper::shared()), firstCommand);
    // For the greeting "Hi" and the command "Tell a joke" the page gets "Hi", the "Try asking me:"
    // line and a link labelled "▷  Tell a joke", with blank lines between them. The blank lines
    // make them separate Markdown paragraphs.
    return greeting + QStringLiteral("\n\n") + QCoreApplication::translate("ChatWebModel", "Try asking me:") +
           QStringLiteral("\n\n[") + QChar(0x25B7) + QStringLiteral("  ") + escapedLabel(firstCommand) +
           QStringLiteral("](") + link + QStringLiteral(")\n\n");
}

// An answer about a quoted image that ended without usable text says why.
QString answerContent(const AIDataChatMessage *message)
{
    const QString text = message->message();
    const AIDataChatMessage *question = message->askMessage();
    if (!question || question->quoteImageUrl().isEmpty() ||
        message->chatStatus() != QLatin1String("receiveComplete"))
        return text;
    // "..." is what such an answer was stored with before it said it was interrupted.
    if (text == QLatin1String("...") || text == StreamErrorText::interrupted())
        return AINetwork::imageQuoteRetryMessage();
    // With no text at all, the question decides: for the text extraction request it means the
    // image held no text, for any other question the user is asked to retry.
    if (text.isEmpty())
        return question->message() == Store::localized(QStringLiteral("Extract text from image"))
                   ? AINetwork::noTextInImageMessage()
                   : AINetwork::imageQuoteRetryMessage();
    return text;
}

// "<avatar text>.avatar": an asset name, an image address, or a file of the avatar folder.
std::optional<QString> avatarName(const std::optional<AvatarObj> &avatar)
{
    if (!avatar)
        return std::nullopt;
    // Stays empty for an invalid address or an empty payload, and the check after the switch then
    // gives no avatar instead of a bare ".avatar".
    QString text;
    switch (avatar->kind()) {
    case AvatarObj::Kind::name:
        text = avatar->payload();
        break;
    case AvatarObj::Kind::url:
        if (avatar->address().isValid())
            text = avatar->address().toString(QUrl::FullyEncoded);
        break;
    case AvatarObj::Kind::filePath:
        text = avatar->filePathInFolder();
        break;
    }
    if (text.isEmpty())
        return std::nullopt;
    return text + QStringLiteral(".avatar");
}

} // namespace

ChatWebModel::ChatWebModel(QObject *parent)
    : QObject(parent)
{
    // States other than unLogin are ignored. The call goes to the page m_isOrbel chooses at that
    // moment; afterwards session() is null, so later texts use the ChatGPT wording and no group
    // chat is reported.
    AppContext::shared().loginState.subscribe(this, [this](AppLoginState state) {
        if (state != AppLoginState::unLogin)
            return;
        callChatBridge(ChatBridgeCall::logout());
        m_session = nullptr;
    });
}

AIDataChatSession *ChatWebModel::session() const
{
    // The QPointer covers a session object that was destroyed, isDeleted one that still exists but
    // was deleted from the store. Read the session through this method, not through m_session, to
    // get both checks.
    return m_session && !m_session->isDeleted() ? m_session.data() : nullptr;
}

WebModel *ChatWebModel::webModel(bool isOrbel)
{
    QPointer<WebModel> &model = pageModel(isOrbel);
    if (!model) {
        QCoreApplication *app = QCoreApplication::instance();
        // The page is a child of the application object and also the context of the quit
        // connection, so a page released early takes its connection with it and the next page
        // makes its own.
        model = new WebModel(app);
        // Web views must go before the application object does.
        QObject::connect(app, &QCoreApplication::aboutToQuit, model,
                         [isOrbel] { delete pageModel(isOrbel).data(); });
    }
    return model;
}

void ChatWebModel::releasePages()
{
    // Deleting a page nulls its QPointer, and deleting null does nothing, so this may run
    // repeatedly or before any page exists.
    for (const bool isOrbel : {false, true})
        delete pageModel(isOrbel).data();
}

WebModel *ChatWebModel::mainWebModel()
{
    return webModel(false);
}

WebModel *ChatWebModel::sideBarWebModel()
{
    return webModel(true);
}

std::optional<QString> ChatWebModel::shownSessionId(bool isOrbel)
{
    return shownId(isOrbel);
}

void ChatWebModel::setBridgeWriter(BridgeWriter writer)
{
    bridgeWriter() = std::move(writer);
}

void ChatWebModel::callChatBridge(const ChatBridgeCall &call) const
{
    // The writer wins even when a page exists, and the page then gets nothing from here. The
    // branch below asks pageModel, not webModel, since webModel would create the page.
    if (bridgeWriter()) {
        bridgeWriter()(m_isOrbel, call);
        return;
    }
    // A page not made yet has nothing to update; once made it asks for its whole state ("init").
    if (WebModel *model = pageModel(m_isOrbel))
        model->callChatBridge(call);
}

bool ChatWebModel::isPageReady() const
{
    if (bridgeWriter())
        return true;
    const WebModel *model = pageModel(m_isOrbel);
    return model && model->isPageReady();
}

int ChatWebModel::pageReadyCount() const
{
    const WebModel *model = pageModel(m_isOrbel);
    // A writer that passes the calls on to a live page (a benchmark noting them) keeps that page's loads.
    if (bridgeWriter() && !model)
        return -1;
    // Zero means no page exists and no writer is set, which differs from the -1 above.
    return model ? model->readyCount() : 0;
}

void ChatWebModel::setSession(AIDataChatSession *session)
{
    m_session = session;
    if (!session)
        return;
    // A null session has returned already, so it leaves the page's last id in place. The id is
    // shared between models: a second model giving the same session to the same page stops at the
    // comparison and fails no answers.
    std::optional<QString> &shown = shownId(m_isOrbel);
    if (shown == session->id())
        return;
    // Only the last id is remembered. Given sessions A, B and A again, the third call counts A as
    // new and looks at its status once more.
    shown = session->id();
    if (ChatStatus::isBusy(session->chatStatus())) {
        if (ChatActions *actions = AppContext::shared().chatActions())
            actions->failPendingAnswers(session);
    }
}

void ChatWebModel::scheduleGreeting()
{
    // Passing this as the receiver cancels the call when the model is destroyed first. The
    // conditions are checked when the timer fires, so a session changed or filled in the meantime
    // is judged as it is then.
    QTimer::singleShot(greetingDelayMs, this, &ChatWebModel::postGreeting);
}

void ChatWebModel::postGreeting()
{
    AIDataChatSession *current = session();
    if (!current || ChatStatus::isBusy(current->chatStatus()))
        return;
    AIDataContact *partner = current->chatRecipient();
    AIDataChatPeople *bot = partner ? partner->defaultRobot() : nullptr;
    if (!bot)
        return;
    const std::optional<PeopleObj> kind = bot->peopleType();
    // Each condition keeps the greeting to a bot's first contact: this is its only session,
    // nothing has been written in it, and the partner is of the robot type. An unreadable type
    // counts as not a robot.
    if (bot->sessions().size() != 1 || current->hasMessages() || !kind ||
        kind->peopleType() != PeopleObj::PeopleType::robot)
        return;
    if (bot->greeting().isEmpty())
        return;
    // The keys must match those greetingContent reads. The command is wrapped in an array of one,
    // and the key is left out when the bot has no command.
    QJsonObject greeting{{QStringLiteral("greeting"), bot->greeting()}};
    if (!bot->firstCommand().isEmpty())
        greeting.insert(QStringLiteral("firstCommands"), QJsonArray{bot->firstCommand()});
    if (ChatActions *actions = AppContext::shared().chatActions())
        actions->postGreeting(current, bot,
                              QString::fromUtf8(QJsonDocument(greeting).toJson(QJsonDocument::Indented)));
}

std::optional<ChatSourceObj::SourceType> ChatWebModel::sourceOf(const AIDataChatMessage *message) const
{
    // Stored as a small archived object: two values, decoded once each.
    const QString stored = message->value(QStringLiteral("sourceType")).toString();
    // The raw stored value is the key, so a message whose source changes simply looks up another
    // entry and nothing needs invalidating. A value that does not decode is cached as none and not
    // tried again.
    auto it = m_sources.constFind(stored);
    if (it == m_sources.constEnd()) {
        const std::optional<ChatSourceObj> type = message->sourceType();
        it = m_sources.insert(stored, type ? std::optional(type->source()) : std::nullopt);
    }
    return *it;
}

std::optional<QString> ChatWebModel::avatarOf(const AIDataChatPeople *bot) const
{
    // A transcript names the same few avatars again and again; reading one means decoding it.
    const QString stored = bot->value(QStringLiteral("avatar")).toString();
    // Keyed by the stored avatar and not by the bot, so bots with the same avatar share an entry
    // and a changed avatar gets a new one. The cache grows by one entry per distinct avatar.
    auto it = m_avatarNames.constFind(stored);
    if (it == m_avatarNames.constEnd())
        it = m_avatarNames.insert(stored, avatarName(bot->avatar()));
    return *it;
}

bool ChatWebModel::isGroupChat() const
{
    const AIDataChatSession *current = session();
    // The cast of a null recipient gives null, so a session without a partner is not a group chat.
    return current && dynamic_cast<AIDataChatGroup *>(current->chatRecipient());
}

QJsonObject ChatWebModel::localizable() const
{
    // Stays the default without a session, when the partner is not an AIDataChatPeople, or when
    // its type is missing or not one of those below.
    QString family = QStringLiteral("ChatGPT");
    const AIDataChatSession *current = session();
    if (const auto *bot = current ? dynamic_cast<AIDataChatPeople *>(current->chatRecipient()) : nullptr) {
        if (const std::optional<PeopleObj> kind = bot->peopleType()) {
            if (kind->chatbotType() == PeopleObj::ChatbotType::bardBot)
                family = QStringLiteral("Bard");
            else if (kind->chatbotType() == PeopleObj::ChatbotType::claude2Bot ||
                     kind->chatbotType() == PeopleObj::ChatbotType::claudeInstant)
                family = QStringLiteral("Claude");
        }
    }
    const QString original = tr("Compare answer from original %1");
    // The names are replaced after translation, so a translation must keep "ChatGPT" or "GPT-4"
    // literally for the replacement to take effect. With a Claude bot, "Compare answer from
    // original ChatGPT" becomes "Compare answer from original Claude".
    return QJsonObject{
        {QStringLiteral("compareWeb"), tr("Search the web for better answer")},
        {QStringLiteral("compareGpt"),
         tr("Compare answer from original ChatGPT").replace(QStringLiteral("ChatGPT"), family)},
        {QStringLiteral("reAnswer"), tr("Answer again")},
        {QStringLiteral("searchingFor"), tr("Searching for:")},
        {QStringLiteral("searchedFor"), tr("Searched for:")},
        {QStringLiteral("copied"), tr("Copied")},
        {QStringLiteral("copy"), tr("Copy")},
        {QStringLiteral("quote"), tr("Quote")},
        {QStringLiteral("using"), tr("Using")},
        {QStringLiteral("used"), tr("Used")},
        {QStringLiteral("gpt-4"),
         tr("Get smarter answer from GPT-4").replace(QStringLiteral("GPT-4"), QStringLiteral("GPT-4 Turbo"))},
        {QStringLiteral("gpt4-compare"),
         tr("Compare answer from GPT-4").replace(QStringLiteral("GPT-4"), QStringLiteral("GPT-4 Turbo"))},
        {QStringLiteral("claude2"), tr("Get comprehensive answer from Claude-2")},
        {QStringLiteral("claude2-compare"), tr("Compare answer from Claude-2")},
        {QStringLiteral("search"), tr("Get web answer from Google")},
        {QStringLiteral("original-gpt3.5"), original.arg(QStringLiteral("GPT-3.5 Turbo"))},
        {QStringLiteral("original-gpt4"), original.arg(QStringLiteral("GPT-4 Turbo"))},
        {QStringLiteral("original-claude2"), original.arg(QStringLiteral("Claude2"))},
        {QStringLiteral("original-claude-instant"), original.arg(QStringLiteral("Claude-Instant"))},
    };
}

void ChatWebModel::updateTheme(const QString &theme) const
{
    // The texts depend on the partner and travel only with this call, so a change of session
    // reaches them when the theme is sent again.
    callChatBridge(ChatBridgeCall::updateTheme(theme, localizable(), isGroupChat()));
}

void ChatWebModel::updateFontSize(int size) const
{
    if (const std::optional<ChatBridgeCall> call = ChatBridgeCall::updateFontSize(size))
        callChatBridge(*call);
}

std::optional<ChatMessageRecord> ChatWebModel::handleAIDataChatMessage(const AIDataChatMessage *message) const
{
    const AIDataChatSession *current = session();
    AIDataContact *partner = current ? current->chatRecipient() : nullptr;
    const bool groupChat = dynamic_cast<AIDataChatGroup *>(partner);
    const bool guide = message->messageFormat() == 1;
    if (groupChat && guide)
        return std::nullopt; // a group chat shows no greeting

    ChatMessageRecord record;
    const QString status = message->chatStatus();
    // A greeting with empty text takes the other branch, because it has no JSON to unpack.
    if (guide && !message->message().isEmpty())
        record.content = greetingContent(message->message());
    else
        record.content = answerContent(message);
    record.isGuide = guide;
    if (guide) {
        record.policy = tr("Details");
        record.policyDes =
            tr("The data is supported by OpenAI, and the information provided cannot guarantee "
               "absolute accuracy and completeness. Seek professional advice when necessary.");
    }
    if (!message->searchKeywords().isEmpty())
        record.searchKeywords = message->searchKeywords();
    record.isProcessing = status == QLatin1String("receiving");
    const std::optional<ChatSourceObj::SourceType> source = sourceOf(message);
    // A source that could not be decoded equals neither me nor other, so such a record is not the
    // user's and also gets no avatar or name.
    record.fromUser = source == ChatSourceObj::SourceType::me;

    const auto *answerer = dynamic_cast<const AIDataChatPeople *>(message->relatedRecipient());
    if (source == ChatSourceObj::SourceType::other) {
        // The bot related to the message comes first, which lets a group chat show the member that
        // answered. The chat partner is the fallback, and a group without a known answerer gets
        // the group's own logo and name below.
        const AIDataChatPeople *bot = answerer ? answerer : dynamic_cast<AIDataChatPeople *>(partner);
        if (bot) {
            record.avatar = avatarOf(bot);
            record.people = bot->name();
        } else if (groupChat) {
            record.avatar = QStringLiteral("logo-groupchat.avatar");
            record.people = tr("Group Chat");
        }
    }
    // A prompt is shown only on the user's own messages; an answer linked to one carries neither
    // its name nor its icon.
    if (const AIPrompt *prompt = message->prompt(); prompt && record.fromUser) {
        if (prompt->key() == QLatin1String("translate")) {
            const QString language = message->promptLanguage();
            record.promptName = language.isEmpty() ? tr("Translate into")
                                                   : tr("Translate into") + QLatin1Char(' ') + language;
        } else {
            record.promptName = prompt->localizedName();
        }
        // A tool icon takes precedence, then a preset prompt uses its key as the icon name. Other
        // prompts get no image.
        if (const std::optional<QString> icon = PromptIcons::toolIconName(*prompt))
            record.promptImage = *icon + QStringLiteral(".pticon");
        else if (prompt->isPreset())
            record.promptImage = prompt->key() + QStringLiteral(".pticon");
    }
    // Taken from the related bot alone: where the name and avatar came from the chat partner as
    // fallback, the model stays unset.
    if (answerer && !answerer->chatModel().isEmpty())
        record.model = answerer->chatModel();
    record.id = message->id();
    if (!message->quoteImageUrl().isEmpty())
        record.imageUrl = message->quoteImageUrl();
    if (!message->quoteText().isEmpty())
        record.quoteText = message->quoteText();
    const AIDataChatMessage *question = message->askMessage();
    // Looks at the question's image, while imageUrl above is the message's own.
    record.isAnswer4Image = question && !question->quoteImageUrl().isEmpty();
    record.isError = message->isError();
    // Waiting for the first text and receiving it are separate states, so isLoading and
    // isProcessing are never both true.
    record.isLoading = status == QLatin1String("waitReceive");
    record.errorType = int(message->errorType());
    record.createAt = RelativeDateFormatter::shared().string(message->creationTime());
    return record;
}
