// The quick-ask answer page's host side with the page calls recorded: what the page gets on "init" and at
// each change, the view's height, the text size, and the links it opens.
#include "Foundation/RelativeDateFormatter.h"
#include "App/GlobalStatus.h"
#include "Views/Chat/Transcript/KSResultWebView.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QJsonObject>
#include <QTest>

namespace {
// The result of fromBody() is dereferenced unchecked, so a test may only pass bodies that it can
// parse.
PageMessage action(const QJsonObject &body)
{
    return *PageMessage::fromBody(body);
}
} // namespace

class tst_KSResultWebView : public QObject
{
    Q_OBJECT

    QList<ChatBridgeCall> m_calls;
    // Links the view asked to have opened, in order; the opener set in initTestCase() only records
    // them.
    QList<QUrl> m_opened;
    // Read by the view through a lambda at the moment it asks, so a test can change it without
    // setting the hook again.
    bool m_small = false;

    // Keeps the order of the calls, so a comparison checks the sequence as well as the names.
    QStringList names() const
    {
        QStringList result;
        for (const ChatBridgeCall &call : m_calls)
            result.append(ChatBridgeCall::nameText(call.name()));
        return result;
    }
    // Takes the last call whatever its name is. With no calls it gives an empty object, so lookups
    // find nothing instead of reading past the list.
    QJsonObject lastMessage() const { return m_calls.isEmpty() ? QJsonObject() : m_calls.last().payload(); }

private Q_SLOTS:
    void initTestCase()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        // The hooks are static and serve each view of the run, so they are set once. They capture
        // this object, which outlives the tests.
        ResultModel::setBridgeWriter([this](const ChatBridgeCall &call) { m_calls.append(call); });
        // Returning true reports the link as opened, though no browser is started.
        ResultModel::setLinkOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        KSResultWebView::isSmallStyle() = [this] { return m_small; };
        // Starting size for the tests; "init" is expected to send exactly this 15.
        GlobalStatus::shared().setChatContentSize(15);
    }
    // The page is held statically and not by a single view. It is released here while the
    // QApplication still exists.
    void cleanupTestCase() { ResultModel::releasePage(); }
    void init()
    {
        m_calls.clear();
        m_opened.clear();
    }

    // "init" with no text yet: theme, text size, then the message in its first form.
    void initAnswersThePage()
    {
        KSResultWebView view;
        view.webMessagesBox(action({{"actionType", "init"}}));
        // The extra brackets are needed because the macro would split the braced list at its
        // commas.
        QCOMPARE(names(), (QStringList{"updateTheme", "updateFontSize", "updateResultMessage"}));
        QCOMPARE(m_calls.at(0).payload(),
                 (QJsonObject{{"theme", "light"}, {"localizable", QJsonObject{{"copied", "Copied"}}}}));
        QCOMPARE(m_calls.at(1).payload(), (QJsonObject{{"size", 15}}));
        const QJsonObject message = lastMessage();
        // The first form carries a fixed id; the messages sent on later changes have none.
        QCOMPARE(message.value("id").toString(), QStringLiteral("11"));
        QCOMPARE(message.value("isLoading").toBool(), true);
        QCOMPARE(message.value("isProcessing").toBool(), false);
        QVERIFY(!message.contains("createAt"));
        QVERIFY(!message.contains("errorAction"));
    }

    // Each change of text or state sends the whole message again, by state.
    void changesResendTheMessage_data()
    {
        QTest::addColumn<KSResultWebView::ChatStatusType>("status");
        QTest::addColumn<bool>("small");
        QTest::addColumn<bool>("isProcessing");
        QTest::addColumn<bool>("isLoading");
        QTest::addColumn<double>("height");
        using Status = KSResultWebView::ChatStatusType;
        // The page reports a height of 400 in each row. While waiting it is ignored in favour of
        // 70 or 108, depending on the panel; in the other states it is capped at 200.
        QTest::newRow("waiting, small panel") << Status::waitReceive << true << false << true << 70.0;
        QTest::newRow("waiting, normal panel") << Status::waitReceive << false << false << true << 108.0;
        QTest::newRow("receiving") << Status::receiving << false << true << false << 200.0;
        QTest::newRow("finished") << Status::finish << false << false << false << 200.0;
    }
    void changesResendTheMessage()
    {
        QFETCH(KSResultWebView::ChatStatusType, status);
        QFETCH(bool, small);
        QFETCH(bool, isProcessing);
        QFETCH(bool, isLoading);
        QFETCH(double, height);
        // Set before the view is built, so that the first height it works out already uses the
        // right panel.
        m_small = small;
        KSResultWebView view;
        view.webMessagesBox(action({{"actionType", "contentHeight"}, {"data", 400}}));
        view.setMsg(QStringLiteral("Par"));
        // Building the view and setting the text may already have called the page. Only the status
        // change is to be counted.
        m_calls.clear();
        view.setChatStatus(status);
        QCOMPARE(names(), QStringList{"updateResultMessage"});
        QJsonObject message = lastMessage();
        QCOMPARE(message.value("content").toString(), QStringLiteral("Par"));
        QCOMPARE(message.value("isProcessing").toBool(), isProcessing);
        QCOMPARE(message.value("isLoading").toBool(), isLoading);
        QVERIFY(!message.contains("id"));
        // The time of creation is sent only while waiting for the answer.
        QCOMPARE(message.contains("createAt"), status == KSResultWebView::ChatStatusType::waitReceive);
        if (message.contains("createAt"))
            QCOMPARE(message.value("createAt").toString().isEmpty(), false);
        QCOMPARE(view.pageHeight(), height);
        // More text: the whole text again.
        view.setMsg(QStringLiteral("Paris"));
        // The page gets "Paris" and not just the added "is", so it can replace its text without
        // keeping any state.
        QCOMPARE(lastMessage().value("content").toString(), QStringLiteral("Paris"));
        m_small = false;
    }

    void heightGrowsWithTheContent()
    {
        KSResultWebView view;
        QList<double> heights;
        // 150 is taken as it is, the smaller 120 does not shrink the view, and 260 is cut to the
        // upper bound of 200.
        for (const double reported : {150.0, 120.0, 260.0}) {
            view.webMessagesBox(action({{"actionType", "contentHeight"}, {"data", reported}}));
            heights.append(view.pageHeight());
        }
        QCOMPARE(heights, (QList<double>{150, 150, 200}));
        QCOMPARE(view.height(), 200);
        // A height that is not a number is ignored, and the last one stays.
        view.webMessagesBox(action({{"actionType", "contentHeight"}, {"data", "tall"}}));
        QCOMPARE(view.pageHeight(), 200.0);
    }

    void fontSize_data()
    {
        QTest::addColumn<float>("size");
        QTest::addColumn<QJsonValue>("sent"); // null: nothing sent
        QTest::newRow("10") << 10.f << QJsonValue();
        // The fraction is cut off, not rounded: 14.7 goes out as 14, where rounding would give 15.
        QTest::newRow("14.7") << 14.7f << QJsonValue(14);
    }
    void fontSize()
    {
        QFETCH(float, size);
        QFETCH(QJsonValue, sent);
        KSResultWebView view;
        m_calls.clear();
        // The view only has to exist: it follows the global size by itself, with no call from
        // here.
        GlobalStatus::shared().setChatContentSize(size);
        if (sent.isNull())
            QVERIFY(m_calls.isEmpty());
        else {
            QCOMPARE(names(), QStringList{"updateFontSize"});
            QCOMPARE(m_calls.first().payload(), (QJsonObject{{"size", sent}}));
        }
        // The size is global, so it goes back to the 15 that other tests start from.
        GlobalStatus::shared().setChatContentSize(15);
    }

    void errorAction()
    {
        KSResultWebView view;
        view.setIsError(true);
        // The type becomes the key and the action text its value: {"upgrade": "Upgrade now"}. The
        // text is set last, so the last message holds all of it.
        view.setErrorType(QStringLiteral("upgrade"));
        view.setErrorAction(QStringLiteral("Upgrade now"));
        view.setMsg(QStringLiteral("Out of credits"));
        QCOMPARE(lastMessage().value("errorAction").toObject(), (QJsonObject{{"upgrade", "Upgrade now"}}));
        QCOMPARE(lastMessage().value("isError").toBool(), true);
    }

    // Only web and mail links open; an empty one and other actions do nothing.
    void links()
    {
        KSResultWebView view;
        // Five links go in and two come out, in the same order: the https and the mailto one.
        for (const char *link : {"https://example.com/a", "", "javascript:alert(1)", "file:///etc/passwd",
                                 "mailto:someone@example.com"})
            view.webMessagesBox(action({{"actionType", "clickLink"}, {"data", link}}));
        // Here "data" is missing altogether, which must be handled like the empty link above.
        view.webMessagesBox(action({{"actionType", "clickLink"}}));
        view.webMessagesBox(action({{"actionType", "quoteAction"}, {"data", "m1"}}));
        QCOMPARE(m_opened, (QList<QUrl>{QUrl("https://example.com/a"), QUrl("mailto:someone@example.com")}));
        QVERIFY(m_calls.isEmpty());
    }

    // The appearance switching sends the theme at once.
    void themeFollowsTheAppearance()
    {
        KSResultWebView view;
        AppPalette::apply(*qApp, AppPalette::Look::Dark);
        // Polled, because the palette change may reach the view only through the event loop.
        QTRY_VERIFY(!m_calls.isEmpty());
        QCOMPARE(m_calls.last().payload().value("theme").toString(), QStringLiteral("dark"));
        // The palette is shared by the whole application, so the light look is put back for
        // whatever runs next.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

QTEST_MAIN(tst_KSResultWebView)
#include "tst_KSResultWebView.moc"
