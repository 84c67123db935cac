#pragma once

#include "Foundation/ScreenSpaces.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

class QScreen;

// The screens Qt knows, each numbered for the run in the order it appeared (a number is never given
// twice). On X11 a screen shows a full-screen program when its frontmost window (the topmost viewable
// client of "_NET_CLIENT_LIST_STACKING" whose centre lies on it; the program's own windows, docks and
// the desktop left aside) carries "_NET_WM_STATE_FULLSCREEN"; root changes of "_NET_ACTIVE_WINDOW" and
// "_NET_CLIENT_LIST_STACKING" announce windowsChanged(), of "_NET_CURRENT_DESKTOP" desktopChanged().
// Elsewhere no screen shows one.
class DesktopScreenSpaces : public ScreenSpaces, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit DesktopScreenSpaces(QObject *parent = nullptr);
    ~DesktopScreenSpaces() override;

    QList<Screen> screens() const override;
    QSet<quint32> fullScreenNumbers() const override;
    std::optional<quint32> screenOf(const QObject *window) const override;
    QPoint cursorPosition() const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void number(QScreen *screen);
    void screenGone(QScreen *screen);
    void announceScreens();
    void watchRoot();

    QHash<const QScreen *, quint32> m_numbers;
    quint32 m_next = 1;
    bool m_x11 = false;
};
