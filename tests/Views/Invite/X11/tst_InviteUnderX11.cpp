#include "../../../Service/ServiceTestSupport.h"
#include "TemporaryAppContext.h"
#include "Views/Invite/InviteWindow.h"
#include "Views/Invite/KSInviteListView.h"
#include "Views/Invite/SideInviteView.h"
#include "Xdotool.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
void click(QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}
} // namespace

// The invite panel and its records on the X server, clicked as a user does: "Copy Link" says it copied what
// the clipboard then holds, "Invitation Records" opens the records in the panel's place, and their back
// button brings the panel again.
class tst_InviteUnderX11 : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;
    TemporaryAppContext m_temp;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
        ServiceTestSupport::resetClient(true);
        m_temp.make();
    }

    void copyRecordsAndBack()
    {
        SideInviteView::showInviteWindow(m_temp.context(), nullptr);
        QWidget *panel = SideInviteView::existingWindow();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        auto *view = panel->findChild<SideInviteView *>();
        QPushButton *copy = view->copyButton();
        QCOMPARE(copy->text(), QStringLiteral("Copy Link"));
        click(copy);
        QTRY_COMPARE(copy->text(), QStringLiteral("Copied"));
        QCOMPARE(QGuiApplication::clipboard()->text(), m_temp.context().defaults().inviteLink().value_or("none"));
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(QLatin1String("/invite/inv-1")));
        QTRY_COMPARE_WITH_TIMEOUT(copy->text(), QStringLiteral("Copy Link"), 5000);

        QPointer<QWidget> shownPanel(panel);
        click(view->recordsButton());
        QTRY_VERIFY(!shownPanel);
        QWidget *records = nullptr;
        QTRY_VERIFY((records = InviteWindow::find(QLatin1String(KSInviteListView::identifier))));
        QVERIFY(QTest::qWaitForWindowExposed(records));
        auto *list = records->findChild<KSInviteListView *>();
        QTRY_VERIFY(list->emptyListText()->isVisible()); // the fake's list is empty
        QPointer<QWidget> shownRecords(records);
        click(list->backButton());
        QTRY_VERIFY(!shownRecords);
        QTRY_VERIFY(SideInviteView::existingWindow());
        delete SideInviteView::existingWindow();
    }
};

QTEST_MAIN(tst_InviteUnderX11)
#include "tst_InviteUnderX11.moc"
