// The chat page in a real web engine: served by our scheme handler, driven through the bridge, its
// actions read back; one page is shared by every test here.
#include "FakeServiceProcess.h"
#include "PageTestHelpers.h"
#include "Store/Values/AvatarObj.h"
#include "WebPage/ImageCache.h"
#include "WebPage/PageAddress.h"
#include "WebPage/SchemeHandleModal.h"
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/ChatMessageRecord.h"
#include "WebPage/Transcript/QuickAskMessage.h"
#include "WebPage/WebModel.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// The id becomes the data-id the tests select a message by. fromUser is left at its default, which
// is what sets this record apart from a question. The avatar is a name relative to the page, the
// same one pageFilesAndAssets fetches as a PNG, so tests can wait for .avatar.has-image on an
// answer made here.
ChatMessageRecord answer(const QString &id, const QString &markdown)
{
    ChatMessageRecord record;
    record.id = id;
    record.content = markdown;
    record.people = QStringLiteral("Writer");
    record.avatar = QStringLiteral("testbot.avatar");
    record.createAt = QStringLiteral("Today 10:00");
    return record;
}

// Sets neither people nor avatar. The screenshot tests rely on this when they count avatars: they
// wait for as many loaded images as the transcript has answers.
ChatMessageRecord question(const QString &id, const QString &text)
{
    ChatMessageRecord record;
    record.id = id;
    record.fromUser = true;
    record.content = text;
    record.createAt = QStringLiteral("Today 10:00");
    return record;
}

