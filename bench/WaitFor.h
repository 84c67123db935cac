#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs the event loop for `ms` milliseconds (benchmarks time what happens meanwhile).
inline void waitFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
