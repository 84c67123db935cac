#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QSocketNotifier;
typedef struct _XDisplay Display;

// What the text tools ask the X server about a selection in another program: who claimed PRIMARY (XFixes
// owner events, read on a connection of its own), whether the pointer shows a text cursor (the XFixes
// cursor name), whether PRIMARY's owner is the window under the pointer, the WM_CLASS class of the client
// window under the pointer, and PRIMARY's text. Nothing of the text is kept or logged here. Does nothing
// outside X11.
class X11SelectionProbe : public QObject
{
    Q_OBJECT
public:
    explicit X11SelectionProbe(QObject *parent = nullptr);
    ~X11SelectionProbe() override;

    bool isAvailable() const { return m_display != nullptr; }

    // How many times PRIMARY changed owner since the probe was made, as far as the server's events have come.
    quint64 primaryClaims();
    // The cursor's name is "xterm", "text" or "ibeam"; an unnamed cursor is not text. On a connection of the
    // calling thread's own (made once a probe exists): any thread.
    static bool cursorIsText();
    // The class part of WM_CLASS of the client window under the pointer; empty when unknown. Any thread, as
    // cursorIsText.
    static QString windowClassUnderPointer();
    // PRIMARY's owner is the client window under the pointer or a window inside it (as a terminal's text
    // area is). Any thread, as cursorIsText.
    static bool primaryOwnedUnderPointer();

    // PRIMARY's text, read on a connection of the calling thread's own within `timeoutMs` (a hung owner
    // gives none), at most `maxBytes`. None as well when the owner marks it secret
    // (x-kde-passwordManagerHint = secret), has no text, or there is no X server. Any thread.
    static std::optional<QString> readPrimary(int timeoutMs, int maxBytes);
    // The screen's pixels in a rectangle (Qt coordinates), read on a connection of the calling thread's
    // own; a null image without X11 or off screen. Any thread.
    static QImage capture(const QRect &rect);

    // Shift, Ctrl, Alt or Super is held.
    bool modifierHeld();
    // Ctrl+C through XTest, as if typed: the program with the focus copies its selection.
    void postCopy();

Q_SIGNALS:
    void primaryClaimed();

private:
    void readEvents();

    Display *m_display = nullptr;
    int m_fixesEvent = 0;
    quint64 m_claims = 0;
    QSocketNotifier *m_notifier = nullptr;
};
