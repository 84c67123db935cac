// The floor of the start-up benchmark: a Qt Widgets hello-world built with the same Qt. It shows a label
// and a tray icon, then opens a file in its data folder, the point the benchmark times, as the program
// opens its store.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QStandardPaths>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello"));
    label.show();
    QPixmap dot(16, 16);
    dot.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(dot)};
    tray.show();
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kestrune");
    QDir().mkpath(folder);
    QFile marker(folder + QStringLiteral("/hello.marker"));
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    return app.exec();
}
