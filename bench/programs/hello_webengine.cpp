// The floor of the start-up benchmark's conversation figures: an empty web-engine window. A Qt Widgets
// program built with the same Qt that shows a web view with a one-line page, rendered in software as the
// program renders, and writes the file named by ORBEL_STARTUP_MARK once that line is on the visible page
// and a frame has been painted since (asked every 10 ms, as the program is asked).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEngineView>

namespace {
const char *const kShownAndPainted =
    "(() => { if (window.__startMark === 2) return true;"
    " if (!window.__startMark && document.visibilityState === 'visible'"
    "     && document.querySelector('#transcript .msg')) {"
    "   window.__startMark = 1;"
    "   requestAnimationFrame(() => requestAnimationFrame(() => { window.__startMark = 2; })); }"
    " return false; })()";
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QWebEngineView view;
    view.resize(1000, 700);
    view.setHtml(QStringLiteral("<!doctype html><main id=transcript><div class=msg>Hello</div></main>"));
    view.show();
    const QString path = qEnvironmentVariable("ORBEL_STARTUP_MARK");
    QTimer poll;
    // Asked as the program asks: again when an answer is lost to a change of document.
    QElapsedTimer asked;
    QObject::connect(&poll, &QTimer::timeout, &view, [&] {
        if (path.isEmpty() || (asked.isValid() && !asked.hasExpired(100)))
            return;
        asked.start();
        view.page()->runJavaScript(QString::fromLatin1(kShownAndPainted), [&](const QVariant &done) {
            asked.invalidate();
            if (!done.toBool() || !poll.isActive())
                return;
            poll.stop();
            QFile mark(path);
            mark.open(QIODevice::WriteOnly);
        });
    });
    poll.start(10);
    return app.exec();
}
