// The quick-ask result page as widgets (offscreen, answers from the fake service, page calls recorded): the
// root makes it anew for each result page and keeps one answer page; the header by style and prompt; keys
// in the header's field; Stop, Retry and Copy with the "Copied" notice.
#include "QuickAskFixture.h"
#include "QuickAskService.h"

#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/QuickAsk/FastSmartSearchResultModel.h"
#include "Models/QuickAsk/ResultViewModel.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/Chat/Transcript/KSResultWebView.h"
#include "Views/QuickAsk/CopiedNotice.h"
#include "Views/QuickAsk/FastSmartSearchResultView.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/HeaderSearchView.h"
#include "Views/QuickAsk/ResultView.h"
#include "WebPage/Transcript/ResultModel.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Style/AppPalette.h"
#include "WebPage/WebModel.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using AskStatusType = FastSmartSearchManage::AskStatusType;

class tst_FastSmartSearchResultView : public QObject
{
    Q_OBJECT

    QuickAskService m_service;
    std::unique_ptr<QuickAskFixture> f;
    std::unique_ptr<FastSmartSearchView> root;

    FastSmartSearchManage &manager() { return *f->manager; }
    FastSmartSearchResultView *page() { return root->resultPage(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        ResultModel::setBridgeWriter([](const ChatBridgeCall &) {});
    }
    void cleanupTestCase() { ResultModel::releasePage(); }
    void init()
    {
        m_service.fake.reset();
        f = std::make_unique<QuickAskFixture>(m_service.transport());
        root = std::make_unique<FastSmartSearchView>(manager(), f->store.view(),
                                                     f->context().defaults().localStorage());
        root->show();
    }
    void cleanup()
    {
        root.reset();
        f.reset();
        m_service.queue.drain();
    }

    // A result page for each turn to it, one answer page for all of them, nothing asked twice.
    void pagesComeAndGo()
    {
        QVERIFY(!page());
        m_service.answer(QuickAskService::piece("first answer", true));
        manager().beginAsk(nullptr, QStringLiteral("question"));
        QPointer<FastSmartSearchResultView> first = page();
        QVERIFY(first);
        QVERIFY(first->resultView());
        QCOMPARE(first->model().status(), AskStatusType::ask);
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(m_service.bodies().size(), 1);

        manager().backToSearch();
        QVERIFY(!page());
        QTRY_VERIFY(!first);
        manager().beginAsk(nullptr, QString());
        QVERIFY(page());
        QCOMPARE(page()->model().status(), AskStatusType::none);
        QCOMPARE(root->findChildren<KSResultWebView *>().size(), 1);
        QCOMPARE(page()->resultView()->findChild<KSResultWebView *>()->msg(), QString());
        QCOMPARE(m_service.bodies().size(), 1);
    }

    // The answer page is made and loaded, hidden, shortly after the panel shows (not with it), and the first
    // question's result page takes that page; discarded while the panel was unused, it loads again at the
    // next show.
    void answerPageIsMadeAheadOfTheFirstQuestion()
    {
        ResultModel::releasePage(); // no view holds it yet: this root makes a new one
        QVERIFY(!root->answerPage());
        QTRY_VERIFY(root->answerPage());
        QPointer<KSResultWebView> ahead = root->answerPage();
        QVERIFY(ahead->isHidden());
        WebModel *model = ResultModel::webModel();
        QVERIFY(model->hasStartedLoading());
        QTRY_VERIFY_WITH_TIMEOUT(model->loadState() != WebModel::LoadState::Loading, 20000);

        model->setDiscardAfterHiddenMs(10);
        QTRY_VERIFY_WITH_TIMEOUT(model->isDiscarded(), 10000);
        root->hide();
        root->show();
        QTRY_VERIFY_WITH_TIMEOUT(!model->isDiscarded(), 5000);
        model->setDiscardAfterHiddenMs(WebModel::discardAfterHiddenMs);

        manager().beginAsk(nullptr, QString());
        QVERIFY(page());
        QCOMPARE(page()->resultView()->findChild<KSResultWebView *>(), ahead.data());
        QCOMPARE(root->findChildren<KSResultWebView *>().size(), 1);
    }

    // Normal style without a prompt: the back button and "Ask Orbel", 56 high; small style with a prompt
    // that has a template: no back button, the chip and "Type your message", 48 high.
    void headerByStyleAndPrompt()
    {
        manager().beginAsk(nullptr, QString());
        HeaderSearchView *header = page()->header();
        QVERIFY(header->backButton());
        QVERIFY(!header->promptChip());
        QCOMPARE(header->height(), 56);
        QCOMPARE(header->field()->field()->placeholderText(), QStringLiteral("Ask Orbel"));
        QVERIFY(!header->field()->field()->hasFocus());
        f->scheduler.advance(FastSmartSearchResultModel::focusDelayMs);
        QTRY_VERIFY(header->field()->field()->hasFocus());

        auto *prompt = f->store.view()->insert<AIPrompt>();
        prompt->setName(QStringLiteral("Summarize"));
        prompt->setPrompt(QStringLiteral("Summarize: ${input}"));
        f->store.save();
        manager().backToSearch();
        manager().setShowStyle(FastSmartSearchManage::ShowStyle::small);
        manager().beginAsk(prompt, QString());
        header = page()->header();
        QVERIFY(!header->backButton());
        QVERIFY(header->promptChip());
        QCOMPARE(header->promptChip()->findChild<QLabel *>()->text(), QStringLiteral("Summarize"));
        QCOMPARE(header->height(), 48);
        QCOMPARE(header->field()->field()->placeholderText(), QStringLiteral("Type your message"));
    }

    // Return in the field asks what is typed; Backspace in the empty field goes back.
    void fieldKeys()
    {
        manager().beginAsk(nullptr, QString());
        QLineEdit *field = page()->header()->field()->field();
        field->setFocus();
        m_service.answer(QuickAskService::piece("typed answer", true));
        QTest::keyClicks(field, QStringLiteral("typed"));
        QCOMPARE(manager().resultPageInput(), QStringLiteral("typed"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(manager().resultSearch(), std::optional<QString>(QStringLiteral("typed")));
        QCOMPARE(field->text(), QString());
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(m_service.bodies().constFirst().value("prompt").toString(), QStringLiteral("typed"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(manager().pageType(), FastSmartSearchManage::PageType::search);
    }

    // Stop and Retry by state, Copy only once finished with text; Copy leaves exactly the answer as plain
    // text and shows the notice for 1.5 s.
    void answerButtons()
    {
        const QByteArray first = QuickAskService::piece("**bold** answer", false);
        m_service.answer(first + QuickAskService::piece("", true), {int(first.size())}, 300);
        manager().beginAsk(nullptr, QStringLiteral("question"));
        ResultView *card = page()->resultView();
        QVERIFY(card->stopRetryButton()->isVisible());
        QCOMPARE(card->stopRetryText()->text(), QStringLiteral("Stop"));
        QVERIFY(!card->copyButton()->isVisible());
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(card->stopRetryText()->text(), QStringLiteral("Retry"));
        QVERIFY(card->copyButton()->isVisible());
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(card->copyButton(), Qt::LeftButton);
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), QStringLiteral("**bold** answer"));
        QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
        QVERIFY(page()->notice()->isVisible());
        f->scheduler.advance(FastSmartSearchResultModel::copiedMs);
        QVERIFY(!page()->notice()->isVisible());

        m_service.answer(QuickAskService::piece("second", true), {}, 0, 300);
        QTest::mouseClick(card->stopRetryButton(), Qt::LeftButton);
        QCOMPARE(card->stopRetryText()->text(), QStringLiteral("Stop"));
        QVERIFY(!card->copyButton()->isVisible());
        QCOMPARE(card->findChild<KSResultWebView *>()->chatStatus(),
                 KSResultWebView::ChatStatusType::waitReceive);
        QTest::mouseClick(card->stopRetryButton(), Qt::LeftButton);
        QCOMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QVERIFY(!manager().isStartAsk());
    }
};

QTEST_MAIN(tst_FastSmartSearchResultView)
#include "tst_FastSmartSearchResultView.moc"
