// The quick-action list's match test and order: plain key, initials and folded prefix; the one-letter rank;
// the reverse order of everything else. ICU's transcription of other scripts is taken as truth.
#include "Foundation/Text/StringHelpers.h"
#include "Models/QuickAsk/QuickActionMatcher.h"

#include <QTest>

class tst_QuickActionMatcher : public QObject
{
    Q_OBJECT

    static QStringList titlesFor(const QStringList &titles, const QString &typed)
    {
        QList<QuickActionMatcher::Entry> entries;
        for (const QString &title : titles)
            entries.append({title, title});
        QuickActionMatcher matcher;
        QStringList found;
        for (int index : matcher.match(entries, typed))
            found.append(titles.at(index));
        return found;
    }

private Q_SLOTS:
    void matchAndOrder_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");

        const QStringList codes{QStringLiteral("Explain Codes"), QStringLiteral("Summarize")};
        QTest::newRow("contained in the plain key") << codes << "code" << QStringList{"Explain Codes"};
        QTest::newRow("initials, spaces dropped") << codes << "e c" << QStringList{"Explain Codes"};
        QTest::newRow("case of the prefix") << codes << "Expl" << QStringList{"Explain Codes"};
        QTest::newRow("no match") << codes << "xyz" << QStringList{};

        const QStringList resume{QStringLiteral("Résumé")};
        QTest::newRow("folded prefix") << resume << "resu" << resume;
        QTest::newRow("accented prefix") << resume << "résu" << resume;
        // The plain key keeps its accents and the folded key does not begin with it.
        QTest::newRow("not inside the folded key") << resume << "sume" << QStringList{};

        const QStringList rw{QStringLiteral("Rewrite"), QStringLiteral("Translate")};
        QTest::newRow("one letter ranks by position") << rw << "t" << QStringList{"Translate", "Rewrite"};
        QTest::newRow("longer query: reverse order") << QStringList{"Aa one", "Aa two", "Aa three"} << "aa"
                                                     << QStringList{"Aa three", "Aa two", "Aa one"};
        QTest::newRow("spaces only match all, reversed")
            << QStringList{"One", "Two", "Three"} << "   " << QStringList{"Three", "Two", "One"};
        QTest::newRow("ranked first, equal ranks in order, then the rest reversed")
            << QStringList{"bx", "ab", "cb", "b"} << "b" << QStringList{"bx", "b", "ab", "cb"};
    }
    void matchAndOrder()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QCOMPARE(titlesFor(titles, typed), expected);
    }

    // A title in another script: by the start of its transcription and by its initials.
    void otherScripts()
    {
        const QString title = QStringLiteral("翻译文本");
        const QString folded = StringHelpers::latinFolded(title).toLower();
        const QStringList pieces = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(pieces.size() == 4, qPrintable(folded));
        QString initials;
        for (const QString &piece : pieces)
            initials += piece.front();
        const QStringList titles{QStringLiteral("Rewrite"), title};
        QCOMPARE(titlesFor(titles, pieces.at(0) + pieces.at(1).left(1)), QStringList{title});
        QCOMPARE(titlesFor(titles, initials), QStringList{title});
        QCOMPARE(titlesFor(titles, pieces.at(2)), QStringList{});
    }

    // Folding keeps letters that are not marks ("ß") and removes only the marks.
    void folding()
    {
        QCOMPARE(StringHelpers::latinFolded(QStringLiteral("Résumé Straße")),
                 QStringLiteral("Resume Straße"));
        QCOMPARE(QuickActionMatcher::query(QStringLiteral(" Ré Su ")), QStringLiteral("resu"));
    }
};

QTEST_GUILESS_MAIN(tst_QuickActionMatcher)
#include "tst_QuickActionMatcher.moc"
