// The transcript view on a real chat page under Xvfb: an answer streamed by the fake service shows in the
// page, one cut short says so, a change of appearance reaches it, and real clicks on two images leave one preview window where it
// first opened.
#include "PageTestHelpers.h"
#include "PatientWait.h"
#include "TranscriptFixture.h"
#include "Xdotool.h"

#include "Service/Stream/StreamErrorText.h"
#include "Views/Chat/Image/ImageQuickView.h"
#include "Views/Chat/Transcript/KSChatWebView.h"
#include "Views/Chat/Transcript/KSWebView.h"
#include "Widgets/Style/AppPalette.h"
#include "WebPage/ImageCache.h"
#include "WebPage/SchemeHandleModal.h"
#include "WebPage/WebModel.h"

#include <QApplication>
#include <QVBoxLayout>

// The first show() builds one window with one transcript view; later calls only hand that view
// another session, so the cases also share the page and whatever state it is in. The helpers look
// at the page by running script in it, and since it changes in its own time, most checks poll.
// Clicks travel through the X server and need the window's true place on the screen.
class tst_KSChatWebView : public QObject
{
    Q_OBJECT

    TranscriptFixture f;
    AIDataChatPeople *m_bot = nullptr;
    // Owns m_view through Qt's parent link, so m_view is valid only while this window exists.
    std::unique_ptr<QWidget> m_window;
    KSChatWebView *m_view = nullptr;

