/*
 * Drives the GNOME custom shortcuts against a fake gsettings program that keeps its values in a
 * plain file. Each test builds the same chain: a settings store, the status that holds chords and
 * captions, silent hot keys, and the two shell objects that join them. Reports are sent by
 * emitting bindingReported by hand, and results are read from the captions and from the fake's
 * file. The last test needs none of this and has a real shell split the command line.
 */
#include "FakeGSettings.h"

#include "App/GlobalStatus.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Platform/GlobalHotKeys.h"
#include "Shell/ShellDesktopHotKeys.h"
#include "Shell/ShellGnomeShortcuts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The desktop's key layer as the shell hears it; nothing is grabbed.
class SilentHotKeys : public GlobalHotKeys
{
protected:
    // Claims success for any chord, so no refusal can influence the captions under test.
    Refusal grab(int, const HotKeyChord &) override { return Refusal::none; }
    void ungrab(int) override {}
};
} // namespace

// GNOME on Wayland: the captions read "Not set" until the page's button adds the custom shortcuts, then the
// recorded chords, which a change of chord writes again.
class tst_ShellGnomeShortcuts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the binding last written for a shortcut, or a null string when there is none. Later
    // lines overwrite earlier matches, so the newest value wins. The quotes stay, as gsettings
    // values are written in GVariant text: a line ending in binding='<Super>k' gives '<Super>k'
    // with its quotes.
    QString binding(const QString &id)
    {
        QFile file(m_dir.filePath(QStringLiteral("store")));
        file.open(QIODevice::ReadOnly);
        const QString key = QStringLiteral(".custom-keybinding:") + GnomeCustomShortcuts::pathOf(id) +
                            QStringLiteral(" binding=");
        QString last;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.contains(key))
                last = line.section(key, 1);
        }
        return last;
    }

private Q_SLOTS:
    // Runs before each test function, whereas m_dir lives as long as the test object, so
    // standard.conf carries over from one function to the next.
    void init()
    {
        QVERIFY(FakeGSettings::install(m_dir.filePath(QStringLiteral("gsettings")),
                                       m_dir.filePath(QStringLiteral("store"))));
    }

    void addedByTheButtonAndKeptInStep()
    {
        SettingsStore store(m_dir.filePath(QStringLiteral("standard.conf")));
        GlobalStatus status(store);
        SilentHotKeys keys;
        ShellDesktopHotKeys hotKeys(status, keys, {});
        ShellGnomeShortcuts gnome(status, hotKeys, GnomeCustomShortcuts(m_dir.filePath(QStringLiteral("gsettings"))));
        // Taken before the empty report below, which turns the caption into "Not set".
        const QString recorded = *status.askShortcutText();

        // The portal has nothing to offer here.
        Q_EMIT keys.bindingReported(QStringLiteral("quick-ask"), QString());
        QCOMPARE(status.askShortcutText(), GlobalStatus::notSetText());

        // add() returns the error text, so an empty string means success.
        QCOMPARE(gnome.add(), QString());
        QCOMPARE(binding(QStringLiteral("quick-ask")), QStringLiteral("'<Control><Alt>space'"));
        QCOMPARE(binding(QStringLiteral("side-bar")), QStringLiteral("'<Control><Alt>p'"));
        QCOMPARE(status.askShortcutText(), recorded);
        // The same empty report as before must no longer reset the caption, now that the custom
        // shortcut exists.
        Q_EMIT keys.bindingReported(QStringLiteral("quick-ask"), QString());
        QCOMPARE(status.askShortcutText(), recorded);

        // Qt's Control is the design's Command, that is Super.
        status.saveAskShortcut(KeyCombo::fromQt(QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_K)));
        // No second add() is needed: saving the chord rewrites the binding. Shift and Qt's Control
        // with K become <Shift><Super>k, and the side bar's entry stays as it was.
        QCOMPARE(binding(QStringLiteral("quick-ask")), QStringLiteral("'<Shift><Super>k'"));
        QCOMPARE(binding(QStringLiteral("side-bar")), QStringLiteral("'<Control><Alt>p'"));

        // A later run finds them there.
        ShellDesktopHotKeys laterHotKeys(status, keys, {});
        // add() is not called on this object; it has to recognise the entries already in the
        // store.
        ShellGnomeShortcuts later(status, laterHotKeys, GnomeCustomShortcuts(m_dir.filePath(QStringLiteral("gsettings"))));
        Q_EMIT keys.bindingReported(QStringLiteral("side-bar"), QString());
        QVERIFY(status.sidebarShortcutText() != GlobalStatus::notSetText());
    }

    void aFailureIsTold()
    {
        // The fake runs as a child process and inherits this variable, so it is set before add()
        // is called.
        qputenv("FAKE_GSETTINGS_FAIL", "1");
        SettingsStore store(m_dir.filePath(QStringLiteral("standard.conf")));
        GlobalStatus status(store);
        SilentHotKeys keys;
        ShellDesktopHotKeys hotKeys(status, keys, {});
        ShellGnomeShortcuts gnome(status, hotKeys, GnomeCustomShortcuts(m_dir.filePath(QStringLiteral("gsettings"))));
        // The tool's message reaches the caller, and the caption below stays at "Not set" because
        // nothing was added.
        QCOMPARE(gnome.add(), QStringLiteral("No such schema"));
        Q_EMIT keys.bindingReported(QStringLiteral("quick-ask"), QString());
        QCOMPARE(status.askShortcutText(), GlobalStatus::notSetText());
    }

    // The desktops split a shortcut's command as a shell does: whatever the install path holds, the
    // command splits back into the program and its action.
    void theCommandNamesTheProgramWhateverItsPath_data()
    {
        QTest::addColumn<QString>("program");
        // Each further row adds characters that a shell would split on, expand or take as quoting
        // if the command left them bare.
        QTest::newRow("plain") << QStringLiteral("/usr/bin/Orbel");
        QTest::newRow("space") << QStringLiteral("/opt/My Apps/Orbel");
        QTest::newRow("double quote") << QStringLiteral("/opt/a\"b/Orbel");
        QTest::newRow("single quote") << QStringLiteral("/home/o'neil/Orbel");
        QTest::newRow("dollar, backquote, backslash") << QStringLiteral("/opt/$HOME/`x`/a\\b/Orbel");
    }

    void theCommandNamesTheProgramWhateverItsPath()
    {
        QFETCH(QString, program);
        const QString command = ShellDesktopHotKeys::commandLine(program, QStringLiteral("quick-ask"));
        QProcess shell;
        // The command arrives as $1 (the extra "sh" fills $0), eval parses it once into words, and
        // printf puts each word on its own line. With /opt/My Apps/Orbel unquoted, three lines
        // would come out: /opt/My, Apps/Orbel and --quick-ask.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("eval \"set -- $1\"; printf '%s\\n' \"$@\""),
                     QStringLiteral("sh"), command});
        QVERIFY(shell.waitForFinished(5000));
        // Comparing the whole output checks the number of words as well as their text.
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), program + QStringLiteral("\n--quick-ask\n"));
    }
};

QTEST_MAIN(tst_ShellGnomeShortcuts)
#include "tst_ShellGnomeShortcuts.moc"
