#pragma once

#include <QObject>
#include <QPointer>

class ManagedObjectContext;

// Ends the program on every quit request: Ctrl+Q in any of its windows, the tray's Quit, SIGTERM and the
// session's end (the last three reach the application as a quit request). Qt would first ask each window to
// close and give up when one refuses; the main window refuses because a user's close only hides it, so here
// the request is answered by ending at once, after saving `drafts` (the view context, where the open
// conversation's draft is written as it is typed and not saved otherwise).
class ProgramQuit : public QObject
{
    Q_OBJECT
public:
    explicit ProgramQuit(ManagedObjectContext *drafts, QObject *parent = nullptr);
    ~ProgramQuit() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void end();

    QPointer<ManagedObjectContext> m_drafts;
    bool m_ending = false;
};
