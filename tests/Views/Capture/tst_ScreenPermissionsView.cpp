/*
 * Checks the permission window as a user meets it: real widgets are shown, clicked and closed, and
 * the tests look for them among the application's top-level windows. The URL opener of the
 * temporary context is replaced by a recorder, so no browser starts, and each record also says
 * whether the window was still visible at that moment. Every test starts with a new context and an
 * empty record and ends with no permission window left, because the lookup spans the whole
 * application and a leftover would count in the next test.
 */
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Views/Capture/ScreenPermissionsView.h"
#include "Views/Guides/GuideButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QUrl>

namespace {
// Hidden windows are skipped because a closed one can stay among the top-level widgets until it is
// deleted. "None" here therefore means none visible, not that all are destroyed.
QList<QWidget *> permissionWindows()
{
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() &&
            window->objectName() == QLatin1String(ScreenPermissionsView::windowIdentifier))
            windows.append(window);
    }
    return windows;
}

// Null in gives null out, and a window without the view also gives null, so a caller that clicks
// straight away depends on the window really being there.
ScreenPermissionsView *contentOf(QWidget *window)
{
    return window ? window->findChild<ScreenPermissionsView *>() : nullptr;
}
} // namespace

class tst_ScreenPermissionsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        AppContext &context = m_context.make();
        m_opened.clear();
        context.setUrlOpener([this](const QUrl &url) {
            // Whether the window was still open when the address went out.
            m_opened.append({url, !permissionWindows().isEmpty()});
            return true;
        });
    }
    void cleanup()
    {
        // The loop runs over a list made beforehand, so closing a window doesn't disturb the
        // iteration.
        for (QWidget *window : permissionWindows())
            window->close();
        QTRY_VERIFY(permissionWindows().isEmpty());
    }

    void showingTwiceLeavesOneWindow()
    {
        // The QPointer becomes null once the first window is deleted. That may need a turn of the
        // event loop, so its end is awaited below, while the visible windows must be right
        // immediately.
        QPointer<QWidget> first = ScreenPermissionsView::showWindow(m_context.context());
        QWidget *second = ScreenPermissionsView::showWindow(m_context.context());
        QCOMPARE(permissionWindows(), QList<QWidget *>{second});
        QTRY_VERIFY(!first);
        QCOMPARE(ScreenPermissionsView::findWindow(), second);
    }

    void openClosesTheWindowBeforeOpeningTheHelpPage()
    {
        m_context.defaults().localStorage().setValue(SettingsKeys::screenCaptureHelpURL,
                                                     QStringLiteral("https://help.example/capture"));
        QWidget *window = ScreenPermissionsView::showWindow(m_context.context());
        contentOf(window)->openButton()->click();
        QVERIFY(permissionWindows().isEmpty());
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().first, QUrl(QStringLiteral("https://help.example/capture")));
        // False means that no permission window was visible when the opener was called, which
        // proves the order and not just that both things happened.
        QVERIFY(!m_opened.first().second);
    }

    void withoutAHelpPageOpenOnlyCloses_data()
    {
        QTest::addColumn<QString>("address");
        // A null address and a file address must end alike: the window closes and the opener is
        // not called.
        QTest::newRow("none") << QString();
        QTest::newRow("not a web page") << QStringLiteral("file:///etc/passwd");
    }
    void withoutAHelpPageOpenOnlyCloses()
    {
        QFETCH(QString, address);
        m_context.defaults().localStorage().setValue(SettingsKeys::screenCaptureHelpURL, address);
        contentOf(ScreenPermissionsView::showWindow(m_context.context()))->openButton()->click();
        QVERIFY(permissionWindows().isEmpty());
        QVERIFY(m_opened.isEmpty());
    }

    void cancelAndEscClose()
    {
        contentOf(ScreenPermissionsView::showWindow(m_context.context()))->cancelButton()->click();
        QVERIFY(permissionWindows().isEmpty());

        // A new window is needed because Cancel closed the first; this also shows that the window
        // can be opened again after a cancel.
        QWidget *window = ScreenPermissionsView::showWindow(m_context.context());
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(permissionWindows().isEmpty());
        QVERIFY(m_opened.isEmpty());
    }

    void screenshots()
    {
        // The look becomes part of the file name, so one look's picture doesn't overwrite
        // another's. Closing the window at the end of each round lets the next look build a new
        // one.
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            QWidget *window = ScreenPermissionsView::showWindow(m_context.context());
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(window->grab().save(dir.filePath(QStringLiteral("capture-permission-%1.png").arg(look))));
            window->close();
        });
    }

private:
    TemporaryAppContext m_context;
    QList<QPair<QUrl, bool>> m_opened;
};

QTEST_MAIN(tst_ScreenPermissionsView)
#include "tst_ScreenPermissionsView.moc"
