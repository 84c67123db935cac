/*
 * Checks how the text before the caret becomes a keyword and then a choice between the bot list
 * and the prompt list. InputKeywords::keywordAtCaret finds the last flag before the caret and the
 * text behind it. InputKeywordAnalysis::analyze decides from the text, the recipient, the prompts
 * and the bots already mentioned which list to open; in these rows it is one at most. Positions
 * are UTF-16 units, as in QString. init() builds a new store for each row, and the bots, the group
 * and the prompts point into it.
 */
#include "../Bots/RobotListFixture.h"

#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIPrompt.h"
#include "Models/Chat/InputKeywordAnalysis.h"

#include <QTest>

using Range = InputKeywords::Range;
using OptionalText = std::optional<QString>;
using OptionalRange = std::optional<Range>;
using Analysis = InputKeywordAnalysis::Result;

// Test data columns hold their values through Qt's metatype system, which has to know the two
// optional types before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalRange)

namespace {
const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 units
}

// The keyword before the caret and the choice of list it makes, on bots and prompts of a real store.
class tst_InputKeywords : public QObject
{
    Q_OBJECT
private:
    // Owns the store that the raw pointers below refer to, so they are valid only from init()
    // until cleanup() resets it.
    std::unique_ptr<RobotListFixture> m_store;
    QList<AIPrompt *> m_prompts;
    AIDataChatGroup *m_group = nullptr;
    AIDataChatPeople *m_writer = nullptr;
    AIDataChatPeople *m_coder = nullptr;
    AIDataChatPeople *m_actor = nullptr;

