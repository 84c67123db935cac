#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

// For the start-up benchmark: with ORBEL_STARTUP_MARK naming a file, that file is written once the main
// chat page shows a conversation (a message in its transcript, the page visible) and has painted a frame
// since. The page is asked every 10 ms; nothing is done without the variable.
class StartupMark : public QObject
{
    Q_OBJECT
public:
    static void installIfAsked(QObject *parent);

private:
    StartupMark(QString path, QObject *parent);
    void poll();

    QString m_path;
    QTimer m_poll;
    QElapsedTimer m_asked; // while a question is out
};
