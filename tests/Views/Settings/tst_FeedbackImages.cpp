/*
 * Follows a feedback message and its pictures from the file picker to the request body, with a
 * fake service answering the uploads and the form. Tests queue an answer with uploadReply() before
 * starting the upload it is meant for, then wait for the model to change. The picker is replaced
 * by a hook that hands back a prepared path, except in the test of the real file dialog. The
 * service process is started once and reset before each test, and each test also gets its own
 * fixture with a temporary folder.
 */
#include "Models/Settings/ContactUsModel.h"
#include "Models/Settings/FeedbackImagesModel.h"
#include "Models/Settings/FeedbackSubmission.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "Views/Settings/FeedbackImageTile.h"
#include "Views/Settings/KSContactUploadImageView.h"
#include "Views/Settings/KSContactUsView.h"
#include "Widgets/Images/PictureFile.h"
#include "Widgets/Windows/DialogHook.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtEndian>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>

namespace {
// One flat colour, so a test can tell which picture it has from a single pixel.
QImage picture(Qt::GlobalColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Not a real JPEG. It stands in where a test looks only at upload state and addresses and never
// decodes what was sent.
const QByteArray jpegBytes = QByteArrayLiteral("jpeg bytes");

// Encodes in memory. The format must be named because there is no file suffix to take it from.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The pattern depends only on the position, so the same size gives the same pixels on every run.
// At x = 40, y = 13 the colour is (280 % 256, 169, 520 % 256) = (24, 169, 8).
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    }
    return image;
}

// A BMP file's two headers, claiming `width` × `height` pixels of 24 bits, with no pixels after them.
QByteArray bmpHeader(qint32 width, qint32 height)
{
    // 14 bytes of file header and 40 of picture header. Fields not written below stay zero.
    QByteArray bytes(54, '\0');
    // The type of the value decides how many bytes are written, which is why the calls below cast:
    // quint32 fills four bytes and quint16 two.
    const auto put = [&bytes](int at, auto value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, quint32(54));
    put(10, quint32(54));
    put(14, quint32(40));
    put(18, width);
    put(22, height);
    put(26, quint16(1));
    put(28, quint16(24));
    return bytes;
}
} // namespace

