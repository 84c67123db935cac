/*
 * Follows a picked image from the file dialog to the contact's attachment. A hook replaces the
 * dialog: it records the request and answers at once with the path a test has prepared, so no user
 * is needed. The cases then look at the request, at the contact's image fields and at the flag
 * that holds the side bar open. The hook, the managers and the chat are shared by all cases, so
 * init() resets the requests and the flag before each one, while a case that gets as far as the
 * picker sets its own answer.
 */
#include "../../Core/Chat/ChatEngineFixture.h"

#include "Foundation/NotificationCenter.h"
#include "Core/Chat/ContactAttachments.h"
#include "App/AppContext.h"
#include "App/Links/ShellManagers.h"
#include "Views/Chat/Image/OpenImagePanel.h"
#include "Widgets/Windows/DialogHook.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {
// An upper limit, not a fixed delay: the wait ends as soon as the image has its id.
constexpr int kWaitMs = 10000;

// Records what the side bar is told about its close flag.
class RecordingManagers : public ShellManagers
{
public:
    // Keeps just the last value, so a case can see that the flag was cleared but not how often.
    void setProhibitionClose(bool value) override { prohibitionClose = value; }
    bool prohibitionClose = false;
};
} // namespace

class tst_OpenImagePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Turned on before the chat starts, so that the standard data paths it asks for from then
        // on are the test ones.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_chat.start());
        AppContext::shared().setManagers(&m_managers);
        // The answer is given inside the call, so a request can be checked as soon as
        // openImagePanel() returns.
        DialogHook::setOpenFileHook(
            [this](const DialogHook::OpenFile &request, const DialogHook::OpenFileAnswer &answer) {
                m_requests.append(request);
                answer(m_answer);
            });
    }
    void cleanupTestCase()
    {
        // The hook captures this object and the shared context points to one of its members, so
        // both are cleared before the object goes.
        DialogHook::setOpenFileHook({});
        AppContext::shared().setManagers(nullptr);
    }

    void init()
    {
        m_requests.clear();
        m_contact = m_chat.bot(QStringLiteral("gpt-4"));
        m_chat.view()->saveData();
        // The side bar's image button keeps the side bar open while the picker is up.
        m_managers.prohibitionClose = true;
    }

    void thePickedFileDecides_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("attached");
        QTest::newRow("a PNG") << QStringLiteral("picked.png") << png(QSize(24, 16)) << true;
        // The empty name leaves the answer at nullopt, which stands for a dialog closed without a
        // choice.
        QTest::newRow("cancelled") << QString() << QByteArray() << false;
        // The name ends in .png but the bytes are no image, so the content has to decide.
        QTest::newRow("not an image") << QStringLiteral("text.png") << QByteArray("hello") << false;
        QTest::newRow("a folder") << QStringLiteral("folder.png") << QByteArray() << false;
    }
    void thePickedFileDecides()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, attached);
        // The member keeps its value from one row to the next, so it is cleared before the row
        // sets its own.
        m_answer = std::nullopt;
        if (!file.isEmpty()) {
            m_answer = m_dir.filePath(file);
            if (file.startsWith(QLatin1String("folder")))
                QVERIFY(QDir().mkpath(*m_answer));
            else
                QVERIFY(writeFile(*m_answer, bytes));
        }
        QWidget window;
        openImagePanel(&window, m_contact, ContentInViewType::main);

        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().window.data(), &window);
        QCOMPARE(m_requests.first().directory, imagePanelDirectory());
        QCOMPARE(m_requests.first().mimeTypes, (QStringList{"image/jpeg", "image/png"}));
        // Holds for every row, also the cancelled one; otherwise the side bar would stay held open
        // after the picker is gone.
        QVERIFY(!m_managers.prohibitionClose);
        // The image is attached on the next turn of the main loop, not from inside the picker's answer.
        QVERIFY(!m_contact->recentChatImageUploading());
        if (attached) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_contact->recentChatImageId().isEmpty(), kWaitMs);
        } else {
            // A refused file gives no signal to wait for here, so the delayed step gets 50 ms to
            // run before the fields are checked.
            QTest::qWait(50);
            QVERIFY(!hasAttachment(m_contact));
        }
    }

    void theSideBarsPickerReportsATooLargeImageToTheSideBar()
    {
        m_answer = m_dir.filePath(QStringLiteral("wide.png"));
        // The picture has only 4096 x 2 = 8192 pixels, so it counts as too large for its width and
        // not for its area.
        QVERIFY(writeFile(*m_answer, png(QSize(4096, 2))));
        // Must exist before the picker opens. It records everything posted to the shared centre,
        // so a count of one also rules out a second notice at that moment.
        QSignalSpy posted(&NotificationCenter::shared(), &NotificationCenter::posted);
        QWidget window;
        openImagePanel(&window, m_contact, ContentInViewType::orbel);
        QTRY_COMPARE(posted.size(), 1);
        QCOMPARE(posted.first().at(0).toString(), QStringLiteral("imageLargeNotificate"));
        QCOMPARE(posted.first().at(1), QVariant(true));
        QVERIFY(!hasAttachment(m_contact));
        QVERIFY(!m_managers.prohibitionClose);
    }

    void withoutAWindowNothingOpensAndTheSideBarMayClose()
    {
        // Without a window the function returns before it reaches the hook. init() set the flag to
        // true, so finding it false proves that this call cleared it.
        openImagePanel(nullptr, m_contact, ContentInViewType::orbel);
        QVERIFY(m_requests.isEmpty());
        QVERIFY(!m_managers.prohibitionClose);
    }

    void thePickerStartsOnTheDesktopElseAtHome()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // The case creates and removes a folder in the user's own home, so it runs only where no
        // Desktop exists yet.
        if (QFileInfo(desktop).isDir())
            QSKIP("this home already has a Desktop folder");
        QCOMPARE(imagePanelDirectory(), QDir::homePath());
        // The two calls around this line differ, so the folder is looked up on each call and not
        // remembered.
        QVERIFY(QDir().mkpath(desktop));
        QCOMPARE(imagePanelDirectory(), desktop);
        QDir().rmdir(desktop); // only the empty folder made here
    }

private:
    static QByteArray png(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        // A QImage built from a size starts with undefined pixels, so it is filled before it is
        // encoded.
        image.fill(Qt::magenta);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile out(path);
        // A short write counts as a failure. The file is closed on return, so its bytes are on
        // disk before the picker reads them.
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    // Whether anything of an image is attached.
    static bool hasAttachment(const AIDataContact *contact)
    {
        // One set field is enough, so an upload that is only half done also counts as an
        // attachment.
        return !contact->recentChatImageData().isEmpty() || !contact->recentChatImageId().isEmpty() ||
               contact->recentChatImageUploading();
    }

    ChatEngineFixture m_chat;
    QTemporaryDir m_dir;
    RecordingManagers m_managers;
    QList<DialogHook::OpenFile> m_requests;
    std::optional<QString> m_answer;
    AIDataChatPeople *m_contact = nullptr;
};

QTEST_MAIN(tst_OpenImagePanel)
#include "tst_OpenImagePanel.moc"
