/*
 * One ShellTextTools runs inside the test while other X clients show text at fixed places, and
 * xdotool moves the real pointer over them. What the detector publishes is collected in
 * m_published, which init() empties before each test, so a test drags and then compares the list.
 * The clients differ in their start flags, and each flag leads the detector down another path:
 * PRIMARY, a copy through the clipboard, or no text at all. Tests expecting nothing wait for
 * releaseSettled instead of for a text.
 */
#include "OtherX11Client.h"
#include "TemporaryAppContext.h"
#include "Xdotool.h"

#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Shell/ShellTextTools.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Text selected with the mouse in another X client, as a user would: the toolbar comes without taking the
// other program's focus, and the selection's text is what the program offers as PRIMARY.
class tst_ShellTextTools : public QObject
{
    Q_OBJECT
    TemporaryAppContext m_temp;
    std::unique_ptr<ShellTextTools> m_tools;
    OtherX11Client m_editor;
    OtherX11Client m_secret;
    OtherX11Client m_plain;
    OtherX11Client m_unlit;
    OtherX11Client m_terminal;
    // The texts published since init(), in order; a text published twice appears twice.
    QStringList m_published;

    // Valid from initTestCase(), which makes m_tools, until cleanupTestCase() resets it.
    MouseSelectedText &detector() { return m_tools->manager().selectedTextObj(); }