    WebModel *page() const { return ChatWebModel::mainWebModel(); }
    // Turns the text into a quoted script string by way of JSON. A JSON document needs an array or
    // object at its top, so the text is wrapped in an array and the brackets are cut off again:
    // say "hi" becomes ["say \"hi\""] and then "say \"hi\"".
    bool pageSays(const QString &text) const
    {
        return runJs(page(), QStringLiteral("document.body.innerText.includes(%1)")
                                 .arg(QString::fromUtf8(
                                          QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                                          .mid(1)
                                          .chopped(1)))
            .toBool();
    }

    // A failed check in here returns from this helper alone; the calling case goes on with the
    // failure recorded.
    void show(AIDataChatSession *session)
    {
        if (m_window) {
            m_view->setSession(session);
            return;
        }
        // Left of the screen's middle, where the preview window opens.
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new KSChatWebView(session, false, m_bot, m_window.get());
        layout->addWidget(m_view);
        m_window->setGeometry(20, 40, 560, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Waited for on the first show only; later sessions reuse the page that is already loaded.
        QTRY_VERIFY(runJs(page(), QStringLiteral("typeof window.chatBridge === 'function'")).toBool());
    }

    // A real click, through the X server, in the middle of the page's image `index`.
    void clickImage(int index)
    {
        // The image is scrolled into view before it is measured, since a click can only reach what
        // is visible. An image at x 10, y 300 of 160 by 80 gives [90, 340].
        const QVariantList centre =
            runJs(page(),
                  QStringLiteral("(() => { const i = document.querySelectorAll('.markdown img')[%1];"
                                 " i.scrollIntoView({block: 'center'}); const r = i.getBoundingClientRect();"
                                 " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                      .arg(index))
                .toList();
        // If there is no image with this index the script throws and the list comes back empty;
        // stopping here avoids reading past its end.
        QCOMPARE(centre.size(), 2);
        // Page coordinates are taken as the web widget's own, which holds at a zoom of one, and
        // then mapped to the screen coordinates that xdotool works in.
        const QPoint at = m_view->webView()->web()->mapToGlobal(
            QPoint(qRound(centre.at(0).toDouble()), qRound(centre.at(1).toDouble())));
        // The --sync option makes xdotool wait until the pointer has moved, so the click does not
        // land at the old place.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Counts only visible windows, each comparison adding 0 or 1, so a hidden preview does not
    // count.
    static int previewWindows()
    {
        int count = 0;
        for (const QWidget *widget : QApplication::topLevelWidgets())
            count += widget->objectName() == QLatin1String(ImageQuickView::windowIdentifier) &&
                     widget->isVisible();
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.start(false));
        m_bot = f.bot(QStringLiteral("Writer"));
        m_bot->setAvatar(AvatarObj::name(QStringLiteral("logo_gpt4")));
        // Starts from an empty cache, so a later contains() speaks of images fetched in this run.
        ImageCache::shared().clear();
    }

    void streamedAnswerAppearsInThePage()
    {
        AIDataChatSession *session = f.session(m_bot);
        show(session);
        QByteArray stream;
        QList<int> cuts;
        for (const char *piece : {"Hello ", "from the ", "fake service."}) {
            stream += ChatEngineFixture::piece("gpt-3.5", QString::fromUtf8(piece),
                                               qstrcmp(piece, "fake service.") == 0);
            // Each cut is the stream's length so far, so it falls at the end of a piece. Pieces of
            // 50, 52 and 60 bytes would give 50, 102 and 162, with the closing [DONE] after the
            // last cut.
            cuts.append(int(stream.size()));
        }
        f.chat.streamScenario(stream + "data:[DONE]\n\n", cuts, 100);
        f.chat.engine->send(f.chat.request(session, QStringLiteral("Say hello"), {m_bot}));
        // No single piece holds the whole sentence, so finding it shows that the pieces were
        // joined in order.
        QTRY_VERIFY(pageSays(QStringLiteral("Hello from the fake service.")));
        // The question first, though the engine stored it and its answer within the same instant.
        QCOMPARE(
            runJs(page(), QStringLiteral("[...document.querySelectorAll('#transcript .msg')]"
                                         ".map(n => n.classList.contains('msg-user') ? 'q' : 'a').join('')"))
                .toString(),
            QStringLiteral("qa"));

        // The appearance follows the program's palette.
        AppPalette::apply(*qApp, AppPalette::Look::Dark);
        QTRY_COMPARE(runJs(page(), QStringLiteral("document.documentElement.dataset.theme")).toString(),
                     QStringLiteral("dark"));
        saveScreenshot(QStringLiteral("transcript-dark"));
        // Also puts the light look back for the cases that follow.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        QTRY_COMPARE(runJs(page(), QStringLiteral("document.documentElement.dataset.theme")).toString(),
                     QStringLiteral("light"));
        saveScreenshot(QStringLiteral("transcript-light"));
    }

    // A reply that ends inside its next event keeps the text that came and says the answer was
    // interrupted, as an answer cut by a crash does (it showed a box holding only "...").
    void cutShortAnswerSaysItWasInterrupted()
    {
        AIDataChatSession *session = f.session(m_bot);
        show(session);
        f.chat.engine->send(f.chat.request(session, QStringLiteral("fake:cut-short"), {m_bot}));
        // An expression, not a result: it is evaluated again in each script, so it picks the last
        // message of that moment.
        const QString answer = QStringLiteral("[...document.querySelectorAll('#transcript .msg')].pop()");
        // The optional chaining yields an empty string while the answer or its error box does not
        // exist yet, so polling goes on instead of failing in the script. Once this passes, the
        // next two scripts can do without it.
        QTRY_VERIFY(!runJs(page(), answer + QStringLiteral("?.querySelector('.error-message')?.textContent ?? ''"))
                         .toString()
                         .isEmpty());
        QCOMPARE(runJs(page(), answer + QStringLiteral(".querySelector('.error-message').textContent")).toString(),
                 StreamErrorText::interrupted());
        // The exact match shows that the notice stands apart from the text and that no placeholder
        // dots were added to it.
        QCOMPARE(runJs(page(), answer + QStringLiteral(".querySelector('.content').textContent.trim()")).toString(),
                 QStringLiteral("Half of an answer"));
        saveScreenshot(QStringLiteral("transcript-cut-short"));
    }

    void imageClicksShareOnePreview()
    {
        const QString wide = f.chat.fake.url(QStringLiteral("/images/wide.png")).toString();
        const QString tall = f.chat.fake.url(QStringLiteral("/images/tall.png")).toString();
        AIDataChatSession *session = f.session(m_bot);
        f.question(session, QStringLiteral("Two pictures, please."));
        f.answer(
            session,
            QStringLiteral("The wide one:\n\n![wide](%1)\n\nThe tall one:\n\n![tall](%2)").arg(wide, tall),
            m_bot);
        f.view()->saveData();
        show(session);
        // A broken image also counts as complete, but its naturalWidth is 0, so both are checked.
        QTRY_VERIFY(runJs(page(), QStringLiteral(
                                      "(() => { const all = [...document.querySelectorAll('.markdown img')];"
                                      " return all.length === 2 && all.every(i => i.complete &&"
                                      " i.naturalWidth > 0); })()"))
                        .toBool());
        // The page drawing an image and the program caching it are separate events, so the cache
        // is awaited too before the first click.
        QTRY_VERIFY(ImageCache::shared().contains(SchemeHandleModal::contactImageCacheKey(wide)) &&
                    ImageCache::shared().contains(SchemeHandleModal::contactImageCacheKey(tall)));

        clickImage(0);
        QTRY_VERIFY(ImageQuickView::findImageQuickWindow() &&
                    ImageQuickView::findImageQuickWindow()->isVisible());
        QWidget *preview = ImageQuickView::findImageQuickWindow();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QTRY_VERIFY(preview->findChild<ImageQuickView *>()->hasImage());
        QCOMPARE(preview->findChild<ImageQuickView *>()->selectedImageUrl(), wide);
        // Opened at least at the ideal size (200 × 100 for 160 × 80), then allowed down to half of it.
        QVERIFY(preview->width() >= 200 && preview->height() >= 100);
        // Half of 200 by 100. Polled, because the minimum is lowered only after the window has
        // opened.
        QTRY_COMPARE(preview->findChild<ImageQuickView *>()->minimumSize(), QSize(100, 50));
        QTest::qWait(300); // settled where the window manager put it
        // Taken once the window has settled; otherwise a late move by the window manager would
        // look like one caused by the second click.
        const QPoint placed = preview->pos();
        saveScreenshot(QStringLiteral("image-preview"), preview);

        clickImage(1);
        QTRY_COMPARE(preview->findChild<ImageQuickView *>()->selectedImageUrl(), tall);
        QCOMPARE(ImageQuickView::findImageQuickWindow(), preview);
        // Comparing the pointer alone would miss a second window that the finder does not return.
        QCOMPARE(previewWindows(), 1);
        QCOMPARE(preview->pos(), placed);
        preview->close();
    }

    void cleanupTestCase()
    {
        // The window goes first, so the view is gone before the page it shows is released.
        m_window.reset();
        ChatWebModel::releasePages();
    }

private:
    // Does nothing unless the environment names a folder, so ordinary runs skip the extra wait as
    // well. With no widget given it grabs the shared window.
    void saveScreenshot(const QString &name, QWidget *widget = nullptr)
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(300); // let the page paint
        QVERIFY((widget ? widget : m_window.get())
                    ->grab()
                    .save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
};

QTEST_MAIN(tst_KSChatWebView)
#include "tst_KSChatWebView.moc"
