#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

// Runs xdotool (X11 tests) while this program keeps handling its events, as it would with a real user:
// monitors that ask the server where the pointer is get their answer before the next command moves it.
inline void xdotool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    QVERIFY(process.waitForStarted());
    QTRY_COMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(process.exitCode(), 0);
}
