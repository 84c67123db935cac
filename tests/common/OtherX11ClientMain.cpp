// The program behind OtherX11Client: one window at the geometry given as "x y width height"; prints
// "ready" once the window is exposed and runs until killed.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    QWidget window(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    window.setObjectName(QStringLiteral("otherX11Client"));
    window.setGeometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
