/*
 * Exercises the Shortcuts page as a user would, by clicking its buttons and sending key events to
 * real windows, then checks the texts, the stored settings, the status flags and the logged
 * events. The fixture supplies the status, the storage and an ordered log; the model is built on
 * these and the view on the model. Tests that need stored values write them before the page is
 * built. While a row records, keys sent to any window used here go to the recorder instead of the
 * focused widget, and advancing the manual clock completes a save.
 */
#include "FocusLook.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "ManualScheduler.h"
#include "Models/Settings/SettingsWindowModel.h"
#include "Models/Settings/ShortcutsPageModel.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/Settings/KSShortCutsView.h"
#include "Views/Settings/ShortCutCell.h"
#include "Views/Settings/ShortcutRecorderBox.h"
#include "Widgets/Popover/KSPopViewModeifer.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

// The Shortcuts page (offscreen): its rows, the send key, restore, and which key events it takes.
class tst_ShortcutsPage : public QObject
{
    Q_OBJECT
    std::unique_ptr<SettingsFixture> f;
    ManualScheduler m_clock;
    std::unique_ptr<ShortcutsPageModel> m_model;
    // Built on *m_model, so it has to be destroyed before the model.
    std::unique_ptr<KSShortCutsView> m_view;

    // Called by the tests rather than by init(), so that a test can store settings first and see
    // the page read them. A failed QVERIFY here marks the test as failed but returns only from
    // this helper.
    void showPage()
    {
        m_model = std::make_unique<ShortcutsPageModel>(f->status, f->defaults.localStorage(), m_clock);
        m_view = std::make_unique<KSShortCutsView>(*m_model);
        m_view->resize(600, 400);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // Expects a shown page and the object name of one of its recorder boxes.
    QString rowText(const char *box) const
    {
        return m_view->findChild<ShortcutRecorderBox *>(QLatin1String(box))->textButton()->text();
    }
    // The fixture's log without its "post " entries, so that the comparisons see only entries such
    // as "setting_orbelbar_hot_key {Key: Super}".
    QStringList events() const
    {
        QStringList found;
        for (const QString &entry : f->order) {
            if (!entry.startsWith(QLatin1String("post ")))
                found.append(entry);
        }
        return found;
    }
    // A key as the X server reports it, delivered to a window the way the platform delivers it.
    static void sendKey(QWidget *window, QEvent::Type type, Qt::Key key, quint32 keysym, const QString &text = {})
    {
        // The keysym goes in as the native virtual key, with the native scan code and native
        // modifiers left at 0.
        QKeyEvent event(type, key, Qt::NoModifier, 0, keysym, 0, text);
        // Sent to the QWindow rather than to a widget, so Qt itself picks the focused widget. The
        // window must have been shown, since it has no handle before that.
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
    // Opens the list and returns its cells, or an empty list if no panel appeared. Cell 0 is Enter
    // and cell 1 is Ctrl+Enter or Shift+Enter. The tests fetch the cells anew after each opening
    // instead of keeping old pointers.
    QList<ShortCutCell *> openSendList()
    {
        m_view->sendKeyButton()->click();
        KSPopViewModeifer *list = m_view->sendKeyList();
        if (!list->panel())
            return {};
        return list->panel()->findChildren<ShortCutCell *>();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SettingsFixture>();
        m_clock = ManualScheduler();
    }
    // Reverse order of building: the view uses the model, and the model uses the fixture's status
    // and storage.
    void cleanup()
    {
        m_view.reset();
        m_model.reset();
        f.reset();
    }

    void freshInstallShowsTheDefaultsInLinuxNames()
    {
        showPage();
        QCOMPARE(rowText("orbelShortcutBox"), QStringLiteral("Ctrl+Alt+P"));
        QCOMPARE(rowText("askShortcutBox"), QStringLiteral("Ctrl+Alt+Space"));
        QCOMPARE(m_view->sendKeyButton()->text(), QStringLiteral("Enter"));
    }

    // Buttons given the focus by a click draw no frame of their own: only the keyboard's focus is marked (by
    // the ring).
    void clickedButtonsShowNoFrame()
    {
        showPage();
        // A widget only really has the focus while its window is active, so the window is
        // activated before any focus is set.
        QApplication::setActiveWindow(m_view.get());
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        auto *restore = m_view->findChild<QPushButton *>(QStringLiteral("restoreDefaults"));
        QWidget *send = m_view->sendKeyButton();
        for (QWidget *button : {static_cast<QWidget *>(restore), send}) {
            button->setFocus(Qt::MouseFocusReason);
            // The two buttons swap roles: each is checked in turn, with the other one handed to
            // the helper.
            drawnAlikeWithoutTheFocus(button, button == send ? static_cast<QWidget *>(restore) : send);
        }
    }

    void restoreDuringARecording()
    {
        // Both values differ from the defaults and are saved before showPage(), so the page first
        // has to show them and restoring has something to change. The codes 0x37 and 0x28 read as
        // Super+K.
        f->status.saveAskShortcut(KeyCombo::fromCodes({0x37, 0x28}));
        f->defaults.localStorage().setValue(SettingsKeys::sendMsgShortcutsKeyCommand, true);
        showPage();
        QCOMPARE(rowText("askShortcutBox"), QStringLiteral("Super+K"));
        QCOMPARE(m_view->sendKeyButton()->text(), QStringLiteral("Ctrl+Enter or Shift+Enter"));
        m_view->findChild<ShortcutRecorderBox *>(QStringLiteral("orbelShortcutBox"))->textButton()->click();
        QVERIFY(f->status.property("orbelShortcutsIsSetting").toBool());
        // Drops what was logged so far, so the check below covers the restore alone.
        f->order.clear();
        m_view->findChild<QPushButton *>(QStringLiteral("restoreDefaults"))->click();
        QCOMPARE(rowText("orbelShortcutBox"), QStringLiteral("Ctrl+Alt+P"));
        QCOMPARE(rowText("askShortcutBox"), QStringLiteral("Ctrl+Alt+Space"));
        QCOMPARE(m_view->sendKeyButton()->text(), QStringLiteral("Enter"));
        // Restoring also ends the recording that was started on the orbel row.
        QVERIFY(!f->status.property("orbelShortcutsIsSetting").toBool());
        // Restoring the defaults logs no event of its own, unlike choosing a send key in the list.
        QCOMPARE(events(), QStringList());

        // The list marks "Enter"; choosing the marked row stores, sends and logs again.
        QList<ShortCutCell *> cells = openSendList();
        QCOMPARE(cells.size(), 2);
        QVERIFY(cells.at(0)->isSelected());
        QVERIFY(!cells.at(1)->isSelected());
        QList<bool> sent;
        QObject receiver;
        f->status.sendMsgSortcutsChanged.subscribe(&receiver, [&sent](bool v) { sent.append(v); });
        // Forgets any value delivered while subscribing, so only the choices made below are
        // counted.
        sent.clear();
        cells.at(0)->click();
        // The list may need some turns of the event loop to close, so this waits instead of
        // checking once.
        QTRY_VERIFY(!m_view->sendKeyList()->isPresented());
        cells = openSendList();
        cells.at(0)->click();
        QCOMPARE(events(), (QStringList{QStringLiteral("settings_shortcuts_sendmessage_key {Key: Enter}"),
                                        QStringLiteral("settings_shortcuts_sendmessage_key {Key: Enter}")}));
        // False stands for Enter and true for Ctrl+Enter or Shift+Enter. Two clicks on the row
        // already marked give two sends.
        QCOMPARE(sent, (QList<bool>{false, false}));
        cells = openSendList();
        cells.at(1)->click();
        QVERIFY(f->defaults.localStorage().boolValue(SettingsKeys::sendMsgShortcutsKeyCommand));
        QCOMPARE(m_view->sendKeyButton()->text(), QStringLiteral("Ctrl+Enter or Shift+Enter"));
    }

    // Keys reach another window's line edit unless a row records; after the save they pass again.
    void keysReachOtherWindowsUnlessRecording()
    {
        showPage();
        QWidget other;
        auto *edit = new QLineEdit(&other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        edit->setFocus();
        // Shows first that keys do reach the line edit, so the later checks mean something.
        sendKey(&other, QEvent::KeyPress, Qt::Key_A, 0x61, QStringLiteral("a"));
        QCOMPARE(edit->text(), QStringLiteral("a"));

        m_view->findChild<ShortcutRecorderBox *>(QStringLiteral("orbelShortcutBox"))->textButton()->click();
        sendKey(&other, QEvent::KeyPress, Qt::Key_B, 0x62, QStringLiteral("b"));
        sendKey(&other, QEvent::KeyPress, Qt::Key_Backspace, 0xff08);
        // Neither key arrived: B would have made the text "ab", and Backspace would have emptied
        // it.
        QCOMPARE(edit->text(), QStringLiteral("a"));
        sendKey(&other, QEvent::KeyPress, Qt::Key_Meta, 0xffeb); // Super_L
        m_clock.advance(300);
        // The keysyms became the recorder's own codes: 0x62 gave 0x0B and 0xffeb gave 0x37. They
        // are stored in the order pressed, B first, although the row shows Super+B.
        QCOMPARE(f->status.storedShortcutKeys(SettingsKeys::orbelShortcutsKey)->codes(), (QList<quint32>{0x0B, 0x37}));
        QCOMPARE(rowText("orbelShortcutBox"), QStringLiteral("Super+B"));

        sendKey(&other, QEvent::KeyPress, Qt::Key_C, 0x63, QStringLiteral("c"));
        QCOMPARE(edit->text(), QStringLiteral("ac"));
        // With the recording over, Backspace edits again and turns "ac" into "a".
        sendKey(&other, QEvent::KeyPress, Qt::Key_Backspace, 0xff08);
        QCOMPARE(edit->text(), QStringLiteral("a"));
    }

    // Shown twice, the page takes each key once; hiding it ends the recording and frees the hot key.
    void showsAndHides()
    {
        showPage();
        m_view->hide();
        m_view->show();
        m_view->findChild<ShortcutRecorderBox *>(QStringLiteral("orbelShortcutBox"))->textButton()->click();
        f->order.clear();
        sendKey(m_view.get(), QEvent::KeyPress, Qt::Key_Meta, 0xffeb);
        m_clock.advance(300);
        // The whole list is compared, so a key handled twice after the second show would fail with
        // two entries. Super alone is logged even though it is not a valid shortcut.
        QCOMPARE(events(), QStringList{QStringLiteral("setting_orbelbar_hot_key {Key: Super}")});

        // Super alone was refused, so the row is still recording here and it is the hiding that
        // ends it.
        m_view->hide();
        QVERIFY(!f->status.property("orbelShortcutsIsSetting").toBool());
        QCOMPARE(m_model->recorder().state(ShortcutRecorder::Row::orbel), ShortcutRecorder::State::normal);
        m_view->show();

        // A tap in the settings window ends a recording.
        m_view->findChild<ShortcutRecorderBox *>(QStringLiteral("askShortcutBox"))->textButton()->click();
        QVERIFY(f->status.property("askShortcutsIsSetting").toBool());
        // The flag is checked right after the post with no wait, so the page has to react before
        // post() returns.
        NotificationCenter::shared().post(QLatin1String(SettingsWindowModel::tapActionName));
        QVERIFY(!f->status.property("askShortcutsIsSetting").toBool());
        QVERIFY(!m_model->recorder().firstResponder());
    }

    void screenshots()
    {
        // The registry is shared by the whole process and this factory holds the test object, so
        // the entry is replaced with an empty one at the end.
        SettingsPageRegistry::shared().registerPage(GlobalStatus::SettingsPage::shortcut,
                                                    [this](AIUser *, QWidget *parent) -> QWidget * {
                                                        auto *model = new ShortcutsPageModel(
                                                            f->status, f->defaults.localStorage(), m_clock);
                                                        auto *view = new KSShortCutsView(*model, parent);
                                                        // The model must exist before the view that takes it
                                                        // by reference, and then belongs to it. Qt deletes
                                                        // children in the QObject destructor, after the
                                                        // view's own destructor has run, so the view never
                                                        // outlives its model.
                                                        model->setParent(view);
                                                        return view;
                                                    });
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            KSSettingView::show(GlobalStatus::SettingsPage::shortcut);
            QWidget *window = KSSettingView::existingWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // Starts a recording so that the picture shows a row in that state.
            window->findChild<ShortcutRecorderBox *>(QStringLiteral("askShortcutBox"))->textButton()->click();
            QVERIFY(window->grab().save(dir.filePath(QStringLiteral("settings-shortcuts-%1.png").arg(look))));
            // Each look needs a window built anew. Deleting it also ends the page and its model
            // while the fixture they use is still there.
            delete window;
        });
        SettingsPageRegistry::shared().registerPage(GlobalStatus::SettingsPage::shortcut, {});
        // The palette applies to the whole application, so the light look is put back after the
        // pictures.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

// Creates a QApplication, which the widgets here need.
QTEST_MAIN(tst_ShortcutsPage)
#include "tst_ShortcutsPage.moc"
