#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// What the program started by a test wrote to its logs (under XDG_STATE_HOME), every day's file in order.
inline QString readProgramLogs()
{
    QDir logs(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Orbel/logs"));
    QString text;
    for (const QString &name : logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}
