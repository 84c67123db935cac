/*
 * Drives the attached-image panel of the chat input against a scripted fake service, through
 * upload, retry, quick actions, removal and refusal. A typical test scripts the service's replies,
 * attaches a picture to the bot and then shows the panel. It checks the panel's buttons, the bot's
 * image fields and the requests that reached the fake. Scripting has to come before attaching,
 * because attaching already starts the upload. The chat actions are lent to the shared AppContext
 * for the whole run, while the bot and session are made anew for each test.
 */
#include "../../Core/Chat/ChatEngineFixture.h"

#include "Core/Chat/ContactAttachments.h"
#include "App/AppContext.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/Chat/Image/AttachedImageSource.h"
#include "Views/Chat/Image/ImageLargeModifier.h"
#include "Views/Chat/Image/ImageQuickActionButton.h"
#include "Views/Chat/Input/InputUploadImage.h"
#include "Views/Chat/Input/InputUploadThumbnail.h"
#include "Views/Chat/Image/LargeImageAlertVeiw.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace {
// An upper limit, not a delay: the QTRY macros poll and go on as soon as their condition holds.
constexpr int kWaitMs = 10000;
const QString kUpload = QStringLiteral("/v1/imagechat/upload");

// The ellipse is inset by a fifth on each side, so a 40 x 30 picture gets one in the rectangle at
// (8, 6) sized 24 x 18.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage built from a size starts with uninitialised pixels, so the fill has to come before
    // any painting.
    image.fill(QColor(0x2d, 0x8c, 0xd8));
    QPainter painter(&image);
    painter.setBrush(QColor(0xf5, 0xc5, 0x42));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(
        QRectF(QPointF(), QSizeF(size))
            .adjusted(size.width() * 0.2, size.height() * 0.2, -size.width() * 0.2, -size.height() * 0.2));
    return image;
}
} // namespace

