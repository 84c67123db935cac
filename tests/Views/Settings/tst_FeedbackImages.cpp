#include "Models/Settings/FeedbackImagesModel.h"
#include "Models/Settings/FeedbackSubmission.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "Views/Settings/FeedbackImageTile.h"
#include "Views/Settings/KSContactUploadImageView.h"
#include "Views/Settings/KSContactUsView.h"
#include "Widgets/Windows/DialogHook.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>

namespace {
QImage picture(Qt::GlobalColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray encode(const QVariant &image)
{
    return image.value<QImage>().isNull() ? QByteArray() : QByteArrayLiteral("jpeg bytes");
}
} // namespace

// The feedback message and its pictures against the fake service.
class tst_FeedbackImages : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_service;
    std::unique_ptr<SettingsFixture> m_fixture;

    void uploadReply(const QJsonObject &answer, int delayMs = 0, int times = 1)
    {
        QJsonObject scenario = answer;
        scenario[QStringLiteral("path")] = QStringLiteral("/v1/app/feedback/image");
        scenario[QStringLiteral("times")] = times;
        if (delayMs)
            scenario[QStringLiteral("delay_ms")] = delayMs;
        m_service.addScenario(scenario);
    }
    QJsonObject images(const QString &addresses)
    {
        return {{QStringLiteral("code"), 0},
                {QStringLiteral("msg"), QString()},
                {QStringLiteral("data"), QJsonObject{{QStringLiteral("images"), addresses}}}};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.start()); }
    void init()
    {
        m_service.reset();
        m_fixture = std::make_unique<SettingsFixture>(&m_service);
    }
    void cleanup() { m_fixture.reset(); }

    void submitOutcomes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("code 0, data null, empty msg") << R"({"code":0,"data":null,"msg":""})" << true << "";
        QTest::newRow("code 1") << R"({"code":1,"data":null,"msg":"too often"})" << false << "too often";
        QTest::newRow("no data") << R"({"code":0,"msg":""})" << false << "decoding";
        QTest::newRow("no msg") << R"({"code":0,"data":null})" << false << "decoding";
    }

    void submitOutcomes()
    {
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(QString, message);
        m_service.addScenario({{QStringLiteral("path"), QStringLiteral("/v1/app/feedback")},
                               {QStringLiteral("body"), reply}});
        FeedbackSubmission::Feedback feedback;
        feedback.email = QStringLiteral("ann@example.org");
        feedback.content = QStringLiteral("Hello");
        int calls = 0;
        bool ok = !success;
        std::optional<QString> said;
        FeedbackSubmission::submitFeedback(feedback, this, [&](bool s, const std::optional<QString> &m) {
            ++calls;
            ok = s;
            said = m;
        });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(ok, success);
        if (success)
            QVERIFY(!said);
        else if (message == QLatin1String("decoding"))
            QVERIFY(said && !said->isEmpty());
        else
            QCOMPARE(said, message);
        // Without pictures "images" is sent as empty text, not left out.
        const QJsonObject body = QJsonDocument::fromJson(
            m_service.requestsTo(QStringLiteral("/v1/app/feedback")).first()["body"].toString().toUtf8()).object();
        QVERIFY(body["data"].toObject().contains(QStringLiteral("images")));
        QCOMPARE(body["data"].toObject()["images"].toString(), QString());
    }

    void uploadOutcomes()
    {
        struct Outcome
        {
            std::optional<QStringList> urls;
            std::optional<ServiceError> error;
            int calls = 0;
        };
        const auto upload = [this] {
            auto outcome = std::make_shared<Outcome>();
            FeedbackSubmission::uploadFeedbackImage({QByteArrayLiteral("x")}, QStringLiteral("image/jpeg"), this,
                                                    [outcome](const auto &urls, const auto &error) {
                                                        outcome->urls = urls;
                                                        outcome->error = error;
                                                        ++outcome->calls;
                                                    });
            return outcome;
        };
        uploadReply(images(QStringLiteral("u1,u2")));
        auto two = upload();
        QTRY_COMPARE(two->calls, 1);
        QCOMPARE(two->urls, (QStringList{QStringLiteral("u1"), QStringLiteral("u2")}));
        QVERIFY(!two->error);

        uploadReply({{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QString()}});
        auto none = upload();
        QTRY_COMPARE(none->calls, 1);
        QVERIFY(!none->urls && !none->error);

        uploadReply({{QStringLiteral("code"), 500}, {QStringLiteral("msg"), QStringLiteral("busy")}});
        auto refused = upload();
        QTRY_COMPARE(refused->calls, 1);
        QVERIFY(!refused->urls);
        QCOMPARE(refused->error->domain, QStringLiteral("busy"));
        QCOMPARE(refused->error->code, 500);
    }

    void atMostFivePicturesNewestFirst()
    {
        FeedbackImagesModel model(encode);
        KSContactUploadImageView row(model);
        int pickers = 0;
        QList<Qt::GlobalColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        DialogHook::setOpenFileHook([&](const DialogHook::OpenFile &request, const DialogHook::OpenFileAnswer &answer) {
            ++pickers;
            QCOMPARE(request.mimeTypes, (QStringList{QStringLiteral("image/jpeg"), QStringLiteral("image/png")}));
            const QString path = m_fixture->dir.filePath(QStringLiteral("pick%1.png").arg(pickers));
            picture(colours.at(pickers - 1)).save(path);
            answer(path);
        });
        for (int i = 0; i < 5; ++i)
            row.addTile()->click();
        DialogHook::setOpenFileHook({});
        QCOMPARE(pickers, 5);
        QTRY_COMPARE(model.uploadImages().size(), 5);
        const QStringList keys = model.tileKeys();
        QCOMPARE(keys.size(), 5); // no add tile at five
        QVERIFY(!row.addTile());
        QCOMPARE(model.findImageItem(keys.first())->image.value<QImage>().pixel(0, 0), QColor(Qt::cyan).rgb());

        model.removeImageItem(keys.at(2));
        QCOMPARE(model.tileKeys().last(), FeedbackImagesModel::addTileKey);
        QCOMPARE(model.uploadImages().size(), 4);
        QVERIFY(row.addTile());
    }

    void removingDuringAnUploadAbortsIt()
    {
        FeedbackImagesModel model(encode);
        uploadReply(images(QStringLiteral("late")), 400);
        model.addPickedImage(QVariant::fromValue(picture(Qt::red)));
        const QString key = model.tileKeys().first();
        QVERIFY(model.findImageItem(key)->isUploading);
        model.removeImageItem(key);
        QCOMPARE(model.tileKeys(), QStringList{FeedbackImagesModel::addTileKey});
        // A later upload answered after the first one's delay: by then the first reply would have come.
        uploadReply(images(QStringLiteral("next")), 600);
        model.addPickedImage(QVariant::fromValue(picture(Qt::blue)));
        const QString next = model.tileKeys().first();
        QTRY_VERIFY(!model.findImageItem(next)->isUploading);
        QCOMPARE(model.uploadImages().size(), 1);
        QCOMPARE(model.tileKeys(), (QStringList{next, FeedbackImagesModel::addTileKey}));
    }

    void overlappingUploadsKeepTheirOwnState()
    {
        FeedbackImagesModel model(encode);
        uploadReply(images(QStringLiteral("slow")), 500);
        model.addPickedImage(QVariant::fromValue(picture(Qt::red)));
        const QString slow = model.tileKeys().first();
        uploadReply(images(QStringLiteral("fast")));
        model.addPickedImage(QVariant::fromValue(picture(Qt::blue)));
        const QString fast = model.tileKeys().first();
        QTRY_VERIFY(!model.findImageItem(fast)->isUploading);
        QVERIFY(model.findImageItem(slow)->isUploading);
        QTRY_VERIFY(!model.findImageItem(slow)->isUploading);
        QCOMPARE(model.uploadImages(), (QStringList{QStringLiteral("fast"), QStringLiteral("slow")}));
    }

    void emptyAddressesFailAndARetryAppendsOnce()
    {
        FeedbackImagesModel model(encode);
        uploadReply(images(QString()));
        model.addPickedImage(QVariant::fromValue(picture(Qt::red)));
        const QString key = model.tileKeys().first();
        QTRY_VERIFY(model.findImageItem(key)->isError);
        QVERIFY(model.uploadImages().isEmpty());

        uploadReply(images(QStringLiteral("u9")));
        model.uploadImageItem(key);
        QTRY_VERIFY(!model.findImageItem(key)->isUploading);
        QVERIFY(!model.findImageItem(key)->isError);
        QCOMPARE(model.uploadImages(), QStringList{QStringLiteral("u9")});
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            m_service.reset();
            uploadReply(images(QStringLiteral("u1")));
            uploadReply({{QStringLiteral("code"), 500}, {QStringLiteral("msg"), QStringLiteral("busy")}});
            uploadReply(images(QStringLiteral("u3")), 3000);
            KSContactUsView::show(QStringLiteral("about"));
            auto *form = KSContactUsView::existingWindow()->findChild<KSContactUsView *>();
            QVERIFY(QTest::qWaitForWindowExposed(form->window()));
            FeedbackImagesModel &model = form->attachments()->model();
            model.addPickedImage(QVariant::fromValue(picture(Qt::darkCyan)));
            QTRY_VERIFY(!model.uploadImages().isEmpty());
            model.addPickedImage(QVariant::fromValue(picture(Qt::darkMagenta)));
            QTRY_VERIFY(model.findImageItem(model.tileKeys().first())->isError);
            model.addPickedImage(QVariant::fromValue(picture(Qt::darkYellow)));
            QVERIFY(form->window()->grab().save(dir.filePath(QStringLiteral("contact-us-pictures-%1.png").arg(look))));
            delete KSContactUsView::existingWindow();
        });
    }
};

QTEST_MAIN(tst_FeedbackImages)
#include "tst_FeedbackImages.moc"
