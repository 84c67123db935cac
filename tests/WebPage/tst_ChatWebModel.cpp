// The chat page's bridge object without a web page: the records it makes of stored messages, the theme
// and text size it sends, the greeting it posts and what signing out does. Page calls are recorded.
#include "TranscriptFixture.h"

#include "Store/Entities/AIPrompt.h"
#include "Service/Stream/StreamMessages.h"
#include "Core/Chat/ChatPageSettings.h"
#include "WebPage/Transcript/ChatWebModel.h"

#include <QJsonArray>
#include <QTest>

using Source = ChatSourceObj::SourceType;

// Every slot works through one fixture. The rows of records() share two sessions, while the theme,
// greeting and leftover tests open sessions of their own, so their changes do not reach the rows.
// Qt Test runs the slots in the order they are declared.
class tst_ChatWebModel : public QObject
{
    Q_OBJECT

    TranscriptFixture f;
    // Set once in initTestCase() and used by the later slots. The expected people, avatar and
    // model values of the rows follow from this bot's name and chat model.
    AIDataChatPeople *m_writer = nullptr;
    AIDataChatSession *m_botChat = nullptr;
    AIDataChatSession *m_groupChat = nullptr;

    // Makes a stored prompt in the fixture's view. The rows below show that the key decides the
    // icon, while the name becomes the label.
    AIPrompt *prompt(const QString &key, const QString &name)
    {
        auto *made = f.view()->insert<AIPrompt>();
        made->setKey(key);
        made->setName(name);
        return made;
    }

    // Builds the link that a suggested question must carry: the prefix, then the Base64 of the
    // UTF-8 bytes. QByteArray's default options keep the padding, so "Hi" would end in "SGk=".
    static QString questionLink(const QString &text)
    {
        return ChatPageSettings::defaultQuestionLinkPrefix + QString::fromLatin1(text.toUtf8().toBase64());
    }

private Q_SLOTS:
    // Runs once, before any data function. If the fixture fails to start, QVERIFY leaves the slot
    // and Qt Test skips the remaining tests, so none of them meets a null bot or session.
    void initTestCase()
    {
        QVERIFY(f.start());
        m_writer = f.bot(QStringLiteral("Writer"));
        m_writer->setChatModel(QStringLiteral("gpt-4"));
        m_botChat = f.session(m_writer);
        // The group has m_writer as its only member, so the same bot can answer in both shared
        // sessions.
        auto *group = f.chat.group({m_writer});
        m_groupChat = f.session(group);
    }

    // Qt Test calls this before each test function and before each data row, so lastPayload() and
    // named() find only calls made by the current test.
    void init() { f.calls.clear(); }

