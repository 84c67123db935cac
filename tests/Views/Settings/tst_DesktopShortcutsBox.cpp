/*
 * Checks the two forms of the box, which its second constructor argument selects. With an empty
 * callback the box shows a read-only line and a copy button for each command. With a callback it
 * shows a single add button instead, and the text the callback returns decides what the outcome
 * label says. The clicks are simulated, and the results are read from the clipboard, a counter and
 * the label.
 */
#include "Views/Settings/DesktopShortcutsBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The Shortcuts page's part where the desktop binds global keys itself: the commands with copy buttons, or
// GNOME's one button with its outcome.
class tst_DesktopShortcutsBox : public QObject
{
    Q_OBJECT

    const QList<DesktopShortcutsBox::Command> m_commands{{QStringLiteral("Quick Ask"), QStringLiteral("/opt/Orbel --quick-ask")},
                                                         {QStringLiteral("Side bar"), QStringLiteral("/opt/Orbel --side-bar")}};

private Q_SLOTS:
    void eachCommandIsCopied()
    {
        DesktopShortcutsBox box(m_commands, {});
        // Both lists come back in the order the box created its children, so index i is taken to
        // mean the same command as in m_commands.
        const QList<QPushButton *> copies = box.findChildren<QPushButton *>(QStringLiteral("copyDesktopCommand"));
        const QList<QLineEdit *> lines = box.findChildren<QLineEdit *>(QStringLiteral("desktopCommand"));
        QCOMPARE(copies.size(), 2);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first()->isReadOnly());
        QVERIFY(!box.findChild<QPushButton *>(QStringLiteral("addDesktopShortcuts")));
        // The clipboard is compared after each click, so the second click must replace the text of
        // the first: "/opt/Orbel --quick-ask", then "/opt/Orbel --side-bar".
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(copies.at(i), Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), m_commands.at(i).command);
        }
    }

    void gnomesButtonAddsThemAndSaysHowItWent_data()
    {
        // "failure" is what the callback returns: empty means success, and other text is the
        // reason, which the label repeats after its own words.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said");
        QTest::newRow("added") << QString() << QStringLiteral("Added. The shortcuts work in every program.");
        QTest::newRow("refused") << QStringLiteral("No such schema")
                                 << QStringLiteral("They could not be added: No such schema");
    }

    void gnomesButtonAddsThemAndSaysHowItWent()
    {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        int adds = 0;
        // Runs within the click, so the counter and the label can be checked straight afterwards
        // without waiting.
        DesktopShortcutsBox box(m_commands, [&] {
            ++adds;
            return failure;
        });
        QVERIFY(box.findChildren<QPushButton *>(QStringLiteral("copyDesktopCommand")).isEmpty());
        auto *add = box.findChild<QPushButton *>(QStringLiteral("addDesktopShortcuts"));
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(adds, 1);
        QCOMPARE(box.findChild<QLabel *>(QStringLiteral("desktopShortcutsOutcome"))->text(), said);
    }

    // Pictures of both forms, to look at (ORBEL_SCREENSHOT_DIR=$PWD/docs/screens).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR is not set");
        DesktopShortcutsBox commands(m_commands, {});
        DesktopShortcutsBox gnome(m_commands, [] { return QString(); });
        for (auto [box, name] : {std::pair{&commands, "shortcuts-desktop-commands.png"},
                                 std::pair{&gnome, "shortcuts-desktop-gnome.png"}}) {
            // The width is fixed and the height comes from the box itself, so each form is
            // pictured without cut or spare rows. grab() paints a widget that was never shown.
            box->resize(560, box->sizeHint().height());
            QVERIFY(box->grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
        }
    }
};

QTEST_MAIN(tst_DesktopShortcutsBox)
#include "tst_DesktopShortcutsBox.moc"
