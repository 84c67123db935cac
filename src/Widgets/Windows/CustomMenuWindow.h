#pragma once

#include "Widgets/Windows/KSPanel.h"

#include <QPointer>

class DelayScheduler;
class MouseMonitor;

// A window for a menu the program draws itself. Once monitoring, every left or right button release outside
// its frame, in this program or another, posts "CustomMenuWindow.closeWindow" (payload: the window) on the
// notification centre, from 0.1 s after the start on; a transparent backdrop over the parent window takes
// the clicks and drags meant for it meanwhile. Placing, filling and closing the window are the opener's
// job. The window never takes the keyboard. Hiding or destroying it removes the monitors and the backdrop.
class CustomMenuWindow : public KSPanel
{
    Q_OBJECT
public:
    static constexpr int armDelayMs = 100;
    static inline const QString closeWindowNotification = QStringLiteral("CustomMenuWindow.closeWindow");

    explicit CustomMenuWindow(QWidget *parent = nullptr);
    // `local` watches this program's windows, `global` the others' (the shared monitors by default).
    CustomMenuWindow(QWidget *parent, DelayScheduler &scheduler, MouseMonitor &local, MouseMonitor &global);
    ~CustomMenuWindow() override;

    // The frame of the button that opened the menu, for the opener's placement.
    QRect buttonFrame() const { return m_buttonFrame; }
    void setButtonFrame(const QRect &frame) { m_buttonFrame = frame; }

    void startMonitoring();
    bool isArmed() const { return m_armed; }
    // The backdrop while monitoring with a parent window.
    QWidget *backdrop() const { return m_backdrop; }

    // Posts the close notification when armed and `screenPos` lies outside the frame.
    void checkOutsideClick(const QPointF &screenPos);

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopMonitoring();

    DelayScheduler &m_scheduler;
    MouseMonitor &m_local;
    MouseMonitor &m_global;
    int m_localToken = 0;
    int m_globalToken = 0;
    QPointer<QWidget> m_backdrop;
    QRect m_buttonFrame;
    bool m_armed = false;
    int m_generation = 0;
};
