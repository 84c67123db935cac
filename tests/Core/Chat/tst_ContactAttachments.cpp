/*
 * Exercises the attaching, uploading, quoting and clearing of a contact's recent chat image
 * against a fake HTTP server, and ends with direct checks of two image reply formats. Before each
 * test init() empties the upload folder, the server's record and the event and cache logs, then
 * builds a new ContactAttachments and a contact. Encoding and network replies finish later, so
 * tests wait with the QTRY macros or waitForWrites() before looking at results. Outcomes are read
 * from the contact's fields, the files on disk, the requests the server recorded, and the names
 * and bytes passed to the observer and cache hook.
 */
#include "ChatEngineFixture.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/NotificationCenter.h"
#include "Core/Chat/ContactAttachments.h"
#include "Service/ImageUploads.h"
#include "Service/Pipeline/ResultModal.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {
// Upper limit for the QTRY waits. They return as soon as their condition holds, so a generous
// value only costs time when a test fails.
constexpr int kWaitMs = 10000;

// The buffer writes straight into the byte array, so the array holds the whole JPEG once save()
// returns. Different colours and sizes give tests images they can tell apart.
QByteArray jpegOf(const QSize &size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The declared size and the encoded picture are separate: a 4095 x 4095 request still encodes only
// 64 x 64, because boundedTo takes the smaller value of each side. The size limit can thus be
// tested cheaply. The lambda holds its own copy of the bytes, as it may run after this function
// has returned.
AttachedImage imageOf(const QSize &size, Qt::GlobalColor colour = Qt::red)
{
    const QByteArray jpeg = jpegOf(size.boundedTo(QSize(64, 64)), colour);
    return AttachedImage{size, [jpeg] { return jpeg; }};
}

QStringList uploadFiles()
{
    // Gives bare names without a path. A folder that does not exist gives an empty list, so
    // emptiness checks also hold before anything has been written.
    return QDir(ContactAttachments::chatUploadFolder()).entryList(QDir::Files);
}
} // namespace

