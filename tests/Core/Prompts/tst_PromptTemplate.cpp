/*
 * Checks how a prompt template and the user's input become one text, and how a language code
 * becomes an English name. The template's key or id decides whether fillTemplate takes the
 * language from the provider and the settings or from the interface locale. The settings object is
 * shared by the tests for the whole run, so a test that depends on a stored language writes it
 * first.
 */
#include "Foundation/Settings/SettingsStore.h"
#include "Core/Prompts/DefaultPrompts.h"
#include "Core/Prompts/PromptTemplate.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Settings key for the language code. The provider hands it over together with its automatic name,
// so fillTemplate learns from the provider which setting to read.
const QString kChatKey = QStringLiteral("ChatPrompt.key");

// A template without a key and with an ordinary id, so neither turns on the translate rules.
PromptTemplate::Template plain(const QString &text)
{
    return {text, std::nullopt, QStringLiteral("1532")};
}

PromptTemplate::LanguageProvider provider(const QString &autoName)
{
    return [autoName] { return PromptTemplate::LanguageChoice{autoName, kChatKey}; };
}

QString localRow(const QString &uniqueId)
{
    for (const DefaultPrompts::Row &row : DefaultPrompts::defaultPrompts()) {
        if (row.uniqueId == uniqueId)
            return row.prompt;
    }
    return {};
}
} // namespace

