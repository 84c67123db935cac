// The program behind OtherX11Client: one window at the geometry given as "x y width height"; prints
// "ready" and its window id once the window is exposed and runs until killed. With a fifth argument the
// window is an ordinary (managed) text editor holding that text, which offers what the mouse selects as
// PRIMARY, as editors do; "--secret" after it marks that selection secret, as password managers do.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.size() > 7)
        return 2;
    const QRect geometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    std::unique_ptr<QWidget> window;
    if (args.size() == 5) {
        window = std::make_unique<QWidget>(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    } else {
        auto editor = std::make_unique<QPlainTextEdit>(args[5]);
        editor->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        QFont font = editor->font();
        font.setPixelSize(20);
        editor->setFont(font);
        if (args.size() == 7 && args[6] == QLatin1String("--secret")) {
            QClipboard *clipboard = QGuiApplication::clipboard();
            QObject::connect(clipboard, &QClipboard::selectionChanged, clipboard, [clipboard] {
                const QMimeData *own = clipboard->mimeData(QClipboard::Selection);
                if (!clipboard->ownsSelection() || !own || own->hasFormat(QStringLiteral("x-kde-passwordManagerHint")))
                    return;
                auto *marked = new QMimeData;
                marked->setText(own->text());
                marked->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
                clipboard->setMimeData(marked, QClipboard::Selection);
            });
        }
        window = std::move(editor);
    }
    window->setObjectName(QStringLiteral("otherX11Client"));
    window->setGeometry(geometry);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    std::printf("ready %llu\n", static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
    return app.exec();
}
