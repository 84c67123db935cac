// The floor of the start-up benchmark's conversation figures: an empty web-engine window. A Qt Widgets
// program built with the same Qt that shows a web view with a one-line page, rendered in software as the
// program renders, and writes the file named by ORBEL_STARTUP_MARK once that line is on the visible page
// and a frame has been painted since (asked every 10 ms, as the program is asked).
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWebEngineView>

namespace {
const char *const kShownAndPainted =
    "(() => { if (window.__startMark === 2) return true;"
    " if (!window.__startMark && document.visibilityState === 'visible'"
    "     && document.querySelector('article')) {"
    "   window.__startMark = 1;"
    "   requestAnimationFrame(() => requestAnimationFrame(() => { window.__startMark = 2; })); }"
    " return false; })()";
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(1000, 700);
    view.setHtml(QStringLiteral("<!doctype html><main id=transcript><article>Hello</article></main>"));
    view.show();
    const QString path = qEnvironmentVariable("ORBEL_STARTUP_MARK");
    QTimer poll;
    bool asking = false;
    QObject::connect(&poll, &QTimer::timeout, &view, [&] {
        if (asking || path.isEmpty())
            return;
        asking = true;
        view.page()->runJavaScript(QString::fromLatin1(kShownAndPainted), [&](const QVariant &done) {
            asking = false;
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