class tst_PromptTemplate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The interface language is worked out once per run: Italian for this run.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // The settings file lies in a temporary directory, so a run leaves the user's own settings
        // alone.
        QVERIFY(m_dir.isValid());
        m_defaults = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("defaults.ini")));
    }

    void fillsPlaceholders_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // The built-in has no input placeholder, so a colon, a space, a line break and the input
        // are added at its end.
        QTest::newRow("local Rewrite appends") << localRow(QStringLiteral("-5")) << "abc"
                                               << "Rewrite the following content: \nabc";
        // For text, the three quotes on either side belong to the placeholder and vanish with it;
        // for selection, in the next row, they stay around the input.
        QTest::newRow("quoted text takes its quotes") << R"(Say """${text}""" now)"
                                                      << "abc"
                                                      << "Say abc now";
        QTest::newRow("selection keeps quotes") << R"(Say """${selection}""" now)"
                                                << "abc"
                                                << R"(Say """abc""" now)";
        QTest::newRow("input twice") << "${input} and ${input}"
                                     << "abc"
                                     << "abc and abc";
        // Without the triple quotes this is no placeholder. It is left as written, and since
        // nothing took the input, the input is appended.
        QTest::newRow("bare text placeholder stays") << "Use ${text}"
                                                     << "abc"
                                                     << "Use ${text}: \nabc";
        // Inserted input is not scanned again. A second pass over the result would replace the
        // placeholders the user typed.
        QTest::newRow("typed placeholders stay") << "Fix: ${input}"
                                                 << "${selection} ${lang} ${input}"
                                                 << "Fix: ${selection} ${lang} ${input}";
        // Result and template are the same text here, so comparing the two cannot tell whether the
        // input was placed; relying on that would append it a second time.
        QTest::newRow("input equal to template still placed") << "${input}"
                                                              << "${input}"
                                                              << "${input}";
        QTest::newRow("appended input not scanned") << "Plain"
                                                    << "${lang}"
                                                    << "Plain: \n${lang}";
        // An unclosed brace and a lone dollar sign are plain text and must not swallow the
        // placeholder between them.
        QTest::newRow("dollar signs kept") << "$5 ${in ${input}$"
                                           << "x"
                                           << "$5 ${in x$";
        QTest::newRow("format argument of other prompts stays") << "To %@: ${input}"
                                                                << "x"
                                                                << "To %@: x";
    }
    void fillsPlaceholders()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(PromptTemplate::fillTemplate(plain(templateText), input, {}, *m_defaults), expected);
    }

    // The built-in -8 has its placeholder in the middle, inside triple quotes. That the result
    // does not end in abc shows that the input was not appended as well.
    void formattingRowTakesTheSelection()
    {
        const QString filled = PromptTemplate::fillTemplate(plain(localRow(QStringLiteral("-8"))),
                                                            QStringLiteral("abc"), {}, *m_defaults);
        QVERIFY(filled.contains(QStringLiteral(R"(the content is """abc""", I need)")));
        QVERIFY(!filled.endsWith(QStringLiteral("abc")));
    }

    // The language name of a translate prompt, from the code the provider's settings key holds.
    void translateLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("autoName"); // "-" = no provider
        QTest::addColumn<QString>("expected");

        // The code goes in unchanged: fr, not French.
        QTest::newRow("stored code used as is") << QVariant(QStringLiteral("fr")) << "de"
                                                << "fr";
        QTest::newRow("auto gives provider name") << QVariant(QStringLiteral("auto")) << "de"
                                                  << "de";
        QTest::newRow("auto without name") << QVariant(QStringLiteral("auto")) << ""
                                           << "English";
        QTest::newRow("auto without provider") << QVariant(QStringLiteral("auto")) << "-"
                                               << "English";
        // The provider's name counts for a stored "auto"; with nothing stored, de is passed over.
        QTest::newRow("nothing stored") << QVariant() << "de"
                                        << "English";
    }
    void translateLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, autoName);
        QFETCH(QString, expected);
        // Written for each data row, as the shared settings would otherwise keep the value of the
        // row before.
        m_defaults->setValue(kChatKey, stored);
        // An empty std::function stands for no provider. The dash marks it because an empty name
        // is a case of its own.
        const auto given =
            autoName == QLatin1String("-") ? PromptTemplate::LanguageProvider() : provider(autoName);
        const PromptTemplate::Template translate{QStringLiteral("To ${lang}: ${input}"),
                                                 QStringLiteral("translate"), QStringLiteral("1600")};
        QCOMPARE(PromptTemplate::fillTemplate(translate, QStringLiteral("abc"), given, *m_defaults),
                 QStringLiteral("To %1: abc").arg(expected));

        // The local Translate prompt has no key; its "%@" gets what its service key "translate" gets.
        const PromptTemplate::Template local{localRow(QStringLiteral("-6")), std::nullopt,
                                             QStringLiteral("-6")};
        // The input carries its own "%@", which must stay: the one in the template is filled, the
        // typed one is not.
        QCOMPARE(PromptTemplate::fillTemplate(local, QStringLiteral("%@ abc"), given, *m_defaults),
                 QStringLiteral("Translate the following content to %1 language: \n%@ abc").arg(expected));
    }

    // The stored de and the provider's fr are both decoys. The result is Italian, from the default
    // locale, and the counter at 0 proves that the provider is not even called.
    void otherPromptsUseTheInterfaceLanguage()
    {
        m_defaults->setValue(kChatKey, QStringLiteral("de"));
        int asked = 0;
        const PromptTemplate::LanguageProvider counting = [&asked] {
            ++asked;
            return PromptTemplate::LanguageChoice{QStringLiteral("fr"), kChatKey};
        };
        const PromptTemplate::Template summarize{QStringLiteral("In ${lang}"), QStringLiteral("summarize"),
                                                 QStringLiteral("7")};
        // A template whose only placeholder is the language still gets the input appended.
        const QString withKey =
            PromptTemplate::fillTemplate(summarize, QStringLiteral("abc"), counting, *m_defaults);
        const QString withoutKey = PromptTemplate::fillTemplate(plain(QStringLiteral("${lang}")),
                                                                QStringLiteral("abc"), counting, *m_defaults);
        QCOMPARE(withKey, QStringLiteral("In Italian: \nabc"));
        QCOMPARE(withoutKey, QStringLiteral("Italian: \nabc"));
        QCOMPARE(asked, 0);
    }

    void englishLanguageNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en"
                            << "English";
        QTest::newRow("en-GB") << "en-GB"
                               << "English (United Kingdom)";
        QTest::newRow("pt-BR") << "pt-BR"
                               << "Portuguese (Brazil)";
        QTest::newRow("es-419") << "es-419"
                                << "Spanish (Latin America)";
        // Chinese is told apart by script here, so the script stands in the brackets in place of a
        // region.
        QTest::newRow("zh-Hans") << "zh-Hans"
                                 << "Chinese (Simplified)";
        QTest::newRow("zh-Hant") << "zh-Hant"
                                 << "Chinese (Traditional)";
        // The name has a non-ASCII letter. QString reads char literals as UTF-8, so this file has
        // to be stored in that encoding.
        QTest::newRow("nb") << "nb"
                            << "Norwegian Bokmål";
        QTest::newRow("ar") << "ar"
                            << "Arabic";
    }
    void englishLanguageNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(PromptTemplate::englishLanguageName(code), name);
    }

    // An empty tag, a well-formed one for no known language and two malformed ones share the same
    // fallback.
    void unknownLanguagesReadAsEnglish()
    {
        for (const QString &tag :
             {QString(), QStringLiteral("xx"), QStringLiteral("not a tag"), QStringLiteral("-")})
            QCOMPARE(PromptTemplate::englishLanguageName(tag), QStringLiteral("English"));
    }

private:
    // Declared before the settings, so it is destroyed after them and the directory still exists
    // while they are torn down.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_defaults;
};

QTEST_GUILESS_MAIN(tst_PromptTemplate)
#include "tst_PromptTemplate.moc"
