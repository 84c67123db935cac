#include "ChatStoreFixture.h"
#include "FakeServiceProcess.h"
#include "OtherX11Client.h"
#include "TemporaryAppContext.h"
#include "Xdotool.h"

#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/TextTools/MouseSelectedText.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Shell/ShellQuickAsk.h"
#include "Shell/ShellTextTools.h"
#include "Store/Engine/PersistenceController.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"
#include "Views/TextTools/SelectScreenTextBarToolView.h"
#include "Views/TextTools/SelectScreenTextBarView.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"
#include "Widgets/Buttons/ContentButton.h"
#include "WebPage/Transcript/ResultModel.h"

#include <QProcess>
#include <QTest>
#include <QWindow>

namespace {
// The X window that has the keyboard focus.
quint64 focusedWindow()
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    if (!process.waitForFinished(5000))
        return 0;
    return process.readAllStandardOutput().trimmed().toULongLong();
}
} // namespace

// The toolbar's Ask on text selected in another program, as the shell wires it: the quick-ask panel comes
// with the keyboard, as it does for its hot key, so that its own keys (Esc, Ctrl+J) reach it and not the
// other program.
class tst_QuickAskFromToolbar : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        qputenv("ORBEL_SERVICE_URL", m_fake.baseUrl().toString().toUtf8());
    }
    // The answer page the question made goes before the application.
    void cleanupTestCase() { ResultModel::releasePage(); }

    void askTakesTheKeyboard()
    {
        ChatStoreFixture store;
        store.user->setDefault(true);
        store.save();
        store.controller.start();
        PersistenceController::setShared(&store.controller);
        TemporaryAppContext contexts;
        AppContext &context = contexts.make();
        context.loginState.send(AppLoginState::deviceLogin);
        context.textToolEnabled.send(true);
        {
            ShellQuickAsk quickAsk(context, nullptr, {});
            quickAsk.manager().start();
            // Made ahead and kept hidden, as the start does once it has settled.
            quickAsk.desktop().makePanel();
            ShellTextTools tools(context, &store.controller,
                                 [&quickAsk](AIPrompt *prompt, const QString &text, const QRectF &rect) {
                                     quickAsk.manager().askWithPrompt(prompt, text, rect);
                                 });
            QVERIFY(tools.manager().selectedTextObj().available());
            QStringList published;
            tools.manager().selectedTextObj().selectedText.subscribe(this, [&published](const std::optional<QString> &text) {
                if (text)
                    published.append(*text);
            });
            OtherX11Client editor;
            QVERIFY(editor.start(QRect(200, 300, 700, 100), {QStringLiteral("Orbel picks selected words")}));
            xdotool({"windowactivate", "--sync", QString::number(editor.windowId())});
            QTRY_COMPARE(focusedWindow(), editor.windowId());

            // Twice: the second time the panel is there already, hidden.
            for (int round = 0; round < 2; ++round) {
                published.clear();
                // A drag along the editor's text, as a user selects it.
                const QRect g = editor.geometry();
                const int y = g.y() + 16;
                xdotool({"mousemove", QString::number(g.x() + 5), QString::number(y), "mousedown", "1"});
                xdotool({"mousemove", QString::number(g.x() + 200), QString::number(y)});
                xdotool({"mousemove", QString::number(g.right() - 20), QString::number(y), "mouseup", "1"});
                QTRY_COMPARE(published, QStringList{QStringLiteral("Orbel picks selected words")});
                SelectScreenTextBarView *root = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT([&root] {
                    SelectScreenTextBarWindow *bar = findSelectScreenTextBarWindow();
                    root = bar && bar->isVisible() ? bar->findChild<SelectScreenTextBarView *>() : nullptr;
                    return root && root->toolView();
                }(), 10000);
                QVERIFY(QTest::qWaitForWindowExposed(root->window()));
                ContentButton *ask = root->toolView()->itemButtons().value(0);
                QVERIFY(ask);
                const QPoint at = ask->mapToGlobal(ask->rect().center());
                xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});

                KSKeyPanel *panel = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((panel = quickAsk.desktop().panel()) && panel->isVisible(), 10000);
                QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() == panel->windowHandle(), 10000);
                // The X server's focus: Qt may still hold the panel for the focus window from the round before.
                QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), quint64(panel->winId()), 10000);
                // Its Esc hint works without a click into it (while the answer streams, Esc stops it first).
                QTRY_VERIFY_WITH_TIMEOUT(quickAsk.manager().askStatusType.value() ==
                                             FastSmartSearchManage::AskStatusType::finish,
                                         10000);
                xdotool({"key", "Escape"});
                QTRY_VERIFY(!panel->isVisible());
                QVERIFY(!context.showStatueAskWindow.value());
            }
        }
        PersistenceController::setShared(nullptr);
    }
};

QTEST_MAIN(tst_QuickAskFromToolbar)
#include "tst_QuickAskFromToolbar.moc"
