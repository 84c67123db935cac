// The main chat page loaded ahead of its chat screen, as the program loads it at start: the screen takes
// the page as it is (no second load), the transcript is built once (on a ready page as the screen is made),
// and the page is never called before its bridge exists.
#include "PageTestHelpers.h"
#include "TranscriptFixture.h"

#include "Views/Chat/Transcript/KSChatWebView.h"
#include "WebPage/Transcript/ChatTranscript.h"
#include "WebPage/WebModel.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

namespace {
QStringList g_console;
QtMessageHandler g_previous = nullptr;

void collectConsole(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "orbel.page.console") == 0)
        g_console.append(message);
    g_previous(type, context, message);
}
} // namespace

class tst_ChatPageAtStart : public QObject
{
    Q_OBJECT

    TranscriptFixture f;

private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("orbel.page.console.debug=true"));
        g_previous = qInstallMessageHandler(collectConsole);
        QVERIFY(f.start(false));
    }
    void cleanupTestCase()
    {
        ChatWebModel::releasePages();
        qInstallMessageHandler(g_previous);
    }

    void chatScreenTakesThePageLoadedAhead_data()
    {
        QTest::addColumn<bool>("pageReadyFirst");
        // The first row has the page's first load: its address is not ours until the load commits.
        QTest::newRow("the screen comes while the page loads") << false;
        QTest::newRow("the screen comes to a ready page") << true;
    }
    void chatScreenTakesThePageLoadedAhead()
    {
        QFETCH(bool, pageReadyFirst);
        AIDataChatPeople *bot = f.bot(QStringLiteral("Travel planner"));
        AIDataChatSession *session = f.session(bot);
        f.question(session, QStringLiteral("Three ideas for a rainy Sunday?"));
        f.answer(session, QStringLiteral("A ride on the old tram line."), bot);
        f.view()->saveData();
        g_console.clear();

        WebModel *page = ChatWebModel::mainWebModel();
        page->load(ChatTranscript::htmlUrl());
        if (pageReadyFirst) {
            // The page says it is ready with no view to hear it; what it said waits for the chat screen.
            QTRY_VERIFY_WITH_TIMEOUT(page->isPageReady(), 30000);
            QVERIFY(runJs(page, QStringLiteral("(() => { const bridge = window.chatBridge; window.builds = 0;"
                                               " window.chatBridge = (name, payload) => {"
                                               " if (name === 'initMessage') ++window.builds;"
                                               " return bridge(name, payload); }; return true; })()"))
                        .toBool());
        }

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new KSChatWebView(session, false, bot, &window);
        layout->addWidget(screen);
        // On a ready page the transcript is built as the screen is made, before it is shown: the page draws it
        // while the rest of the window is built.
        QCOMPARE(screen->transcript()->pageShowsThis(), pageReadyFirst);
        window.resize(560, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(
            runJs(page, QStringLiteral("document.body.innerText.includes('old tram line')")).toBool(), 30000);
        // The page's waiting "init" and the screen's appearance both came before the transcript showed;
        // the count is read after every call made so far has run in the page, and a second load of the
        // page would have lost it.
        if (pageReadyFirst)
            QCOMPARE(runJs(page, QStringLiteral("window.builds")).toInt(), 1);
        for (const QString &line : std::as_const(g_console))
            QVERIFY2(!line.contains(QLatin1String("chatBridge is not a function")), qPrintable(line));
    }
};

QTEST_MAIN(tst_ChatPageAtStart)
#include "tst_ChatPageAtStart.moc"