    // Stores one message per row and states what its record must and must not contain. Nothing is
    // converted here: records() does that later, so a message counts in the state it has by then.
    void records_data()
    {
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QJsonObject>("has");
        QTest::addColumn<QStringList>("absent");

        // The row keeps the message's id instead of its pointer, which makes records() find the
        // message through the session the model was given.
        const auto add = [](const char *row, bool inGroup, AIDataChatMessage *message, bool shown,
                            const QJsonObject &has, const QStringList &absent) {
            QTest::newRow(row) << inGroup << message->id() << shown << has << absent;
        };
        // Keys that belong to one side of the chat. Question rows list the first set as absent,
        // and the streaming answer lists the second.
        const QStringList answerOnly{"avatar", "people"};
        const QStringList questionOnly{"promptName", "promptImage"};

        AIDataChatMessage *question = f.question(m_botChat, QStringLiteral("What is 2+2?"));
        add("question", false, question, true,
            {{"role", "user"},
             {"type", "text"},
             {"content", "What is 2+2?"},
             {"isGuide", false},
             {"isProcessing", false},
             {"isLoading", false},
             {"isError", false},
             {"errorType", 0}},
            answerOnly +
                QStringList{"model", "imageUrl", "quoteText", "isAnswer4Image", "searchKeywords", "policy"});

        // Status "receiving" must give isProcessing without isLoading; the "waitReceive" row after
        // it expects the reverse.
        AIDataChatMessage *streaming =
            f.answer(m_botChat, QStringLiteral("Fo"), m_writer, QStringLiteral("receiving"));
        streaming->setSearchKeywords(QStringLiteral("sum"));
        add("streaming answer", false, streaming, true,
            {{"role", "assistant"},
             {"content", "Fo"},
             {"isProcessing", true},
             {"isLoading", false},
             {"avatar", "avatar_Writer.avatar"},
             {"people", "Writer"},
             {"model", "gpt-4"},
             {"searchKeywords", "sum"}},
            questionOnly);
        // Content must be present as an empty string here. A missing key would read as undefined
        // and fail the comparison.
        add("waiting answer", false, f.answer(m_botChat, QString(), m_writer, QStringLiteral("waitReceive")),
            true, {{"isLoading", true}, {"isProcessing", false}, {"content", ""}}, {});
        AIDataChatMessage *failed =
            f.answer(m_botChat, QStringLiteral("Busy"), m_writer, QStringLiteral("none"));
        failed->setIsError(true);
        failed->setErrorType(1101);
        add("failed answer", false, failed, true, {{"isError", true}, {"errorType", 1101}}, {});

        // Avatars of custom bots: an address or a file of the avatar folder, each with ".avatar".
        AIDataChatPeople *byAddress = f.bot(QStringLiteral("Web"));
        // The suffix is added to the whole address and does not replace the extension: "face.png"
        // becomes "face.png.avatar".
        byAddress->setAvatar(AvatarObj::url(QUrl(QStringLiteral("https://cdn.example.org/a/face.png"))));
        add("address avatar", false, f.answer(m_botChat, QStringLiteral("hi"), byAddress), true,
            {{"avatar", "https://cdn.example.org/a/face.png.avatar"}}, {});
        AIDataChatPeople *byFile = f.bot(QStringLiteral("File"));
        byFile->setAvatar(AvatarObj::filePath(QStringLiteral("face.png")));
        add("file avatar", false, f.answer(m_botChat, QStringLiteral("hi"), byFile), true,
            {{"avatar", AvatarObj::avatarImagesDirectory() + QStringLiteral("/face.png.avatar")}}, {});

        // With no bot to name, the record falls back to the group's own picture and title.
        add("group answer without a bot", true, f.answer(m_groupChat, QStringLiteral("hi"), nullptr), true,
            {{"avatar", "logo-groupchat.avatar"}, {"people", "Group Chat"}}, {});

        // Message format 1 marks the stored text as a greeting in JSON, which the model must take
        // apart instead of showing it as it is.
        const auto greeting = [this](AIDataChatSession *session, const QString &stored) {
            AIDataChatMessage *made = f.answer(session, stored, m_writer);
            made->setMessageFormat(1);
            return made;
        };
        const QString withCommand = QStringLiteral(
            "{\"greeting\": \"Hello, I write.\", \"firstCommands\": [\"Write a [short] poem\"]}");
        // The same stored greeting is used in the next row, so only the kind of session can hide
        // it. A hidden row needs no expected keys, because records() stops once it finds no
        // record.
        add("group greeting hidden", true, greeting(m_groupChat, withCommand), false, {}, {});
        // The expected content is the greeting, a heading and a Markdown link. Brackets in the
        // label are escaped because they could end it early, giving "\[short\]", while the link
        // target encodes the command without the escapes.
        add("greeting with a first command", false, greeting(m_botChat, withCommand), true,
            {{"isGuide", true},
             {"content", QStringLiteral("Hello, I write.\n\nTry asking me:\n\n[") + QChar(0x25B7) +
                             QStringLiteral("  Write a \\[short\\] poem](") +
                             questionLink(QStringLiteral("Write a [short] poem")) + QStringLiteral(")\n\n")},
             {"policy", "Details"}},
            {});
        add("greeting alone", false,
            greeting(m_botChat, QStringLiteral("{\"greeting\": \"Hello, I write.\"}")), true,
            {{"isGuide", true}, {"content", "Hello, I write."}}, {});
        // Text that cannot be parsed still gives a shown guide record, but the content key must be
        // missing, not empty.
        add("greeting that is no JSON", false, greeting(m_botChat, QStringLiteral("not json")), true,
            {{"isGuide", true}}, {"content"});

        // The language is joined to the prompt's name, so "Translate" and "English" become
        // "Translate into English". This key has an icon name of its own, "translate_icon".
        AIDataChatMessage *translated = f.question(m_botChat, QStringLiteral("Bonjour"));
        translated->setPrompt(prompt(QStringLiteral("translate"), QStringLiteral("Translate")));
        translated->setPromptLanguage(QStringLiteral("English"));
        add("translate prompt", false, translated, true,
            {{"promptName", "Translate into English"}, {"promptImage", "translate_icon.pticon"}}, answerOnly);
        // Without a special icon name, the key itself is used: "improve_writing" gives
        // "improve_writing.pticon".
        AIDataChatMessage *preset = f.question(m_botChat, QStringLiteral("text"));
        preset->setPrompt(prompt(QStringLiteral("improve_writing"), QStringLiteral("Improve writing")));
        add("preset prompt without an icon", false, preset, true,
            {{"promptName", "Improve writing"}, {"promptImage", "improve_writing.pticon"}}, {});
        // A key such as "custom_17" yields no picture at all, yet the name is still sent.
        AIDataChatMessage *own = f.question(m_botChat, QStringLiteral("text"));
        own->setPrompt(prompt(QStringLiteral("custom_17"), QStringLiteral("Mine")));
        add("own prompt", false, own, true, {{"promptName", "Mine"}}, {"promptImage"});

        // Answers about a quoted image that ended without text say why.
        const QString imageUrl = QStringLiteral("https://img.example.com/q/shot.png");
        // The image is set on the question only. The answer reaches it through its ask message, so
        // that link has to be set for these rows to test anything.
        const auto imageAnswer = [&](const QString &questionText, const QString &answerText) {
            AIDataChatMessage *asked = f.question(m_botChat, questionText);
            asked->setQuoteImageUrl(imageUrl);
            AIDataChatMessage *answered = f.answer(m_botChat, answerText, m_writer);
            answered->setAskMessage(asked);
            return answered;
        };
        // The quote belongs to the question's record, and isAnswer4Image must stay off it because
        // that key marks answers.
        AIDataChatMessage *quoting = f.question(m_botChat, QStringLiteral("What is this?"));
        quoting->setQuoteImageUrl(imageUrl);
        quoting->setQuoteText(QStringLiteral("quoted words"));
        add("question quoting an image", false, quoting, true,
            {{"imageUrl", imageUrl}, {"quoteText", "quoted words"}}, {"isAnswer4Image"});
        // An answer of only "..." counts as having no text and is replaced by the retry message.
        add("image answer cut short", false,
            imageAnswer(QStringLiteral("What is this?"), QStringLiteral("...")), true,
            {{"content", AINetwork::imageQuoteRetryMessage()}, {"isAnswer4Image", true}}, {});
        // Both this row and the next have an empty answer, so the question's wording alone selects
        // the message: asking to extract text gives the no-text message, and any other question
        // here gives the retry one.
        add("no text in the image", false, imageAnswer(QStringLiteral("Extract text from image"), QString()),
            true, {{"content", AINetwork::noTextInImageMessage()}}, {});
        add("empty image answer", false, imageAnswer(QStringLiteral("What is this?"), QString()), true,
            {{"content", AINetwork::imageQuoteRetryMessage()}}, {});
        // Saved after the last setter, so this one call covers all the changes made above.
        f.view()->saveData();
    }

