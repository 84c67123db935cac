#include "FakeGSettings.h"

#include "Platform/Wayland/GnomeCustomShortcuts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The program's custom shortcuts in GNOME's settings, through a stand-in gsettings: added beside the
// user's own, updated in place, commands written as GVariant strings, failures told.
class tst_GnomeCustomShortcuts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;

    // Reads a setting straight from the store, whose lines look like "schema key=value". The last
    // matching line wins, so a later line overrides an earlier one; a key with no line gives an
    // empty string.
    QString value(const QString &schema, const QString &key)
    {
        QFile file(m_dir.filePath(QStringLiteral("store")));
        file.open(QIODevice::ReadOnly);
        QString last;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // The 2 stands for the space and the equals sign: for schema "s" and key "k", the line
            // "s k=v" is cut at 1 + 1 + 2 = 4, leaving "v".
            if (line.startsWith(schema + QLatin1Char(' ') + key + QLatin1Char('=')))
                last = line.mid(schema.size() + key.size() + 2);
        }
        return last;
    }

private Q_SLOTS:
    void init()
    {
        m_program = m_dir.filePath(QStringLiteral("gsettings"));
        QVERIFY(FakeGSettings::install(m_program, m_dir.filePath(QStringLiteral("store"))));
    }

    void addedBesideTheUsersOwnAndUpdatedInPlace()
    {
        const QString schema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
        QFile store(m_dir.filePath(QStringLiteral("store")));
        QVERIFY(store.open(QIODevice::WriteOnly));
        // One shortcut of the user's own is there beforehand; it must stay first in the list
        // through both writes.
        store.write("org.gnome.settings-daemon.plugins.media-keys custom-keybindings=['/custom0/']\n");
        store.close();

        const GnomeCustomShortcuts gnome(m_program);
        QCOMPARE(gnome.present({QStringLiteral("quick-ask")}), QStringList());
        // The apostrophe and the space in the path put the quoting to the test.
        const QString command = QStringLiteral("/opt/it's here/Orbel --quick-ask");
        QVERIFY(gnome.write({{QStringLiteral("quick-ask"), QStringLiteral("Orbel quick ask"), command,
                              QStringLiteral("<Control><Alt>space")},
                             {QStringLiteral("side-bar"), QStringLiteral("Orbel side bar"),
                              QStringLiteral("/usr/bin/Orbel --side-bar"), QStringLiteral("<Control><Alt>p")}}));
        const QString quickAsk = GnomeCustomShortcuts::pathOf(QStringLiteral("quick-ask"));
        const QString sideBar = GnomeCustomShortcuts::pathOf(QStringLiteral("side-bar"));
        QCOMPARE(value(schema, QStringLiteral("custom-keybindings")),
                 QStringLiteral("['/custom0/', '%1', '%2']").arg(quickAsk, sideBar));
        // An entry's own keys are addressed as schema, colon, path, the form gsettings takes for a
        // schema that has no fixed path.
        const QString entry = schema + QStringLiteral(".custom-keybinding:") + quickAsk;
        // A GVariant string stands in single quotes, so the apostrophe inside it has to be stored
        // with a backslash before it.
        QCOMPARE(value(entry, QStringLiteral("command")), QStringLiteral("'/opt/it\\'s here/Orbel --quick-ask'"));
        QCOMPARE(value(entry, QStringLiteral("binding")), QStringLiteral("'<Control><Alt>space'"));
        QCOMPARE(gnome.present({QStringLiteral("quick-ask"), QStringLiteral("side-bar")}),
                 (QStringList{QStringLiteral("quick-ask"), QStringLiteral("side-bar")}));

        // A new chord: the same entry, the list unchanged.
        QVERIFY(gnome.write({{QStringLiteral("quick-ask"), QStringLiteral("Orbel quick ask"), command,
                              QStringLiteral("<Shift><Super>k")}}));
        QCOMPARE(value(entry, QStringLiteral("binding")), QStringLiteral("'<Shift><Super>k'"));
        // Only quick-ask was passed to the second write, yet side-bar is still listed: write()
        // does not drop entries that its argument leaves out.
        QCOMPARE(value(schema, QStringLiteral("custom-keybindings")),
                 QStringLiteral("['/custom0/', '%1', '%2']").arg(quickAsk, sideBar));
    }

    void failuresAreTold_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("gsettings refuses") << false;
        QTest::newRow("no gsettings") << true;
    }

    void failuresAreTold()
    {
        QFETCH(bool, missing);
        // The variable stays set for the rest of the process, so a test that needs a working
        // gsettings belongs above this one.
        qputenv("FAKE_GSETTINGS_FAIL", "1");
        const GnomeCustomShortcuts gnome(missing ? m_dir.filePath(QStringLiteral("none")) : m_program);
        QString error;
        QVERIFY(!gnome.write({{QStringLiteral("quick-ask"), QStringLiteral("Orbel quick ask"),
                               QStringLiteral("Orbel --quick-ask"), QStringLiteral("<Control><Alt>space")}},
                             &error));
        QVERIFY(!error.isEmpty());
        // present() has no way to report an error; on failure it answers with an empty list, the
        // same as when nothing is set.
        QCOMPARE(gnome.present({QStringLiteral("quick-ask")}), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_GnomeCustomShortcuts)
#include "tst_GnomeCustomShortcuts.moc"
