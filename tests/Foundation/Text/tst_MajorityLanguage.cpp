/*
 * Checks the vote that decides a text's language: the text is cut into words or sentences, an
 * identifier is asked about each piece, and the language named most often wins. A scripted
 * identifier, which answers from a fixed table and records its questions, shows how the text was
 * cut and how votes are counted. The shared CLD2 identifier then covers real sentences. An empty
 * optional means that no piece was recognised.
 */
#include "Foundation/Text/Cld2LanguageIdentifier.h"
#include "Foundation/Text/MajorityLanguage.h"
#include "ScriptedLanguageIdentifier.h"

#include <QTest>

using OptionalText = std::optional<QString>;
// Registers the optional text for the expected column of the cld2 rows.
Q_DECLARE_METATYPE(OptionalText)

class tst_MajorityLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Up to 100 characters the words are counted, above that the sentences.
    void tokensByLength()
    {
        // 16 times 6 characters plus 4 is exactly 100, the longest text that is still cut into
        // words.
        const QString hundred = QStringLiteral("Word. ").repeated(16) + QStringLiteral("Four");
        QCOMPARE(hundred.size(), 100);
        ScriptedLanguageIdentifier words;
        QVERIFY(!majorityLanguage(hundred, words));
        // An identifier without a table recognises nothing, but records every question: 16 times
        // "Word" and one "Four", with full stops and blanks left out.
        QCOMPARE(words.asked().size(), 17);
        QCOMPARE(words.asked().first(), QStringLiteral("Word"));
        QCOMPARE(words.asked().last(), QStringLiteral("Four"));

        ScriptedLanguageIdentifier sentences;
        // One more character makes 101 and switches to sentences. There are 17 of those as well,
        // so the count can't tell the modes apart; the full stop kept in "Word." does.
        QVERIFY(!majorityLanguage(hundred + QStringLiteral("s"), sentences));
        QCOMPARE(sentences.asked().size(), 17);
        QCOMPARE(sentences.asked().first(), QStringLiteral("Word."));
        QCOMPARE(sentences.asked().last(), QStringLiteral("Fours"));

        // Characters are user-perceived: a 100-character text of emoji is still cut into words.
        ScriptedLanguageIdentifier emoji;
        // One family emoji takes 11 UTF-16 units, so the text has 1100 of them but 100 characters.
        // Counted in units it would be treated as a long text and, having no sentence breaks, be
        // asked about as a single piece.
        majorityLanguage(QString::fromUtf8("👨‍👩‍👧‍👦").repeated(100), emoji);
        QVERIFY(emoji.asked().size() != 1);
    }

    void mostFrequentWins()
    {
        const ScriptedLanguageIdentifier identifier(
            {{"ein", "de"}, {"Haus", "de"}, {"house", "en"}, {"one", "en"}, {"maison", "fr"}});
        // Three votes for de, as the repeated "ein" counts twice, against two for en and one for
        // fr.
        QCOMPARE(majorityLanguage(QStringLiteral("ein Haus, one house, ein maison"), identifier),
                 OptionalText("de"));
        // Between equal counts the one met first.
        QCOMPARE(majorityLanguage(QStringLiteral("house maison Haus"), identifier), OptionalText("en"));
        // Unrecognised words cast no vote, so the result is empty and not a default language.
        QCOMPARE(majorityLanguage(QStringLiteral("unknown words only"), identifier), OptionalText());
        QCOMPARE(majorityLanguage(QString(), identifier), OptionalText());
    }

    // The program's identifier tells related languages apart and names Chinese by its script.
    void cld2_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("English") << "Good morning, how are you today? The weather is lovely."
                                 << OptionalText("en");
        QTest::newRow("German") << "Guten Morgen, wie geht es dir heute? Das Wetter ist schön."
                                << OptionalText("de");
        QTest::newRow("French") << "Bonjour, comment allez-vous aujourd'hui ? Il fait très beau."
                                << OptionalText("fr");
        // The script is part of the name here, zh-Hans or zh-Hant, unlike the underscore codes of
        // LanguageCode.
        QTest::newRow("simplified Chinese")
            << QString::fromUtf8("这是一个简体中文的句子，今天天气很好。") << OptionalText("zh-Hans");
        QTest::newRow("traditional Chinese")
            << QString::fromUtf8("這是一個繁體中文的句子，今天天氣很好。") << OptionalText("zh-Hant");
        QTest::newRow("Hebrew") << QString::fromUtf8("שלום, מה שלומך היום?") << OptionalText("he");
        // Digits and punctuation give the identifier nothing to recognise, so no language gets a
        // vote.
        QTest::newRow("no letters") << "12345 !!! 678" << OptionalText();
        QTest::newRow("blanks") << "   " << OptionalText();
    }
    void cld2()
    {
        QFETCH(QString, text);
        QFETCH(OptionalText, expected);
        QCOMPARE(majorityLanguage(text, Cld2LanguageIdentifier::shared()), expected);
    }

    // Long texts are cut into sentences.
    void cld2LongText()
    {
        const QString german =
            QStringLiteral("Das ist ein langer deutscher Satz über das Wetter und die Stadt. ");
        const QString english = QStringLiteral("This is a short English line. ");
        // 3 * 65 + 30 = 225 characters, above the limit of 100. Three German sentences outvote the
        // English one.
        QCOMPARE(majorityLanguage(german.repeated(3) + english, Cld2LanguageIdentifier::shared()),
                 OptionalText("de"));
    }
};

QTEST_GUILESS_MAIN(tst_MajorityLanguage)
#include "tst_MajorityLanguage.moc"