// The feedback message and its pictures against the fake service.
class tst_FeedbackImages : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_service;
    std::unique_ptr<SettingsFixture> m_fixture;

    // Path and times are set after the copy, so they replace the same keys in the answer. A delay
    // of 0 is left out of the scenario.
    void uploadReply(const QJsonObject &answer, int delayMs = 0, int times = 1)
    {
        QJsonObject scenario = answer;
        scenario[QStringLiteral("path")] = QStringLiteral("/v1/app/feedback/image");
        scenario[QStringLiteral("times")] = times;
        if (delayMs)
            scenario[QStringLiteral("delay_ms")] = delayMs;
        m_service.addScenario(scenario);
    }
    // A successful answer. Several addresses go into one string separated by commas, and an empty
    // string gives success without an address.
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
        // Tests read the first request to a path, so requests and queued answers from an earlier
        // test or data row must not be left over.
        m_service.reset();
        m_fixture = std::make_unique<SettingsFixture>(&m_service);
    }
    void cleanup() { m_fixture.reset(); }

    void submitOutcomes_data()
    {
        // Success needs code 0 and both the "data" and "msg" keys, though "data" may be null. The
        // word "decoding" is a marker for the check below, not the expected text.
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
        // Starts as the opposite of what is expected, so only the callback can make the comparison
        // pass.
        bool ok = !success;
        std::optional<QString> said;
        FeedbackSubmission::submitFeedback(feedback, this, [&](bool s, const std::optional<QString> &m) {
            ++calls;
            ok = s;
            said = m;
        });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(ok, success);
        // On success the empty "msg" must arrive as no message at all, not as empty text. For an
        // answer that cannot be decoded any non-empty text will do, while a refusal must pass on
        // the service's own words.
        if (success)
            QVERIFY(!said);
        else if (message == QLatin1String("decoding"))
            QVERIFY(said && !said->isEmpty());
        else
            QCOMPARE(said, message);
        // Without pictures "images" is sent as empty text, not left out.
        const QJsonObject body = QJsonDocument::fromJson(
            m_service.requestsTo(QStringLiteral("/v1/app/feedback")).first()["body"].toString().toUtf8()).object();
        // A missing key would also read as an empty string, so its presence is checked first.
        QVERIFY(body["data"].toObject().contains(QStringLiteral("images")));
        QCOMPARE(body["data"].toObject()["images"].toString(), QString());
    }

    void uploadOutcomes()
    {
        // Shared between the caller and the callback, because the answer comes after upload() has
        // returned.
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

        // Code 0 without "data" is a third outcome: neither addresses nor an error. A caller that
        // tests only for an error would take it for a finished upload.
        uploadReply({{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QString()}});
        auto none = upload();
        QTRY_COMPARE(none->calls, 1);
        QVERIFY(!none->urls && !none->error);

        uploadReply({{QStringLiteral("code"), 500}, {QStringLiteral("msg"), QStringLiteral("busy")}});
        auto refused = upload();
        QTRY_COMPARE(refused->calls, 1);
        QVERIFY(!refused->urls);
        // The service's "msg" becomes the error's domain, and its code is passed on unchanged.
        QCOMPARE(refused->error->domain, QStringLiteral("busy"));
        QCOMPARE(refused->error->code, 500);
    }

    void atMostFivePicturesNewestFirst()
    {
        FeedbackImagesModel model;
        KSContactUploadImageView row(model);
        int pickers = 0;
        QList<Qt::GlobalColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        // Takes the place of the file dialog. File names count from 1 and colours from 0, so the
        // first click picks a red pick1.png and the fifth a cyan pick5.png.
        DialogHook::setOpenFileHook([&](const DialogHook::OpenFile &request, const DialogHook::OpenFileAnswer &answer) {
            ++pickers;
            QCOMPARE(request.mimeTypes, PictureFile::mimeTypes());
            const QString path = m_fixture->dir.filePath(QStringLiteral("pick%1.png").arg(pickers));
            picture(colours.at(pickers - 1)).save(path);
            answer(path);
        });
        for (int i = 0; i < 5; ++i)
            row.addTile()->click();
        // The hook refers to locals of this test, so it is taken away before they go out of scope.
        DialogHook::setOpenFileHook({});
        QCOMPARE(pickers, 5);
        // The picks are done when the clicks return, but the uploads finish later, so this has to
        // wait.
        QTRY_COMPARE(model.uploadImages().size(), 5);
        const QStringList keys = model.tileKeys();
        QCOMPARE(keys.size(), 5); // no add tile at five
        QVERIFY(!row.addTile());
        // Cyan was picked last and stands first.
        QCOMPARE(model.findImageItem(keys.first())->image.value<QImage>().pixel(0, 0), QColor(Qt::cyan).rgb());

        // Takes out the middle one of five. That frees a place, so the add tile returns at the end
        // and four addresses remain.
        model.removeImageItem(keys.at(2));
        QCOMPARE(model.tileKeys().last(), FeedbackImagesModel::addTileKey);
        QCOMPARE(model.uploadImages().size(), 4);
        QVERIFY(row.addTile());
    }

    void removingDuringAnUploadAbortsIt()
    {
        FeedbackImagesModel model;
        // The delay leaves time to remove the picture while its upload is still running.
        uploadReply(images(QStringLiteral("late")), 400);
        model.addPickedImage(QVariant::fromValue(picture(Qt::red)), jpegBytes);
        const QString key = model.tileKeys().first();
        QVERIFY(model.findImageItem(key)->isUploading);
        model.removeImageItem(key);
        // Removal takes effect at once, without waiting for the answer.
        QCOMPARE(model.tileKeys(), QStringList{FeedbackImagesModel::addTileKey});
        // A later upload answered after the first one's delay: by then the first reply would have come.
        uploadReply(images(QStringLiteral("next")), 600);
        model.addPickedImage(QVariant::fromValue(picture(Qt::blue)), jpegBytes);
        const QString next = model.tileKeys().first();
        QTRY_VERIFY(!model.findImageItem(next)->isUploading);
        // Only the second upload's address is there. Had the first upload still counted, its late
        // answer would have added another address or brought back a tile.
        QCOMPARE(model.uploadImages().size(), 1);
        QCOMPARE(model.tileKeys(), (QStringList{next, FeedbackImagesModel::addTileKey}));
    }

    void overlappingUploadsKeepTheirOwnState()
    {
        FeedbackImagesModel model;
        // The first answer takes half a second and the second comes without delay, so the later
        // upload finishes first.
        uploadReply(images(QStringLiteral("slow")), 500);
        model.addPickedImage(QVariant::fromValue(picture(Qt::red)), jpegBytes);
        const QString slow = model.tileKeys().first();
        uploadReply(images(QStringLiteral("fast")));
        model.addPickedImage(QVariant::fromValue(picture(Qt::blue)), jpegBytes);
        // The newest picture is at the front, so the first key is now the second picture's and no
        // longer the one kept in slow.
        const QString fast = model.tileKeys().first();
        QTRY_VERIFY(!model.findImageItem(fast)->isUploading);
        // The end of one upload must not clear the busy mark of the other.
        QVERIFY(model.findImageItem(slow)->isUploading);
        QTRY_VERIFY(!model.findImageItem(slow)->isUploading);
        // Both addresses are kept; the later answer does not replace the earlier one.
        QCOMPARE(model.uploadImages(), (QStringList{QStringLiteral("fast"), QStringLiteral("slow")}));
    }

    void emptyAddressesFailAndARetryAppendsOnce()
    {
        FeedbackImagesModel model;
        // Code 0 with an empty address string must count as a failed upload, not as one empty
        // address that would be sent with the message.
        uploadReply(images(QString()));
        model.addPickedImage(QVariant::fromValue(picture(Qt::red)), jpegBytes);
        const QString key = model.tileKeys().first();
        QTRY_VERIFY(model.findImageItem(key)->isError);
        QVERIFY(model.uploadImages().isEmpty());

        uploadReply(images(QStringLiteral("u9")));
        // The retry works on the same tile through its key. It clears the error and must leave
        // exactly one address.
        model.uploadImageItem(key);
        QTRY_VERIFY(!model.findImageItem(key)->isUploading);
        QVERIFY(!model.findImageItem(key)->isError);
        QCOMPARE(model.uploadImages(), QStringList{QStringLiteral("u9")});
    }

    // A picked file is scaled down (long side at most 2048) and encoded once; a file the program cannot read
    // within its limits is refused with a sentence for the user.
    void pickedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("sent");
        QTest::addColumn<QString>("refusal");
        const QString notAPicture = QStringLiteral("This file is not a JPEG, PNG, GIF or BMP picture.");
        const QString cannotRead = QStringLiteral("This picture cannot be read.");
        // The long side becomes 2048 and the other follows: 5000 × 2500 gives 2048 × 1024, and
        // 1500 × 4500 gives 682 × 2048, rounded down by QSize::scaled().
        QTest::newRow("a wide PNG") << encoded(QImage(5000, 2500, QImage::Format_RGB32), "PNG") << "wide.png"
                                    << QSize(2048, 1024) << QString();
        QTest::newRow("a tall JPEG") << encoded(noise(1500, 4500), "JPEG") << "tall.jpg"
                                     << QSize(1500, 4500).scaled(2048, 2048, Qt::KeepAspectRatio) << QString();
        QTest::newRow("a small picture keeps its size")
            << encoded(noise(40, 30), "PNG") << "small.png" << QSize(40, 30) << QString();
        // The content decides the kind, not the suffix: a PNG under a wrong name is accepted,
        // while text named .png is refused.
        QTest::newRow("a PNG named .jpg") << encoded(noise(40, 30), "PNG") << "named.jpg" << QSize(40, 30)
                                          << QString();
        QTest::newRow("a BMP") << encoded(noise(40, 30), "BMP") << "shot.bmp" << QSize(40, 30) << QString();
        QTest::newRow("text named .png") << QByteArray("not a picture") << "text.png" << QSize() << notAPicture;
        // A well-formed XPM picture of one red pixel. It is refused for its kind, not because it
        // is damaged.
        QTest::newRow("another kind of picture")
            << QByteArray("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n")
            << "icon.xpm" << QSize() << notAPicture;
        const QByteArray png = encoded(noise(400, 300), "PNG");
        // The start of the file still shows that it is a PNG, so the message is about reading it,
        // not about its kind.
        QTest::newRow("a PNG cut short") << png.left(png.size() / 2) << "cut.png" << QSize() << cannotRead;
        // 10000 × 5001 is 50,010,000 pixels, just over the limit. There are no pixels behind the
        // header, so this message can appear only if the size is checked before decoding.
        QTest::newRow("more than 50 megapixels")
            << bmpHeader(10000, 5001) << "huge.bmp" << QSize() << "This picture has more than 50 megapixels.";
        // Only 80,000 pixels, so it is the side of 40000 that is refused, with the same sentence
        // as too many pixels.
        QTest::newRow("a side over 32768") << bmpHeader(40000, 2) << "long.bmp" << QSize()
                                           << "This picture has more than 50 megapixels.";
        // Grown to one byte over the limit after it is written.
        QTest::newRow("over 50 MB") << png << "big.png" << QSize() << "This picture is larger than 50 MB.";
        QTest::newRow("a folder") << QByteArray() << "folder" << QSize() << cannotRead;
    }
    void pickedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QSize, sent);
        QFETCH(QString, refusal);
        const QString path = m_fixture->dir.filePath(name);
        if (name == QLatin1String("folder")) {
            QVERIFY(QDir(m_fixture->dir.path()).mkdir(name));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
            // One byte over is the smallest size that must be refused. The file still begins with
            // a good PNG, so only its size can be the reason.
            if (name == QLatin1String("big.png"))
                QVERIFY(file.resize(PictureFile::maxFileBytes + 1));
        }

        FeedbackImagesModel model;
        KSContactUploadImageView row(model);
        QStringList refused;
        connect(&row, &KSContactUploadImageView::pictureRefused, this,
                [&refused](const QString &message) { refused << message; });
        uploadReply(images(QStringLiteral("u1")));
        DialogHook::setOpenFileHook(
            [&path](const DialogHook::OpenFile &, const DialogHook::OpenFileAnswer &answer) { answer(path); });
        row.addTile()->click();
        DialogHook::setOpenFileHook({});
        if (!refusal.isEmpty()) {
            // Exactly one message and no new tile. The refusal is given during the click, so there
            // is nothing to wait for.
            QCOMPARE(refused, QStringList{refusal});
            QCOMPARE(model.tileKeys(), QStringList{FeedbackImagesModel::addTileKey});
            return;
        }
        QVERIFY(refused.isEmpty());
        // The encoded bytes and the preview are already there when the click returns; only the
        // upload is still to be waited for.
        const FeedbackImagesModel::ImageUploadItem *item = model.findImageItem(model.tileKeys().first());
        QImage uploaded;
        // What is sent is read back as a JPEG, whichever kind of file was picked.
        QVERIFY(uploaded.loadFromData(item->jpeg, "JPEG"));
        QCOMPARE(uploaded.size(), sent);
        const QImage preview = item->image.value<QImage>();
        // The tile keeps a smaller picture of its own, with a limit apart from the 2048 of the one
        // sent.
        QVERIFY(std::max(preview.width(), preview.height()) <= PictureFile::previewSide);
        QTRY_COMPARE(model.uploadImages(), QStringList{QStringLiteral("u1")});
    }

    // The real picker: its first filter holds every kind of picture the program reads.
    void pickerOffersEveryKindFirst()
    {
        FeedbackImagesModel model;
        QWidget window;
        // The window owns the row, so it is not deleted here.
        auto *row = new KSContactUploadImageView(model, &window);
        window.show();
        row->addTile()->click();
        // No hook is set, so the click opens a real dialog and returns while it is open. It is
        // found as a child of the window.
        QFileDialog *dialog = window.findChild<QFileDialog *>();
        QVERIFY(dialog);
        const QString first = dialog->selectedNameFilter();
        QCOMPARE(first, dialog->nameFilters().first());
        for (const char *pattern : {"*.jpg", "*.jpeg", "*.png", "*.gif", "*.bmp"})
            QVERIFY2(first.contains(QLatin1String(pattern)), qPrintable(first));
        // One filter for each kind, and the joint one before them.
        QCOMPARE(dialog->nameFilters().size(), PictureFile::mimeTypes().size() + 1);
        dialog->reject();
        QCOMPARE(model.tileKeys(), QStringList{FeedbackImagesModel::addTileKey});
    }

    // A refused file tells why at the foot of the form; a sent form lets go of its pictures.
    void formShowsARefusalAndEmptiesAfterASend()
    {
        KSContactUsView::show(QStringLiteral("about"));
        auto *form = KSContactUsView::existingWindow()->findChild<KSContactUsView *>();
        // isVisible() is true only when the parents are shown too, so the checks of the notice
        // need the window on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form->window()));
        const QString text = m_fixture->dir.filePath(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        file.close();
        const QString shot = m_fixture->dir.filePath(QStringLiteral("shot.png"));
        QVERIFY(picture(Qt::darkCyan).save(shot));
        // Handed out in this order: the first click gets the text file, the second the real
        // picture.
        QStringList answers{text, shot};
        DialogHook::setOpenFileHook([&answers](const DialogHook::OpenFile &, const DialogHook::OpenFileAnswer &answer) {
            answer(answers.takeFirst());
        });
        form->attachments()->addTile()->click();
        QVERIFY(form->refusalNotice()->isVisible());
        QCOMPARE(form->refusalNotice()->findChild<QLabel *>(QStringLiteral("contactNoticeText"))->text(),
                 QStringLiteral("This file is not a JPEG, PNG, GIF or BMP picture."));
        uploadReply(images(QStringLiteral("u1")));
        form->attachments()->addTile()->click();
        DialogHook::setOpenFileHook({});
        FeedbackImagesModel &model = form->attachments()->model();
        // The form is sent only after the upload is done, as the request carries the address and
        // not the picture.
        QTRY_COMPARE(model.uploadImages(), QStringList{QStringLiteral("u1")});

        QTest::keyClicks(form->emailEditor(), QStringLiteral("ann@example.org"));
        form->textEditor()->setPlainText(QStringLiteral("With a picture"));
        form->sendButton()->click();
        QTRY_VERIFY(form->model().feedbackSucceeded());
        const QJsonObject body = QJsonDocument::fromJson(
            m_service.requestsTo(QStringLiteral("/v1/app/feedback")).first()["body"].toString().toUtf8()).object();
        QCOMPARE(body["data"].toObject()["images"].toString(), QStringLiteral("u1"));
        // A successful send empties the picture row, the list of addresses, the form model's own
        // list and the text, so a second message cannot carry the old pictures.
        QCOMPARE(model.tileKeys(), QStringList{FeedbackImagesModel::addTileKey});
        QVERIFY(model.uploadImages().isEmpty());
        QVERIFY(form->model().uploadedImages().isEmpty());
        QVERIFY(form->textEditor()->toPlainText().isEmpty());
        // Deletes the form while the fixture still exists; cleanup() drops the fixture afterwards.
        // The model reference above ends with it.
        delete KSContactUsView::existingWindow();
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            // The body runs once for each look, so the answers are queued afresh each time.
            m_service.reset();
            // Three answers for three tiles: one uploaded, one failed and one still busy, as its
            // answer takes three seconds.
            uploadReply(images(QStringLiteral("u1")));
            uploadReply({{QStringLiteral("code"), 500}, {QStringLiteral("msg"), QStringLiteral("busy")}});
            uploadReply(images(QStringLiteral("u3")), 3000);
            KSContactUsView::show(QStringLiteral("about"));
            auto *form = KSContactUsView::existingWindow()->findChild<KSContactUsView *>();
            QVERIFY(QTest::qWaitForWindowExposed(form->window()));
            FeedbackImagesModel &model = form->attachments()->model();
            model.addPickedImage(QVariant::fromValue(picture(Qt::darkCyan)), jpegBytes);
            // Waiting for each result before adding the next picture keeps the answers in step
            // with the pictures.
            QTRY_VERIFY(!model.uploadImages().isEmpty());
            model.addPickedImage(QVariant::fromValue(picture(Qt::darkMagenta)), jpegBytes);
            QTRY_VERIFY(model.findImageItem(model.tileKeys().first())->isError);
            model.addPickedImage(QVariant::fromValue(picture(Qt::darkYellow)), jpegBytes);
            // Not waited for this time: the picture has to be taken while the newest tile is still
            // uploading.
            QVERIFY(form->window()->grab().save(dir.filePath(QStringLiteral("contact-us-pictures-%1.png").arg(look))));
            // A file that is no picture, picked: the refusal at the form's foot.
            const QString text = m_fixture->dir.filePath(QStringLiteral("notes.png"));
            QFile file(text);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
            file.close();
            DialogHook::setOpenFileHook(
                [&text](const DialogHook::OpenFile &, const DialogHook::OpenFileAnswer &answer) { answer(text); });
            // With three pictures in the row there is still an add tile to click.
            form->attachments()->addTile()->click();
            DialogHook::setOpenFileHook({});
            QVERIFY(form->refusalNotice()->isVisible());
            QVERIFY(form->window()->grab().save(
                dir.filePath(QStringLiteral("contact-us-picture-refused-%1.png").arg(look))));
            // Removed inside the loop, so the next look starts from a new form without these
            // tiles.
            delete KSContactUsView::existingWindow();
        });
    }
};

QTEST_MAIN(tst_FeedbackImages)
#include "tst_FeedbackImages.moc"
