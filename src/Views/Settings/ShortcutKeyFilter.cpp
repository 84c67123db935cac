#include "Views/Settings/ShortcutKeyFilter.h"

#include "Foundation/Keys/VirtualKeyTableKeysym.h"
#include "Models/Settings/ShortcutRecorder.h"

#include <QGuiApplication>
#include <QKeyEvent>

ShortcutKeyFilter::ShortcutKeyFilter(ShortcutRecorder &recorder, QObject *parent)
    : QObject(parent)
    , m_recorder(recorder)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (m_installed && state != Qt::ApplicationActive)
            m_recorder.applicationDeactivated();
    });
}

void ShortcutKeyFilter::install()
{
    if (m_installed)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void ShortcutKeyFilter::remove()
{
    if (!m_installed)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    m_installed = false;
}

bool ShortcutKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const std::optional<VirtualKey> known = VirtualKeyTable::byKeysym(key->nativeVirtualKey());
    if (!known || !m_recorder.isRecording())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken as the focused widget's own key: no shortcut of the program acts on it.
        event->accept();
        return true;
    }
    // A key event passes the filter once for its window and again for each widget on its way: it is fed
    // at the window, where it arrives first, and goes no further.
    if (!watched->isWindowType())
        return false;
    // The X server repeats a held key as release and press pairs: the key is still held.
    if (key->isAutoRepeat())
        return true;
    return m_recorder.handleKey(type == QEvent::KeyPress ? ShortcutRecorder::KeyKind::press
                                                         : ShortcutRecorder::KeyKind::release,
                                known->code);
}
