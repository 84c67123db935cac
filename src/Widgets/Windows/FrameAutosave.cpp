/*
 * Saves a window's geometry as text under one settings key, driven by an event filter on the
 * window, and applies it again when restore() is called. The object is the window's child, so it
 * lives no longer than the window.
 */
#include "Widgets/Windows/FrameAutosave.h"

#include "Foundation/Settings/SettingsStore.h"

#include <QEvent>
#include <QWidget>

FrameAutosave::FrameAutosave(QWidget *window, SettingsStore &store, const QString &name)
    : QObject(window)
    , m_window(window)
    , m_store(store)
    , m_key(QStringLiteral("windowFrame/") + name)
{
    window->installEventFilter(this);
}

FrameAutosave::Restored FrameAutosave::restore()
{
    const std::optional<QString> saved = m_store.stringValue(m_key);
    // A missing key and an empty text both count as nothing saved.
    if (!saved || saved->isEmpty() || !m_window)
        return Restored::nothingSaved;
    // saveGeometry() gives binary data; Base64 carries it through the string setting, and this
    // reverses save().
    const QByteArray frame = QByteArray::fromBase64(saved->toLatin1());
    return m_window->restoreGeometry(frame) ? Restored::restored : Restored::unreadable;
}

void FrameAutosave::save()
{
    if (m_window)
        m_store.setValue(m_key, QString::fromLatin1(m_window->saveGeometry().toBase64()));
}

bool FrameAutosave::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        const QEvent::Type type = event->type();
        // Only frames the user sees: the set-up of a window before its first show is not its frame yet.
        if ((type == QEvent::Move || type == QEvent::Resize) && m_window->isVisible())
            save();
        else if (type == QEvent::Hide)
            save();
    }
    return QObject::eventFilter(watched, event);
}
