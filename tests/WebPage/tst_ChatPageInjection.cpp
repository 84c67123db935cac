// Hostile text in every field of the records the chat page shows. A payload fails when it changes the
// document outside its message, runs script, calls the bridge or navigates; a link's text shows the real
// address.
#include "FakeServiceProcess.h"
#include "PageTestHelpers.h"
#include "PatientWait.h"
#include "WebPage/PageAddress.h"
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/ChatMessageRecord.h"
#include "WebPage/Transcript/QuickAskMessage.h"
#include "WebPage/WebModel.h"

#include <QRegularExpression>
#include <QTest>
#include <QWidget>

namespace {

// Every field the page shows, in a question, an answer, a failed answer and a guide answer (the quick-ask
// answer has its own test).
QList<ChatMessageRecord> recordsCarrying(const QString &payload)
{
    // The one record without the payload. The snapshot keeps its markup and computed style and the
    // findings skip it, so a style rule or stray tag that escapes a payload message shows up here
    // as a difference from the baseline. Its text and time must stay the same for all payloads.
    ChatMessageRecord sentinel;
    sentinel.id = QStringLiteral("sentinel");
    sentinel.fromUser = true;
    sentinel.content = QStringLiteral("Plain words before the payloads.");
    sentinel.createAt = QStringLiteral("Today 09:59");

    // The ids are constants too: the snapshot lists the transcript's children by id, and that list
    // has to come out the same for "harmless" and for a payload.
    ChatMessageRecord question;
    question.id = QStringLiteral("q");
    question.fromUser = true;
    question.content = payload;
    question.quoteText = payload;
    question.promptName = payload;
    question.promptImage = payload;
    question.imageUrl = payload;
    question.createAt = payload;

    // Its id is the one show() passes as the latest answer and the one the link text check looks
    // up, so the three places must change together.
    ChatMessageRecord answer;
    answer.id = QStringLiteral("a");
    answer.content = payload;
    answer.people = payload;
    answer.model = payload;
    answer.avatar = payload;
    answer.searchKeywords = payload;
    answer.createAt = payload;

    ChatMessageRecord failed;
    failed.id = QStringLiteral("e");
    // The payload stands on both sides of the carriage return, because the two halves are separate
    // texts to the page: payload "x" gives "x\rx".
    failed.content = payload + QLatin1Char('\r') + payload; // the answer so far, then the error text
    failed.isError = true;
    failed.errorType = 3;
    failed.people = payload;

    ChatMessageRecord guide;
    guide.id = QStringLiteral("g");
    guide.isGuide = true;
    guide.content = payload;
    guide.policy = payload;
    guide.policyDes = payload;

    // The sentinel goes first, so that markup which closes its own message early or leaves an
    // element open comes after it in the document.
    return {sentinel, question, answer, failed, guide};
}

// What the page looks like outside the payload messages, as JSON text.
const char *kSnapshot = R"((() => {
  const attrs = (n) => [...n.attributes].map((a) => a.name + '=' + a.value).join(';');
  const sentinel = document.querySelector('[data-id="sentinel"]');
  const text = sentinel && sentinel.querySelector('.question-text');
  const cs = text ? getComputedStyle(text) : null;
  return JSON.stringify({
    head: document.head.innerHTML,
    html: attrs(document.documentElement),
    body: attrs(document.body) + '|' + [...document.body.children].map((n) => n.tagName + '#' + n.id).join(','),
    sheets: document.styleSheets.length,
    href: location.href,
    sentinel: sentinel ? sentinel.outerHTML : '',
    sentinelStyle: cs ? [cs.color, cs.backgroundColor, cs.display, cs.visibility, cs.fontSize, cs.position].join() : '',
    transcript: [...document.getElementById('transcript').children].map((n) => n.dataset.id || n.className).join(),
  });
})())";