    // The id as xdotool prints it, in decimal, so it compares directly with
    // QString::number(windowId()). It is empty if xdotool gives no answer.
    static QString activeWindow()
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        process.waitForFinished(5000);
        return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    }

    // A drag along the first line of a client's text, from its left margin to past its end.
    static void dragAcross(const OtherX11Client &client)
    {
        // For a client at x 200, y 200 and 700 wide, right() is 899: the button goes down at (205,
        // 216), the pointer passes (400, 216) and the button comes up at (879, 216). The stop on
        // the way gives the client motion with the button held, which makes this a drag and not
        // two distant clicks. The toolbar test works out its expected x from the same release
        // point, 879 - 68 = 811.
        const QRect g = client.geometry();
        const int y = g.y() + 16;
        xdotool({"mousemove", QString::number(g.x() + 5), QString::number(y), "mousedown", "1"});
        xdotool({"mousemove", QString::number(g.x() + 200), QString::number(y)});
        xdotool({"mousemove", QString::number(g.right() - 20), QString::number(y), "mouseup", "1"});
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppContext &context = m_temp.make();
        context.loginState.send(AppLoginState::deviceLogin);
        context.textToolEnabled.send(true);
        m_tools = std::make_unique<ShellTextTools>(context, nullptr);
        QVERIFY(detector().available());
        // An empty optional means that the selection was cleared. It is left out, so hiding the
        // toolbar adds no entry to the list.
        detector().selectedText.subscribe(this, [this](const std::optional<QString> &text) {
            if (text)
                m_published.append(*text);
        });
        // The windows must not overlap, or a drag could land in the wrong client. From top to
        // bottom they take y 200 to 299, 380 to 439 (unlit), 500 to 599 (secret), 650 to 709
        // (plain) and 760 to 819 (terminal).
        QVERIFY(m_editor.start(QRect(200, 200, 700, 100), {QStringLiteral("Orbel picks selected words")}));
        QVERIFY(m_secret.start(QRect(200, 500, 700, 100),
                               {QStringLiteral("hunter2 is a secret"), QStringLiteral("--secret")}));
        QVERIFY(m_plain.start(QRect(200, 650, 700, 60),
                              {QStringLiteral("Plain words to copy"), QStringLiteral("--no-primary")}));
        QVERIFY(m_unlit.start(QRect(200, 380, 700, 60),
                              {QStringLiteral("Words that show no highlight"), QStringLiteral("--no-primary"),
                               QStringLiteral("--unlit")}));
        QVERIFY(m_terminal.start(
            QRect(200, 760, 700, 60),
            {QStringLiteral("make all"), QStringLiteral("--no-primary"), QStringLiteral("--terminal")}));
    }

    // What the user copied before: a text and an image.
    static QMimeData *earlierCopy()
    {
        // A new object on each call, because QClipboard::setMimeData() takes ownership of it. It
        // carries two formats so that a restore which kept just the text would be noticed.
        auto *data = new QMimeData;
        data->setText(QStringLiteral("earlier copy"));
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        data->setData(QStringLiteral("image/png"), png);
        return data;
    }

    void init() { m_published.clear(); }

    void aDragShowsTheToolbarAndFocusStays()
    {
        xdotool({"windowactivate", "--sync", QString::number(m_editor.windowId())});
        dragAcross(m_editor);
        QTRY_COMPARE(m_published, QStringList{QStringLiteral("Orbel picks selected words")});
        SelectScreenTextBarWindow *window = findSelectScreenTextBarWindow();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        // Beside the pointer where the drag ended (68 to its left).
        QCOMPARE(window->x(), m_editor.geometry().right() - 20 - 68);
        QCOMPARE(activeWindow(), QString::number(m_editor.windowId()));
        // Qt's view of the same rule: no window of this process has the focus, the toolbar
        // included.
        QVERIFY(!QGuiApplication::focusWindow());

        // Any key in the other program hides it.
        xdotool({"key", "shift"});
        // Hiding is seen as window() turning null, not merely as an invisible window.
        QTRY_VERIFY(!m_tools->manager().window());
        QCOMPARE(detector().selectedText.value(), std::nullopt);
    }

    void aDoubleClickGivesTheWord()
    {
        const QRect g = m_editor.geometry();
        // The point 20 pixels in lies on the first word, and the two clicks come 60 ms apart to
        // count as a double click. The result is that word, not the line.
        xdotool({"mousemove", QString::number(g.x() + 20), QString::number(g.y() + 16), "click", "--repeat",
                 "2", "--delay", "60", "1"});
        QTRY_COMPARE(m_published, QStringList{QStringLiteral("Orbel")});
        xdotool({"key", "shift"});
        QTRY_VERIFY(!m_tools->manager().window());
    }

    void aSecretSelectionGivesNothing()
    {
        // Made before the drag so that the signal can't be missed. Without waiting for it, the
        // checks for an empty list and no toolbar would pass before the detector had looked at the
        // release.
        QSignalSpy settled(&detector(), &MouseSelectedText::releaseSettled);
        dragAcross(m_secret);
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(m_published.isEmpty());
        QVERIFY(!m_tools->manager().window());
    }

    void withoutPrimaryAOwnCopyTakesTheTextAndPutsTheClipboardBack()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        QMimeData *before = earlierCopy();
        // Taken now because the clipboard owns `before` after the next line and may delete it once
        // the copy replaces its contents.
        const QByteArray png = before->data(QStringLiteral("image/png"));
        clipboard->setMimeData(before);
        xdotool({"windowactivate", "--sync", QString::number(m_plain.windowId())});
        dragAcross(m_plain);
        QTRY_COMPARE(m_published, QStringList{QStringLiteral("Plain words to copy")});
        // The copy makes the other client the clipboard's owner, so ownership returns here when
        // the earlier data is set again. Reading mimeData() sooner could give the other client's
        // text.
        QTRY_VERIFY(clipboard->ownsClipboard());
        const QMimeData *after = clipboard->mimeData();
        QCOMPARE(after->text(), QStringLiteral("earlier copy"));
        QCOMPARE(after->data(QStringLiteral("image/png")), png);
        // A wheel step hides it (keys pass unseen for a moment after our own Ctrl+C).
        xdotool({"click", "5"});
        QTRY_VERIFY(!m_tools->manager().window());
    }

    // Nothing changes under the press, but the area shows lines of text: still copied.
    void withoutHighlightTheTextOnScreenDecides()
    {
        QGuiApplication::clipboard()->setMimeData(earlierCopy());
        xdotool({"windowactivate", "--sync", QString::number(m_unlit.windowId())});
        dragAcross(m_unlit);
        QTRY_COMPARE(m_published, QStringList{QStringLiteral("Words that show no highlight")});
        // Polled, since the clipboard may still hold the copied words when the text is published.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("earlier copy"));
    }

    void aTerminalGetsNoKey()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setMimeData(earlierCopy());
        xdotool({"windowactivate", "--sync", QString::number(m_terminal.windowId())});
        // As in the secret test, the signal marks the moment from which an empty list means
        // something.
        QSignalSpy settled(&detector(), &MouseSelectedText::releaseSettled);
        dragAcross(m_terminal);
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(m_published.isEmpty());
        // A Ctrl+C would have made the terminal the clipboard's owner.
        QVERIFY(clipboard->ownsClipboard());
        QCOMPARE(clipboard->text(), QStringLiteral("earlier copy"));
    }

    // A real terminal whose cursor has no name (no cursor theme found, so a core-font cursor): the claim of
    // the window under the pointer makes the selection.
    void aTerminalWithAnUnnamedCursorGivesItsSelection()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty())
            QSKIP("xterm is not installed (scripts/bootstrap installs it)");
        // An empty directory as the sole cursor path leaves no theme to find. It is declared
        // before the process so that it outlasts it.
        QTemporaryDir noThemes;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XCURSOR_PATH"), noThemes.path());
        QProcess terminal;
        terminal.setProcessEnvironment(environment);
        // The window opens at x 950, clear of the clients, which end at x 899. The shell prints
        // one line and then becomes the sleep, so the window stays open and no prompt joins the
        // text.
        terminal.start(QStringLiteral("xterm"),
                       {QStringLiteral("-T"), QStringLiteral("orbel-terminal"), QStringLiteral("-geometry"),
                        QStringLiteral("50x4+950+40"), QStringLiteral("-e"), QStringLiteral("sh"),
                        QStringLiteral("-c"), QStringLiteral("echo terminal words here; exec sleep 600")});
        QVERIFY(terminal.waitForStarted());
        QProcess search;
        // With --sync the search itself waits until a window of that name exists; the first id it
        // prints is used.
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--name"), QStringLiteral("orbel-terminal")});
        QVERIFY(search.waitForFinished(10000));
        const QString window =
            QString::fromLatin1(search.readAllStandardOutput()).split('\n').first().trimmed();
        QVERIFY(!window.isEmpty());
        QTest::qWait(300); // the shell's line is on screen
        // Along the first row, in the terminal's own coordinates (its frame is the window manager's).
        xdotool({"mousemove", "--window", window, "4", "8", "mousedown", "1"});
        xdotool({"mousemove", "--window", window, "100", "8"});
        xdotool({"mousemove", "--window", window, "250", "8", "mouseup", "1"});
        QTRY_COMPARE(m_published, QStringList{QStringLiteral("terminal words here")});
        xdotool({"key", "shift"});
        QTRY_VERIFY(!m_tools->manager().window());
        // Ended here and waited for, as the sleep would otherwise keep the terminal open for ten
        // minutes.
        terminal.kill();
        terminal.waitForFinished(5000);
    }

    // Ends the tools while the clients they watch are still there; left to member order, the
    // clients, declared later, would go first.
    void cleanupTestCase() { m_tools.reset(); }
};

QTEST_MAIN(tst_ShellTextTools)
#include "tst_ShellTextTools.moc"