    void records()
    {
        QFETCH(bool, inGroup);
        QFETCH(QString, id);
        QFETCH(bool, shown);
        QFETCH(QJsonObject, has);
        QFETCH(QStringList, absent);

        ChatWebModel model;
        model.setIsOrbel(false);
        model.setSession(inGroup ? m_groupChat : m_botChat);
        AIDataChatMessage *message = nullptr;
        // Looking the message up by id also proves that the session holds it. QVERIFY then stops
        // the row before a null pointer could be used.
        for (AIDataChatMessage *candidate : model.session()->messages()) {
            if (candidate->id() == id)
                message = candidate;
        }
        QVERIFY(message);
        // An empty optional means that the page must not show the message.
        const std::optional<ChatMessageRecord> record = model.handleAIDataChatMessage(message);
        QCOMPARE(bool(record), shown);
        if (!record)
            return;
        const QJsonObject json = record->toJson();
        // Only the listed keys are compared and further keys are ignored, which is why unwanted
        // ones need the separate absent list.
        for (auto it = has.constBegin(); it != has.constEnd(); ++it)
            QCOMPARE(json.value(it.key()), it.value());
        for (const QString &key : absent)
            QVERIFY2(!json.contains(key), qPrintable(key));
        QCOMPARE(json.value("id").toString(), id);
        QVERIFY(!json.value("createAt").toString().isEmpty());
    }

