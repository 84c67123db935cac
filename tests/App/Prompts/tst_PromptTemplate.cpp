/*
 * Checks the text PromptTemplate::fillTemplate builds from a template, an input and a language
 * name. The first table passes no prompt key and no provider, so it covers placing the input
 * alone; the second passes the translate key and covers choosing the language from the store and
 * the provider. The last test takes another key and expects the interface language. The tests
 * share one settings store on a temporary file, made before the first of them, so a test that
 * depends on a stored value writes it itself.
 */
#include "App/Base/SettingsStore.h"
#include "App/Prompts/PromptTemplate.h"

#include <QTemporaryDir>
#include <QTest>

using Provider = std::optional<PromptTemplate::LanguageProvider>;
// QTest::addColumn and QFETCH pass values through Qt's meta types, so the optional has to be known
// there.
Q_DECLARE_METATYPE(Provider)

class tst_PromptTemplate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_defaults = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("defaults.ini")));
    }

    void fillsPlaceholders_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // With nothing to replace, the input goes after the template, joined by a colon, a space
        // and a line break.
        QTest::newRow("no placeholder appends") << "Rewrite this"
                                                << "abc"
                                                << "Rewrite this: \nabc";
        // The three quote marks on either side belong to this placeholder and go with it, while
        // the selection row below keeps them.
        QTest::newRow("quoted text takes its quotes") << R"(Say """${text}""" now)"
                                                      << "abc"
                                                      << "Say abc now";
        QTest::newRow("selection keeps quotes") << R"(Say """${selection}""" now)"
                                                << "abc"
                                                << R"(Say """abc""" now)";
        QTest::newRow("input twice") << "${input} and ${input}"
                                     << "abc"
                                     << "abc and abc";
        // Without its quotes ${text} does not count as a placeholder, so the input is appended as
        // for plain text.
        QTest::newRow("bare text placeholder stays") << "Use ${text}"
                                                     << "abc"
                                                     << "Use ${text}: \nabc";
        // Replaced text is not searched again, or the input's own ${lang} would turn into a
        // language name.
        QTest::newRow("typed placeholders stay") << "Fix: ${input}"
                                                 << "${selection} ${lang} ${input}"
                                                 << "Fix: ${selection} ${lang} ${input}";
        // The result equals the template here, so comparing the two cannot tell whether the input
        // was placed; doing so would append it a second time.
        QTest::newRow("input equal to template still placed") << "${input}"
                                                              << "${input}"
                                                              << "${input}";
        QTest::newRow("appended input not scanned") << "Plain"
                                                    << "${lang}"
                                                    << "Plain: \n${lang}";
        // An unclosed ${in must neither be dropped nor hide the complete placeholder that follows
        // it.
        QTest::newRow("dollar signs kept") << "$5 ${in ${input}$"
                                           << "x"
                                           << "$5 ${in x$";
    }
    void fillsPlaceholders()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(PromptTemplate::fillTemplate(templateText, std::nullopt, input, std::nullopt, *m_defaults),
                 expected);
    }

    void translateLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QString>("expected");

        const Provider chat =
            PromptTemplate::LanguageProvider{QStringLiteral("fr"), QStringLiteral("ChatPrompt.key")};
        // An empty language name leaves "auto" nothing to give, so English is expected.
        const Provider noAutoName =
            PromptTemplate::LanguageProvider{QString(), QStringLiteral("ChatPrompt.key")};
        QTest::newRow("stored code used as is") << QVariant(QStringLiteral("zh_CN")) << chat << "zh_CN";
        QTest::newRow("auto gives provider name") << QVariant(QStringLiteral("auto")) << chat << "fr";
        QTest::newRow("auto without name") << QVariant(QStringLiteral("auto")) << noAutoName << "English";
        QTest::newRow("nothing stored") << QVariant() << chat << "English";
        // The key to look up comes with the provider, so without one the stored "de" has no
        // effect.
        QTest::newRow("no provider") << QVariant(QStringLiteral("de")) << Provider() << "English";
    }
    void translateLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(Provider, provider);
        QFETCH(QString, expected);
        // Rows share this key, so each writes its own value before filling the template.
        m_defaults->setValue(QStringLiteral("ChatPrompt.key"), stored);
        QCOMPARE(PromptTemplate::fillTemplate(QStringLiteral("To ${lang}: ${input}"),
                                              QStringLiteral("translate"), QStringLiteral("abc"), provider,
                                              *m_defaults),
                 QStringLiteral("To %1: abc").arg(expected));
    }

    void otherKeysUseInterfaceLanguage()
    {
        // Both "de" and "fr" are on offer, so a summarize key that wrongly used either the store
        // or the provider would show.
        m_defaults->setValue(QStringLiteral("ChatPrompt.key"), QStringLiteral("de"));
        const Provider chat =
            PromptTemplate::LanguageProvider{QStringLiteral("fr"), QStringLiteral("ChatPrompt.key")};
        QCOMPARE(PromptTemplate::languageName(QStringLiteral("summarize"), chat, *m_defaults),
                 PromptTemplate::interfaceLanguageName());
        // Two empty names would also pass the comparison above.
        QVERIFY(!PromptTemplate::interfaceLanguageName().isEmpty());
        // A template whose only placeholder is the language still gets the input appended.
        QCOMPARE(PromptTemplate::fillTemplate(QStringLiteral("In ${lang}"), std::nullopt,
                                              QStringLiteral("abc"), std::nullopt, *m_defaults),
                 QStringLiteral("In %1: \nabc").arg(PromptTemplate::interfaceLanguageName()));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_defaults;
};

QTEST_GUILESS_MAIN(tst_PromptTemplate)
#include "tst_PromptTemplate.moc"
