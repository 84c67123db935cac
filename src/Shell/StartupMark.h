#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

// For the start-up benchmark: with ORBEL_STARTUP_MARK naming a file, the main chat page keeps the time its
// first frame showing a conversation was made (StartupMarkScript.h), and that time (ms since the epoch) is
// written to the file once the page has it. The page is asked every 10 ms; nothing is done without the
// variable. With ORBEL_FIRST_WINDOW_MARK naming a file, the time the first window's first frame went to the
// display (FirstWindowFrame; in a fresh home the new user's guide) is written there.
class StartupMark : public QObject
{
    Q_OBJECT
public:
    static void installIfAsked(QObject *parent);

private:
    // Past this no window counts as the first one (the benchmark has given up long before).
    static constexpr int kFirstWindowLimitMs = 60000;

    StartupMark(QString path, QObject *parent);
    void poll();

    QString m_path;
    QTimer m_poll;
    QElapsedTimer m_asked; // while a question is out
};
