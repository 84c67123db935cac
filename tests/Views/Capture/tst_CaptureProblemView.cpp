/*
 * Shows the window that explains a failed screen capture and checks its words, its replacement by
 * a newer one and both ways to close it. Tests look at the live top-level windows through
 * problemWindows(), so a second window left open by mistake would be noticed. cleanup() closes
 * those windows after each test and each data row.
 */
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"

#include "Views/Capture/CaptureProblemView.h"
#include "Views/Guides/GuideButton.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTest>

namespace {
// Only visible windows count. One that has been closed but not yet deleted is left out, which is
// why tests can expect an empty list directly after closing. The result is a list of its own, so
// callers may close windows while going through it.
QList<QWidget *> problemWindows()
{
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String(CaptureProblemView::windowIdentifier))
            windows.append(window);
    }
    return windows;
}

// Finds the content view inside its window and passes a null window on as null.
CaptureProblemView *contentOf(QWidget *window)
{
    return window ? window->findChild<CaptureProblemView *>() : nullptr;
}
} // namespace

// What a capture without the desktop's picture says: which of the portal's failures it was and what to do,
// in one window at a time, closed by OK or Esc.
class tst_CaptureProblemView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_context.make(); }
    void cleanup()
    {
        for (QWidget *window : problemWindows())
            window->close();
        QTRY_VERIFY(problemWindows().isEmpty());
    }

    // Failed, timed out and bad picture share one title, so only the explanation tells them apart.
    // The last column is a fragment that the explanation must contain, not its full text.
    void eachProblemSaysWhatToDo_data()
    {
        QTest::addColumn<CaptureProblem>("problem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("says");
        QTest::newRow("no portal") << CaptureProblem::noPortal << QStringLiteral("Screen Capture Unavailable")
                                   << QStringLiteral("Screen capture needs the desktop portal (xdg-desktop-portal "
                                                     "and your desktop's back end)");
        QTest::newRow("declined") << CaptureProblem::declined << QStringLiteral("Screen Capture Declined")
                                  << QStringLiteral("To allow it, click the screenshot button again and choose Allow");
        QTest::newRow("failed") << CaptureProblem::failed << QStringLiteral("Screen Capture Failed")
                                << QStringLiteral("could not take the screenshot");
        QTest::newRow("timed out") << CaptureProblem::timedOut << QStringLiteral("Screen Capture Failed")
                                   << QStringLiteral("did not answer the screenshot request within a minute");
        QTest::newRow("bad picture") << CaptureProblem::badPicture << QStringLiteral("Screen Capture Failed")
                                     << QStringLiteral("nothing was attached");
    }
    void eachProblemSaysWhatToDo()
    {
        QFETCH(CaptureProblem, problem);
        QFETCH(QString, title);
        QFETCH(QString, says);
        QCOMPARE(CaptureProblemView::title(problem), title);
        QVERIFY2(CaptureProblemView::explanation(problem).contains(says),
                 qPrintable(CaptureProblemView::explanation(problem)));
        // Never the X11 permission window's words.
        QVERIFY(!CaptureProblemView::explanation(problem).contains(QStringLiteral("Permission")));
        QWidget *window = CaptureProblemView::showWindow(problem);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The button must sit inside the content view, since the other tests reach it from there.
        QVERIFY(contentOf(window)->isAncestorOf(contentOf(window)->okButton()));
    }

    void oneWindowClosedByOkOrEsc()
    {
        // Showing the second problem hides the first window at once but deletes it later. Hence
        // the list is compared directly, while the QPointer is given time to turn null.
        QPointer<QWidget> first = CaptureProblemView::showWindow(CaptureProblem::noPortal);
        QWidget *second = CaptureProblemView::showWindow(CaptureProblem::declined);
        QCOMPARE(problemWindows(), QList<QWidget *>{second});
        QTRY_VERIFY(!first);
        QCOMPARE(CaptureProblemView::findWindow(), second);
        contentOf(second)->okButton()->click();
        QVERIFY(problemWindows().isEmpty());

        QWidget *window = CaptureProblemView::showWindow(CaptureProblem::failed);
        // The window must be active and not merely exposed, because a key press comes next.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(problemWindows().isEmpty());
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            for (const auto &[problem, name] : {std::pair{CaptureProblem::noPortal, "no-portal"},
                                                std::pair{CaptureProblem::declined, "declined"}}) {
                QWidget *window = CaptureProblemView::showWindow(problem);
                QVERIFY(QTest::qWaitForWindowExposed(window));
                QVERIFY(window->grab().save(
                    dir.filePath(QStringLiteral("capture-%1-%2.png").arg(QLatin1String(name), look))));
                // Each window is closed before the next problem is shown, so every picture is
                // taken with a single window open.
                window->close();
            }
        });
    }

private:
    // Shared by all tests, with make() called again before each one.
    TemporaryAppContext m_context;
};

QTEST_MAIN(tst_CaptureProblemView)
#include "tst_CaptureProblemView.moc"
