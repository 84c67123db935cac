#pragma once

#include "Core/QuickAsk/QuickAskPlacement.h"
#include "Foundation/Keys/HotKeyChord.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>

// What the quick-ask manager needs of the desktop, in y-up screen space: the screens and the pointer, the
// one panel window, the global hot key, and the events that open or close the panel. The shell's is made
// of Qt and the platform layer (QtQuickAskDesktop); tests hand in their own. Main thread.
class QuickAskDesktop : public QObject
{
    Q_OBJECT
public:
    // Virtual key codes of the keys the panel's views react to (the stored hot keys' codes).
    enum KeyCode : quint32 { keyReturn = 36, keyEscape = 53, keyDownArrow = 125, keyUpArrow = 126 };
    enum class LocalEvent { keyDown, scrollWheel, mouseMoved };
    // Sees the panel's events before its views; true consumes the event. `key` is a KeyCode for a key
    // down (0 for other keys).
    using LocalHandler = std::function<bool(LocalEvent event, quint32 key)>;
    enum class Focus { panel, otherOwnWindow, none };

    using QObject::QObject;

    virtual QList<QuickAskPlacement::Screen> screens() const = 0;
    virtual QPointF mouseLocation() const = 0;

    // The panel: made once, hidden, and kept for the run; `makePanel` does nothing when it is there.
    virtual bool hasPanel() const = 0;
    virtual void makePanel() = 0;
    virtual bool panelVisible() const = 0;
    virtual bool panelIsKey() const = 0;
    // Brings the panel to the front with the keyboard, for a user's action at server time `userTime` (0:
    // not a hot key).
    virtual void showPanel(quint32 userTime) = 0;
    virtual void closePanel() = 0;
    virtual QRectF panelFrame() const = 0;
    virtual void setPanelFrame(const QRectF &frame) = 0;
    virtual void setPanelAlpha(qreal alpha) = 0;
    // The panel as the full-screen check holds it; null before it is made.
    virtual QObject *panelWindow() const = 0;

    // Registers the chord in place of the last one (releases reach hotKeyReleased); false when the system
    // refuses it, which the desktop reports to the user.
    virtual bool registerHotKey(const HotKeyChord &chord) = 0;
    virtual void dropHotKey() = 0;

    virtual void installLocalMonitor(LocalHandler handler) = 0;
    virtual void removeLocalMonitor() = 0;

    // Starts the signals below that need watching: the global mouse monitor, focus and desktop changes.
    virtual void startWatching() = 0;

Q_SIGNALS:
    void hotKeyReleased(quint32 time);
    // A left or right mouse button went up over another program's window.
    void mouseUpElsewhere(const QPointF &location);
    void focusChanged(QuickAskDesktop::Focus focus);
    // The text selected in another program, read once the panel has the focus where the desktop shows
    // that selection only to the focused window (a Wayland session's primary selection); empty when there
    // is none. Elsewhere never sent.
    void selectionOffered(const QString &text);
    // Another virtual desktop became the current one.
    void desktopChanged();
    void panelResized();
};