// A quick-ask answer that failed with an action on offer.
QuickAskMessage quotaError()
{
    // Shared by quickAskErrorShowsItsActionCaption and stateScreenshots. The caption in
    // errorAction is meant for the reader while errorType is not: the first of these tests checks
    // that the word "quota" appears nowhere in the transcript, so the sentence in content must not
    // contain it either.
    QuickAskMessage failed;
    failed.content = QStringLiteral("You have used all of today's answers.");
    failed.isError = true;
    failed.errorType = QStringLiteral("quota");
    failed.errorAction = QStringLiteral("Upgrade to keep asking");
    return failed;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data fills the table for the test of the same name. The page, the fake service and the list of
// posted messages live from initTestCase to cleanupTestCase, so what one test changes (window
// size, theme, transcript, session) is what the next one finds. A test that alters the size or the
// group setting therefore puts it back, and a test that counts messages or requests resets them
// first.
class tst_ChatPage : public QObject
{
    Q_OBJECT

private:
    WebModel *page() const { return m_model.get(); }
    // For results that are text. A test that needs a truth value or a number calls runJs itself
    // and converts the result, which is why many scripts start with "!!": an element or null
    // becomes a plain true or false before it leaves the page.
    QString js(const QString &script) { return runJs(page(), script).toString(); }
    // Answers an image address on the page's scheme with "load" or "error".
    QString loadImage(const QString &src)
    {
        // Both outcomes resolve the promise, so a failed image is a result and not a script error.
        // runAsyncJs hands results back as JSON text, so callers compare with "\"load\"", quotes
        // included. The address goes in through the one arg() call: a second one would take the %2
        // in an address like "..%2Fapp.js" for a placeholder.
        return runAsyncJs(page(), QStringLiteral("return await new Promise(r => { const i = new Image(); "
                                                 "i.onload = () => r('load'); i.onerror = () => r('error'); "
                                                 "i.src = %1; });")
                                      .arg(quoted(src)));
    }
    // Asks through XMLHttpRequest because an Image element does not reveal the type it was served
    // with. The answer is JSON text, such as "\"image/png\"" with its quotes, or "\"error\"" when
    // the request fails.
    QString fetchType(const QString &src)
    {
        return runAsyncJs(
            page(),
            QStringLiteral("return await new Promise(r => { const x = new XMLHttpRequest(); "
                           "x.open('GET', %1); x.onload = () => r(x.getResponseHeader('content-type')); "
                           "x.onerror = () => r('error'); x.send(); });")
                .arg(quoted(src)));
    }
    // The size of what the page gets for an address on its scheme.
    int byteLength(const QString &src)
    {
        // An arraybuffer counts the raw bytes; a text response would be decoded first and its
        // length could differ from the file's. A failed request gives -1, which no file size
        // equals. The JSON text of a number has no quotes, so toInt() reads it directly.
        return runAsyncJs(page(), QStringLiteral(
                                      "return await new Promise(r => { const x = new XMLHttpRequest(); "
                                      "x.open('GET', %1); x.responseType = 'arraybuffer'; "
                                      "x.onload = () => r(x.response.byteLength); x.onerror = () => r(-1); "
                                      "x.send(); });")
                                      .arg(quoted(src)))
            .toInt();
    }
    // Makes a JavaScript string literal out of any text by letting the JSON writer do the
    // escaping. A JSON document needs an array or object at its root, so the text is wrapped in an
    // array and the brackets are cut off again: a"b becomes ["a\"b"], then "a\"b" with its own
    // quotes kept.
    static QString quoted(const QString &text)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    }
    // Replaces the transcript and names the session "s1". Later updates must carry the same
    // session id, as the page ignores updates for another one. An empty latest list is sent as no
    // value at all, which is not the same as sending an empty list.
    void showTranscript(const QList<ChatMessageRecord> &records, const QStringList &latest = {})
    {
        m_model->callChatBridge(
            ChatBridgeCall::initMessage(records, latest.isEmpty() ? std::nullopt : std::optional(latest),
                                        QString(), QStringLiteral("s1")));
        // A failed QVERIFY here records the failure but returns from this helper alone; the test
        // that called it goes on to its next line.
        QVERIFY(runJs(page(), QStringLiteral("true")).toBool()); // the call above has run
    }

    // Declared ahead of the model, so it is destroyed after it: the page can still have requests
    // under way to the service while it is being taken down.
    FakeServiceProcess m_service;
    std::unique_ptr<WebModel> m_model;
    // Filled by the callback set in initTestCase, in order of arrival. Messages come in while a
    // test waits in the event loop, so a test that counts them clears the list before the step
    // that should cause one.
    QList<PageMessage> m_messages;

private Q_SLOTS:
    // Runs once before the tests. If a check in it fails, Qt Test does not run the test functions
    // at all, so none of them needs to check for a running service or a loaded page.
    void initTestCase()
    {
        QVERIFY(m_service.start());
        // Set before the page is loaded, so that the page does not start with another service
        // address.
        PageAddress::setServiceBaseUrl(m_service.baseUrl());
        // An image already in the cache would be answered without a request, and
        // forwardedImageIsCachedSmall counts the requests that reach the service.
        ImageCache::shared().clear();
        // Knows a single key. For others it returns an empty array, which stands for "no stored
        // icon": promptChipsShowTheirIcon uses custom_404 to see the placeholder in that case. The
        // SVG type also lets pageFilesAndAssets tell a stored icon from the built-in PNG ones.
        SchemeHandleModal::setPromptIconProvider([](const QString &key) {
            return key == QLatin1String("custom_1")
                       ? QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg'/>")
                       : QByteArray();
        });

        m_model = std::make_unique<WebModel>();
        m_model->setOperatePageMessage([this](const PageMessage &message) { m_messages.append(message); });
        m_model->web()->resize(900, 700);
        // The page has to be visible: a hidden one gets no animation frames, and many tests below
        // wait on requestAnimationFrame.
        m_model->web()->show();
        // Connected before load(), so that the first state changes are recorded too.
        QSignalSpy states(m_model.get(), &WebModel::loadStateChanged);
        m_model->load(PageAddress::pageUrl());
        // Nothing is called in the page before it has defined its bridge and asked for its state.
        QVERIFY(!m_model->isPageReady());
        // Longer than Qt Test's usual five seconds, because the first load also has to start the
        // web engine's own processes.
        QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), 15000);
        QCOMPARE(m_messages.first().actionType(), QStringLiteral("init"));
        QVERIFY(m_model->isPageReady());
        // A finished load shows success, then none half a second later.
        QTRY_COMPARE(m_model->loadState(), WebModel::LoadState::None);
        // By the time the state is back to None the success has passed, so it is looked up in the
        // spy's record. The spy keeps signal arguments as QVariants, hence the wrapped enum value.
        QVERIFY(states.contains({QVariant::fromValue(WebModel::LoadState::Success)}));
        QCOMPARE(m_model->estimatedProgress(), 0.0);
    }

    // The answer holds three fenced blocks, and the checks tell them apart by order or by class:
    // the first is JavaScript, the second is HTML with a script inside, and the third, index 2,
    // names a language that does not exist. Naming a1 as the latest answer is what brings the
    // button to answer again.
    void rendersMarkdownAnswer()
    {
        showTranscript(
            {question(QStringLiteral("q1"), QStringLiteral("How do I add numbers?")),
             answer(QStringLiteral("a1"),
                    QStringLiteral("# Adding\n\nUse **plus**:\n\n```js\nconst sum = 1 + 2;\n```\n\n"
                                   "```html\n<script>let shown = sum;</script>\n```\n\n"
                                   "```nosuchlanguage\n<b>as written</b>\n```\n"))},
            {QStringLiteral("a1")});
        QCOMPARE(js(QStringLiteral("document.querySelector('[data-id=\"a1\"] .content h1').textContent")),
                 QStringLiteral("Adding"));
        QCOMPARE(js(QStringLiteral("document.querySelector('[data-id=\"a1\"] strong').textContent")),
                 QStringLiteral("plus"));
        // querySelector takes the first block. The line break before the closing fence belongs to
        // the code, so the expected text ends with one.
        QCOMPARE(
            js(QStringLiteral("document.querySelector('[data-id=\"a1\"] .code-block code').textContent")),
            QStringLiteral("const sum = 1 + 2;\n"));
        QVERIFY(runJs(page(), QStringLiteral(
                                  "!!document.querySelector('[data-id=\"a1\"] .code-block .hljs-keyword')"))
                    .toBool());
        // Highlighted with every language there, though the page may still be registering them: the
        // markup's script is highlighted as script.
        QVERIFY(runJs(page(), QStringLiteral("!!document.querySelector('[data-id=\"a1\"] .code-block "
                                             ".language-javascript .hljs-keyword')"))
                    .toBool());
        // A language the highlighter does not know shows the code as written.
        QCOMPARE(
            js(QStringLiteral("document.querySelectorAll('[data-id=\"a1\"] .code-block code')[2].innerHTML")),
            QStringLiteral("&lt;b&gt;as written&lt;/b&gt;\n"));
        QVERIFY(runJs(page(), QStringLiteral("!!document.querySelector('[data-id=\"a1\"] button.copy-code')"))
                    .toBool());
        QCOMPARE(js(QStringLiteral("document.querySelector('[data-id=\"q1\"] .question-text').textContent")),
                 QStringLiteral("How do I add numbers?"));
        // The latest answer offers to answer again; the avatar came from the assets.
        QVERIFY(runJs(page(), QStringLiteral("!!document.querySelector('[data-id=\"a1\"] .action-again')"))
                    .toBool());
        // Waits, unlike the checks before it, because the avatar image loads after the message has
        // been drawn.
        QTRY_VERIFY(
            runJs(page(), QStringLiteral("!!document.querySelector('[data-id=\"a1\"] .avatar.has-image')"))
                .toBool());
    }

    // An opened conversation shows its messages as they are; a message that comes in eases in.
    void onlyMessagesThatComeInEaseIn()
    {
        // The listener sits on the document and uses the capture phase, so it sees the animations
        // of messages that are added later. The match on article.msg leaves out animations of
        // elements inside a message. The empty return value keeps the script's result simple.
        js(QStringLiteral(
            "(() => { window.__eased = []; document.addEventListener('animationstart', (e) => "
            "{ if (e.target.matches('article.msg')) window.__eased.push(e.target.dataset.id); }, true); "
            "return ''; })()"));
        showTranscript({question(QStringLiteral("q1"), QStringLiteral("Hello?")),
                        answer(QStringLiteral("a1"), QStringLiteral("Hello."))},
                       {QStringLiteral("a1")});
        m_model->callChatBridge(
            ChatBridgeCall::updateMessages({question(QStringLiteral("q2"), QStringLiteral("And now?"))},
                                           {QStringLiteral("a1")}, QStringLiteral("s1")));
        // The exact list also proves that the first two stayed still: had the opened conversation
        // eased in, its ids would stand before q2, as in "q1,a1,q2", and the wait would run out.
        QTRY_COMPARE(js(QStringLiteral("window.__eased.join(',')")), QStringLiteral("q2"));
    }

    // Does not open a transcript of its own but updates the one the test before it left, with its
    // session "s1" and its answer a1.
    void streamingUpdateGrowsTheAnswer()
    {
        ChatMessageRecord growing = answer(QStringLiteral("a1"), QStringLiteral("# Adding\n\nPart one"));
        growing.isProcessing = true;
        m_model->callChatBridge(
            ChatBridgeCall::updateMessages({growing}, {QStringLiteral("a1")}, QStringLiteral("s1")));
        // The selector asks for the first paragraph. The heading is not a p element, so the text
        // compared is the part that grows.
        QTRY_COMPARE(js(QStringLiteral("document.querySelector('[data-id=\"a1\"] .content p').textContent")),
                     QStringLiteral("Part one"));
        // The heading already shown is kept, not rebuilt.
        runJs(page(), QStringLiteral("document.querySelector('[data-id=\"a1\"] h1').kept = 'kept'; true"));
        // The text is sent whole each time, not as a difference: this update repeats the heading
        // and the start of the paragraph.
        growing.content = QStringLiteral("# Adding\n\nPart one, part two");
        m_model->callChatBridge(
            ChatBridgeCall::updateMessages({growing}, {QStringLiteral("a1")}, QStringLiteral("s1")));
        QTRY_COMPARE(js(QStringLiteral("document.querySelector('[data-id=\"a1\"] .content p').textContent")),
                     QStringLiteral("Part one, part two"));
        // "kept" is a property set on the element object and not an attribute in the markup. An
        // element built anew from the same Markdown would look the same but not have it, so this
        // tells a kept heading from an equal one.
        QCOMPARE(js(QStringLiteral("document.querySelector('[data-id=\"a1\"] h1').kept")),
                 QStringLiteral("kept"));
        QVERIFY(runJs(page(),
                      QStringLiteral(
                          "document.querySelector('[data-id=\"a1\"]').classList.contains('is-processing')"))
                    .toBool());
        // An update for another session leaves this transcript alone.
        m_model->callChatBridge(ChatBridgeCall::updateMessages(
            {answer(QStringLiteral("x9"), QStringLiteral("other"))}, {}, QStringLiteral("s2")));
        QCOMPARE(runJs(page(), QStringLiteral("!!document.querySelector('[data-id=\"x9\"]')")).toBool(),
                 false);
    }

    // The newest messages are drawn first and the rest of the page goes in above them a frame later; a
    // message of the rest changed meanwhile goes in at its place, changed, and only once.
    void theRestOfThePageGoesInAboveInOrder()
    {
        // Twenty messages are more than the first batch of eight, so r12 to r19 are drawn first
        // and r0 to r11 wait for the next frame. The changed one, r2, is among those that wait.
        QList<ChatMessageRecord> records;
        for (int i = 0; i < 20; ++i)
            records << question(QStringLiteral("r%1").arg(i), QStringLiteral("Question %1").arg(i));
        ChatMessageRecord changed = records.at(2);
        changed.content = QStringLiteral("Question 2, edited");
        // The two calls and the count are joined into one script so that they run without a frame
        // between them. Sent one by one, the rest of the page could be drawn before the update
        // arrives, and the case under test would not occur. The last expression, the count, is the
        // script's result.
        const QString both =
            ChatBridgeCall::initMessage(records, std::nullopt, QString(), QStringLiteral("s1")).script() +
            QStringLiteral("; ") +
            ChatBridgeCall::updateMessages({changed}, {}, QStringLiteral("s1")).script() +
            QStringLiteral("; document.querySelectorAll('#transcript .msg').length");
        // Eight is the first batch alone. A ninth would mean that the update to r2 had been added
        // as a new message at the end and not held for its place.
        QCOMPARE(runJs(page(), both).toInt(), 8);
        const QString order = QStringLiteral(
            "Array.from(document.querySelectorAll('#transcript .msg')).map(m => m.dataset.id).join(',')");
        QStringList ids;
        for (const ChatMessageRecord &record : records)
            ids << record.id;
        // The joined ids check order and number together: a second r2 would make the list longer
        // than the expected r0 to r19.
        QTRY_COMPARE(js(order), ids.join(QLatin1Char(',')));
        QVERIFY(js(QStringLiteral("document.querySelector('[data-id=\"r2\"]').textContent"))
                    .contains(QStringLiteral("Question 2, edited")));
    }

    // A reader at the end stays there as an answer grows and as the view gets smaller (the input grew); one
    // who scrolled up to read stays put; a question just sent always comes into view.
    void theViewFollowsNewMessages()
    {
        // Sixty short messages are far taller than the window, so there is room to scroll and a
        // difference between the end and anywhere else.
        QList<ChatMessageRecord> records;
        for (int i = 0; i < 30; ++i) {
            records << question(QStringLiteral("fq%1").arg(i), QStringLiteral("Question %1").arg(i))
                    << answer(QStringLiteral("fa%1").arg(i),
                              QStringLiteral("Answer %1\n\nline\n\nline").arg(i));
        }
        showTranscript(records, {QStringLiteral("fa29")});
        // Pixels between the bottom of the view and the end of the page. With a page 5000 high, a
        // view 700 high and a scroll position of 4300 it is 0. The checks allow less than 2
        // because the scroll position can be a fraction.
        const auto distance = [this] {
            return runJs(page(), QStringLiteral("(() => { const s = document.scrollingElement; "
                                                "return s.scrollHeight - s.scrollTop - s.clientHeight; })()"))
                .toInt();
        };
        // Takes the record by reference so that growth adds up: the second call with 40 sends an
        // answer with 80 extra paragraphs. Had each call started from the same text, that second
        // update would have changed nothing and the check that the reader stays put would prove
        // nothing.
        const auto grow = [this](ChatMessageRecord &record, int lines) {
            record.content = record.content.value_or(QString()) + QStringLiteral("\n\nmore").repeated(lines);
            m_model->callChatBridge(
                ChatBridgeCall::updateMessages({record}, {QStringLiteral("fa29")}, QStringLiteral("s1")));
            // A timer set inside an animation frame runs after that frame has been laid out, so
            // the page has had its chance to move the view before the caller measures it.
            runAsyncJs(page(),
                       QStringLiteral("await new Promise(r => requestAnimationFrame(() => setTimeout(r)));"));
        };
        QTRY_VERIFY(distance() < 2);
        ChatMessageRecord growing = records.last();
        growing.isProcessing = true;
        grow(growing, 40);
        QTRY_VERIFY(distance() < 2);

        // Halving the height moves the bottom of the view up while the content stays as it is.
        // Without a correction the distance would grow by about 450.
        m_model->web()->resize(900, 450);
        QTRY_VERIFY2(distance() < 2, qPrintable(QString::number(distance())));

        // The reader turns the wheel up to the top.
        runAsyncJs(page(),
                   QStringLiteral("window.dispatchEvent(new WheelEvent('wheel', {deltaY: -5000})); "
                                  "window.scrollTo(0, 0); "
                                  "await new Promise(r => requestAnimationFrame(() => setTimeout(r)));"));
        grow(growing, 40);
        // Compared once and not retried: grow() has already waited for the frame in which the page
        // would have scrolled. A retry would accept the first moment at which the value is 0, even
        // if the view jumped later.
        QCOMPARE(runJs(page(), QStringLiteral("document.scrollingElement.scrollTop")).toInt(), 0);

        // The reader is still at the top here, so it is the new question, and not a position at
        // the end, that must bring the view down.
        m_model->callChatBridge(ChatBridgeCall::updateMessages(
            {question(QStringLiteral("fq30"), QStringLiteral("Next question"))}, {}, QStringLiteral("s1")));
        QTRY_VERIFY2(distance() < 2, qPrintable(QString::number(distance())));
        m_model->web()->resize(900, 700);
    }

    // Messages out of view are skipped at a remembered height: the newest answer, laid out in full until
    // now, keeps its height as a question goes in below it (the view would jump by the difference).
    void theNewestAnswerKeepsItsHeightBelowANewQuestion()
    {
        // The eighty lines of code make the answer much taller than the window. No answer is named
        // as latest here; the question that follows simply takes the last place from it.
        showTranscript({question(QStringLiteral("hq"), QStringLiteral("Tell me more")),
                        // One block: a long answer's groups of blocks are skipped at heights of their own.
                        answer(QStringLiteral("ha"),
                               QStringLiteral("```\n") + QStringLiteral("line\n").repeated(80) + QStringLiteral("```"))});
        // Gives the page a frame to lay the answer out before its height is read.
        runAsyncJs(page(), QStringLiteral("await new Promise(r => requestAnimationFrame(() => setTimeout(r)));"));
        const ChatBridgeCall asked = ChatBridgeCall::updateMessages(
            {question(QStringLiteral("hq2"), QStringLiteral("And then?"))}, {}, QStringLiteral("s1"));
        // The height is read, the question added and the height read again in one script. Reading
        // offsetHeight makes the engine lay out the page at once, so a wrong remembered height
        // shows here, before any later frame could put it right. The result is two numbers with a
        // space between them, such as "1500 1500".
        const QStringList heights =
            js(QStringLiteral("(() => { const a = document.querySelector('[data-id=\"ha\"]');"
                              " const before = a.offsetHeight; %1; return before + ' ' + a.offsetHeight; })()")
                   .arg(asked.script()))
                .split(QLatin1Char(' '));
        // Guards the two indexes below: splitting an empty result gives a single empty entry.
        QCOMPARE(heights.size(), 2);
        // Eighty lines over 1000 pixels means more than 12.5 pixels a line. This makes sure that
        // the block was really laid out in full; two equal but small heights would say nothing
        // about a jump.
        QVERIFY2(heights[0].toInt() > 1000, qPrintable(heights[0]));
        QCOMPARE(heights[1], heights[0]);
    }

    // A greeting's details opened by the reader stay open as the transcript is updated around it.
    void greetingDetailsStayOpen()
    {
        // The policy texts belong to the same message as the greeting. Redrawing that message
        // would build a new details element, and a new one starts closed.
        ChatMessageRecord greeting =
            answer(QStringLiteral("g1"), QStringLiteral("Hello, I am your assistant."));
        greeting.isGuide = true;
        greeting.policy = QStringLiteral("Details");
        greeting.policyDes = QStringLiteral("What I keep and why.");
        showTranscript({greeting}, {QStringLiteral("g1")});
        const QString details = QStringLiteral("document.querySelector('[data-id=\"g1\"] details.policy')");
        // The string details is a script expression to which each use adds its ending. An
        // assignment has the assigned value as its result, so this both opens the element and
        // shows that it was there.
        QVERIFY(runJs(page(), details + QStringLiteral(".open = true")).toBool());
        // The update does not contain the greeting but takes the place of latest answer away from
        // it, which is a reason for the page to touch the greeting as well.
        m_model->callChatBridge(ChatBridgeCall::updateMessages(
            {question(QStringLiteral("gq"), QStringLiteral("Hi")), answer(QStringLiteral("ga"), QString())},
            {QStringLiteral("ga")}, QStringLiteral("s1")));
        // Waits until the update is in the page. Checked earlier, the details would be open merely
        // because nothing had happened yet.
        QTRY_VERIFY(runJs(page(), QStringLiteral("!!document.querySelector('[data-id=\"ga\"]')")).toBool());
        QCOMPARE(runJs(page(), details + QStringLiteral(".open")).toBool(), true);
    }

    // A streamed answer is parsed again only from its last blocks: what it shows in the end is what the
    // whole text shows at once, whatever the pieces.
    void streamedAnswerRendersAsWhole_data()
    {
        // The second column holds a piece of markup that the finished answer must contain.
        // Comparing the streamed answer with the whole one does not show that either is right;
        // this piece does.
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("shows");
        // Has the constructs whose meaning depends on later lines: a list item continued after a
        // blank line, a fence with a blank line inside, a heading made by the line under it, and a
        // quote continued without its mark. The link [docs][ref] has no definition here.
        const QString text = QStringLiteral(
            "# Title\n\nIntro with [docs][ref] and a list:\n\n1. one\n2. two\n\n   still item two\n\n"
            "```python\nprint('x')\n\nprint('y')\n```\n\nSetext\n------\n\n> quote\nlazy line\n\n"
            "| a | b |\n|---|---|\n| 1 | 2 |\n\n    indented code\n\nlast words");
        QTest::newRow("blocks") << text << QStringLiteral("<table>");
        // The definition comes at the very end, long after the paragraph that uses it was shown as
        // plain text. That first paragraph has to turn into a link, although it is far from the
        // last blocks.
        QTest::newRow("reference") << text + QStringLiteral("\n\n[ref]: https://example.com/d")
                                   << QStringLiteral("href=\"https://example.com/d\"");
        // "1. one\n\n2" shows a list and a paragraph, until "." makes the paragraph the list's next item.
        QTest::newRow("list item after a paragraph")
            << QStringLiteral("1. one\n\n2. two\n\nend") << QStringLiteral("<li>\n<p>two</p>");
        // Long enough for its blocks to go in several groups.
        QTest::newRow("groups") << text.repeated(4) << QStringLiteral("</div><div class=\"blocks\">");
        // Long enough to go in parts that read as one list, numbered on.
        QString numbered;
        for (int i = 1; i <= 40; ++i)
            numbered += QStringLiteral("%1. item %1\n").arg(i);
        // Forty items go in parts of 32: items 1 to 32 in the first list and 33 to 40 in the
        // second, which therefore starts at 33.
        QTest::newRow("long list") << numbered + QStringLiteral("\nend") << QStringLiteral("<ol start=\"33\" class=\"list-part list-cont\">");
    }

    // A long answer's blocks go in groups, each skipped while out of view: at every group's edge, once in
    // view, the blocks stand as far apart as in one flow (their margins collapsed).
    void groupedBlocksKeepTheirSpacing()
    {
        // Nine blocks of different kinds, with different margins. Repeated twelve times they make
        // 108, so that several groups form and their edges can fall between different kinds of
        // block.
        const QString block = QStringLiteral(
            "Some words.\n\n## A heading\n\n- item\n- item\n\n```\ncode\n```\n\n    indented\n\n---\n\n"
            "> quoted\n\n| a |\n|---|\n| 1 |\n\nMore words.\n\n");
        showTranscript({answer(QStringLiteral("long"), block.repeated(12))});
        // For each edge, the gap between the last block of one group and the first of the next is
        // measured on screen. It should be the larger of the two margins, as in one flow: 16 and
        // 24 give 24, and not 40. The loop waits up to 60 frames, until the group's bottom lies
        // just its last block's margin below that block. An edge is reported as "H2 ok" or as "H2
        // 40 != 24".
        const QString edges = runAsyncJs(page(), QStringLiteral(
            "const groups = [...document.querySelectorAll('[data-id=\"long\"] .content > .blocks')];"
            " window.dispatchEvent(new WheelEvent('wheel'));" // the reader takes the scroll
            " const seen = [];"
            " for (let i = 1; i < groups.length; i++) {"
            "   const last = groups[i - 1].lastElementChild, next = groups[i].firstElementChild;"
            "   next.scrollIntoView({ block: 'center' });"
            "   const below = parseFloat(getComputedStyle(last).marginBottom);"
            // The group before has its real height once it comes into view, a few frames later.
            "   const shown = () => Math.abs(groups[i - 1].getBoundingClientRect().bottom"
            "                                - last.getBoundingClientRect().bottom - below) < 0.5;"
            "   for (let f = 0; f < 60 && !shown(); f++) await new Promise(r => requestAnimationFrame(r));"
            "   const gap = next.getBoundingClientRect().top - last.getBoundingClientRect().bottom;"
            "   const margin = Math.max(below, parseFloat(getComputedStyle(next).marginTop));"
            "   seen.push(next.tagName + (Math.abs(gap - margin) < 0.5 ? ' ok' : ' ' + gap + ' != ' + margin));"
            " }"
            " return seen.join(', ');"));
        // Two commas mean three edges. Without this an answer that was not split into groups would
        // give an empty report and pass the next check.
        QVERIFY2(edges.count(QLatin1Char(',')) >= 2, qPrintable(edges));
        QVERIFY2(!edges.contains(QLatin1String("!=")), qPrintable(edges));
    }

    void longListReadsAsOne_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("items");
        // Eighty items make three parts, of 32, 32 and 16, all within one group.
        QTest::newRow("tight, parts in one group") << QStringLiteral("- item %1\n") << 80;
        // The blank line after each item makes the list loose, so its items have paragraphs with
        // margins inside. Six hundred items make 19 parts and go past the 512 that the expected
        // text below allows for one group.
        QTest::newRow("loose, parts in two groups") << QStringLiteral("- item %1\n\n") << 600;
    }

    // A long list goes in parts, and a very long one in several groups: its items stand as evenly apart as in
    // one list where one part or group ends and the next begins, once in view.
    void longListReadsAsOne()
    {
        QFETCH(QString, item);
        QFETCH(int, items);
        QString markdown;
        for (int i = 1; i <= items; ++i)
            markdown += item.arg(i);
        showTranscript({answer(QStringLiteral("list"), markdown)});
        // "edge" is the first item whose box differs from that of the item before it. The box is
        // the group when there are several groups, and the list part otherwise; for 80 items the
        // edge is index 32. Three distances are taken, one before the edge, one across it and one
        // after it, and a Set of them rounded to pixels keeps one number when they are equal.
        const QString gaps = runAsyncJs(page(), QStringLiteral(
            "const items = [...document.querySelectorAll('[data-id=\"list\"] li')];"
            " const groups = new Set(items.map((li) => li.closest('.blocks'))).size;"
            " const parts = document.querySelectorAll('[data-id=\"list\"] ul').length;"
            " const box = (li) => li.closest(groups > 1 ? '.blocks' : 'ul');"
            " const edge = items.findIndex((li, i) => i > 0 && box(li) !== box(items[i - 1]));"
            " window.dispatchEvent(new WheelEvent('wheel'));" // the reader takes the scroll
            " items[edge].scrollIntoView({ block: 'center' });"
            " for (let f = 0; f < 10; f++) await new Promise(r => requestAnimationFrame(r));"
            " const top = (i) => items[i].getBoundingClientRect().top;"
            " const gaps = new Set([edge - 1, edge, edge + 1].map((i) => Math.round(top(i) - top(i - 1))));"
            " return items.length + ' items, ' + parts + ' parts, ' + groups + ' groups, gaps ' + [...gaps].join(' ');"));
        // A single number is accepted after "gaps", so two different distances fail. The number of
        // parts is rounded up: (80 + 31) / 32 is 3 and (600 + 31) / 32 is 19. The outer quotes are
        // there because the result is JSON text, as in "80 items, 3 parts, 1 groups, gaps 24".
        const QString expected = QStringLiteral("^\"%1 items, %2 parts, %3 groups, gaps \\d+\"$")
                                     .arg(items).arg((items + 31) / 32).arg(items > 512 ? 2 : 1);
        QVERIFY2(QRegularExpression(expected).match(gaps).hasMatch(), qPrintable(gaps));
    }

    void streamedAnswerRendersAsWhole()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, shows);
        // The rows of the table add to one transcript that is not cleared between them, so the
        // row's name is put into the ids to keep their messages apart.
        const QString streamedId = QStringLiteral("streamed-") + QLatin1String(QTest::currentDataTag());
        const QString wholeId = QStringLiteral("whole-") + QLatin1String(QTest::currentDataTag());
        ChatMessageRecord streamed = answer(streamedId, QString());
        streamed.isProcessing = true;
        // Steps of three characters cut the text anywhere: inside a fence, a link or a table row.
        // The first step sends an empty answer. The loop can stop short of the end, as with 10
        // characters, where it sends 0, 3, 6 and 9; the whole text follows below.
        for (qsizetype length = 0; length <= markdown.size(); length += 3) {
            streamed.content = markdown.left(length);
            m_model->callChatBridge(ChatBridgeCall::updateMessages({streamed}, {}, QStringLiteral("s1")));
        }
        // The streamed answer must be finished as well as complete, because the whole one beside
        // it is not processing and the two are compared as markup.
        streamed.content = markdown;
        streamed.isProcessing = false;
        m_model->callChatBridge(
            ChatBridgeCall::updateMessages({streamed, answer(wholeId, markdown)}, {}, QStringLiteral("s1")));
        const QString shown = QStringLiteral("document.querySelector('[data-id=\"%1\"] .content').innerHTML");
        // Both answers are in the same call, so once the whole one has content the streamed one
        // has had its last update too.
        QTRY_VERIFY(!js(shown.arg(wholeId)).isEmpty());
        QCOMPARE(js(shown.arg(streamedId)), js(shown.arg(wholeId)));
        QVERIFY(js(shown.arg(streamedId)).contains(shows));
    }

    // An answer of about the longest accepted text, in shapes of many blocks and of one: far from the view its
    // blocks are not in the page, yet every line comes into view in order as the reader scrolls through it,
    // and its last line can be scrolled to.
    void longAnswerShowsWhole_data()
    {
        QTest::addColumn<QString>("piece"); // %1: the line's number
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("groups"); // in one group, or many
        const QString line = QStringLiteral("Line %1 of the long answer.");
        QTest::newRow("one-line paragraphs") << line + QStringLiteral("\n\n") << QString() << 35000 << QStringLiteral("groups");
        QTest::newRow("list items") << QStringLiteral("- ") + line + QLatin1Char('\n') << QString() << 20000 << QStringLiteral("groups");
        QTest::newRow("numbered list items") << QStringLiteral("%1. ") + line + QLatin1Char('\n') << QString() << 20000
                                             << QStringLiteral("groups");
        // The opening fence has no closing one. Markdown lets such a block run to the end of the
        // text, so all the lines stay in a single block and the answer in one group.
        QTest::newRow("one code block") << line + QLatin1Char('\n') << QStringLiteral("```python\n") << 35000
                                        << QStringLiteral("one group");
        // The pieces are joined by spaces and not line breaks, which makes one paragraph out of
        // one very long line of source.
        QTest::newRow("one paragraph") << line + QLatin1Char(' ') << QString() << 35000 << QStringLiteral("one group");
    }

    void longAnswerShowsWhole()
    {
        QFETCH(QString, piece);
        QFETCH(QString, before);
        QFETCH(int, lines);
        QFETCH(QString, groups);
        // Line numbers start at 0, so a line's number is also its index in the list the script
        // collects.
        QString markdown = before;
        for (int i = 0; i < lines; ++i)
            markdown += piece.arg(i);
        showTranscript({answer(QStringLiteral("long"), markdown)});
        // Each part of the answer not in the page is brought into view and read once it is; then the end.
        const QString seen = runAsyncJs(page(), QStringLiteral(
            "const frame = () => new Promise(r => requestAnimationFrame(r));"
            " const groups = [...document.querySelector('[data-id=\"long\"] .content').children];"
            " window.dispatchEvent(new WheelEvent('wheel'));" // the reader takes the scroll
            " const texts = [];"
            " for (let i = 0; i < groups.length; i++) {"
            "   if (texts[i] !== undefined) continue;"
            "   groups[i].scrollIntoView({ block: 'start' });"
            "   for (let f = 0; f < 100 && !groups[i].firstChild; f++) await frame();"
            "   for (let j = i; j < groups.length && groups[j].firstChild; j++) texts[j] = texts[j] ?? groups[j].textContent;"
            " }"
            " const numbers = texts.join('').match(/Line \\d+ of the long answer\\./g) || [];"
            " let inOrder = 0;"
            " while (inOrder < numbers.length && numbers[inOrder] === 'Line ' + inOrder + ' of the long answer.') inOrder++;"
            " const s = document.scrollingElement;"
            " for (let f = 0; f < 100 && s.scrollTop < s.scrollHeight - s.clientHeight - 1; f++) {"
            "   s.scrollTop = s.scrollHeight; await frame();"
            " }"
            " const last = document.createRange();"
            " last.selectNodeContents(groups[groups.length - 1]);"
            " const box = last.getBoundingClientRect();"
            " const onScreen = box.bottom > 0 && box.bottom <= innerHeight;"
            " return [groups.length > 1 ? 'groups' : 'one group', numbers.length, inOrder,"
            "         onScreen && last.toString().trim().endsWith('Line ' + (numbers.length - 1) + ' of the long answer.')].join(' ');"),
            120000);
        // The number of lines is expected twice: once for the lines found, once for how many of
        // them, from the start, stand at their own index. A lost, doubled or misplaced line makes
        // the second count stop early. For the code block the result is "one group 35000 35000
        // true".
        QCOMPARE(seen, QStringLiteral("\"%1 %2 %2 true\"").arg(groups).arg(lines));
    }

    void linkClickIsPostedNotFollowed()
    {
        // Clears what earlier tests caused, so that the count of 1 below is this click's message.
        m_messages.clear();
        showTranscript(
            {answer(QStringLiteral("l"), QStringLiteral("See [the docs](https://example.com/docs?a=1)."))});
        // The click comes from a script, but a link's default action still follows it, so without
        // the page's handling this would start a navigation. The trailing "true" gives the script
        // a plain result.
        runJs(page(), QStringLiteral("document.querySelector('[data-id=\"l\"] a').click(); true"));
        QTRY_COMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().actionType(), QStringLiteral("clickLink"));
        QCOMPARE(m_messages.first().text(QStringLiteral("data")),
                 QStringLiteral("https://example.com/docs?a=1"));
        QCOMPARE(page()->url(), PageAddress::pageUrl());
    }

    void mainFrameNeverLeavesThePage()
    {
        runJs(page(), QStringLiteral("location.href = 'https://example.com/'; true"));
        // A refused navigation gives no event to wait for, so the test allows a fixed time in
        // which a followed one would show.
        QTest::qWait(300);
        QCOMPARE(page()->url(), PageAddress::pageUrl());
        // The address alone could be right after a reload. The bridge function shows that the
        // page's script is in place and can still be called.
        QVERIFY(runJs(page(), QStringLiteral("typeof window.chatBridge === 'function'")).toBool());
    }

    void payloadArrivesIntact()
    {
        // A bridge call reaches the page as script text, so these are the characters that could
        // end or alter a string there: both kinds of quote, the backslash, line breaks, and the
        // separators U+2028 and U+2029, which JSON allows as they are but older JavaScript treats
        // as line ends. The closing script tag would matter if the text were put into markup.
        const QString tricky = QStringLiteral("He said \"hi\" and 'bye' \\ back\nnext line\r\n") +
                               QChar(0x2028) + QStringLiteral("after separator ") + QChar(0x2029) +
                               QStringLiteral("</script> end");
        showTranscript({question(QStringLiteral("t"), tricky)});
        QCOMPARE(js(QStringLiteral("document.querySelector('[data-id=\"t\"] .question-text').textContent")),
                 tricky);
    }

    // Scrolled near the top, the page asks once for the page before its oldest message; the older page
    // goes in above without moving what is on screen.
    void olderPageGoesInAboveWithoutAJump()
    {
        // Fifty messages, p50 to p99, with answers at the odd numbers. They are many enough to
        // fill more than the window, so the page opens at the end and well away from its top.
        QList<ChatMessageRecord> newest;
        for (int i = 50; i < 100; ++i)
            newest.append(i % 2
                              ? answer(QStringLiteral("p%1").arg(i), QStringLiteral("Answer %1").arg(i))
                              : question(QStringLiteral("p%1").arg(i), QStringLiteral("Question %1").arg(i)));
        m_messages.clear();
        m_model->callChatBridge(
            ChatBridgeCall::initMessage(newest, std::nullopt, QString(), QStringLiteral("s1"), true));
        // The newest messages come first, the rest of the page a frame later; the view stays at the end.
        QTRY_COMPARE(runJs(page(), QStringLiteral("document.querySelectorAll('#transcript .msg').length")).toInt(),
                     50);
        // The view being far from the top is what makes the next check fair: no older messages
        // should be asked for until the reader gets near the top.
        QTRY_VERIFY(js(QStringLiteral("String(document.scrollingElement.scrollTop > 200)")) ==
                    QLatin1String("true"));
        QCOMPARE(m_messages.size(), 0);
        // The reader scrolls up (a wheel turn first, as a reader's scrolling starts).
        runJs(page(), QStringLiteral("window.dispatchEvent(new WheelEvent('wheel')); "
                                     "document.scrollingElement.scrollTop = 40; true"));
        QTRY_COMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().actionType(), QStringLiteral("loadOlder"));
        // The request names the oldest message shown, p50, which is where the older page has to
        // end.
        QCOMPARE(m_messages.first().text(QStringLiteral("id")), QStringLiteral("p50"));
        // Where the message sits in the view, once the messages' appearing animations are over.
        const QString topOf = QStringLiteral(
            "document.getAnimations().forEach(a => a.finish()); "
            "String(Math.round(document.querySelector('[data-id=\"p50\"]').getBoundingClientRect().top))");
        // The position is taken relative to the window. Thirty messages put in above move p50 down
        // in the document by their height; the page has to scroll by the same amount for this
        // number to stay as it was.
        const QString before = js(topOf);

        QList<ChatMessageRecord> older;
        // p20 to p49 end right before p50, so the transcript should then run from p20 to p99,
        // which is 80 messages.
        for (int i = 20; i < 50; ++i)
            older.append(question(QStringLiteral("p%1").arg(i), QStringLiteral("Question %1").arg(i)));
        m_model->callChatBridge(ChatBridgeCall::prependMessages(older, false, QStringLiteral("s1")));
        QTRY_COMPARE(js(QStringLiteral("document.querySelector('#transcript .msg').dataset.id")),
                     QStringLiteral("p20"));
        // The scroll position is corrected in the page's next frame, which a loaded machine may delay.
        QTRY_COMPARE(js(topOf), before);
        QCOMPARE(
            runJs(page(), QStringLiteral("document.querySelectorAll('#transcript .msg').length")).toInt(),
            80);
    }

    void logoutClearsTheTranscript()
    {
        // A message has to be there first, or a count of 0 after the logout would prove nothing.
        showTranscript({question(QStringLiteral("q"), QStringLiteral("hello"))});
        m_model->callChatBridge(ChatBridgeCall::logout());
        QTRY_COMPARE(
            runJs(page(), QStringLiteral("document.querySelectorAll('#transcript .msg').length")).toInt(), 0);
    }

    // The rows cover the different sources behind one scheme: the page's own files, an avatar from
    // the assets, a built-in icon, and the icon that the provider set in initTestCase returns for
    // custom_1.
    void pageFilesAndAssets_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("contentType");
        QTest::newRow("page") << "index.html"
                              << "\"text/html\"";
        QTest::newRow("script") << "app.js"
                                << "\"application/javascript\"";
        QTest::newRow("avatar") << "testbot.avatar"
                                << "\"image/png\"";
        QTest::newRow("built-in prompt icon") << "summarize_icon.pticon"
                                              << "\"image/png\"";
        QTest::newRow("stored prompt icon") << "custom_1.pticon"
                                            << "\"image/svg+xml\"";
    }

    void pageFilesAndAssets()
    {
        QFETCH(QString, src);
        QFETCH(QString, contentType);
        const QString type = fetchType(src);
        // Leaves out parameters after the type: "text/html; charset=utf-8" counts as text/html.
        // Cutting at the semicolon drops the closing quote of the JSON text, so the quotes are
        // removed on both sides before comparing.
        QVERIFY2(type.section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('"')) ==
                     QString(contentType).remove(QLatin1Char('"')),
                 qPrintable(type));
    }

    void missingResourcesFailAtOnce_data()
    {
        QTest::addColumn<QString>("src");
        QTest::newRow("avatar without asset") << "nobody.avatar";
        // The slashes are encoded because the engine would resolve a plain "../" itself, and the
        // handler would never see it. Written like this the whole name arrives as one piece, and
        // it is the handler that has to turn it down.
        QTest::newRow("encoded ../") << "..%2F..%2Fweb%2Fapp.js";
        QTest::newRow("not on the service") << "images/missing.png";
    }

    void missingResourcesFailAtOnce()
    {
        QFETCH(QString, src);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(loadImage(src), QStringLiteral("\"error\""));
        // The error must come quickly as well as come: a request left without an answer would hold
        // up the page's image until some time limit ran out.
        QVERIFY(clock.elapsed() < 3000);
    }

    void forwardedImageIsCachedSmall()
    {
        m_service.reset();
        const QString src = m_service.url(QStringLiteral("/images/dot.png")).toString();
        const QString pageSrc = QStringLiteral("orbel://") + src.mid(int(qstrlen("http://")));
        QCOMPARE(loadImage(pageSrc), QStringLiteral("\"load\""));
        QCOMPARE(m_service.requestsTo(QStringLiteral("/images/dot.png")).size(), 1);
        // Waits because the small copy can be stored after the page has been given its image.
        QTRY_VERIFY(ImageCache::shared().contains(src + QStringLiteral("-small")));
        QVERIFY(ImageCache::shared().contains(SchemeHandleModal::contactImageCacheKey(src)));

        // Asked again (past the engine's own memory cache): answered from the "-small" copy, as PNG.
        QCOMPARE(fetchType(pageSrc), QStringLiteral("\"image/png\""));
        // The fragment makes this a different address for the engine, which then asks the handler
        // again. It must play no part in finding the cached copy, or the service would see a
        // second request.
        QCOMPARE(loadImage(pageSrc + QStringLiteral("#again")), QStringLiteral("\"load\""));
        QCOMPARE(m_service.requestsTo(QStringLiteral("/images/dot.png")).size(), 1);

        // An upper-case extension is never answered from the cache.
        const QString upper =
            QStringLiteral("orbel://") + m_service.url(QStringLiteral("/images/dot.PNG")).toString().mid(7);
        QCOMPARE(fetchType(upper), QStringLiteral("\"image/png\""));
        // The copy has to be in the cache before the image is asked for again. Otherwise the
        // second request would show no more than that the cache was still empty.
        QTRY_VERIFY(ImageCache::shared().contains(
            m_service.url(QStringLiteral("/images/dot.PNG")).toString() + QStringLiteral("-small")));
        QCOMPARE(fetchType(upper), QStringLiteral("\"image/png\""));
        // Two fetches and two requests, although the small copy was there for the second one.
        QCOMPARE(m_service.requestsTo(QStringLiteral("/images/dot.PNG")).size(), 2);
    }

    // Custom bots' avatars: an address goes through the program's image cache, a file path loads only from
    // inside the avatar folder.
    void customBotAvatarsLoad()
    {
        m_service.reset();
        // The test before this one left dot.png in the cache. Emptying it is what makes the single
        // request expected at the end come from this test's avatar.
        ImageCache::shared().clear();
        QFile asset(QStringLiteral(":/images/testbot.png"));
        QVERIFY(asset.open(QIODevice::ReadOnly));
        const QByteArray png = asset.readAll();
        // The space in the name checks that a path survives being made into an address and back.
        const QString inFolder = AvatarObj::avatarImagesDirectory() + QStringLiteral("/face one.png");
        // This path starts with the avatar folder's own path but leads to the folder above it, so
        // comparing the beginnings of the two paths would not be enough to keep it out.
        const QString outside = AvatarObj::avatarImagesDirectory() + QStringLiteral("/../face.png");
        // Both places get the same valid PNG, so if the third avatar does not load, the reason is
        // where the file lies and not what is in it. Each QFile closes at the end of its round,
        // which writes the data out before the page asks for it.
        for (const QString &path : {inFolder, outside}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png);
        }
        const QString address = m_service.url(QStringLiteral("/images/dot.png")).toString();
        QList<ChatMessageRecord> records{answer(QStringLiteral("av1"), QStringLiteral("by address")),
                                         answer(QStringLiteral("av2"), QStringLiteral("from the folder")),
                                         answer(QStringLiteral("av3"), QStringLiteral("from elsewhere"))};
        records[0].avatar = address + QStringLiteral(".avatar");
        records[1].avatar = inFolder + QStringLiteral(".avatar");
        records[2].avatar = outside + QStringLiteral(".avatar");
        showTranscript(records);
        const auto hasImage = [this](const QString &id) {
            return runJs(page(),
                         QStringLiteral("!!document.querySelector('[data-id=\"%1\"] .avatar.has-image')")
                             .arg(id))
                .toBool();
        };
        QTRY_VERIFY(hasImage(QStringLiteral("av1")));
        QTRY_VERIFY(hasImage(QStringLiteral("av2")));
        // An image that is complete with a natural width of 0 has failed to load. Waiting for that
        // makes the next check mean something: before the failure, has-image would be absent
        // simply because loading was still going on.
        QTRY_VERIFY(runJs(page(), QStringLiteral("(() => { const i = document.querySelector("
                                                 "'[data-id=\"av3\"] .avatar img'); "
                                                 "return i.complete && i.naturalWidth === 0; })()"))
                        .toBool());
        QVERIFY(!hasImage(QStringLiteral("av3")));
        QCOMPARE(m_service.requestsTo(QStringLiteral("/images/dot.png")).size(), 1);
        QTRY_VERIFY(ImageCache::shared().contains(address + QStringLiteral("-small")));
    }

    // The image sign-in (with the access token) reaches our own page only.
    void signInGoesToOurPageOnly()
    {
        WebModel other(true); // a page that can show another origin than ours
        QSignalSpy states(&other, &WebModel::loadStateChanged);
        other.load(QUrl(QStringLiteral("about:blank")));
        QTRY_VERIFY(states.contains({QVariant::fromValue(WebModel::LoadState::Success)}));
        // Stands in for the page's bridge and notes the names of the calls it gets. It is set
        // after the load has succeeded, since a new document would start without it.
        QVERIFY(runJs(&other, QStringLiteral("window.calls = []; "
                                             "window.chatBridge = (name) => window.calls.push(name); true"))
                    .toBool());
        // The sign-in goes first and the logout after it. Once the logout has arrived, a sign-in
        // that was let through would stand before it in the list, so the single entry shows that
        // it was held back without waiting for something not to happen.
        other.callChatBridge(ChatBridgeCall::initCookie(QStringLiteral("https://x/v1/image/sign-cookie")));
        other.callChatBridge(ChatBridgeCall::logout());
        QTRY_COMPARE(runJs(&other, QStringLiteral("window.calls.join()")).toString(),
                     QStringLiteral("logout"));
    }

    void groupTipClosesAndReports()
    {
        m_messages.clear();
        // The third argument is the tip's text. The other tests leave it empty.
        m_model->callChatBridge(
            ChatBridgeCall::initMessage({question(QStringLiteral("gq"), QStringLiteral("hi"))}, {},
                                        QStringLiteral("Group chat is new."), QStringLiteral("s1")));
        QTRY_COMPARE(js(QStringLiteral("document.querySelector('.group-tip p').textContent")),
                     QStringLiteral("Group chat is new."));
        runJs(page(), QStringLiteral("document.querySelector('.group-tip button').click(); true"));
        QTRY_COMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().actionType(), QStringLiteral("closeGroupChatTip"));
        QVERIFY(!runJs(page(), QStringLiteral("!!document.querySelector('.group-tip')")).toBool());
    }

    void quickAskAnswerReportsItsHeight()
    {
        m_messages.clear();
        QuickAskMessage message;
        message.content = QStringLiteral("**Short** answer");
        message.id = QStringLiteral("11");
        m_model->callChatBridge(ChatBridgeCall::updateResultMessage(message));
        QTRY_COMPARE(js(QStringLiteral("document.querySelector('#transcript .msg strong').textContent")),
                     QStringLiteral("Short"));
        // The quick-ask answer takes the place of the whole transcript, so what the tests before
        // left must be gone and one message remain.
        QCOMPARE(
            runJs(page(), QStringLiteral("document.querySelectorAll('#transcript .msg').length")).toInt(), 1);
        QTRY_VERIFY(!m_messages.isEmpty());
        // Looks at the last message, because the height may be reported more than once while the
        // answer is being laid out.
        QCOMPARE(m_messages.last().actionType(), QStringLiteral("contentHeight"));
        QVERIFY(m_messages.last().number(QStringLiteral("data")) > 0);
    }

    void unknownActionsAreDropped()
    {
        m_messages.clear();
        // Opens a second channel to the host and posts through it directly, past the page's own
        // script, so what is tested is the receiving side. Messages on one channel keep their
        // order: when quoteAction has arrived, the bogus one before it has already been dealt
        // with.
        runJs(page(),
              QStringLiteral(
                  "window.__toNative = null; new QWebChannel(qt.webChannelTransport, c => { "
                  "c.objects.toNative.postMessage({actionType: 'bogus'}); "
                  "c.objects.toNative.postMessage({actionType: 'quoteAction', data: 'q'}); }); true"));
        QTRY_COMPARE(m_messages.size(), 1); // the unknown action never arrives
        QCOMPARE(m_messages.first().actionType(), QStringLiteral("quoteAction"));
    }

    // A failed answer shows the error's own text on a line of its own, under the Markdown of whatever
    // text had arrived before it, and never a developer's code label.
    void errorsReadAsSentences_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("strong");
        QTest::addColumn<QString>("error");
        // A carriage return without a line feed separates the text that had arrived from the
        // error's own sentence. Without one, as in the first row, the whole content is the error.
        const QChar cr(13);
        QTest::newRow("error alone") << "Too many requests right now." << QString()
                                     << "Too many requests right now.";
        QTest::newRow("cut answer") << QStringLiteral("Partial **bold**") + cr +
                                           QStringLiteral("The connection was lost.")
                                    << "bold"
                                    << "The connection was lost.";
        // The text before the separator has Windows line endings, and one of them stands right
        // before it. The carriage returns that belong to a line ending must not be taken for the
        // separator, or the answer would be cut after "Line one".
        QTest::newRow("line endings kept")
            << QStringLiteral("Line one\r\nLine **two**\r\n") + cr + QStringLiteral("Stopped.") << "two"
            << "Stopped.";
    }

    void errorsReadAsSentences()
    {
        QFETCH(QString, content);
        QFETCH(QString, strong);
        QFETCH(QString, error);
        ChatMessageRecord failed = answer(QStringLiteral("e1"), content);
        failed.isError = true;
        failed.errorType = 1101;
        showTranscript({question(QStringLiteral("eq"), QStringLiteral("Tell me more")), failed},
                       {QStringLiteral("e1")});
        const QString message = QStringLiteral("document.querySelector('[data-id=\"e1\"]')");
        QCOMPARE(js(message + QStringLiteral(".querySelector('.error-line').textContent")), error);
        QCOMPARE(js(message + QStringLiteral(".querySelector('.content strong')?.textContent ?? ''")),
                 strong);
        // The error's sentence must be on its own line and must not appear a second time within
        // the Markdown.
        QVERIFY(!js(message + QStringLiteral(".querySelector('.content').textContent")).contains(error));
        QVERIFY(!js(message + QStringLiteral(".textContent")).contains(QLatin1String("1101")));
    }

    // The quick-ask answer offers the error's action by its caption, and only actions its host handles.
    void quickAskErrorShowsItsActionCaption()
    {
        const QuickAskMessage failed = quotaError();
        m_model->callChatBridge(ChatBridgeCall::updateResultMessage(failed));
        QTRY_COMPARE(
            js(QStringLiteral("document.querySelector('.single .error-message')?.textContent ?? ''")),
            failed.content);
        QCOMPARE(js(QStringLiteral("document.querySelector('.single .error-action').textContent")),
                 failed.errorAction);
        // The reader sees the caption, but not the type it belongs to.
        QVERIFY(!js(QStringLiteral("document.getElementById('transcript').textContent"))
                     .contains(QLatin1String("quota")));

        // A good answer after the failed one, in the same view, shows that nothing of the error is
        // left over.
        QuickAskMessage done;
        done.content = QStringLiteral("All **fine**");
        m_model->callChatBridge(ChatBridgeCall::updateResultMessage(done));
        QTRY_COMPARE(js(QStringLiteral("document.querySelector('.single strong')?.textContent ?? ''")),
                     QStringLiteral("fine"));
        // Compares the full list of buttons: copying is offered, and there is neither the error's
        // action nor those that the chat page gives its answers.
        QCOMPARE(js(QStringLiteral("Array.from(document.querySelectorAll('.single .action'), "
                                   "b => b.className).join(' ')")),
                 QStringLiteral("action action-copy"));
    }

    // Every built-in prompt's chip shows the program's own icon; a prompt without one shows the
    // placeholder, never an empty slot.
    void promptChipsShowTheirIcon()
    {
        // Eight built-in names and one, custom_404, for which the icon provider returns nothing.
        const QStringList names{QStringLiteral("format_icon"),      QStringLiteral("summarize_icon"),
                                QStringLiteral("explaincode_icon"), QStringLiteral("grammar_icon"),
                                QStringLiteral("explain_icon"),     QStringLiteral("write_icon"),
                                QStringLiteral("translate_icon"),   QStringLiteral("question_icon"),
                                QStringLiteral("custom_404")};
        QList<ChatMessageRecord> records;
        for (const QString &name : names) {
            ChatMessageRecord asked = question(QStringLiteral("p-") + name, QStringLiteral("text"));
            asked.promptName = name;
            asked.promptImage = name + QStringLiteral(".pticon");
            records << asked;
        }
        showTranscript(records);
        // A broken image also counts as complete, so its natural width is checked as well. All
        // nine must load, the placeholder included.
        QTRY_COMPARE(runJs(page(), QStringLiteral("Array.from(document.querySelectorAll('.prompt-chip img'))"
                                                  ".filter(i => i.complete && i.naturalWidth > 0).length"))
                         .toInt(),
                     int(names.size()));
        for (const QString &name : names) {
            // The check above cannot tell the right icon from the placeholder, since both load.
            // Comparing the number of bytes served with the size of the expected asset file shows
            // which one the page got.
            const QString asset = name.startsWith(QLatin1String("custom"))
                                      ? QLatin1String(SchemeHandleModal::promptIconPlaceholder)
                                      : name;
            QFile file(SchemeHandleModal::assetPath(asset + QStringLiteral("@2x")));
            QCOMPARE(byteLength(name + QStringLiteral(".pticon")), int(file.size()));
        }
    }

    // The service's images load as the signed-in user; no other origin ever sees the credential, not
    // even through a redirect.
    void forwardedImagesCarryTheCredentialOnlyToTheService()
    {
        m_service.reset();
        // The setter is static, so the credential holds for the handler as a whole and not for
        // this page alone. It is taken away again after the images have loaded.
        SchemeHandleModal::setServiceCredentialProvider([] { return QStringLiteral("token-123"); });
        const int port = m_service.baseUrl().port();
        // localhost is the same machine and the same port, so the fake service can record the
        // request, but as a host name it differs from the service's own address and therefore
        // counts as another origin.
        m_service.addScenario(
            {{QStringLiteral("path"), QStringLiteral("/images/elsewhere.png")},
             {QStringLiteral("status"), 302},
             {QStringLiteral("headers"),
              QJsonObject{{QStringLiteral("Location"),
                           QStringLiteral("http://localhost:%1/images/dot.png?case=moved").arg(port)}}},
             {QStringLiteral("body"), QString()}});
        // A Location without a host stays on the service's origin, so here the credential has to
        // survive the redirect.
        m_service.addScenario(
            {{QStringLiteral("path"), QStringLiteral("/images/renamed.png")},
             {QStringLiteral("status"), 302},
             {QStringLiteral("headers"),
              QJsonObject{{QStringLiteral("Location"), QStringLiteral("/images/dot.png?case=renamed")}}},
             {QStringLiteral("body"), QString()}});
        const QString service = QStringLiteral("orbel://127.0.0.1:%1").arg(port);
        // The "case" in each address marks the request, so that the three loads of dot.png can be
        // told apart in the record. Each load is waited for before the next starts, which fixes
        // the order of the entries.
        QCOMPARE(loadImage(service + QStringLiteral("/images/dot.png?case=own")), QStringLiteral("\"load\""));
        QCOMPARE(loadImage(service + QStringLiteral("/images/elsewhere.png")), QStringLiteral("\"load\""));
        QCOMPARE(loadImage(service + QStringLiteral("/images/renamed.png")), QStringLiteral("\"load\""));
        SchemeHandleModal::setServiceCredentialProvider(nullptr);

        QStringList seen; // path, "case", host and credential of every request
        for (const QJsonValue &value : m_service.requests()) {
            const QJsonObject request = value.toObject();
            const QJsonObject headers = request.value(QLatin1String("headers")).toObject();
            // The host header includes the port; the part after the colon is dropped so that the
            // expected text does not depend on it.
            seen << request.value(QLatin1String("path")).toString() + QStringLiteral("?case=") +
                        request.value(QLatin1String("query"))
                            .toObject()
                            .value(QLatin1String("case"))
                            .toString() +
                        QLatin1Char(' ') +
                        headers.value(QLatin1String("host")).toString().section(QLatin1Char(':'), 0, 0) +
                        QLatin1Char(' ') + headers.value(QLatin1String("authorization")).toString();
        }
        // Three images make five requests, as each of the two redirects adds one. The entry for
        // localhost ends in a space: its authorization header is empty.
        QCOMPARE(seen, (QStringList{QStringLiteral("/images/dot.png?case=own 127.0.0.1 token-123"),
                                    QStringLiteral("/images/elsewhere.png?case= 127.0.0.1 token-123"),
                                    QStringLiteral("/images/dot.png?case=moved localhost "),
                                    QStringLiteral("/images/renamed.png?case= 127.0.0.1 token-123"),
                                    QStringLiteral("/images/dot.png?case=renamed 127.0.0.1 token-123")}));
    }

    // A group chat's newest answer keeps its six actions on one line at the side bar's width, each
    // named for keyboard and screen-reader users.
    void groupActionsFitOneLine()
    {
        // Kept so that the window can be put back for the tests that follow.
        const QSize size = m_model->web()->size();
        m_model->web()->resize(400, 700);
        // The last argument turns the group chat's extra actions on; the call at the end of the
        // test turns them off again for later tests.
        m_model->callChatBridge(ChatBridgeCall::updateTheme(QStringLiteral("light"), QJsonObject(), true));
        showTranscript({question(QStringLiteral("gq"), QStringLiteral("Compare these")),
                        answer(QStringLiteral("ga"), QStringLiteral("Here is **one** view."))},
                       {QStringLiteral("ga")});
        const QString buttons =
            QStringLiteral("Array.from(document.querySelectorAll('[data-id=\"ga\"] .action'))");
        QTRY_COMPARE(runJs(page(), buttons + QStringLiteral(".length")).toInt(), 6);
        // A Set of the buttons' top edges has one entry when they share a line. If the last button
        // wrapped to a second line it would have two.
        QCOMPARE(
            runJs(page(),
                  QStringLiteral("new Set(%1.map(b => b.getBoundingClientRect().top)).size").arg(buttons))
                .toInt(),
            1);
        // The buttons could also stay on one line by running past the edge, so the page must not
        // be wider than the window.
        QVERIFY(runJs(page(), QStringLiteral("document.documentElement.scrollWidth <= 400")).toBool());
        QCOMPARE(js(buttons + QStringLiteral(".map(b => b.getAttribute('aria-label')).join('|')")),
                 QStringLiteral("Copy|Quote|Answer again|Search the web for better answer|"
                                "Compare answer from GPT-4 Turbo|Compare answer from Claude-2"));
        // Keyboard focus shows the name.
        QCOMPARE(
            js(QStringLiteral("const b = document.querySelector('[data-id=\"ga\"] .action-web'); b.focus(); "
                              "getComputedStyle(b, '::after').content")),
            QStringLiteral("\"Search the web for better answer\""));
        m_model->callChatBridge(ChatBridgeCall::updateTheme(QStringLiteral("light"), QJsonObject(), false));
        m_model->web()->resize(size);
    }

    // Renders a realistic transcript in both themes for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        // Skipped in a normal run. The directory must exist already, as saving a picture does not
        // create it and a failed save fails the test.
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        QList<ChatMessageRecord> records;
        ChatMessageRecord q1 =
            question(QStringLiteral("s-q1"),
                     QStringLiteral("How can I read a file line by line in Python and skip empty lines?"));
        q1.createAt = QStringLiteral("Today 09:41");
        // Between them the records show what a reviewer should look at: highlighted code with a
        // list, a question with a quote and a prompt, a table with inline code and a link, search
        // keywords, and below an answer by another writer that is still being written and stops in
        // the middle of a sentence.
        ChatMessageRecord a1 = answer(
            QStringLiteral("s-a1"),
            QStringLiteral(
                "Open the file with a `with` block and test each stripped line:\n\n"
                "```python\nfrom pathlib import Path\n\ndef non_empty_lines(path: str):\n"
                "    with Path(path).open(encoding=\"utf-8\") as handle:\n        for line in handle:\n"
                "            if line.strip():\n                yield line.rstrip(\"\\n\")\n```\n\n"
                "A few notes:\n\n- The file is closed even if an exception is raised.\n"
                "- `line.strip()` treats lines with only spaces as empty.\n"
                "- For large files this streams, so memory stays flat.\n"));
        a1.model = QStringLiteral("gpt-4-turbo");
        a1.createAt = QStringLiteral("Today 09:41");
        ChatMessageRecord q2 =
            question(QStringLiteral("s-q2"), QStringLiteral("Compare it with reading everything at once."));
        q2.quoteText = QStringLiteral("For large files this streams, so memory stays flat.");
        q2.promptName = QStringLiteral("Explain");
        q2.createAt = QStringLiteral("Today 09:43");
        ChatMessageRecord a2 =
            answer(QStringLiteral("s-a2"),
                   QStringLiteral(
                       "### Streaming or loading at once\n\n| Approach | Memory | Best for |\n|---|---|---|\n"
                       "| `for line in handle` | constant | logs, large exports |\n| "
                       "`handle.read().splitlines()` | whole file | small configs |\n\n"
                       "Reading everything is **simpler** when the file is small, but a 2 GB log would need "
                       "2 GB of RAM. "
                       "See the [io module docs](https://docs.python.org/3/library/io.html) for buffering "
                       "details."));
        a2.searchKeywords = QStringLiteral("python read file memory");
        a2.model = QStringLiteral("gpt-4-turbo");
        a2.createAt = QStringLiteral("Today 09:43");
        ChatMessageRecord a3 =
            answer(QStringLiteral("s-a3"),
                   QStringLiteral("Both read the same bytes; the difference is *when* they"));
        a3.people = QStringLiteral("Coder");
        a3.isProcessing = true;
        a3.model = QStringLiteral("claude-2");
        records << q1 << a1 << q2 << a2 << a3;

        QJsonObject texts;
        const QSize size = m_model->web()->size();
        m_model->web()->resize(900, 1100);
        for (const char *theme : {"light", "dark"}) {
            m_model->callChatBridge(ChatBridgeCall::updateTheme(QLatin1String(theme), texts, false));
            // The result is dereferenced without a check, so 14 has to be a size for which
            // updateFontSize gives a call.
            m_model->callChatBridge(*ChatBridgeCall::updateFontSize(14));
            m_model->callChatBridge(ChatBridgeCall::initMessage(records, QStringList{QStringLiteral("s-a2")},
                                                                QString(), QStringLiteral("s1")));
            // Three of the five records are answers, and the questions have no avatar. Waiting for
            // the three keeps pictures from being taken with empty avatar slots.
            QTRY_VERIFY(
                runJs(page(), QStringLiteral("document.querySelectorAll('.avatar.has-image').length === 3"))
                    .toBool());
            // An opened conversation stands at its end; the picture should start with the first
            // message.
            runJs(page(), QStringLiteral("window.scrollTo(0, 0); true"));
            // The picture is taken of what has been painted, which comes some time after the
            // script has run, and animations need time to finish too.
            QTest::qWait(400);
            QVERIFY(m_model->web()->grab().save(dir + QStringLiteral("/chat-page-") + QLatin1String(theme) +
                                                QStringLiteral(".png")));
        }
        m_model->web()->resize(size);
    }

    // The states a finished answer can end in (errors, a cut answer, prompt chips, a group chat's
    // latest answer, an answer about an image) at the side bar's width, and a quick-ask error.
    void stateScreenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        ChatMessageRecord q1 =
            question(QStringLiteral("st-q1"), QStringLiteral("Good morning, see you at ten."));
        q1.promptName = QStringLiteral("Translate into French");
        q1.promptImage = QStringLiteral("translate_icon.pticon");
        ChatMessageRecord a1 =
            answer(QStringLiteral("st-a1"), QStringLiteral("Bonjour, à **dix heures** alors."));
        a1.model = QStringLiteral("gpt-4-turbo");
        ChatMessageRecord q2 = question(QStringLiteral("st-q2"), QStringLiteral("Sum up the release notes."));
        q2.promptName = QStringLiteral("Summarize");
        q2.promptImage = QStringLiteral("summarize_icon.pticon");
        // Uses the same separator as errorsReadAsSentences: the list breaks off after "fixes for",
        // and the error's sentence follows the carriage return.
        ChatMessageRecord a2 =
            answer(QStringLiteral("st-a2"),
                   QStringLiteral("The release brings:\n\n- **faster** start-up\n- a new "
                                  "`--quiet` flag\n- fixes for") +
                       QChar(13) + QStringLiteral("The connection was lost. Please try again."));
        a2.isError = true;
        a2.errorType = 1101;
        ChatMessageRecord q3 =
            question(QStringLiteral("st-q3"), QStringLiteral("What does this chart show?"));
        // An address on the fake service, so the question's picture passes through the scheme
        // handler as a real one would.
        q3.imageUrl = m_service.url(QStringLiteral("/images/dot.png")).toString();
        ChatMessageRecord a3 = answer(QStringLiteral("st-a3"),
                                      QStringLiteral("The chart shows **sales by month**, peaking in June."));
        a3.isAnswer4Image = true;
        a3.model = QStringLiteral("gpt-4-turbo");
        ChatMessageRecord q4 = question(QStringLiteral("st-q4"), QStringLiteral("And in July?"));
        ChatMessageRecord a4 =
            answer(QStringLiteral("st-a4"), QStringLiteral("Too many requests right now."));
        a4.isError = true;
        a4.errorType = -200;
        a4.people = QStringLiteral("Coder");
        ChatMessageRecord a5 =
            answer(QStringLiteral("st-a5"), QStringLiteral("July dropped by **12 %** against June."));
        a5.model = QStringLiteral("claude-2");
        const QList<ChatMessageRecord> records{q1, a1, q2, a2, q3, a3, q4, a4, a5};

        const QSize size = m_model->web()->size();
        for (const char *theme : {"light", "dark"}) {
            // Set inside the loop because the quick-ask picture at the end of each round leaves
            // the window at 480 by 160.
            m_model->web()->resize(440, 1500);
            m_model->callChatBridge(ChatBridgeCall::updateTheme(QLatin1String(theme), QJsonObject(), true));
            m_model->callChatBridge(*ChatBridgeCall::updateFontSize(14));
            // Two answers are named as latest, by two different writers, since in a group chat one
            // question can be answered by more than one.
            m_model->callChatBridge(ChatBridgeCall::initMessage(
                records, QStringList{QStringLiteral("st-a4"), QStringLiteral("st-a5")}, QString(),
                QStringLiteral("s1")));
            QTRY_VERIFY(
                runJs(page(), QStringLiteral("document.querySelectorAll('.avatar.has-image').length === 5"))
                    .toBool());
            // Keyboard focus on an action shows its name.
            runJs(page(), QStringLiteral("document.querySelector('[data-id=\"st-a5\"] .action-web').focus(); "
                                         "window.scrollTo(0, 0); true"));
            QTest::qWait(400);
            QVERIFY(m_model->web()->grab().save(dir + QStringLiteral("/chat-states-") + QLatin1String(theme) +
                                                QStringLiteral(".png")));

            const QuickAskMessage failed = quotaError();
            m_model->web()->resize(480, 160);
            m_model->callChatBridge(ChatBridgeCall::updateResultMessage(failed));
            // The body's class shows that the page has switched to the single quick-ask view.
            // Without the wait the picture could still show the transcript.
            QTRY_VERIFY(runJs(page(), QStringLiteral("document.body.classList.contains('single')")).toBool());
            QTest::qWait(400);
            QVERIFY(m_model->web()->grab().save(dir + QStringLiteral("/quick-ask-error-") +
                                                QLatin1String(theme) + QStringLiteral(".png")));
        }
        m_model->web()->resize(size);
    }

    // The model goes first, while the message list its callback writes to still exists. Left to
    // the destructor, the list would be destroyed before the model, as members go in reverse order
    // of declaration.
    void cleanupTestCase() { m_model.reset(); }
};

// The tests show a widget, so a QApplication is needed and not just a core application. It is
// created before the test object and outlives it. qExec returns the number of failed tests, which
// becomes the exit code: 0 means that none failed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tst_ChatPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "PatientWait.h"
#include "tst_ChatPage.moc"
