// The shipped texts, as a user reads them: the translation where there is one, else the text in the code.
#include "Shell/ProgramTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {
struct ShippedText
{
    QString context;
    QString source;
    QString shown;
};

// Every message of the .ts with what the program shows for it.
QList<ShippedText> shippedTexts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<ShippedText> texts;
    QXmlStreamReader xml(&file);
    QString context;
    ShippedText text;
    bool translated = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            text = {context, {}, {}};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            text.source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            // Unfinished translations are left out of the compiled file: the source shows.
            translated = xml.attributes().value(QLatin1String("type")).isEmpty();
            text.shown = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (!translated || text.shown.isEmpty())
                text.shown = text.source;
            texts.append(text);
        }
    }
    return xml.hasError() ? QList<ShippedText>{} : texts;
}

const QString tsPath = QStringLiteral(ORBEL_SOURCE_DIR "/resources/translations/orbel_en.ts");
const char *bootUpSource = "By enabling Open at login, you'll have Orbel ready to go as soon as you start your Mac.";
} // namespace

class tst_ProgramTranslation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // No text a user can read names another system's things or draws its key glyphs.
    void shippedTextsSpeakOfThisDesktop()
    {
        const QList<ShippedText> texts = shippedTexts(tsPath);
        QVERIFY(texts.size() > 100);
        static const QRegularExpression foreign(
            QStringLiteral("\\b(Mac|macOS|Safari|Dock|Finder|System Preferences|System Settings|Command|Option|"
                           "Control|Cmd|Opt)\\b|[⌘⌥⌃⏎⇧↩⌫⎋]"));
        QStringList offending;
        for (const ShippedText &text : texts) {
            const QRegularExpressionMatch match = foreign.match(text.shown);
            if (match.hasMatch())
                offending.append(QStringLiteral("%1: \"%2\" (%3)").arg(text.context, text.shown, match.captured()));
        }
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
    }

    // Texts in the code that name another system's control or say nothing of what shows: in English they say
    // what the control does or what the state is.
    void controlsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Sidebar switch's tip") << "KSHomeLeftView" << "Quick chat" << "Turn the sidebar on or off";
        QTest::newRow("side bar's shortcut row") << "KSShortCutsView" << "Open Orbel" << "Open the sidebar";
        QTest::newRow("web sign-in button's tip") << "SignInAccountStep" << "Sign in with Apple"
                                                  << "Sign in on the web";
        QTest::newRow("web sign-in window's title") << "KSAppleLoginView" << "Apple Log in" << "Sign in on the web";
        QTest::newRow("bots tab's empty pane") << "KSAppHomeViewContactRight" << "No Item" << "No bot selected";
        // The guide's last button does open Orbel.
        QTest::newRow("guide's last button") << "NewUserGuideView" << "Open Orbel" << "Open Orbel";
    }
    void controlsSayWhatTheyDo()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        const ProgramTranslation translation(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), shown);
    }

    // The embedded translation for the system's language, English when there is none for it.
    void installedForTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China);
        QTest::newRow("C") << QLocale::c();
    }
    void installedForTheLocale()
    {
        QFETCH(QLocale, locale);
        QCOMPARE(QCoreApplication::translate("KSBootUpView", bootUpSource), QString::fromUtf8(bootUpSource));
        {
            const ProgramTranslation translation(locale);
            QCOMPARE(translation.language(), QStringLiteral("en"));
            QCOMPARE(QCoreApplication::translate("KSBootUpView", bootUpSource),
                     QStringLiteral("By enabling Open at login, you'll have Orbel ready to go as soon as you log in."));
            // Texts without a translation show as written.
            QCOMPARE(QCoreApplication::translate("HistoryEditView", "Edit title"), QStringLiteral("Edit title"));
        }
        QCOMPARE(QCoreApplication::translate("KSBootUpView", bootUpSource), QString::fromUtf8(bootUpSource));
    }
};

QTEST_GUILESS_MAIN(tst_ProgramTranslation)
#include "tst_ProgramTranslation.moc"