// Qt Test runs the slots in declaration order, with init and cleanup around each one and around
// each data row, so no test may count on what an earlier one left.
class tst_InputUploadImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode redirects the standard writable locations, so it is switched on before the
        // fixture starts and can ask for a path.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_chat.start());
        AppContext::shared().setChatActions(m_chat.actions.get());
    }
    // AppContext is shared and outlives this object, so the pointer is taken back before m_chat,
    // which owns the actions, is destroyed.
    void cleanupTestCase() { AppContext::shared().setChatActions(nullptr); }

    void init()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        // The tests compare exact request counts, so replies and requests left from the previous
        // test must go first.
        m_chat.fake.reset();
        m_bot = m_chat.bot(QStringLiteral("gpt-4"));
        m_session = m_chat.session(m_bot);
    }
    // The panel goes before the next init replaces the bot and session it was built on.
    void cleanup() { m_view.reset(); }

    void theUploadShowsSpinnerThenRetryThenTheActions()
    {
        // The failure applies to one request only, so the retry gets the fake's ordinary reply.
        // The 400 ms delay keeps the upload running while the spinner checks below are made.
        m_chat.fake.addScenario({{QStringLiteral("path"), kUpload},
                                 {QStringLiteral("times"), 1},
                                 {QStringLiteral("delay_ms"), 400},
                                 {QStringLiteral("status"), 500},
                                 {QStringLiteral("body"), QStringLiteral("down")}});
        // The longer side is 40 and the thumbnail's is 160, so the factor is 4 and the last check
        // of this test expects 160 x 120.
        attach(m_bot, QSize(40, 30));
        showView(m_bot);
        QVERIFY(m_view->thumbnail()->spinner()->isVisible());
        QVERIFY(!m_view->thumbnail()->retryButton()->isVisible());
        QVERIFY(!m_view->extractTextButton()->isEnabled());
        QVERIFY(!m_view->describeButton()->isEnabled());

        // The service fails: the retry button takes the spinner's place, the actions stay off.
        QTRY_VERIFY_WITH_TIMEOUT(m_view->thumbnail()->retryButton()->isVisible(), kWaitMs);
        QVERIFY(!m_view->thumbnail()->spinner()->isVisible());
        QVERIFY(!m_view->extractTextButton()->isEnabled());
        // Still one request: a failed upload is not repeated until the user asks for it.
        QCOMPARE(m_chat.fake.requestsTo(kUpload).size(), 1);

        QTest::mouseClick(m_view->thumbnail()->retryButton(), Qt::LeftButton);
        // Checked without waiting, because the click itself must bring the spinner back.
        QVERIFY(m_view->thumbnail()->spinner()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!m_bot->recentChatImageId().isEmpty(), kWaitMs);
        QVERIFY(!m_view->thumbnail()->spinner()->isVisible());
        QVERIFY(!m_view->thumbnail()->retryButton()->isVisible());
        QVERIFY(m_view->extractTextButton()->isEnabled());
        QVERIFY(m_view->describeButton()->isEnabled());
        QCOMPARE(m_chat.fake.requestsTo(kUpload).size(), 2);
        // The thumbnail is made from the local file, 160 on its longer side.
        QTRY_COMPARE_WITH_TIMEOUT(m_view->thumbnail()->image().size(), QSize(160, 120), kWaitMs);
    }

    void comingOnScreenAgainRestartsAnUnfinishedUploadAndDropsThePrompt()
    {
        // One failure, then ordinary replies: the upload ends unfinished, and the restart below
        // can succeed.
        m_chat.fake.addScenario({{QStringLiteral("path"), kUpload},
                                 {QStringLiteral("times"), 1},
                                 {QStringLiteral("status"), 500},
                                 {QStringLiteral("body"), QStringLiteral("down")}});
        attach(m_bot, QSize(20, 20));
        showView(m_bot);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->thumbnail()->retryButton()->isVisible(), kWaitMs);

        auto *prompt = m_chat.view()->insert<AIPrompt>();
        m_bot->setAiprompt(prompt);
        // Hiding and showing stands for the panel coming on screen again. The show has to drop the
        // prompt at once, while the restarted upload is waited for.
        m_view->hide();
        m_view->show();
        QVERIFY(!m_bot->aiprompt());
        QTRY_VERIFY_WITH_TIMEOUT(!m_bot->recentChatImageId().isEmpty(), kWaitMs);
        // The failed request and the restarted one.
        QCOMPARE(m_chat.fake.requestsTo(kUpload).size(), 2);

        // Shown again once uploaded, nothing more is sent.
        m_view->hide();
        m_view->show();
        // That nothing happens can't be polled for, so the test gives a wrongly sent request time
        // to arrive before counting again.
        QTest::qWait(100);
        QCOMPARE(m_chat.fake.requestsTo(kUpload).size(), 2);
    }

    void quickActionsSendTheImageAndRemoveIt_data()
    {
        QTest::addColumn<bool>("extract");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("forceOcr");
        QTest::newRow("extract text")
            << true << QStringLiteral("Extract text from image") << QJsonValue(true);
        // A default QJsonValue is null and marks a request that must not carry force_ocr at all,
        // as opposed to one that carries false.
        QTest::newRow("describe") << false << QStringLiteral("Describe the image") << QJsonValue();
    }
    void quickActionsSendTheImageAndRemoveIt()
    {
        QFETCH(bool, extract);
        QFETCH(QString, text);
        QFETCH(QJsonValue, forceOcr);
        m_chat.streamScenario(ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral("ok"), true));
        attach(m_bot, QSize(30, 30));
        showView(m_bot);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->describeButton()->isEnabled(), kWaitMs);
        // Id, URL and file path are read before the click, since sending clears them from the bot
        // and they are needed for the comparisons afterwards.
        const QString id = m_bot->recentChatImageId();
        const QString url = m_bot->recentChatImageUrl();
        const std::optional<QString> file = ContactAttachments::recentChatImageFileUrl(m_bot);
        QVERIFY(file);

        // Both branches of the conditional need one common type, hence the cast to the shared
        // button base.
        QTest::mouseClick(extract ? static_cast<QAbstractButton *>(m_view->extractTextButton())
                                  : m_view->describeButton(),
                          Qt::LeftButton);
        // The attachment is gone at once.
        QVERIFY(!InputUploadImage::shouldShow(m_bot));
        QVERIFY(m_bot->recentChatImageUrl().isEmpty());
        QVERIFY(!QFile::exists(*file));

        // The panel is cleared at once but the message is sent a little later, so the request is
        // waited for.
        QTRY_COMPARE_WITH_TIMEOUT(m_chat.completionBodies().size(), 1, kWaitMs);
        const QJsonObject body = m_chat.completionBodies().first();
        QCOMPARE(body.value(QLatin1String("prompt")).toString(), text);
        QCOMPARE(body.value(QLatin1String("image_id")).toString(), id);
        // QJsonObject::value gives Undefined for a missing key, which differs from null, so the
        // null of the "describe" row is turned into Undefined before comparing.
        QCOMPARE(body.value(QLatin1String("force_ocr")),
                 forceOcr.isNull() ? QJsonValue(QJsonValue::Undefined) : forceOcr);
        // The question is found by the image id it quotes, so its place among the session's
        // messages doesn't matter.
        AIDataChatMessage *question = nullptr;
        for (AIDataChatMessage *message : m_session->messages())
            if (message->quoteImageId() == id)
                question = message;
        QVERIFY(question);
        QCOMPARE(question->quoteImageUrl(), url);
        QCOMPARE(question->quoteImageOcr(), extract);
    }

    void nothingSentKeepsTheImage()
    {
        // A group without an answering bot.
        AIDataChatGroup *group = m_chat.group({});
        AIDataChatSession *session = m_chat.session(group);
        // Gives the group an image that already has an id, so the buttons are enabled without any
        // upload.
        ContactAttachments::shared().quoteImage(group, QStringLiteral("http://img/q.png"),
                                                QStringLiteral("q-1"));
        m_view = std::make_unique<InputUploadImage>(session, group, m_chat.actions.get());
        m_view->show();
        QVERIFY(m_view->extractTextButton()->isEnabled());
        QTest::mouseClick(m_view->extractTextButton(), Qt::LeftButton);
        QCOMPARE(group->recentChatImageId(), QStringLiteral("q-1"));
        QVERIFY(InputUploadImage::shouldShow(group));

        // A bot whose image has no id yet ("No valid image").
        m_bot->setRecentChatImageUrl(QStringLiteral("http://img/half.png"));
        // This panel is never shown; the action is called directly to reach the check for a
        // missing id.
        InputUploadImage half(m_session, m_bot, m_chat.actions.get());
        half.sendImageQuickAction("Describe the image", std::nullopt);
        QCOMPARE(m_bot->recentChatImageUrl(), QStringLiteral("http://img/half.png"));

        QTest::qWait(300); // a send starts 0.1 s after the call
        // Covers both attempts above, the group's and the bot's.
        QVERIFY(m_chat.completionBodies().isEmpty());
    }

    void removeDropsFileFieldsAndUpload()
    {
        // A valid reply that comes 500 ms late, so the image is removed while its upload is still
        // running. The id "late" would show up on the bot if the reply were still taken.
        m_chat.fake.addScenario(
            {{QStringLiteral("path"), kUpload},
             {QStringLiteral("times"), 1},
             {QStringLiteral("delay_ms"), 500},
             {QStringLiteral("code"), 0},
             {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("late")},
                                                  {QStringLiteral("url"), QStringLiteral("http://late")}}}});
        attach(m_bot, QSize(30, 30));
        showView(m_bot);
        QTRY_VERIFY_WITH_TIMEOUT(ContactAttachments::recentChatImageFileUrl(m_bot).has_value(), kWaitMs);
        const QString file = *ContactAttachments::recentChatImageFileUrl(m_bot);
        // Without this wait the click could come before the request, and no running upload would
        // be cancelled.
        QTRY_COMPARE_WITH_TIMEOUT(m_chat.fake.requestsTo(kUpload).size(), 1, kWaitMs);

        QTest::mouseClick(m_view->removeButton(), Qt::LeftButton);
        QVERIFY(!InputUploadImage::shouldShow(m_bot));
        QVERIFY(!QFile::exists(file));
        // The cleared fields must already be saved, not left pending in the view context.
        QVERIFY(!m_chat.view()->hasChanges());
        QTest::qWait(700); // the cancelled upload's reply would have come
        QVERIFY(m_bot->recentChatImageId().isEmpty());
    }

    void aRefusedImageLeavesTheEarlierAttachment()
    {
        QWidget input;
        auto *layout = new QVBoxLayout(&input);
        attach(m_bot, QSize(30, 30));
        // The first upload has to finish, so that there is a complete attachment with an id to
        // compare with later.
        QTRY_VERIFY_WITH_TIMEOUT(!m_bot->recentChatImageId().isEmpty(), kWaitMs);
        auto *view = new InputUploadImage(m_session, m_bot, m_chat.actions.get());
        // Adding the panel to the layout makes it a child of input, which deletes it at the end of
        // the test.
        layout->addWidget(view);
        ImageLargeModifier *alert = ImageLargeModifier::apply(&input, ContentInViewType::main);
        input.show();
        const QString id = m_bot->recentChatImageId();

        // The 4096 x 8 picture is refused within this call, so the alert is checked without
        // waiting. The earlier id, file and enabled buttons must survive both the refusal and the
        // closing of the alert.
        ContactAttachments::shared().attachRecentChatImage(
            m_bot, AttachedImageSource::from(QImage(4096, 8, QImage::Format_RGB32)), false);
        QVERIFY(alert->isShown());
        QTest::mouseClick(alert->alert()->okButton(), Qt::LeftButton);
        QVERIFY(!alert->isShown());
        QCOMPARE(m_bot->recentChatImageId(), id);
        QVERIFY(InputUploadImage::shouldShow(m_bot));
        QVERIFY(view->isVisible() && view->extractTextButton()->isEnabled());
        QVERIFY(ContactAttachments::recentChatImageFileUrl(m_bot));
    }

    void aTransparentImageIsSentOnWhite()
    {
        QImage clear(8, 8, QImage::Format_ARGB32);
        // Qt::transparent is black with zero alpha, and JPEG has no alpha channel. Merely dropping
        // the alpha would give grey 0, while painting on white gives about 255; the limit of 240
        // leaves room for JPEG loss.
        clear.fill(Qt::transparent);
        const QImage sent = QImage::fromData(AttachedImageSource::from(clear).encodeJpeg(), "JPEG");
        QCOMPARE(sent.size(), QSize(8, 8));
        QVERIFY(qGray(sent.pixel(4, 4)) > 240);
    }

    // An input with an attached image at the side bar's width, in both looks (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        // Attached once before the loop; both looks show the same uploaded image.
        attach(m_bot, QSize(640, 420));
        QTRY_VERIFY_WITH_TIMEOUT(!m_bot->recentChatImageId().isEmpty(), kWaitMs);
        for (const auto &[look, name] :
             {std::pair{AppPalette::Look::Light, "light"}, std::pair{AppPalette::Look::Dark, "dark"}}) {
            // The look is set before the widgets are built, so they take their colours from it
            // from the start.
            AppPalette::apply(*qApp, look);
            QWidget input;
            input.setObjectName(QStringLiteral("input"));
            ThemedStyleSheet::apply(&input, QStringLiteral("QWidget#input { background: @mac-bg-light; }"));
            input.setFixedWidth(400);
            auto *layout = new QVBoxLayout(&input);
            layout->setContentsMargins(0, 12, 0, 12);
            layout->setSpacing(8);
            auto *view = new InputUploadImage(m_session, m_bot, m_chat.actions.get());
            layout->addWidget(view);
            AICustomTextEditorView::StateData state;
            state.placeholderString = QStringLiteral("Type a message...");
            state.textColor = QStringLiteral("mac-text-header");
            state.placeholderColor = QStringLiteral("mac-text-placeholder");
            AICustomTextEditorController controller;
            auto *editor = new AICustomTextEditorView(&controller, state);
            editor->setFixedHeight(44);
            layout->addWidget(editor);
            input.show();
            // The thumbnail arrives after the panel is shown, and a grab made too early would miss
            // it.
            QTRY_VERIFY_WITH_TIMEOUT(!view->thumbnail()->image().isNull(), kWaitMs);
            QTRY_VERIFY(
                input.grab().save(dir + QStringLiteral("/input-image-%1.png").arg(QLatin1String(name))));
        }
    }

private:
    // Starts the upload even when no panel exists: two tests wait for the image id before they
    // build one.
    void attach(AIDataContact *contact, QSize size)
    {
        ContactAttachments::shared().attachRecentChatImage(contact, AttachedImageSource::from(picture(size)),
                                                           false);
    }
    // Builds the panel on m_session, so the contact should be the one that session belongs to. A
    // panel from an earlier call is destroyed by the assignment.
    void showView(AIDataContact *contact)
    {
        m_view = std::make_unique<InputUploadImage>(m_session, contact, m_chat.actions.get());
        m_view->resize(400, 76);
        m_view->show();
    }

    // Members are destroyed in reverse order, so the fixture, declared first, outlives the panel,
    // declared last. The bot and session pointers are only borrowed and change with each init.
    ChatEngineFixture m_chat;
    AIDataChatPeople *m_bot = nullptr;
    AIDataChatSession *m_session = nullptr;
    std::unique_ptr<InputUploadImage> m_view;
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included
// below.
QTEST_MAIN(tst_InputUploadImage)
#include "tst_InputUploadImage.moc"
