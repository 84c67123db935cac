#pragma once

#include "Foundation/PassthroughSubject.h"
#include "App/Links/OrbelManagerLink.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <memory>

class AppContext;
class DelayScheduler;
class IconManager;
class PinViewModel;
class SettingsStore;
class SideBarDesktop;
class SideBarLinks;
class SideBarWindow;

// The side bar's panel ("orbelBar"): when it may open, where and how it slides in and out at a screen
// edge, its hiding on a click elsewhere, its snapping back to an edge after a drag, and its pinned state,
// in which it floats where the user left it. All arithmetic is in the y-up screen space. One for the run,
// on the main thread; the app manager sets it up, the icon manager opens and closes it.
class OrbelManager : public QObject, public OrbelManagerLink
{
    Q_OBJECT
    Q_PROPERTY(QSizeF nomalSize READ nomalSize NOTIFY nomalSizeChanged)
    Q_PROPERTY(bool userNailed READ userNailed WRITE setUserNailed NOTIFY userNailedChanged)
public:
    // Radii of the panel's left and right corners.
    struct Corners
    {
        qreal left = 0;
        qreal right = 0;
        bool operator==(const Corners &other) const = default;
    };

    static constexpr double slideSeconds = 0.22;
    static constexpr int slideMs = 220;
    static constexpr int flashMs = 100;
    static constexpr qreal snapDistance = 30;
    static constexpr qreal cornerRadius = 12;
    static constexpr qreal autoHideMargin = 10;

    // Sizes from the screens present now.
    OrbelManager(AppContext &context, SideBarDesktop &desktop, SideBarLinks &links, DelayScheduler &scheduler,
                 QObject *parent = nullptr);
    ~OrbelManager() override;

    // The launcher icon's manager, whose side the panel follows and whose monitors it listens to.
    void setIconManager(IconManager *icon) { m_icon = icon; }

    // Makes the panel, observes it, and parks it hidden on the next turn of the main loop.
    void setUp() override;
    void createPanel();
    void observePanel();
    void parkHidden();

    // Slides the side bar in at the right (`onRight`) or left edge of `screen`.
    void show(const QRectF &screen, bool onRight);
    // Slides it out to the nearer edge; `force` lets it start while another slide runs.
    void hide(bool force);
    void flashPinned();
    void moveToScreen(const QRectF &screen);
    // After a drag (`force` false) or unpinning (`force` true): back to a near edge, or pinned.
    void snapToEdge(bool force);
    bool canShow() const;
    // True from the panel's set-up until the side bar first opens: the side bar's chat (its page and input) is
    // made then, not with the hidden panel.
    bool waitsForFirstShow() const { return m_panelMade && !m_appeared; }
    // The frame of the screen the panel is on (the zero rectangle when none).
    QRectF panelScreen() const;

    SideBarWindow *panel() const { return m_panel.get(); }
    // The pin over the panel's top edge (attached when the panel is made).
    PinViewModel &pin() const { return *m_pin; }
    // The panel's window on the desktop (null before set-up).
    QObject *orbelBarWindow() const override;
    void setBarWindowAlpha(qreal alpha) override;
    QSizeF nomalSize() const { return m_nomalSize; }
    QSizeF maxSize() const { return m_maxSize; }
    QRectF mainFrame() const { return m_mainFrame; }
    QRectF screenFrame() const { return m_screenFrame; }
    Corners corners() const { return m_corners; }
    bool userNailed() const { return m_userNailed; }
    void setUserNailed(bool nailed) override;
    bool orbelAnimate() const { return m_orbelAnimate; }
    bool orbelBarWindowMoved() const { return m_orbelBarWindowMoved; }
    void setOrbelBarWindowMoved(bool moved) { m_orbelBarWindowMoved = moved; }
    // While set, hide() does nothing (a screen capture or an image picker runs from the side bar).
    bool prohibitionClose = false;

    // true right after a show has started, false when a hide starts. (orbelBarShowed, of the link: true once
    // a show has finished, false once a hide has finished.)
    PassthroughSubject<bool> orbelBarAppeareChange;

Q_SIGNALS:
    void nomalSizeChanged();
    void userNailedChanged();
    void cornersChanged();

private:
    void finishShow();
    void didShow();
    void finishHide();
    void didHide();
    void hideIfMouseLeft();
    void panelFrameChanged(const QRectF &frame);

    AppContext &m_context;
    SettingsStore &m_settings;
    SideBarDesktop &m_desktop;
    SideBarLinks &m_links;
    DelayScheduler &m_scheduler;
    IconManager *m_icon = nullptr;
    std::unique_ptr<SideBarWindow> m_panel;
    std::unique_ptr<PinViewModel> m_pin;
    bool m_observing = false;
    QSizeF m_nomalSize;
    QSizeF m_maxSize;
    QRectF m_mainFrame;
    QRectF m_screenFrame;
    bool m_orbelBarWindowMoved = false;
    bool m_userNailed = false;
    Corners m_corners;
    bool m_orbelAnimate = false;
    bool m_panelMade = false;
    bool m_appeared = false;
};
