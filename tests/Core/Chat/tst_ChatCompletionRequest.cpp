/*
 * Checks how text is prepared for the service: which prompt language is chosen, and how the
 * template takes in the language and the typed text. Both tests write the same settings key in one
 * shared store, so each sets the value it needs before the call.
 */
#include "Foundation/Settings/SettingsStore.h"
#include "Core/Chat/ChatCompletionRequest.h"
#include "Core/Chat/ChatPromptLanguage.h"

#include <QTemporaryDir>
#include <QTest>

class tst_ChatCompletionRequest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_defaults;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_defaults = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("defaults.ini")));
    }

    void promptLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("translateLang");
        QTest::addColumn<QString>("expected");
        // The translation language counts just for "auto": with nothing stored, "fr" is ignored
        // and English is used. An unknown code also ends at English.
        QTest::newRow("nothing stored") << QVariant() << "fr"
                                        << "English";
        QTest::newRow("known code") << QVariant("zh_TW") << ""
                                    << "Chinese(Traditional)";
        QTest::newRow("unknown code") << QVariant("xx") << ""
                                      << "English";
        // The language is passed on as given, so the result is "fr" and not a language name.
        QTest::newRow("auto with language") << QVariant("auto") << "fr"
                                            << "fr";
        QTest::newRow("auto without language") << QVariant("auto") << ""
                                               << "English";
    }
    void promptLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, translateLang);
        QFETCH(QString, expected);
        m_defaults->setValue(ChatPromptLanguage::settingsKey(), stored);
        // An empty column means that no language is given, which the call takes as nullopt.
        QCOMPARE(ChatPromptLanguage::promptLanguage(
                     *m_defaults, translateLang.isEmpty() ? std::nullopt : std::optional(translateLang)),
                 expected);
    }

    // Model names are rewritten before the template is filled, and the template sees the typed text once.
    void textGoesThroughTemplate()
    {
        m_defaults->setValue(ChatPromptLanguage::settingsKey(), QStringLiteral("auto"));
        const ChatCompletionRequest::Prompt prompt{QStringLiteral("Translate into ${lang}: ${input}"),
                                                   QStringLiteral("translate")};
        // The typed "${lang}" must survive. If the input were inserted first and the language
        // filled in afterwards, it would turn into "de".
        QCOMPARE(ChatCompletionRequest::textToSend(QStringLiteral("GPT-3.5 Turbo or GPT-4 Turbo ${lang}"),
                                                   prompt, QStringLiteral("de"), *m_defaults),
                 QStringLiteral("Translate into de: GPT-3.5-Turbo or GPT-4-Turbo ${lang}"));
    }
};

QTEST_GUILESS_MAIN(tst_ChatCompletionRequest)
#include "tst_ChatCompletionRequest.moc"
