/*
 * Checks what the settings layer writes to its two files and how values come back from them. A
 * helper opens a local file and an optional group file in a temporary directory, and a status
 * object on top of the local one turns stored values into shortcuts and a text size. Several tests
 * build a second helper or status over the same storage, so the value has to come from there and
 * not from the first object. Bad or missing stored values are covered as well as good ones.
 */
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/GlobalStatus.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_SettingsStores : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Helpers made in one test share the same paths, so a later one sees what an earlier one has
    // saved. Without the suite an empty path is passed and there is no group storage.
    std::unique_ptr<UserDefaultHelper> makeHelper(bool withSuite = true)
    {
        return std::make_unique<UserDefaultHelper>(m_dir.filePath(QStringLiteral("Orbel.conf")),
                                                   withSuite ? m_dir.filePath(QStringLiteral("group.conf"))
                                                             : QString());
    }

    static QString md5(const QString &text)
    {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }

private Q_SLOTS:
    void init()
    {
        // The directory lasts for the whole run, so the files are removed to let each test begin
        // with nothing stored.
        QFile::remove(m_dir.filePath(QStringLiteral("Orbel.conf")));
        QFile::remove(m_dir.filePath(QStringLiteral("group.conf")));
    }

    void perUserKeysFollowTheSignedInUser()
    {
        auto helper = makeHelper();
        // With no user set, the key ends in 889 and is hashed in the group file. The local file
        // uses the same ending but keeps the key readable, as checked below.
        QCOMPARE(helper->groupUserKey(SettingsKeys::inviteLink), md5(QStringLiteral("inviteLink889")));
        helper->saveLastChatRobotID(QStringLiteral("bot-1"));
        QCOMPARE(helper->localStorage().value(QStringLiteral("LastChatRobotID889")).toString(),
                 QStringLiteral("bot-1"));

        helper->setCurrentUserId(QStringLiteral("42"));
        helper->setShowedAdBar(true);
        // The user id replaces the default ending before hashing, so the stored key is the digest
        // of showedAdBar42.
        QVERIFY(helper->groupStorage()->boolValue(md5(QStringLiteral("showedAdBar42"))));
        helper->setInviteLink(QStringLiteral("https://invite/a"));

        // Another user does not see the first user's link.
        helper->setCurrentUserId(QStringLiteral("77"));
        QCOMPARE(helper->inviteLink(), std::nullopt);
        QVERIFY(!helper->showedAdBar());
        // Switching users only changes which keys are looked up; the first user's link was stored
        // all along.
        helper->setCurrentUserId(QStringLiteral("42"));
        QCOMPARE(helper->inviteLink(), QStringLiteral("https://invite/a"));
    }

    void absentSuiteReadsDefaultsAndSkipsWrites()
    {
        auto helper = makeHelper(false);
        QVERIFY(!helper->groupStorage());
        // The write is dropped silently, so the read after it still finds nothing and callers need
        // no check of their own.
        helper->setInviteLink(QStringLiteral("x"));
        QCOMPARE(helper->inviteLink(), std::nullopt);
        QVERIFY(!helper->showedAdBar());
    }

    void suiteFileIsPrivate()
    {
        auto helper = makeHelper();
        helper->groupStorage()->setValue(SettingsKeys::orbelVersion, QStringLiteral("1.0.0"));
        // Forces the file to disk, since its permissions can only be read once it exists.
        helper->groupStorage()->synchronize();
        const QFile::Permissions perms = QFile::permissions(m_dir.filePath(QStringLiteral("group.conf")));
        QVERIFY(perms.testFlag(QFile::ReadOwner) && perms.testFlag(QFile::WriteOwner));
        QVERIFY(!(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }

    void hotKeysStoreCodesAndRenderLinuxNames()
    {
        auto helper = makeHelper();
        GlobalStatus status(helper->localStorage());
        QCOMPARE(status.sidebarShortcutText(), QStringLiteral("Ctrl+Alt+P"));
        QCOMPARE(status.askShortcutText(), QStringLiteral("Ctrl+Alt+Space"));

        helper->localStorage().setValue(SettingsKeys::orbelShortcutsKey, QVariantList{9999});
        // The unknown code is dropped but the entry still counts as stored, so the result is an
        // empty list rather than no value, and the text does not fall back to the default.
        QCOMPARE(status.storedShortcutKeys(SettingsKeys::orbelShortcutsKey)->codes(), QList<quint32>());
        QCOMPARE(status.sidebarShortcutText(), std::nullopt);

        helper->localStorage().setValue(SettingsKeys::askShortcutsKey, QStringLiteral("not a list"));
        // A value of the wrong type counts as not stored at all, so the default text is used,
        // unlike the empty list above.
        QCOMPARE(status.storedShortcutKeys(SettingsKeys::askShortcutsKey), std::nullopt);
        QCOMPARE(status.askShortcutText(), QStringLiteral("Ctrl+Alt+Space"));

        QList<bool> sidebar, ask, sendMsg;
        QObject observer;
        // Subscribing delivers the current value at once, so each list already has one element
        // before the reset.
        status.sidebarSortcutsChanged.subscribe(&observer, [&](bool v) { sidebar.append(v); });
        status.askSortcutsChanged.subscribe(&observer, [&](bool v) { ask.append(v); });
        status.sendMsgSortcutsChanged.subscribe(&observer, [&](bool v) { sendMsg.append(v); });
        status.resetShortcuts();
        QCOMPARE(sidebar, (QList<bool>{true, true})); // current value, then the reset
        QCOMPARE(ask, (QList<bool>{true, true}));
        // The reset publishes false here, while the other two publish true.
        QCOMPARE(sendMsg, (QList<bool>{true, false}));

        // Read back through a fresh store: the file holds the codes.
        auto reread = makeHelper();
        QCOMPARE(
            GlobalStatus(reread->localStorage()).storedShortcutKeys(SettingsKeys::orbelShortcutsKey)->codes(),
            (QList<quint32>{59, 58, 35}));
        QCOMPARE(
            GlobalStatus(reread->localStorage()).storedShortcutKeys(SettingsKeys::askShortcutsKey)->codes(),
            (QList<quint32>{59, 58, 49}));
    }

    void keyComboMapsToQtAndX11()
    {
        const KeyCombo sidebar = GlobalStatus::defaultSidebarShortcut();
        QCOMPARE(sidebar.x11Keysym(), quint32(0x70));               // XK_p
        // Bits 2 and 3 together give 4 + 8 = 12.
        QCOMPARE(sidebar.x11Modifiers(), quint32(1 << 2 | 1 << 3)); // Control, Mod1 (Alt)
        const KeyCombo ask = GlobalStatus::defaultAskShortcut();
        QCOMPARE(ask.x11Keysym(), quint32(0x20)); // XK_space
        QCOMPARE(ask.x11Modifiers(), quint32(1 << 2 | 1 << 3));
    }

    void chatTextSizeSurvivesARestart_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<float>("expected");
        QTest::newRow("none") << QVariant() << 14.0f;
        QTest::newRow("kept") << QVariant(16.0) << 16.0f;
        // A size outside the accepted range falls back to the default and is not moved to the
        // nearest limit: both 25 and 11 give 14.
        QTest::newRow("too big") << QVariant(25.0) << 14.0f;
        QTest::newRow("too small") << QVariant(11.0) << 14.0f;
    }
    void chatTextSizeSurvivesARestart()
    {
        QFETCH(QVariant, stored);
        QFETCH(float, expected);
        {
            // The inner scope destroys this helper before the next one opens the file, which
            // stands in for a restart.
            auto helper = makeHelper();
            // For the row without a stored size this writes an invalid variant, which must read
            // back as the default.
            helper->localStorage().setValue(SettingsKeys::chatContentSizeKey, stored);
            helper->localStorage().synchronize();
        }
        auto helper = makeHelper();
        QCOMPARE(GlobalStatus(helper->localStorage()).chatContenSize(), expected);
    }

    void setChatContentSizeStoresAndPublishes()
    {
        auto helper = makeHelper();
        GlobalStatus status(helper->localStorage());
        QSignalSpy spy(&status, &GlobalStatus::chatContenSizeChanged);
        status.setChatContentSize(18);
        QCOMPARE(spy.count(), 1);
        // Read through a second status object, so a size kept only in the first one's memory would
        // not pass.
        QCOMPARE(GlobalStatus(helper->localStorage()).chatContenSize(), 18.0f);
    }
};

QTEST_GUILESS_MAIN(tst_SettingsStores)
#include "tst_SettingsStores.moc"