    // Adds the prompt to m_prompts as well as to the store, since the analysis under test reads
    // its prompts from that list and not from the store.
    AIPrompt *prompt(const QString &name)
    {
        auto *made = m_store->controller.viewContext()->insert<AIPrompt>();
        made->setName(name);
        m_prompts.append(made);
        return made;
    }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<RobotListFixture>();
        m_writer = m_store->bot(QStringLiteral("Writer"), RobotListFixture::Kind::gpt4Bot);
        m_coder = m_store->bot(QStringLiteral("Code Bot"), RobotListFixture::Kind::claude2Bot);
        // A member of the group like the others, so that the "@Act" row has a name that fits and
        // is still turned down because of the bot's kind.
        m_actor = m_store->bot(QStringLiteral("Actor"), RobotListFixture::Kind::rolePlayBot);
        m_group = m_store->controller.viewContext()->insert<AIDataChatGroup>();
        for (AIDataChatPeople *member : {m_writer, m_coder, m_actor})
            m_group->addPeopleObject(member);
        // The old entries point into the previous store, which is gone by now, so the list is
        // emptied before the new prompts are added.
        m_prompts.clear();
        prompt(QStringLiteral("Grammar Check"));
        prompt(QStringLiteral("Translate"));
        prompt(QStringLiteral("翻译"));
    }
    void cleanup() { m_store.reset(); }

    void keywordAtCaret_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("found");
        QTest::addColumn<Range>("flagRange");
        QTest::addColumn<OptionalText>("keyword");
        QTest::addColumn<OptionalRange>("flagKeywordsRange");

        const OptionalText none;
        const OptionalRange noRange;
        // With nothing between flag and caret the keyword is absent rather than empty, and so is
        // the range that would cover flag and keyword. Only the flag's own range {3, 1} is given.
        QTest::newRow("caret right after the flag") << "@"
                                                    << "hi @" << 4 << true << Range{3, 1} << none << noRange;
        QTest::newRow("typed keyword")
            << "@"
            << "hi @Wr" << 6 << true << Range{3, 1} << OptionalText("Wr") << OptionalRange(Range{3, 3});
        QTest::newRow("flag at the start")
            << "/"
            << "/tr" << 3 << true << Range{0, 1} << OptionalText("tr") << OptionalRange(Range{0, 3});
        QTest::newRow("after a letter (mail address)")
            << "@"
            << "me@mail" << 7 << false << Range{} << none << noRange;
        QTest::newRow("after a digit") << "/"
                                       << "1/2" << 3 << false << Range{} << none << noRange;
        // Only ASCII letters and digits before a flag rule it out, as in the two rows above. The é
        // does not, so the flag at index 1 counts.
        QTest::newRow("after a non-ASCII letter")
            << "@"
            << "é@a" << 3 << true << Range{1, 1} << OptionalText("a") << OptionalRange(Range{1, 2});
        QTest::newRow("keyword with a space") << "@"
                                              << "@Code Bot" << 9 << true << Range{0, 1}
                                              << OptionalText("Code Bot") << OptionalRange(Range{0, 9});
        // The caret at 5 cuts the text to "hi @a". The letters "bc" behind it belong neither to
        // the keyword nor to the range, which ends at 3 + 2 = 5.
        QTest::newRow("only the text before the caret")
            << "@"
            << "hi @abc" << 5 << true << Range{3, 1} << OptionalText("a") << OptionalRange(Range{3, 2});
        // The last flag stands at index 4 right after the letter b and is ruled out. The search
        // does not fall back to the flag at index 0, although that one would do.
        QTest::newRow("the last flag counts") << "@"
                                              << "@a b@c" << 6 << false << Range{} << none << noRange;
        // The emoji takes the units 0 and 1, so the flag is at 2 and the caret after "/tr" is at
        // 5. Counting characters would put both one too low.
        QTest::newRow("an emoji before the flag") << "/" << emoji + "/tr" << 5 << true << Range{2, 1}
                                                  << OptionalText("tr") << OptionalRange(Range{2, 3});
        // A caret of 99 is treated as the end of the text, here 3. A negative caret, in the next
        // row, finds nothing instead of being moved to the start.
        QTest::newRow("caret past the end") << "@"
                                            << "x @" << 99 << true << Range{2, 1} << none << noRange;
        QTest::newRow("no caret") << "@"
                                  << "x @" << -1 << false << Range{} << none << noRange;
        QTest::newRow("no flag") << "@"
                                 << "hello" << 5 << false << Range{} << none << noRange;
    }
    void keywordAtCaret()
    {
        QFETCH(QString, flag);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, found);
        const auto keywords = InputKeywords::keywordAtCaret(flag, text, caret);
        QCOMPARE(keywords.has_value(), found);
        // Without a result the remaining columns have no meaning, and the optional must not be
        // dereferenced.
        if (!found)
            return;
        QFETCH(Range, flagRange);
        QFETCH(OptionalText, keyword);
        QFETCH(OptionalRange, flagKeywordsRange);
        QCOMPARE(keywords->flag, flag);
        QVERIFY(keywords->flagRange == flagRange);
        QCOMPARE(keywords->Keywords, keyword);
        QVERIFY(keywords->flagKeywordsRange == flagKeywordsRange);
        // A choice replaces what stands in the text: the flag with its keyword, as UTF-16 units.
        const Range replaced = keywords->replacementRange();
        // For "hi @Wr" the range {3, 3} yields "@Wr"; with the bare flag in "hi @" it shrinks to
        // {3, 1} and yields "@". A range that is off by one would eat or leave a neighbouring
        // character.
        QCOMPARE(text.mid(replaced.location, replaced.length), flag + keyword.value_or(QString()));
    }

    void analysis_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret"); // -1: the end of the text
        QTest::addColumn<QStringList>("mentioned");
        QTest::addColumn<bool>("showBots");
        QTest::addColumn<bool>("showPrompts");
        QTest::addColumn<OptionalText>("searchKey");

        const OptionalText none;
        const QStringList nobody;
        // An empty search key differs from none: it opens the list before anything is typed, while
        // none goes with no list. In all rows a key is present exactly when one of the lists is
        // shown.
        QTest::newRow("@ after a space opens the bot list")
            << "group"
            << "hi @" << -1 << nobody << true << false << OptionalText("");
        QTest::newRow("letters after @ search, any case")
            << "group"
            << "hi @wRi" << -1 << nobody << true << false << OptionalText("wRi");
        QTest::newRow("no member's name holds the keyword")
            << "group"
            << "hi @zz" << -1 << nobody << false << false << none;
        // "Act" does fit the member Actor, so this row fails if the members are filtered by name
        // alone. With no other match the list stays closed.
        QTest::newRow("role-play members are no candidates")
            << "group"
            << "@Act" << -1 << nobody << false << false << none;
        QTest::newRow("@ after a letter opens nothing") << "group"
                                                        << "hi@" << -1 << nobody << false << false << none;
        QTest::newRow("keyword with a space")
            << "group"
            << "@Code B" << -1 << nobody << true << false << OptionalText("Code B");
        QTest::newRow("keyword with a space, no such name")
            << "group"
            << "@Code X" << -1 << nobody << false << false << none;
        // The keyword still fits the member Writer, but that bot is already among the mentioned
        // ones, so the finished mention closes the list.
        QTest::newRow("a completed mention closes")
            << "group"
            << "@Writer" << -1 << QStringList{"Writer"} << false << false << none;
        QTest::newRow("mentions only in groups") << "model bot"
                                                 << "hi @" << -1 << nobody << false << false << none;
        QTest::newRow("/ with a persona bot opens nothing") << "persona"
                                                            << "/" << -1 << nobody << false << false << none;
        QTest::newRow("/ with a model bot opens at once")
            << "model bot"
            << "/" << -1 << nobody << false << true << OptionalText("");
        QTest::newRow("/ in a group") << "group"
                                      << "/gram" << -1 << nobody << false << true << OptionalText("gram");
        // Without its space and case the key is "tran", which "Translate" holds. The search key
        // handed on is still the typed "Tr An".
        QTest::newRow("spaces ignored, any case")
            << "model bot"
            << "/Tr An" << -1 << nobody << false << true << OptionalText("Tr An");
        QTest::newRow("no prompt title holds the key") << "model bot"
                                                       << "/xyz" << -1 << nobody << false << false << none;
        // The title 翻译 is found by its Latin transcription "fanyi", so one key can match a title
        // that shares no letter with it.
        QTest::newRow("a title in another script by its Latin key")
            << "model bot"
            << "/fanyi" << -1 << nobody << false << true << OptionalText("fanyi");
        // The "@" at index 4 is nearer to the caret than the "/" at 0, so it alone decides and the
        // bot list opens.
        QTest::newRow("the nearer @ decides")
            << "group"
            << "/tr @wri" << -1 << nobody << true << false << OptionalText("wri");
        // The "/" decides as the nearer flag, and no title holds "xyz". The earlier "@" is not
        // tried instead, so neither list opens.
        QTest::newRow("the nearer / decides, even opening nothing")
            << "group"
            << "@wri /xyz" << -1 << nobody << false << false << none;
        QTest::newRow("an emoji before the caret")
            << "group" << emoji + " @Wri" << -1 << nobody << true << false << OptionalText("Wri");
        QTest::newRow("caret before the flag") << "group"
                                               << "hi @" << 2 << nobody << false << false << none;
        QTest::newRow("no recipient") << "none"
                                      << "/" << -1 << nobody << false << false << none;
    }
    void analysis()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QStringList, mentioned);
        QFETCH(bool, showBots);
        QFETCH(bool, showPrompts);
        QFETCH(OptionalText, searchKey);

        AIDataContact *to = nullptr;
        if (recipient == QLatin1String("group"))
            to = m_group;
        else if (recipient == QLatin1String("model bot"))
            to = m_writer;
        else if (recipient == QLatin1String("persona"))
            to = m_actor;
        // Holds QPointers, which turn null if a bot is deleted while it is still listed. Only bots
        // named in the row go in; most rows leave the list empty.
        QList<QPointer<AIDataChatPeople>> atRobots;
        for (AIDataChatPeople *bot : {m_writer, m_coder}) {
            if (mentioned.contains(bot->name()))
                atRobots.append(bot);
        }
        const InputKeywordAnalysis analysis([this] { return m_prompts; });
        // Here -1 is a shorthand of the data table and becomes text.size() before the call. In
        // keywordAtCaret_data a -1 is passed on as it is and means that there is no caret.
        const Analysis result = analysis.analyze(text, caret < 0 ? text.size() : caret, to, atRobots);
        QCOMPARE(result.showBots, showBots);
        QCOMPARE(result.showPrompts, showPrompts);
        QCOMPARE(result.searchKey, searchKey);
    }

    void promptMatchesTheTitleOrItsTranscription()
    {
        AIPrompt *german = prompt(QStringLiteral("Übersetzen Sie"));
        // The transcription turns Ü into u and drops the space, so the key runs across both words.
        // The next line matches the title itself, regardless of case.
        QVERIFY(InputKeywordAnalysis::promptMatches(german, QStringLiteral("ubersetzensie")));
        QVERIFY(InputKeywordAnalysis::promptMatches(german, QStringLiteral("übersetzen")));
        // A space in the key is not removed at this level, so the match fails although
        // "ubersetzen" would succeed. The "/Tr An" row above passes because analyze() as a whole
        // ignores spaces.
        QVERIFY(!InputKeywordAnalysis::promptMatches(german, QStringLiteral("uber setzen")));
        // The cached search answers as the plain comparison does, also asked twice.
        const InputKeywordAnalysis analysis([german] { return QList<AIPrompt *>{german}; });
        // The second round repeats keys that were already searched, one with a match and one
        // without, so a remembered answer is checked for both outcomes.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(analysis.hasMatchingPrompt(QStringLiteral("ubersetzen")));
            QVERIFY(!analysis.hasMatchingPrompt(QStringLiteral("grammar")));
        }
    }

    void pruningKeepsOnlyBotsStillMentioned()
    {
        QList<QPointer<AIDataChatPeople>> atRobots{m_writer, m_coder};
        // The list is changed in place. The draft holds "@Writer" but not "@Code Bot", so one of
        // the two entries remains.
        InputKeywordAnalysis::pruneMentionedBots(QStringLiteral("@Writer please look"), atRobots);
        QCOMPARE(atRobots.size(), 1);
        QCOMPARE(atRobots[0], m_writer);

        // Without any "@" in the draft nothing is pruned (the send goes to the default bot anyway).
        atRobots = {m_writer, m_coder};
        InputKeywordAnalysis::pruneMentionedBots(QStringLiteral("no mention"), atRobots);
        QCOMPARE(atRobots.size(), 2);

        // A name with a space is found in the middle of a draft, with more text behind it. The
        // check below shows that the same name without its "@" is no mention.
        QVERIFY(InputKeywordAnalysis::isMentioned(QStringLiteral("hi @Code Bot and @Writer"),
                                                  QStringLiteral("Code Bot")));
        QVERIFY(
            !InputKeywordAnalysis::isMentioned(QStringLiteral("hi Code Bot"), QStringLiteral("Code Bot")));
    }
};

// Runs without a GUI application: bots, prompts and text analysis need no widgets, and a test that
// builds one would have to switch to QTEST_MAIN.
QTEST_GUILESS_MAIN(tst_InputKeywords)
#include "tst_InputKeywords.moc"
