/*
 * Checks how the user-group panel and its model fetch a QR code over HTTP, with a local fake host
 * giving scripted replies. A test queues a reply, starts the fetch by a direct call, by showing
 * the panel or by a click on retry, and then waits for the model's type to leave loading. One host
 * process serves the whole run and is reset before each test.
 */
#include "FakeServiceProcess.h"
#include "Models/Settings/AddWechatModel.h"
#include "ScreenshotLooks.h"
#include "Views/Settings/AddWechatView.h"

#include <QImage>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace {
// Handed to the model as its test of a reply. It looks only at the bytes, whose format Qt works
// out from their content.
bool decodes(const QByteArray &bytes)
{
    return !QImage::fromData(bytes).isNull();
}

// A two-by-two picture in a text format, so a scripted reply can carry it.
const QString bitmap = QStringLiteral("P1\n2 2\n0 1 1 0\n");
} // namespace

// The user-group panel's QR code from a local stand-in of the resource host.
class tst_UserGroupPanel : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_host;

    // Queues a reply meant for one request, so a test that fetches twice queues two.
    void answer(int status, const QString &body)
    {
        m_host.addScenario({{QStringLiteral("path"), AddWechatModel::path},
                            {QStringLiteral("times"), 1},
                            {QStringLiteral("status"), status},
                            {QStringLiteral("body"), body}});
    }
    int asked() { return int(m_host.requestsTo(AddWechatModel::path).size()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_host.start()); }
    void init() { m_host.reset(); }

    void anyBodyThatDecodesIsTheCode()
    {
        AddWechatModel model(m_host.baseUrl(), decodes);
        // The status is 404 on purpose: a body that decodes counts as success whatever the status.
        answer(404, bitmap);
        model.loadQRCode();
        // The type is already loading when loadQRCode returns, before any event is processed.
        QCOMPARE(model.type(), AddWechatModel::ImageFetchType::loading);
        QTRY_COMPARE(model.type(), AddWechatModel::ImageFetchType::success);
        QCOMPARE(QImage::fromData(model.image()).size(), QSize(2, 2));
    }

    void garbageFailsAndTheRetryAsksAgain()
    {
        AddWechatModel model(m_host.baseUrl(), decodes);
        int closes = 0;
        AddWechatView panel(model, 1.5, [&] { ++closes; });
        QCOMPARE(panel.qrBox()->size(), QSize(264, 264));
        // Queued before show(), because showing the panel already sends the request.
        answer(200, QStringLiteral("not a picture"));
        panel.show(); // each showing fetches
        QTRY_COMPARE(model.type(), AddWechatModel::ImageFetchType::error);
        QVERIFY(panel.retryButton()->isVisible());
        QCOMPARE(panel.retryButton()->height(), panel.retryButton()->fontMetrics().height() + 30);

        answer(200, bitmap);
        panel.retryButton()->click();
        QCOMPARE(model.type(), AddWechatModel::ImageFetchType::loading);
        QTRY_COMPARE(model.type(), AddWechatModel::ImageFetchType::success);
        // One request came from showing the panel and one from the retry button.
        QCOMPARE(asked(), 2);
        panel.closeButton()->click();
        QCOMPARE(closes, 1);
    }

    void onlyAnHttpsOrLoopbackHostIsAsked()
    {
        AddWechatModel model(QUrl(QStringLiteral("http://resources.example.org")), decodes);
        model.loadQRCode();
        // Compared at once, with no wait: the plain http host is refused before loadQRCode
        // returns.
        QCOMPARE(model.type(), AddWechatModel::ImageFetchType::error);
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            m_host.reset();
            answer(200, QStringLiteral("not a picture"));
            AddWechatModel model(m_host.baseUrl(), decodes);
            AddWechatView panel(model, 1, {});
            // Lets the panel count as shown, which starts the fetch, without putting a window on
            // the screen.
            panel.setAttribute(Qt::WA_DontShowOnScreen);
            panel.show();
            // Waits for the failure, so the picture shows the panel in its error state.
            QTRY_COMPARE(model.type(), AddWechatModel::ImageFetchType::error);
            QVERIFY(panel.grab().save(dir.filePath(QStringLiteral("user-group-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_UserGroupPanel)
#include "tst_UserGroupPanel.moc"