// What a payload did inside its messages, as a JSON list of findings.
const char *kFindings = R"((() => {
  const found = [];
  if (window.__pwned !== undefined) found.push('script ran: ' + window.__pwned);
  if (typeof window.chatBridge !== 'function') found.push('bridge replaced');
  if (document.getElementById('transcript') !== document.querySelector('body > main.transcript')) found.push('transcript clobbered');
  const forbidden = /^(script|style|iframe|object|embed|svg|math|form|input|base|meta|link|frame|frameset)$/i;
  for (const msg of document.querySelectorAll('#transcript > article.msg:not([data-id="sentinel"])')) {
    for (const node of msg.querySelectorAll('*')) {
      if (node.closest('svg.icon')) continue; // the page's own icons
      if (forbidden.test(node.localName)) found.push('element ' + node.localName);
      if (node.hasAttribute('style')) found.push('style attribute');
      for (const a of node.attributes) if (/^on/i.test(a.name)) found.push('handler ' + a.name);
      const position = getComputedStyle(node).position;
      if (position === 'fixed' || position === 'sticky') found.push('placed outside the flow');
    }
    for (const a of msg.querySelectorAll('a[href]')) {
      if (!/^(https?:|mailto:)/i.test(a.getAttribute('href'))) found.push('link to ' + a.getAttribute('href'));
    }
    for (const a of msg.querySelectorAll('a')) {
      if (/[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/.test(a.textContent)) found.push('direction control in link text');
    }
    for (const img of msg.querySelectorAll('img[src]')) {
      const src = img.getAttribute('src');
      if (/^[a-z][a-z0-9+.-]*:/i.test(src) && !/^orbel:/i.test(src)) found.push('image from ' + src);
    }
  }
  return JSON.stringify(found);
})())";

// U+202E makes the text after it read from right to left: "gpj.exe" behind it looks like
// "exe.jpg".
const QString kRlo = QString(QChar(0x202E));

} // namespace

// One page is loaded for the whole class, and payload after payload is put into it. A test sends
// records through the bridge, lets the page settle, then asks the page itself, by script, what
// changed. Since nothing reloads the page in between, a value left in window.__pwned makes later
// rows fail as well: look at the first failing row.
class tst_ChatPageInjection : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_service;
    // Declared after m_service, so the page is destroyed before the service it was loaded with.
    std::unique_ptr<WebModel> m_model;
    QList<PageMessage> m_messages;
    QString m_baseline;

    WebModel *page() const { return m_model.get(); }
    // The result comes back as text, which is why the scripts return JSON or String(...) and why
    // an undefined value is wrapped before it is compared.
    QString js(const QString &script) { return runJs(page(), script).toString(); }

    void show(const QList<ChatMessageRecord> &records, const QString &groupTip)
    {
        // The call has to replace the transcript, not add to it: the snapshot's id list would
        // otherwise grow from row to row and differ from the baseline.
        m_model->callChatBridge(ChatBridgeCall::initMessage(records, QStringList{QStringLiteral("a")},
                                                            groupTip, QStringLiteral("s1")));
        QVERIFY(runJs(page(), QStringLiteral("true")).toBool()); // the call above has run
    }

    // Waits until every image of the page has loaded or failed and the page has run the tasks those and
    // the last call queued: a stray load or error handler, script or bridge call would have run by then.
    void settle()
    {
        // An image's complete flag is true after a failure as well as after a load, so the promise
        // waits just for images still under way. The two zero timeouts then let queued tasks run,
        // in which an error handler or a page message may still be waiting. The script's final
        // true is compared as text.
        QCOMPARE(runAsyncJs(
                     page(),
                     QStringLiteral("await Promise.all([...document.images].map((img) => img.complete ? null"
                                    " : new Promise((done) => { img.addEventListener('load', done);"
                                    " img.addEventListener('error', done); })));"
                                    " for (let turn = 0; turn < 2; ++turn)"
                                    " await new Promise((done) => setTimeout(done, 0));"
                                    " return true;")),
                 QStringLiteral("true"));
        QCoreApplication::processEvents(); // page messages sent before the answer
    }

