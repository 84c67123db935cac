#pragma once

#include <QStringList>

#include "RecordingMouseMonitor.h"
#include "Views/Sidebar/SideBarDesktop.h"
#include "Views/Sidebar/SideBarGeometry.h"
#include "Views/Sidebar/SideBarLinks.h"
#include "Views/Sidebar/SideBarWindow.h"

#include <algorithm>

#include <QPointer>

// A side-bar panel that only keeps what it is told, in the managers' y-up space: every frame it is given
// (with whether it was animated and over how long), its alpha, and whether it is in front or has the
// keyboard. moveByUser() stands for the user dragging it.
class FakeSideBarWindow : public SideBarWindow
{
public:
    struct FrameChange
    {
        QRectF frame;
        bool animate;
        double seconds;
        bool operator==(const FrameChange &other) const = default;
    };

    explicit FakeSideBarWindow(const QRectF &frame)
        : m_frame(frame)
    {}

    QObject *nativeWindow() const override { return nullptr; }
    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame, bool animate) override
    {
        frames.append({frame, animate, m_time});
        change(frame);
    }
    double animationTime() const override { return m_time; }
    void setAnimationTime(double seconds) override { m_time = seconds; }
    qreal alphaValue() const override { return m_alpha; }
    void setAlphaValue(qreal alpha) override
    {
        if (alpha == m_alpha)
            return;
        m_alpha = alpha;
        Q_EMIT alphaChanged(alpha);
    }
    bool isShown() const override { return m_shown; }
    void setShown(bool shown) override
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        Q_EMIT shownChanged(shown);
    }
    bool isKeyWindow() const override { return key; }
    void orderFront() override { ++frontCount; }
    void makeKeyAndOrderFront() override
    {
        ++frontCount;
        key = true;
    }

    // The user drags the panel to `frame`: the will-move notice, then the new frame.
    void moveByUser(const QRectF &frame)
    {
        Q_EMIT willMove();
        change(frame);
    }

    QList<FrameChange> frames;
    int frontCount = 0;
    bool key = false;

private:
    void change(const QRectF &frame)
    {
        if (frame == m_frame)
            return;
        m_frame = frame;
        Q_EMIT frameChanged(frame);
    }

    QRectF m_frame;
    double m_time = 0.2;
    qreal m_alpha = 1;
    bool m_shown = true;
};

// The desktop of the managers' tests: screens and the pointer set by the test (y up), recording monitors,
// and fake panels.
class FakeSideBarDesktop : public SideBarDesktop
{
public:
    QList<QRectF> screens{QRectF(0, 0, 1920, 1080)};
    QPointF mouse{960, 540};
    RecordingMouseMonitor global;
    RecordingMouseMonitor local;
    QPointer<FakeSideBarWindow> sideBarPanel;
    QPointer<FakeSideBarWindow> iconPanel;
    QPointer<FakeSideBarWindow> pinPanel;
    // false: windows cannot be see-through, and no pin window is made.
    bool compositor = true;
    // false: the compositor places the windows (Wayland); no icon or pin panel is made.
    bool placing = true;

    QList<QRectF> screenFrames() const override { return screens; }
    bool placesWindows() const override { return placing; }
    QPointF mouseLocation() const override { return mouse; }
    // The program's other panels on screen (y up).
    QList<QRectF> ownPanels;
    bool ownPanelOver(const QRectF &frame) const override
    {
        return std::any_of(ownPanels.cbegin(), ownPanels.cend(),
                           [&](const QRectF &panel) { return panel.intersects(frame); });
    }
    MouseMonitor &globalMonitor() override { return global; }
    MouseMonitor &localMonitor() override { return local; }
    std::unique_ptr<SideBarWindow> makeSideBarPanel(OrbelManager &, const QRectF &frame) override
    {
        auto panel = std::make_unique<FakeSideBarWindow>(frame);
        sideBarPanel = panel.get();
        return panel;
    }
    std::unique_ptr<SideBarWindow> makeIconPanel(IconManager &, const QRectF &frame) override
    {
        if (!placing)
            return nullptr;
        auto panel = std::make_unique<FakeSideBarWindow>(frame);
        iconPanel = panel.get();
        return panel;
    }
    std::unique_ptr<SideBarWindow> makePinPanel(PinViewModel &, const QRectF &frame) override
    {
        if (!compositor || !placing)
            return nullptr;
        auto panel = std::make_unique<FakeSideBarWindow>(frame);
        pinPanel = panel.get();
        return panel;
    }
};

// Links that record what the side bar asked of other windows.
class RecordingSideBarLinks : public SideBarLinks
{
public:
    bool updateForced = false;
    std::optional<QRectF> statusItem;
    int guideShown = 0;
    int bootUpPrompts = 0;
    int shakes = 0;
    int quits = 0;
    QStringList hotKeyProblems;
    int invites = 0;

    bool isUpdateForced() const override { return updateForced; }
    std::optional<QRectF> statusItemFrame() const override { return statusItem; }
    void showNewUserGuideWindow() override { ++guideShown; }
    void showBootUpPromptIfDue() override { ++bootUpPrompts; }
    void shakeUpgradeWindow() override { ++shakes; }
    void quit() override { ++quits; }
    void reportHotKeyProblem(const QString &message) override { hotKeyProblems.append(message); }
    void showInviteWindow() override { ++invites; }
};
