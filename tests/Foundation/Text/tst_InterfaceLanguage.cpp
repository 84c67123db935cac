/*
 * Checks how language, script and region are reduced to the code of an interface language, with
 * its writing direction and its name in that language. The code rows use functions that work on
 * their arguments alone; current() covers the ones that settle the language once for the process.
 * Because of that, the first call to those has to come after the default locale is set.
 */
#include "Foundation/Text/InterfaceLanguage.h"

#include <QTest>

class tst_InterfaceLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void code_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("displayName");
        // For Chinese the script makes the difference and the region is dropped: TW leaves no
        // trace in "zh-Hant".
        QTest::newRow("zh Hant") << "zh"
                                 << "Hant"
                                 << "TW"
                                 << "zh-Hant" << false << QString::fromUtf8("繁體中文");
        QTest::newRow("zh without script") << "zh"
                                           << ""
                                           << ""
                                           << "zh-Hans" << false << QString::fromUtf8("简体中文");
        // The region stays where the variant is told apart, as here, while the usual script Latn
        // is left out of the code.
        QTest::newRow("pt BR") << "pt"
                               << "Latn"
                               << "BR"
                               << "pt-BR" << false << QString::fromUtf8("português (Brasil)");
        // Regions may be numeric: 419 is the UN code for Latin America.
        QTest::newRow("es 419") << "es"
                                << "Latn"
                                << "419"
                                << "es-419" << false << QString::fromUtf8("español (Latinoamérica)");
        QTest::newRow("en GB") << "en"
                               << "Latn"
                               << "GB"
                               << "en-GB" << false << "English (United Kingdom)";
        // Austria is not kept, so the code is plain "de" and the name has no country in brackets.
        QTest::newRow("de AT") << "de"
                               << "Latn"
                               << "AT"
                               << "de" << false << "Deutsch";
        QTest::newRow("fr FR") << "fr"
                               << "Latn"
                               << "FR"
                               << "fr" << false << QString::fromUtf8("français");
        QTest::newRow("ar") << "ar"
                            << "Arab"
                            << "EG"
                            << "ar" << true << QString::fromUtf8("العربية");
        // Without a language the result is English, written left to right.
        QTest::newRow("no language") << ""
                                     << ""
                                     << ""
                                     << "en" << false << "English";
    }
    void code()
    {
        QFETCH(QString, language);
        QFETCH(QString, script);
        QFETCH(QString, region);
        QFETCH(QString, code);
        QFETCH(bool, rightToLeft);
        QFETCH(QString, displayName);
        const InterfaceLanguage::Code result = InterfaceLanguage::codeFor(language, script, region);
        QCOMPARE(result.code, code);
        QCOMPARE(result.rightToLeft, rightToLeft);
        // The name is looked up from the computed code, not from the expected one, so the two
        // functions are tested as a chain.
        QCOMPARE(InterfaceLanguage::displayNameFor(result.code), displayName);
    }

    // The program's interface language follows the default locale and is kept for the run.
    void current()
    {
        QLocale::setDefault(QLocale(QStringLiteral("he_IL")));
        // This first call fixes the language for the rest of the run. A slot added before this one
        // that asks for the current language would fix another and make this fail.
        QCOMPARE(InterfaceLanguage::currentLanguageCode(), QStringLiteral("he"));
        QVERIFY(InterfaceLanguage::isRightToLeft());
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // The default is German by now, but the code, and the display name below, still come from
        // the Hebrew kept earlier.
        QCOMPARE(InterfaceLanguage::currentLanguageCode(), QStringLiteral("he"));
        QCOMPARE(InterfaceLanguage::currentLanguageDisplayName(), QString::fromUtf8("עברית"));
    }
};

QTEST_GUILESS_MAIN(tst_InterfaceLanguage)
#include "tst_InterfaceLanguage.moc"
