#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// On the Shortcuts page where the desktop binds global keys itself (Wayland without the shortcuts portal):
// on GNOME one button adds the two hot keys as its custom shortcuts (the recorded chords running the
// program's commands); elsewhere the commands to bind in the desktop's settings, each with a copy button.
class DesktopShortcutsBox : public QWidget
{
    Q_OBJECT
public:
    struct Command
    {
        QString title;   // "Quick Ask"
        QString command; // what the desktop runs
    };
    // Adds them to the desktop's shortcuts; the words of a failure, or empty.
    using Adder = std::function<QString()>;

    // `add` null: a desktop without a route of its own, the commands are shown.
    DesktopShortcutsBox(const QList<Command> &commands, Adder add, QWidget *parent = nullptr);

private:
    QLabel *m_outcome = nullptr;
};