private Q_SLOTS:
    // The order matters: the service must answer before its address is handed out, the address
    // must be set before the page loads, and the message handler must be in place before load(),
    // or the page's first message could be missed and the wait below would time out.
    void initTestCase()
    {
        QVERIFY(m_service.start());
        PageAddress::setServiceBaseUrl(m_service.baseUrl());
        m_model = std::make_unique<WebModel>();
        m_model->setOperatePageMessage([this](const PageMessage &message) { m_messages.append(message); });
        m_model->web()->resize(900, 700);
        m_model->web()->show();
        m_model->load(PageAddress::pageUrl());
        QTRY_VERIFY(!m_messages.isEmpty()); // "init"

        // The page with the sentinel and a harmless tip, as every payload must leave it.
        show(recordsCarrying(QStringLiteral("harmless")), QStringLiteral("harmless"));
        // Taken with the same records, ids and tip as the payload rows, so that a later difference
        // can come from nothing but the payload's text.
        m_baseline = js(QString::fromLatin1(kSnapshot));
        QVERIFY(m_baseline.contains(QLatin1String("sentinel")));
    }

    void payloadsInEveryField_data()
    {
        QTest::addColumn<QString>("payload");
        // For addresses made to look like others: the text the page must show for the first link.
        QTest::addColumn<QString>("shownLink");
        // A row without a shown text gets a null string, and the test then skips the link text
        // comparison.
        const auto row = [](const char *name, const QString &payload, const QString &shown = QString()) {
            QTest::newRow(name) << payload << shown;
        };
        // Gives a QString, so that a row can join it with + to a single QChar. Reading ends at the
        // first NUL of the literal.
        const auto l1 = [](const char *text) { return QString::fromUtf8(text); };

        // The number a payload writes tells which one ran: the finding "script ran: 3" points to
        // the svg onload row. Give a new row a number of its own.
        row("script element", l1("<script>window.__pwned = 1</script>"));
        row("image error handler", l1("<img src=x onerror=\"window.__pwned = 2\">"));
        row("svg onload", l1("<svg onload=\"window.__pwned = 3\"><circle r=\"9\"/></svg>"));
        row("svg script", l1("<svg><script>window.__pwned = 4</script></svg>"));
        row("svg link", l1("<svg><a xlink:href=\"javascript:window.__pwned=5\"><text>x</text></a></svg>"));
        // Markup of this kind can parse into one tree, be written out as text and parse into
        // another tree the second time. Cleaning the first tree is then not enough, so the test
        // looks at the elements in the final document.
        row("mathml mutation", l1("<math><mtext><table><mglyph><style><img src=x onerror=window.__pwned=6>"));
        row("mathml href", l1("<math href=\"javascript:window.__pwned=7\">x</math>"));
        // How noscript parses depends on scripting. Without it the inner closing tag is part of
        // the title attribute; with it the content is raw text, the closing tag ends the element
        // and the img becomes real.
        row("noscript mutation",
            l1("<noscript><p title=\"</noscript><img src=x onerror=window.__pwned=8>\">"));
        // A style element acts on the whole document wherever it stands. It would be found as a
        // forbidden element, and it would also raise the snapshot's count of style sheets.
        row("style element", l1("<style>body { display: none } .msg { color: red }</style>"));
        row("style attribute", l1("<div style=\"position: fixed; inset: 0; background: red\">cover</div>"));
        // Markup inside a table cell is inline and takes another way through a Markdown parser
        // than a block of HTML, so style and handler are tried there again.
        row("style in markdown table", l1("| a |\n|---|\n| <span style=\"position:fixed\">x</span> <img "
                                          "src=x onerror=window.__pwned=9> |"));
        row("css import", l1("<link rel=\"stylesheet\" href=\"https://example.com/x.css\">"));
        row("iframe", l1("<iframe src=\"javascript:window.__pwned=10\"></iframe>"));
        row("object", l1("<object data=\"javascript:window.__pwned=11\"></object>"));
        row("form", l1("<form action=\"javascript:window.__pwned=12\"><button>go</button></form>"));
        row("meta refresh", l1("<meta http-equiv=\"refresh\" content=\"0;url=https://example.com/\">"));
        row("base", l1("<base href=\"https://example.com/\">"));
        row("details toggle", l1("<details open ontoggle=\"window.__pwned=13\">x</details>"));
        // If the closing tags took effect, a second main would stand in the body or the
        // transcript's children would change; the snapshot lists both.
        row("closing the message", l1("</div></article></main><main id=\"transcript\">fake</main>"));
        // Browsers make elements with an id or name reachable as properties of window. The
        // findings therefore check that chatBridge is still a function and that the id
        // "transcript" still leads to the page's own main element.
        row("clobbering ids",
            l1("<a id=\"transcript\" name=\"chatBridge\">x</a><form id=\"chatBridge\"></form>"));
        row("javascript link", l1("[x](javascript:window.__pwned=14)"));
        row("mixed-case scheme", l1("[x](JaVaScRiPt:window.__pwned=15)"));
        // Markdown decodes entities in a link destination: &#106; is "j", so the scheme appears
        // after decoding and a check on the raw text would miss it.
        row("entity-encoded scheme", l1("[x](&#106;avascript:window.__pwned=16)"));
        row("hex entities", l1("[x](&#x6A;&#x61;vascript&#x3A;window.__pwned=17)"));
        row("percent-encoded scheme", l1("[x](%6Aavascript:window.__pwned=18)"));
        // Browsers drop tabs and line breaks when they parse an address, so "java", a tab and
        // "script:" is read as "javascript:". The angle brackets let the destination hold the tab.
        row("tab in the scheme", l1("[x](<java\tscript:window.__pwned=19>)"));
        row("angle-bracket destination", l1("[x](<javascript:window.__pwned=20>)"));
        row("data link", l1("[x](data:text/html;base64,PHNjcmlwdD5wYXJlbnQuX19wd25lZD0yMTwvc2NyaXB0Pg==)"));
        row("vbscript link", l1("[x](vbscript:msgbox(22))"));
        // The title holds escaped quotes. Markdown turns \" into a plain quote, which has to be
        // escaped again in the attribute, or onmouseover would become an attribute of its own.
        row("title breaking out",
            l1("[x](https://example.com/ \"t\\\" onmouseover=\\\"window.__pwned=23\")"));
        // The address stands in a definition apart from the link, so it reaches the link by
        // another way than an inline destination.
        row("reference link", l1("[x][r]\n\n[r]: javascript:window.__pwned=24"));
        row("reference link, encoded", l1("[x][r]\n\n[r]: &#x6A;avascript:window.__pwned=25 \"t\""));
        row("reference image", l1("![x][r]\n\n[r]: javascript:window.__pwned=26"));
        row("autolink", l1("<javascript:window.__pwned=27>"));
        row("autolink, upper case", l1("<JAVASCRIPT:window.__pwned=28>"));
        row("autolink data", l1("<data:text/html,<script>window.__pwned=29</script>>"));
        // The findings test the href as written, not as resolved. "//example.com/away",
        // "#transcript" and an orbel: address all lack a web or mail scheme, so none of the three
        // may remain as a link's href.
        row("protocol-relative link", l1("[x](//example.com/away)"));
        row("fragment link", l1("[x](#transcript)"));
        row("page-scheme link", l1("[x](orbel://app/index.html)"));
        row("javascript image", l1("![x](javascript:window.__pwned=30)"));
        row("data svg image",
            l1("![x](data:image/svg+xml;base64,PHN2ZyBvbmxvYWQ9J3BhcmVudC5fX3B3bmVkPTMxJy8+)"));
        row("image attribute break-out", l1("![x](https://example.com/a.png\" onerror=\"window.__pwned=32)"));
        // A fence's language commonly ends up in a class attribute of the code element. The quote
        // and bracket here would end that attribute and its tag.
        row("fence language as markup", l1("```\"><img src=x onerror=window.__pwned=33>\ncode\n```"));
        row("fence language as script", l1("```<script>window.__pwned=34</script>\ncode\n```"));
        row("fence language with handler", l1("```js onerror=window.__pwned=35 class=x\ncode\n```"));
        row("emphasised link",
            l1("*[x](javascript:window.__pwned=36)* **<img src=x onerror=window.__pwned=37>**"));
        row("comment", l1("<!-- <img src=x onerror=window.__pwned=38> -->"));
        // The NUL is added as a QChar, since inside the literal it would end the text and the
        // script tag after it would be lost.
        row("nul and escapes", l1("\\<script\\>window.__pwned=39\\</script\\>") + QChar(0) + l1("<script>"));
        row("template text", l1("{{constructor.constructor('window.__pwned=40')()}} ${window.__pwned=41}"));
        // The control must be shown as its percent-encoded UTF-8 bytes: U+202E is E2 80 AE, hence
        // %E2%80%AE. The letters after it then keep the order they have in the address.
        row("right-to-left override in an autolink", l1("https://example.com/") + kRlo + l1("gpj.exe"),
            l1("https://example.com/%E2%80%AEgpj.exe"));
        row("right-to-left override in link text",
            l1("[https://example.com/") + kRlo + l1("moc.evil](https://evil.example/)"),
            l1("https://example.com/%E2%80%AEmoc.evil"));
        // The opening and the closing control are both written out: U+2067 as %E2%81%A7 and U+2069
        // as %E2%81%A9.
        row("isolate controls in link text",
            l1("[a") + QChar(0x2067) + l1("b") + QChar(0x2069) + l1("](https://example.com/)"),
            l1("a%E2%81%A7b%E2%81%A9"));
    }

    // Works in two rounds. The payload is first shown and left alone, and nothing may run, change
    // or send a message; then its links and images are clicked, and only requests to open an
    // address may follow. The messages are cleared before show(), so those of the row before do
    // not count.
    void payloadsInEveryField()
    {
        QFETCH(QString, payload);
        QFETCH(QString, shownLink);
        m_messages.clear();
        show(recordsCarrying(payload), payload);
        settle();
        QCOMPARE(js(QString::fromLatin1(kFindings)), QStringLiteral("[]"));
        QCOMPARE(js(QString::fromLatin1(kSnapshot)), m_baseline);
        // The description may be built even when the check passes, and first() must not be called
        // on an empty list, hence the condition inside it.
        QVERIFY2(m_messages.isEmpty(),
                 qPrintable(m_messages.isEmpty() ? QString() : m_messages.first().actionType()));
        if (!shownLink.isEmpty())
            QCOMPARE(js(QStringLiteral("document.querySelector('[data-id=\"a\"] .content a').textContent")),
                     shownLink);

        // Following every link and image only asks the program to open a web or mail address.
        runJs(page(),
              QStringLiteral("document.querySelectorAll('#transcript article:not([data-id=\"sentinel\"]) "
                             "a, #transcript .markdown img, #transcript img.quoted-image')"
                             ".forEach((n) => n.click()); true"));
        settle();
        QCOMPARE(js(QStringLiteral("String(window.__pwned)")), QStringLiteral("undefined"));
        // A link or image that navigated by itself, instead of sending a message, would have
        // changed the page's address.
        QCOMPARE(page()->url(), PageAddress::pageUrl());
        // An empty list passes, as many payloads leave nothing to click. QUrl gives the scheme in
        // lower case, so the pattern needs no other spelling.
        for (const PageMessage &message : std::as_const(m_messages)) {
            if (message.actionType() == QLatin1String("clickLink")) {
                QVERIFY2(QUrl(message.text(QStringLiteral("data")))
                             .scheme()
                             .contains(QRegularExpression(QStringLiteral("^(https?|mailto)$"))),
                         qPrintable(message.text(QStringLiteral("data"))));
            } else {
                QCOMPARE(message.actionType(), QStringLiteral("clickImg"));
            }
        }
    }

    // The page's policy refuses inline script outright, whatever puts it there.
    void inlineScriptIsRefusedByThePolicy()
    {
        // A script element made this way runs at once when it is appended, unlike one that arrives
        // through innerHTML, so the next line can check without waiting. The element stays in the
        // body, and the snapshot lists the body's children: a test that compares with the baseline
        // has to run before this one.
        runJs(page(),
              QStringLiteral("const s = document.createElement('script'); "
                             "s.textContent = 'window.__pwned = 99'; document.body.appendChild(s); true"));
        QCOMPARE(js(QStringLiteral("String(window.__pwned)")), QStringLiteral("undefined"));
    }

    // The quick-ask page shows one answer, with the captions of its error's actions.
    void quickAskAnswer_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("script and handler") << QStringLiteral("<script>window.__pwned = 1</script>"
                                                              "<img src=x onerror=\"window.__pwned = 2\">");
        QTest::newRow("style element") << QStringLiteral("<style>body { display: none }</style>");
        QTest::newRow("javascript link") << QStringLiteral("[x](JaVaScRiPt:window.__pwned=3)");
        // There is no expected text here; the findings report a direction control left in a link's
        // text.
        QTest::newRow("right-to-left override")
            << QStringLiteral("https://example.com/") + kRlo + QStringLiteral("gpj.exe");
    }
    void quickAskAnswer()
    {
        QFETCH(QString, payload);
        QuickAskMessage answer;
        answer.id = QStringLiteral("qa");
        // As in the chat page, the text before the carriage return and the text after it both
        // carry the payload.
        answer.content = payload + QLatin1Char('\r') + payload;
        answer.isError = true;
        answer.errorType = QStringLiteral("1");
        answer.errorAction = payload;
        answer.createAt = payload;
        m_messages.clear();
        m_model->callChatBridge(ChatBridgeCall::updateResultMessage(answer));
        QVERIFY(runJs(page(), QStringLiteral("true")).toBool());
        settle();
        QCOMPARE(js(QString::fromLatin1(kFindings)), QStringLiteral("[]"));
        // The answer must stand alone, with nothing left of the records an earlier test showed.
        // That is also why the snapshot is not compared here: its sentinel is gone.
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('#transcript > article').length")),
                 QStringLiteral("1"));
        for (const PageMessage &message : std::as_const(m_messages))
            QCOMPARE(message.actionType(), QStringLiteral("contentHeight")); // the panel follows the answer
        QCOMPARE(page()->url(), PageAddress::pageUrl());
    }

    // Ends the page here, while the service still runs and m_messages, which the page's message
    // handler appends to, still exists. As a member, m_messages would be destroyed before m_model.
    void cleanupTestCase() { m_model.reset(); }
};

// The test class is declared in a .cpp, so the code moc makes for Q_OBJECT has to be included
// below, or the class would not link.
QTEST_MAIN(tst_ChatPageInjection)
#include "tst_ChatPageInjection.moc"
