// The floor of the start-up benchmark: a Qt Widgets hello-world built with the same Qt. It shows a label
// and a tray icon, then opens a file in its data folder, the point the benchmark times, as the program
// opens its store. With ORBEL_FIRST_WINDOW_MARK naming a file, it writes there the time its window's first
// frame went to the display, as the program does for its first window.
#include "Shell/FirstWindowFrame.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString firstWindow = qEnvironmentVariable("ORBEL_FIRST_WINDOW_MARK");
    if (!firstWindow.isEmpty())
        FirstWindowFrame::after(
            60000, [](const QWidget *) { return true; },
            [firstWindow] {
                QSaveFile mark(firstWindow);
                if (mark.open(QIODevice::WriteOnly) &&
                    mark.write(QByteArray::number(double(QDateTime::currentMSecsSinceEpoch()), 'f', 3)) >= 0)
                    mark.commit();
            });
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
