#include "Shell/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>

void DesktopIdentity::apply()
{
    // The rendered sizes: the window manager takes each one as it is (a scalable icon would reach it only in
    // the toolkit's own default sizes).
    QIcon icon;
    for (const int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/orbel-%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
}
