/*
 * Pins down the list of languages, how raw codes and locales become entries of it, and which
 * target language is proposed for a text. Slots ending in _data supply rows to the slot of the
 * same name, while the table, translation and edge tests stand alone. Results that may be missing
 * travel as OptionalCode, so a rejected input is a row like the others. Several tests change Qt's
 * default locale, which the whole process shares, and set it back to C when done so that later
 * slots don't inherit it.
 */
#include "Core/QuickAsk/LanguageCode.h"
#include "Foundation/Text/Cld2LanguageIdentifier.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "ScriptedLanguageIdentifier.h"

#include <QSet>
#include <QTest>
#include <QTranslator>

using Code = LanguageCode::Code;
using OptionalCode = std::optional<LanguageCode>;
// Lets QtTest keep the optional in a QVariant, which addColumn, newRow and QFETCH rely on.
Q_DECLARE_METATYPE(OptionalCode)

namespace QTest {
// QCOMPARE calls this to print a value when a comparison fails. QtTest frees the result with
// delete[], so it has to be a fresh heap copy; the UTF-8 buffer itself is gone once the statement
// ends.
template <> char *toString(const LanguageCode &code)
{
    return qstrdup(code.rawValue().toUtf8().constData());
}
} // namespace QTest

class tst_LanguageCode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table()
    {
        const QList<LanguageCode> &all = LanguageCode::allCases();
        // A language added or removed has to change this count and the one for the distinct raw
        // values below.
        QCOMPARE(all.size(), 52);
        QStringList raw;
        for (const LanguageCode &code : all)
            raw.append(code.rawValue());
        // The order is part of the contract, not just the content: "auto" leads, then the first
        // few languages in a fixed, non-alphabetical order.
        QCOMPARE(raw.mid(0, 5), (QStringList{"auto", "en", "zh_CN", "zh_TW", "es"}));
        // Positions 25 to 27. "fil" sorts between "fi" and "gu", so a misplaced entry earlier in
        // the list shifts this window and fails here.
        QCOMPARE(raw.mid(25, 3), (QStringList{"fi", "fil", "gu"}));
        QCOMPARE(raw.last(), QStringLiteral("vi"));
        // A set drops duplicates, so a size of 52 proves that no two languages share a raw value.
        // The round trip below depends on that.
        QCOMPARE(QSet<QString>(raw.cbegin(), raw.cend()).size(), 52);
        for (const LanguageCode &code : all)
            QCOMPARE(LanguageCode::fromRawValue(code.rawValue()), code);

        QCOMPARE(LanguageCode(Code::zh_CN).nativeName(), QString::fromUtf8("中文(简体)"));
        QCOMPARE(LanguageCode(Code::zh_TW).englishName(), QStringLiteral("Chinese(Traditional)"));
        QCOMPARE(LanguageCode(Code::id).nativeName(), QStringLiteral("Indonesia"));
        QCOMPARE(LanguageCode(Code::id).englishName(), QStringLiteral("Indonesian"));
        QCOMPARE(LanguageCode(Code::ms).nativeName(), QStringLiteral("Bahasa Melayu"));
        QCOMPARE(LanguageCode(Code::vi).nativeName(), QString::fromUtf8("Tiếng Việt"));
        // Auto is no real language: its English name is empty, yet its native name still has text
        // to show.
        QCOMPARE(LanguageCode(Code::Auto).englishName(), QString());
        QCOMPARE(LanguageCode(Code::Auto).nativeName(), QStringLiteral("Auto"));
    }

    // "Auto" is the one translated name.
    void autoIsTranslated()
    {
        // A local class can't carry Q_OBJECT, and this one needs no signals or slots of its own.
        class Translator : public QTranslator
        {
        public:
            QString translate(const char *context, const char *source, const char *, int) const override
            {
                // Both context and source must fit. The null string for anything else tells Qt
                // that this translator has no entry, so the lookup goes on and ends at the source
                // text.
                return QByteArray(context) == "LanguageCode" && QByteArray(source) == "Auto"
                           ? QStringLiteral("Automatisch")
                           : QString();
            }
            // The base class counts a translator with no loaded data as empty. This one loads none
            // but does have an answer to give.
            bool isEmpty() const override { return false; }
        } translator;
        QCoreApplication::installTranslator(&translator);
        // table() has already read this name as "Auto" in the same process, so the name must be
        // looked up at call time and not kept from the first use.
        QCOMPARE(LanguageCode(Code::Auto).nativeName(), QStringLiteral("Automatisch"));
        // German keeps its own name with the translator installed, since language names other than
        // Auto don't go through translation.
        QCOMPARE(LanguageCode(Code::de).nativeName(), QStringLiteral("Deutsch"));
        QCoreApplication::removeTranslator(&translator);
    }

    void fromRawValue_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<OptionalCode>("expected");
        QTest::newRow("fil") << "fil" << OptionalCode(Code::fil);
        QTest::newRow("zh_TW") << "zh_TW" << OptionalCode(Code::zh_TW);
        QTest::newRow("auto") << "auto" << OptionalCode(Code::Auto);
        // Matching is exact: "zh_CN" is a raw value, but a hyphen, other letter case or a trailing
        // blank gives an empty result instead of a near match.
        QTest::newRow("hyphen") << "zh-CN" << OptionalCode();
        QTest::newRow("upper case") << "ZH_CN" << OptionalCode();
        QTest::newRow("EN") << "EN" << OptionalCode();
        QTest::newRow("trailing blank") << "en " << OptionalCode();
        QTest::newRow("empty") << "" << OptionalCode();
    }
    void fromRawValue()
    {
        QFETCH(QString, raw);
        QFETCH(OptionalCode, expected);
        QCOMPARE(LanguageCode::fromRawValue(raw), expected);
    }

    void systemLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        QTest::addColumn<LanguageCode>("expected");
        QTest::newRow("zh Hans") << "zh"
                                 << "Hans" << LanguageCode(Code::zh_CN);
        QTest::newRow("zh Hant") << "zh"
                                 << "Hant" << LanguageCode(Code::zh_TW);
        // Chinese without a script falls back to simplified; with no language at all the answer is
        // English.
        QTest::newRow("zh without script") << "zh"
                                           << "" << LanguageCode(Code::zh_CN);
        QTest::newRow("no language") << ""
                                     << "" << LanguageCode(Code::en);
    }
    void systemLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, script);
        QFETCH(LanguageCode, expected);
        QCOMPARE(LanguageCode::systemLanguage(language, script), expected);
    }

    // From the locales the desktop hands over.
    void systemLanguageOfLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<LanguageCode>("expected");
        QTest::newRow("pt_BR") << "pt_BR" << LanguageCode(Code::pt);
        QTest::newRow("zh_CN") << "zh_CN" << LanguageCode(Code::zh_CN);
        QTest::newRow("zh_TW") << "zh_TW" << LanguageCode(Code::zh_TW);
        // The locale name holds no script. QLocale fills in the usual one for the territory,
        // traditional for Hong Kong, and that leads to zh_TW.
        QTest::newRow("zh_HK") << "zh_HK" << LanguageCode(Code::zh_TW);
        // Norwegian Bokmål is not in the list, so English takes its place, as it does for the C
        // locale.
        QTest::newRow("nb_NO") << "nb_NO" << LanguageCode(Code::en);
        QTest::newRow("de_CH") << "de_CH" << LanguageCode(Code::de);
        QTest::newRow("C") << "C" << LanguageCode(Code::en);
    }
    void systemLanguageOfLocales()
    {
        QFETCH(QString, locale);
        QFETCH(LanguageCode, expected);
        // systemLanguage() without arguments reads the default locale anew on every call;
        // otherwise the second row would still see the first one's language.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(LanguageCode::systemLanguage(), expected);
        QLocale::setDefault(QLocale::c());
    }

    // With the program's identifier: related languages apart, every Chinese as zh_CN.
    void suggestedTarget_data()
    {
        QTest::addColumn<LanguageCode>("system");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalCode>("expected");
        const QString english = QStringLiteral("Good morning, how are you today?");
        const QString german = QStringLiteral("Guten Morgen, wie geht es dir heute?");
        const QString simplified = QString::fromUtf8("这是一个简体中文的句子。");
        const QString traditional = QString::fromUtf8("這是一個繁體中文的句子。");
        // Text in the user's own language needs another target: French for an English system,
        // English for the German and simplified Chinese ones. Text in a foreign language goes to
        // the system language, so German on an English system gives en.
        QTest::newRow("en: English") << LanguageCode(Code::en) << english << OptionalCode(Code::fr);
        QTest::newRow("en: German") << LanguageCode(Code::en) << german << OptionalCode(Code::en);
        // Text without a recognisable language is treated as the user's own, hence French and not
        // English.
        QTest::newRow("en: not recognised") << LanguageCode(Code::en) << "12345" << OptionalCode(Code::fr);
        QTest::newRow("en: blanks") << LanguageCode(Code::en) << "   " << OptionalCode(Code::fr);
        QTest::newRow("de: English") << LanguageCode(Code::de) << english << OptionalCode(Code::de);
        QTest::newRow("de: German") << LanguageCode(Code::de) << german << OptionalCode(Code::en);
        QTest::newRow("zh_CN: traditional")
            << LanguageCode(Code::zh_CN) << traditional << OptionalCode(Code::en);
        QTest::newRow("zh_CN: simplified")
            << LanguageCode(Code::zh_CN) << simplified << OptionalCode(Code::en);
        QTest::newRow("zh_CN: English") << LanguageCode(Code::zh_CN) << english << OptionalCode(Code::zh_CN);
        // The identifier's Chinese is taken as zh_CN whatever its script. It therefore never
        // equals a zh_TW system, and both scripts are sent to zh_TW, even text that is traditional
        // already.
        QTest::newRow("zh_TW: simplified")
            << LanguageCode(Code::zh_TW) << simplified << OptionalCode(Code::zh_TW);
        QTest::newRow("zh_TW: traditional")
            << LanguageCode(Code::zh_TW) << traditional << OptionalCode(Code::zh_TW);
    }
    void suggestedTarget()
    {
        QFETCH(LanguageCode, system);
        QFETCH(QString, text);
        QFETCH(OptionalCode, expected);
        QCOMPARE(LanguageCode::suggestedTarget(text, system, Cld2LanguageIdentifier::shared()), expected);
    }

    void suggestedTargetEdges()
    {
        // A language the list does not have counts as the user's own.
        const ScriptedLanguageIdentifier identifier({{"Hei", "nb"}, {"salam", "az"}});
        // "Hei" is identified as nb, which has no entry in the list, so a German user gets
        // English, the same as for German text.
        QCOMPARE(LanguageCode::suggestedTarget(QStringLiteral("Hei"), Code::de, identifier),
                 OptionalCode(Code::en));
        // No text gives no suggestion, unlike the row of blanks above, which still gets a target.
        QCOMPARE(LanguageCode::suggestedTarget(std::nullopt, Code::de, identifier), OptionalCode());
        QCOMPARE(LanguageCode::suggestedTarget(QString(), Code::de, identifier), OptionalCode());
        // The one question was for "Hei": missing and empty text return before the identifier is
        // asked.
        QVERIFY(identifier.asked().size() == 1);
        // The default form reads the interface locale.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // English text under a German locale, with system language and identifier both left to
        // their defaults.
        QCOMPARE(LanguageCode::suggestedTarget(QStringLiteral("Good morning, how are you today?")),
                 OptionalCode(Code::de));
        QLocale::setDefault(QLocale::c());
    }
};

// Installing a translator needs a QCoreApplication, which this main creates without requiring a
// display.
QTEST_GUILESS_MAIN(tst_LanguageCode)
#include "tst_LanguageCode.moc"
