// The quick-ask result page under Xvfb with the real answer page: a streamed answer from the fake service
// appears in the page; screenshots of an answered page, a translate prompt before its ask and a failed
// answer in both looks.
#include "../QuickAskFixture.h"
#include "../QuickAskService.h"
#include "PageTestHelpers.h"
#include "PatientWait.h"
#include "ScreenshotLooks.h"

#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/QuickAsk/FastSmartSearchResultView.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "WebPage/PageAddress.h"
#include "WebPage/Transcript/ResultModel.h"

#include <QApplication>

// Runs a question from the manager through the faked service into the shared web page, and judges
// the outcome by the page's own text. One service serves the whole class and must be up before the
// page's base address is set. Each test, and each look within the screenshot test, builds its own
// fixture and panel, shows the panel, then sets the service's answer before it begins the ask. The
// page behind ResultModel is shared by the tests and is released once at the end.
class tst_QuickAskAnswerUnderX11 : public QObject
{
    Q_OBJECT

    QuickAskService m_service;

    // The text goes into a single-quoted JavaScript literal as it is, so pass plain words without
    // quotes, backslashes or line breaks. It is matched against the text the page shows, not its
    // markup.
    static bool pageShows(const QString &text)
    {
        return runJs(ResultModel::webModel(), QStringLiteral("document.body.innerText.includes(%1)")
                                                  .arg(QStringLiteral("'%1'").arg(text)))
            .toBool();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        PageAddress::setServiceBaseUrl(m_service.fake.baseUrl());
    }
    void cleanupTestCase() { ResultModel::releasePage(); }

    void answerAppearsInThePage()
    {
        QuickAskFixture f(m_service.transport());
        FastSmartSearchView root(*f.manager, f.store.view(), f.context().defaults().localStorage());
        root.move(60, 60);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QByteArray first = QuickAskService::piece("Light is scattered ", false);
        // The offset is the byte length of the first piece, so the break falls between the two
        // pieces and not inside one.
        m_service.answer(first + QuickAskService::piece("by the air.", true), {int(first.size())}, 200);
        f.manager->beginAsk(nullptr, QStringLiteral("Why is the sky blue?"));
        // The whole sentence matches only when both pieces have arrived and been joined in order.
        QTRY_VERIFY(pageShows(QStringLiteral("Light is scattered by the air.")));
        // Checked without waiting: once the last words are in the page, the ask must already count
        // as finished.
        QCOMPARE(f.manager->askStatusType.value(), FastSmartSearchManage::AskStatusType::finish);
    }

    // The normal panel with a prompt chip and an answer, the small one with a failed answer.
    void screenshots()
    {
        // A failed check returns from this lambda only, not from the test function around it.
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            QuickAskFixture f(m_service.transport());
            auto *prompt = f.store.view()->insert<AIPrompt>();
            prompt->setName(QStringLiteral("Explain"));
            prompt->setPrompt(QStringLiteral("Explain: ${input}"));
            f.store.save();
            FastSmartSearchView root(*f.manager, f.store.view(), f.context().defaults().localStorage());
            root.move(60, 60);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            m_service.answer(QuickAskService::piece(
                "**Rayleigh scattering**: short blue wavelengths of sunlight are scattered far more "
                "than red ones, so the sky looks blue from every direction.",
                true));
            f.manager->beginAsk(prompt, QStringLiteral("Why is the sky blue?"));
            // One word from inside the bold markup matches whether or not the asterisks have been
            // rendered.
            QTRY_VERIFY(pageShows(QStringLiteral("Rayleigh")));
            QTest::qWait(400); // the page paints its answer in the look
            QVERIFY(root.grab().save(dir.filePath(QStringLiteral("quickask-result-%1.png").arg(look))));

            // A translate prompt before its ask: the target row with the picker over the preview.
            f.manager->backToSearch();
            auto *translate = f.store.view()->insert<AIPrompt>();
            translate->setName(QStringLiteral("Translate"));
            translate->setKey(QStringLiteral("translate"));
            translate->setPrompt(QStringLiteral("Translate into ${lang}: ${input}"));
            f.store.save();
            // Without a question the result page opens and nothing is asked, so no answer is
            // prepared for this step.
            f.manager->beginAsk(translate, std::nullopt);
            f.manager->setResultPageInput(QStringLiteral("Bonjour tout le monde"));
            QTest::qWait(400);
            QVERIFY(root.grab().save(dir.filePath(QStringLiteral("quickask-result-translate-%1.png").arg(look))));

            f.manager->backToSearch();
            f.manager->setShowStyle(FastSmartSearchManage::ShowStyle::small);
            m_service.answer(QByteArray(), {}, 0, 0, 500);
            f.manager->beginAsk(nullptr, QStringLiteral("Summarize this"));
            // A failed answer ends in finish too, so this status says that the ask is over, not
            // that it succeeded.
            QTRY_COMPARE(f.manager->askStatusType.value(), FastSmartSearchManage::AskStatusType::finish);
            QTest::qWait(400);
            QVERIFY(root.grab().save(dir.filePath(QStringLiteral("quickask-result-error-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_QuickAskAnswerUnderX11)
#include "tst_QuickAskAnswerUnderX11.moc"
