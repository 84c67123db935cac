// The floor of the start-up benchmark's conversation figures: an empty web-engine window. A Qt Widgets
// program built with the same Qt that shows a web view with a one-line page, rendered in software as the
// program renders, and writes to the file named by ORBEL_STARTUP_MARK the time the first frame showing that
// line on the visible page was made, kept by the program's own mark script and asked for every 10 ms, as
// the program is asked.
#include "Shell/StartupMarkScript.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QWebEngineView view;
    view.resize(1000, 700);
    QWebEngineScript mark;
    mark.setName(QStringLiteral("startupMark"));
    mark.setSourceCode(QString::fromLatin1(kStartupMarkScript));
    mark.setInjectionPoint(QWebEngineScript::DocumentCreation);
    mark.setWorldId(QWebEngineScript::MainWorld);
    mark.setRunsOnSubFrames(false);
    view.page()->scripts().insert(mark);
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
        view.page()->runJavaScript(QString::fromLatin1(kStartupMarkQuestion), [&](const QVariant &made) {
            asked.invalidate();
            if (made.toDouble() <= 0 || !poll.isActive())
                return;
            poll.stop();
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray::number(made.toDouble(), 'f', 3));
            file.commit();
        });
    });
    poll.start(10);
    return app.exec();
}
