/*
 * Checks which cache key a contact's thumbnail gets and whether the provider delivers PNG bytes or
 * an error. Each test starts from a removed upload folder, a reset fake service and the contact in
 * m_contact; attachFile puts a JPEG in the folder and names it on that contact, and resultOf turns
 * the provider's callback into a return value. The contact must be set up before the provider is
 * built from it.
 */
#include "../Core/Chat/ChatEngineFixture.h"

#include "Core/Chat/ContactAttachments.h"
#include "WebPage/Transcript/KSThumbImageProvider.h"

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

namespace {
constexpr int kWaitMs = 10000;

// Writes an image of `size` into the upload folder and makes it the contact's attached file.
QString attachFile(AIDataContact *contact, QSize size)
{
    const QString path = ContactAttachments::chatUploadFileURL();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A failed save gives an empty path and leaves the contact untouched.
    if (!image.save(path, "JPEG"))
        return {};
    contact->setRecentChatImageData(QFileInfo(path).fileName().toUtf8());
    return path;
}

// Spins the event loop until the callback has filled `result`, so the tests can read an
// asynchronous delivery like a plain return value. No delivery within kWaitMs counts as
// invalidImage, which makes a test that expects an image fail instead of hang.
KSThumbImageProvider::Result resultOf(const KSThumbImageProvider &provider)
{
    QObject context;
    std::optional<KSThumbImageProvider::Result> result;
    provider.data(&context, [&result](const KSThumbImageProvider::Result &delivered) { result = delivered; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, kWaitMs))
        return KSThumbImageProviderError::invalidImage;
    return *result;
}

bool isInvalid(const KSThumbImageProvider::Result &result)
{
    return std::holds_alternative<KSThumbImageProviderError>(result);
}
} // namespace

class tst_KSThumbImageProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends Qt's writable data locations to test directories, so it has to be on
        // before the fixture starts and before init removes a folder.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_chat.start());
    }

    void init()
    {
        QDir(ContactAttachments::chatUploadFolder()).removeRecursively();
        m_chat.fake.reset();
        m_contact = m_chat.bot(QStringLiteral("gpt-4"));
    }

    void keyAndDataBySource_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("address");
        QTest::newRow("file and service address") << true << true;
        QTest::newRow("service address only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void keyAndDataBySource()
    {
        QFETCH(bool, file);
        QFETCH(bool, address);
        const QString url = m_chat.fake.url(QStringLiteral("/images/dot.png")).toString();
        if (address)
            m_contact->setRecentChatImageUrl(url);
        const QString path = file ? attachFile(m_contact, QSize(20, 10)) : QString();

        const KSThumbImageProvider provider(m_contact);
        const KSThumbImageProvider::Result result = resultOf(provider);
        if (file) {
            // The file wins over the address: with both set, the key is "contact" plus the file
            // name.
            QCOMPARE(provider.cacheKey(), QStringLiteral("contact") + QFileInfo(path).fileName());
            QVERIFY(!isInvalid(result));
        } else {
            // An address alone still gives a key, the address plus "-small", but no image.
            QCOMPARE(provider.cacheKey(), address ? url + QStringLiteral("-small") : QStringLiteral("no"));
            QVERIFY(isInvalid(result));
        }
        // What is not on this computer is never fetched.
        QVERIFY(m_chat.fake.requests().isEmpty());
    }

    void thumbnailKeepsTheShapeAtLongerSide160_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("wide") << QSize(320, 160) << QSize(160, 80);
        QTest::newRow("tall") << QSize(100, 400) << QSize(40, 160);
        QTest::newRow("small square is enlarged") << QSize(50, 50) << QSize(160, 160);
        // 7 * 160 / 300 is 3.73, so the height rounds to 4; cutting off the fraction would give 3.
        QTest::newRow("odd ratio rounds") << QSize(300, 7) << QSize(160, 4);
    }
    void thumbnailKeepsTheShapeAtLongerSide160()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, thumbnail);
        attachFile(m_contact, source);
        const KSThumbImageProvider::Result result = resultOf(KSThumbImageProvider(m_contact));
        QVERIFY(!isInvalid(result));
        const QByteArray png = std::get<QByteArray>(result);
        // The source was saved as JPEG, so this also shows the thumbnail is encoded anew.
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png, "PNG").size(), thumbnail);
    }

    void aFileGoneAfterTheKeyWasMadeIsInvalid()
    {
        const QString path = attachFile(m_contact, QSize(30, 30));
        // The key is made while the file exists; the data is asked for only after the removal.
        const KSThumbImageProvider provider(m_contact);
        QVERIFY(provider.cacheKey().startsWith(QLatin1String("contact")));
        QVERIFY(QFile::remove(path));
        QVERIFY(isInvalid(resultOf(provider)));
    }

    void aFileThatIsNoImageIsInvalid()
    {
        const QString path = attachFile(m_contact, QSize(30, 30));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not an image");
        // Closing flushes the text to disk before the provider reads the file.
        file.close();
        QVERIFY(isInvalid(resultOf(KSThumbImageProvider(m_contact))));
    }

private:
    ChatEngineFixture m_chat;
    AIDataChatPeople *m_contact = nullptr;
};

QTEST_MAIN(tst_KSThumbImageProvider)
#include "tst_KSThumbImageProvider.moc"