    void themeAndTextSize()
    {
        ChatWebModel model;
        AIDataChatPeople *claude = f.bot(QStringLiteral("Claude"), PeopleObj::ChatbotType::claudeInstant);
        model.setSession(f.session(claude));
        model.updateTheme(QStringLiteral("dark"));
        QJsonObject theme = f.lastPayload(ChatBridgeCall::Name::UpdateTheme);
        QCOMPARE(theme.value("theme").toString(), QStringLiteral("dark"));
        // The flag is sent as the string "0" or "1". A number or a bool would make toString()
        // return an empty string and fail here.
        QCOMPARE(theme.value("isGroupChat").toString(), QStringLiteral("0"));
        const QJsonObject texts = theme.value("localizable").toObject();
        // The exact count catches a text that was added or dropped, which the few single checks
        // below would miss.
        QCOMPARE(texts.size(), 19);
        QCOMPARE(texts.value("compareGpt").toString(), QStringLiteral("Compare answer from original Claude"));
        QCOMPARE(texts.value("gpt-4").toString(), QStringLiteral("Get smarter answer from GPT-4 Turbo"));
        QCOMPARE(texts.value("original-claude-instant").toString(),
                 QStringLiteral("Compare answer from original Claude-Instant"));

        // The same model is given another session, so the texts must follow the current one:
        // "Claude" for the bot above, "ChatGPT" for the group.
        model.setSession(m_groupChat);
        model.updateTheme(QStringLiteral("light"));
        theme = f.lastPayload(ChatBridgeCall::Name::UpdateTheme);
        QCOMPARE(theme.value("isGroupChat").toString(), QStringLiteral("1"));
        QCOMPARE(theme.value("localizable").toObject().value("compareGpt").toString(),
                 QStringLiteral("Compare answer from original ChatGPT"));

        // Size 10 must send nothing, and the next step up must send a call whose payload holds the
        // size alone.
        model.updateFontSize(10);
        QVERIFY(f.named(ChatBridgeCall::Name::UpdateFontSize).isEmpty());
        model.updateFontSize(11);
        QCOMPARE(f.lastPayload(ChatBridgeCall::Name::UpdateFontSize), (QJsonObject{{"size", 11}}));
    }