class tst_ContactAttachments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first so that standard paths already point at the test locations when the chat
        // starts and when init() deletes the upload folder recursively.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_chat.start());
        // One observer serves the whole run and keeps only event names, not their parameters. It
        // captures this, so cleanupTestCase() must remove it by the returned id.
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &) { m_events.append(name); });
    }

    void init()
    {
        m_chat.fake.reset();
        m_events.clear();
        m_cached.clear();
        // Tests count the files in this folder, so leftovers from an earlier test would break
        // checks such as "exactly one file".
        QDir(ContactAttachments::chatUploadFolder()).removeRecursively();
        m_attachments = std::make_unique<ContactAttachments>();
        m_attachments->setImageCacheHook(
            [this](const QByteArray &data, const QString &url) { m_cached.insert(url, data); });
        m_contact = m_chat.bot(QStringLiteral("gpt-4"));
        // Saves the newly made contact first, so that a later hasChanges() check speaks about what
        // the attachment code did and not about this setup.
        m_chat.view()->saveData();
    }

    // Destroys the object before the next init() resets the server and logs, so the old instance
    // is gone by the time they are emptied.
    void cleanup() { m_attachments.reset(); }
    void cleanupTestCase() { AnalyticsSink::instance().removeObserver(m_observer); }

    // The limit applies to each side, not to the area: 4096 x 10 is only 40,960 pixels yet is
    // refused, while 4095 x 4095, with 16,769,025 pixels, is accepted.
    void sizeLimitInPixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fromSideBar");
        QTest::addColumn<bool>("refused");
        QTest::newRow("4096 wide") << QSize(4096, 10) << true << true;
        QTest::newRow("4096 high, main input") << QSize(10, 4096) << false << true;
        QTest::newRow("4095 square") << QSize(4095, 4095) << false << false;
    }
    void sizeLimitInPixels()
    {
        QFETCH(QSize, size);
        QFETCH(bool, fromSideBar);
        QFETCH(bool, refused);
        // The spy must exist before the attach call, because the refusal is posted during that
        // call and is checked without any wait.
        QSignalSpy posted(&NotificationCenter::shared(), &NotificationCenter::posted);
        // Set up front to tell the two outcomes apart: a refused image leaves the quote alone, an
        // accepted one clears it at once.
        m_contact->setRecentChatQuoteText(QStringLiteral("kept when refused"));
        m_attachments->attachRecentChatImage(m_contact, imageOf(size), fromSideBar);
        if (refused) {
            QCOMPARE(posted.size(), 1);
            QCOMPARE(posted.first().at(0).toString(), QStringLiteral("imageLargeNotificate"));
            QCOMPARE(posted.first().at(1).toBool(), fromSideBar);
            QCOMPARE(m_contact->recentChatQuoteText(), QStringLiteral("kept when refused"));
            QVERIFY(!m_contact->recentChatImageUploading());
        } else {
            QCOMPARE(posted.size(), 0);
            QVERIFY(m_contact->recentChatQuoteText().isNull());
            QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageId().isEmpty(), kWaitMs);
        }
    }

    void attachWritesUploadsCachesAndSaves()
    {
        m_attachments->attachRecentChatImage(m_contact, imageOf(QSize(20, 10)), false);
        // The flag and the running upload must both be visible as soon as the attach call returns,
        // before any event is processed.
        QVERIFY(m_contact->recentChatImageUploading());
        QVERIFY(m_attachments->isUploading(m_contact));
        QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageId().isEmpty(), kWaitMs);

        // From here to the saved-state check nothing waits, so the flag, file, cache entry, event
        // and save must all be complete by the time the id can be seen.
        QVERIFY(!m_contact->recentChatImageUploading());
        const std::optional<QString> file = ContactAttachments::recentChatImageFileUrl(m_contact);
        QVERIFY(file);
        QVERIFY(file->endsWith(QLatin1String(".jpeg")));
        const QString url = m_contact->recentChatImageUrl();
        QVERIFY(url.startsWith(m_chat.fake.baseUrl().toString()));
        QFile written(*file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The cache must hold the same bytes as the file on disk, stored under the address the
        // server returned.
        QCOMPARE(m_cached.value(url), written.readAll());
        QCOMPARE(m_events, QStringList{QStringLiteral("chat_image_upload")});
        QVERIFY(!m_chat.view()->hasChanges());

        // One "file" part named "screenshot.png", let through by the token adapter.
        const QList<QJsonObject> uploads = m_chat.fake.requestsTo(QStringLiteral("/v1/imagechat/upload"));
        QCOMPARE(uploads.size(), 1);
        const QString body = uploads.first().value(QLatin1String("body")).toString();
        QCOMPARE(body.count(QStringLiteral("Content-Disposition")), 1);
        QVERIFY(body.contains(QStringLiteral("name=\"file\"; filename=\"screenshot.png\"")));
        QVERIFY(body.contains(QStringLiteral("Content-Type: image/jpeg")));
        QCOMPARE(uploads.first()
                     .value(QLatin1String("headers"))
                     .toObject()
                     .value(QLatin1String("tokenadaptercheckexcludeheader")),
                 QJsonValue(QStringLiteral("1")));
        // The uploaded image is served back at its address.
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kWaitMs);
        QCOMPARE(reply->readAll(), m_cached.value(url));
        reply->deleteLater();

        // An image with an id is not uploaded again.
        m_attachments->uploadRecentChatImage(m_contact);
        // Gives an unwanted second request time to arrive; the count must still be 1 afterwards.
        QTest::qWait(100);
        QCOMPARE(m_chat.fake.requestsTo(QStringLiteral("/v1/imagechat/upload")).size(), 1);
    }

    void aSecondAttachReplacesTheFirstUpload()
    {
        // Only the first upload gets this reply, held back for 600 ms. The second falls through to
        // the server's normal answer, so an id of "old" could only come from the replaced request.
        m_chat.fake.addScenario(
            {{QStringLiteral("path"), QStringLiteral("/v1/imagechat/upload")},
             {QStringLiteral("times"), 1},
             {QStringLiteral("delay_ms"), 600},
             {QStringLiteral("code"), 0},
             {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("old")},
                                                  {QStringLiteral("url"), QStringLiteral("http://old")}}}});
        m_attachments->attachRecentChatImage(m_contact, imageOf(QSize(8, 8), Qt::red), false);
        // Once the server has seen the request, the first file is written and its reply is
        // pending, which is the state the second attach has to replace.
        QTRY_COMPARE_WITH_TIMEOUT(m_chat.fake.requestsTo(QStringLiteral("/v1/imagechat/upload")).size(), 1,
                                  kWaitMs);
        // value(0) gives an empty string for an empty list, so the next check catches a missing
        // file.
        const QString first = uploadFiles().value(0);
        QVERIFY(!first.isEmpty());

        m_attachments->attachRecentChatImage(m_contact, imageOf(QSize(9, 9), Qt::blue), true);
        QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageId().isEmpty(), kWaitMs);
        QVERIFY(!uploadFiles().contains(first));
        QCOMPARE(uploadFiles().size(), 1);
        QTest::qWait(800); // the first, cancelled request would have replied by now
        QVERIFY(m_contact->recentChatImageId() != QLatin1String("old"));
        QVERIFY(!m_contact->recentChatImageUploading());
        QVERIFY(!m_cached.contains(QStringLiteral("http://old")));
    }

    void aSlowWriteAfterAClearLeavesNoImage()
    {
        // Starts with no permits, so the encoder blocks until release() is called. This relies on
        // encoding running off the calling thread, otherwise attach would never return. The shared
        // pointer keeps the semaphore alive for as long as the encoder needs it.
        auto gate = std::make_shared<QSemaphore>();
        const QByteArray jpeg = jpegOf(QSize(8, 8), Qt::green);
        m_attachments->attachRecentChatImage(m_contact,
                                             AttachedImage{QSize(8, 8),
                                                           [gate, jpeg] {
                                                               gate->acquire();
                                                               return jpeg;
                                                           }},
                                             false);
        // The order matters: clear while the encoder is blocked, release it, then wait for the
        // write. Calling waitForWrites() before release() would hang.
        m_attachments->clearRecentChatImage(m_contact);
        gate->release();
        m_attachments->waitForWrites();
        // Runs the event loop so that a completion queued by the writer is delivered before the
        // checks that nothing was stored or sent.
        QTest::qWait(50);
        QVERIFY(m_contact->recentChatImageData().isEmpty());
        QVERIFY(!m_contact->recentChatImageUploading());
        QVERIFY(uploadFiles().isEmpty());
        QVERIFY(m_chat.fake.requestsTo(QStringLiteral("/v1/imagechat/upload")).isEmpty());
    }

    void aFailedUploadKeepsTheFileForARetry()
    {
        // Fails one upload only, so the retry further down gets the normal reply.
        m_chat.fake.addScenario({{QStringLiteral("path"), QStringLiteral("/v1/imagechat/upload")},
                                 {QStringLiteral("times"), 1},
                                 {QStringLiteral("status"), 500},
                                 {QStringLiteral("body"), QStringLiteral("down")}});
        m_attachments->attachRecentChatImage(m_contact, imageOf(QSize(8, 8)), false);
        QTRY_COMPARE_WITH_TIMEOUT(m_chat.fake.requestsTo(QStringLiteral("/v1/imagechat/upload")).size(), 1,
                                  kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageUploading(), kWaitMs);
        QVERIFY(m_contact->recentChatImageId().isEmpty());
        // The stored name and its file survive the failure, which leaves the retry something to
        // send. No analytics event is recorded for the failed attempt.
        QVERIFY(ContactAttachments::recentChatImageFileUrl(m_contact));
        QVERIFY(m_events.isEmpty());

        // The same call does nothing once an id is present. Here the id is empty, so it starts a
        // new request before returning.
        m_attachments->uploadRecentChatImage(m_contact);
        QVERIFY(m_attachments->isUploading(m_contact));
        QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageId().isEmpty(), kWaitMs);
    }

    void anEncodingFailureEndsTheUpload()
    {
        // Empty bytes stand for a failed encoding. The upload flag must still be cleared, and no
        // file name may remain on the contact.
        m_attachments->attachRecentChatImage(m_contact,
                                             AttachedImage{QSize(8, 8), [] { return QByteArray(); }}, false);
        m_attachments->waitForWrites();
        QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageUploading(), kWaitMs);
        QVERIFY(m_contact->recentChatImageData().isEmpty());
    }

    void quotesReplaceTheImage()
    {
        m_attachments->attachRecentChatImage(m_contact, imageOf(QSize(8, 8)), false);
        QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageId().isEmpty(), kWaitMs);
        QCOMPARE(uploadFiles().size(), 1);

        m_attachments->quoteText(m_contact, QStringLiteral("quoted"));
        // Checked straight after the call, so quoting text must delete the attached file
        // synchronously. The id becomes a null string, not merely an empty one.
        QVERIFY(uploadFiles().isEmpty());
        QVERIFY(m_contact->recentChatImageId().isNull());
        QVERIFY(m_contact->recentChatImageData().isEmpty());
        QCOMPARE(m_contact->recentChatQuoteText(), QStringLiteral("quoted"));

        // A quoted image arrives with its own id and address, so the upload call below has nothing
        // to do. It also clears the quoted text, as a contact holds one or the other.
        m_attachments->quoteImage(m_contact, QStringLiteral("http://x/q.png"), QStringLiteral("q-1"));
        QVERIFY(m_contact->recentChatQuoteText().isNull());
        QCOMPARE(m_contact->recentChatImageId(), QStringLiteral("q-1"));
        // Forgets the upload made at the start of this test, so the later check for no requests
        // covers the quoted image alone.
        m_chat.fake.reset();
        m_attachments->uploadRecentChatImage(m_contact);
        QTest::qWait(100);
        QVERIFY(m_chat.fake.requestsTo(QStringLiteral("/v1/imagechat/upload")).isEmpty());
        QVERIFY(!m_chat.view()->hasChanges());
    }

    void aStoredUploadingFlagWithoutARequestReadsAsFailed()
    {
        // The flag lives on the contact and can be set with no request behind it. isUploading()
        // must therefore look at the requests in progress and not just return the flag.
        m_contact->setRecentChatImageUploading(true);
        QVERIFY(!m_attachments->isUploading(m_contact));
    }

    void fileNamesStayInsideTheUploadFolder_data()
    {
        // The first three rows are names that are not plain files in the folder; the last is a
        // plain name with no file behind it. All four must give no file address.
        QTest::addColumn<QString>("stored");
        QTest::newRow("parent") << QStringLiteral("../outside.jpeg");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("missing") << QStringLiteral("gone.jpeg");
    }
    void fileNamesStayInsideTheUploadFolder()
    {
        QFETCH(QString, stored);
        // init() removed the folder, and the path used next goes through it, so it has to exist
        // before the file beside it can be created.
        QDir().mkpath(ContactAttachments::chatUploadFolder());
        // A real file just outside the folder. The stored name "../outside.jpeg" would resolve to
        // it, so both the lookup and the removal have to reject that name.
        QFile outside(ContactAttachments::chatUploadFolder() + QStringLiteral("/../outside.jpeg"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        m_contact->setRecentChatImageData(stored.toUtf8());
        QVERIFY(!ContactAttachments::recentChatImageFileUrl(m_contact));
        ContactAttachments::removeRecentChatImageFile(m_contact);
        QVERIFY(outside.exists());
        outside.remove();
    }

    void newFileNamesAreUnique()
    {
        // No file is created between the two calls, so the names must differ without relying on
        // what the folder already contains.
        const QString a = ContactAttachments::chatUploadFileURL();
        const QString b = ContactAttachments::chatUploadFileURL();
        QVERIFY(a != b);
        QVERIFY(a.endsWith(QLatin1String(".jpeg")) && b.endsWith(QLatin1String(".jpeg")));
    }

    void feedbackUploadNamesEveryPart()
    {
        using Reply = AINetwork::ResultNoDataModal<AINetwork::ContactUploadImageModel::ResultModel>;
        // Stays empty until the callback runs, which separates "no reply yet" from a reply that
        // failed; ok() then tells success from failure.
        std::optional<RequestResult<Reply>> reply;
        AINetwork::uploadFeedbackImage({jpegOf({4, 4}, Qt::red), jpegOf({5, 5}, Qt::blue)},
                                       QStringLiteral("image/jpeg"))
            ->responseDecodable<Reply>(this,
                                       [&reply](const RequestResult<Reply> &result) { reply = result; });
        QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), kWaitMs);
        QVERIFY(reply->ok() && reply->value().data);
        // The addresses come back as one comma-separated string. An empty string would split into
        // one item, so a count of 2 needs a real comma.
        QCOMPARE(reply->value().data->images.split(QLatin1Char(',')).size(), 2);
        const QString body = m_chat.fake.requestsTo(QStringLiteral("/v1/app/feedback/image"))
                                 .first()
                                 .value(QLatin1String("body"))
                                 .toString();
        // Both parts share the field name "file", and each has an upper-case UUID in 8-4-4-4-12
        // form as its file name. The extension is .jpg here, unlike the .jpeg of chat images.
        static const QRegularExpression part(QStringLiteral(
            "name=\"file\"; "
            "filename=\"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.jpg\""));
        QCOMPARE(body.count(part), 2);
    }

    void chatImageReplyNeedsIdAndUrl()
    {
        using Reply = AINetwork::ResultModal<AINetwork::VisionChat::ResultModel>;
        // A reply without the url fails to parse as a whole, so callers do not receive a result
        // with an empty address.
        QVERIFY(Reply::fromJson("{\"code\":0,\"msg\":\"\",\"data\":{\"id\":\"a\",\"url\":\"http://x\"}}"));
        QVERIFY(!Reply::fromJson("{\"code\":0,\"msg\":\"\",\"data\":{\"id\":\"a\"}}"));
    }

private:
    // Declared before the attachments object, so it is destroyed after it.
    ChatEngineFixture m_chat;
    std::unique_ptr<ContactAttachments> m_attachments;
    // Replaced by init() for each test and never deleted here.
    AIDataChatPeople *m_contact = nullptr;
    QStringList m_events;
    QHash<QString, QByteArray> m_cached;
    int m_observer = 0;
};

// Runs without a GUI application: QImage encoding needs none, while the core event loop still
// drives the network replies and the waits.
QTEST_GUILESS_MAIN(tst_ContactAttachments)
#include "tst_ContactAttachments.moc"
