#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class SettingsStore;

// Keeps a window's frame in the settings under a name ("windowFrame/<name>"): written whenever the shown
// window moves, is resized or is hidden, and read back with restore().
class FrameAutosave : public QObject
{
    Q_OBJECT
public:
    enum class Restored { nothingSaved, restored, unreadable };

    FrameAutosave(QWidget *window, SettingsStore &store, const QString &name);

    // Puts the window at its saved frame.
    Restored restore();
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    SettingsStore &m_store;
    QString m_key;
};