    void greetingOnlyInTheBotsFirstEmptyChat()
    {
        AIDataChatPeople *poet = f.bot(QStringLiteral("Poet"));
        poet->setGreeting(QStringLiteral("I rhyme."));
        poet->setFirstCommand(QStringLiteral("Rhyme on cat"));
        AIDataChatSession *first = f.session(poet);
        ChatWebModel model;
        model.setSession(first);
        model.scheduleGreeting();
        // Two requests are now pending within one delay, and the count of 1 below shows that they
        // produce a single greeting.
        model.scheduleGreeting();             // a repeated page start within the delay
        QVERIFY(first->messages().isEmpty()); // not before 0.1 s
        // QTRY_COMPARE runs the event loop while it polls, which lets the delayed post happen. The
        // status is awaited as well, so the content is read only once it is complete.
        QTRY_COMPARE(first->messages().size(), 1);
        QTRY_COMPARE(first->messages().first()->chatStatus(), QStringLiteral("receiveComplete"));
        AIDataChatMessage *greeting = first->messages().first();
        QCOMPARE(greeting->messageFormat(), 1);
        const std::optional<ChatMessageRecord> record = model.handleAIDataChatMessage(greeting);
        QVERIFY(record && record->content);
        QVERIFY(record->content->contains(questionLink(QStringLiteral("Rhyme on cat"))));

        // Existing messages, or a second session with the bot, post nothing.
        model.scheduleGreeting();
        ChatWebModel second;
        second.setSession(f.session(poet));
        second.scheduleGreeting();
        // That nothing happens cannot be polled for, so the test waits three full delays before
        // counting. The second session is empty, so it is the bot's earlier session that must hold
        // the greeting back.
        QTest::qWait(3 * ChatWebModel::greetingDelayMs);
        QCOMPARE(first->messages().size(), 1);
        QVERIFY(second.session()->messages().isEmpty());
    }

    // An answer still marked as waiting when its session is first shown must be turned into an
    // error, but showing that session again must leave its messages alone.
    void newSessionFailsLeftoverAnswersOnce()
    {
        AIDataChatSession *session = f.session(m_writer);
        session->setChatStatus(QStringLiteral("waitReceive"));
        AIDataChatMessage *left = f.answer(session, QString(), m_writer, QStringLiteral("waitReceive"));
        ChatWebModel model;
        model.setSession(session);
        QVERIFY(left->isError());
        QCOMPARE(left->chatStatus(), QStringLiteral("none"));

        // The answer is put back to waiting so that a second clean-up would be visible: it would
        // set the error flag again.
        left->setIsError(false);
        left->setChatStatus(QStringLiteral("waitReceive"));
        model.setSession(session); // the page shows it already
        ChatWebModel other;
        other.setSession(session); // ... whichever view gives it
        QVERIFY(!left->isError());
        // The shown session is read through a static function, so it is known beyond a single
        // model. That fits the check above, where a second model given the same session changes
        // nothing.
        QCOMPARE(ChatWebModel::shownSessionId(true), session->id());
    }

    void signingOutEmptiesThePage()
    {
        ChatWebModel model;
        model.setIsOrbel(false);
        model.setSession(m_botChat);
        // Two login states are sent in a row, but only one logout call may reach the page. The
        // state belongs to the shared AppContext and is not put back here, which matters for any
        // test added after this one.
        AppContext::shared().loginState.send(AppLoginState::unLogin);
        AppContext::shared().loginState.send(AppLoginState::deviceLogin);
        const QList<TranscriptFixture::Call> logouts = f.named(ChatBridgeCall::Name::Logout);
        QCOMPARE(logouts.size(), 1);
        QCOMPARE(logouts.first().call.script(), QStringLiteral("window.chatBridge(\"logout\", {})"));
        // The recorded call carries the value given to setIsOrbel() above. The model must also let
        // go of its session.
        QVERIFY(!logouts.first().isOrbel);
        QVERIFY(!model.session());
    }
};

// Supplies main() with an application object, which the event loop behind the timed checks needs.
// The moc file is included because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_ChatWebModel)
#include "tst_ChatWebModel.moc"
