#pragma once

#include <QObject>

class ShortcutRecorder;

// Feeds the recorder the program's own key events while the Shortcuts page is on screen (installed on the
// application on show, removed on hide): each key's X11 keysym becomes its table code; what the recorder
// takes goes no further, shortcut lookups included. The program turning inactive during a recording ends
// the keys still held. No key of another program is read.
class ShortcutKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit ShortcutKeyFilter(ShortcutRecorder &recorder, QObject *parent = nullptr);

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShortcutRecorder &m_recorder;
    bool m_installed = false;
};
