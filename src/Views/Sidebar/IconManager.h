#pragma once

#include "Foundation/PassthroughSubject.h"
#include "App/Links/IconManagerLink.h"
#include "Platform/MouseMonitor.h"

#include <QFont>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class AppContext;
class DelayScheduler;
class GlobalStatus;
class OrbelManager;
class SettingsStore;
class SideBarDesktop;
class SideBarLinks;
class SideBarWindow;

// The launcher icon ("iconBar"): a small panel at the left or right screen edge with the logo and the
// side bar's hot key. Pinned it stays in view on the screen under the pointer; unpinned it waits beyond
// the edge and slides in when the pointer touches that edge. It can be dragged; dropped, it glides back to
// the nearer side edge, and its side and height are kept across runs. It also runs the side bar's mouse
// monitors: every press goes out on mouseDownSubject, a drag of the side-bar panel ends in a snap to an
// edge, and Ctrl+Q quits. All arithmetic is in the y-up screen space. One for the run, on the main thread;
// the app manager makes its window and starts it.
class IconManager : public QObject, public IconManagerLink
{
    Q_OBJECT
    Q_PROPERTY(bool pined READ pined WRITE setPined NOTIFY stateChanged)
    Q_PROPERTY(bool isRight READ isRight WRITE setOnRight NOTIFY stateChanged)
    Q_PROPERTY(bool iconShowed READ iconShowed WRITE setIconShowed NOTIFY stateChanged)
    Q_PROPERTY(bool hover READ hover NOTIFY stateChanged)
    Q_PROPERTY(bool pinHover READ pinHover NOTIFY stateChanged)
    Q_PROPERTY(bool iconAutoMove READ iconAutoMove NOTIFY stateChanged)
    Q_PROPERTY(bool iconWindowMoved READ iconWindowMoved NOTIFY stateChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth WRITE setContentWidth NOTIFY stateChanged)
public:
    // The event types of the monitors: the mouse monitor's, and a key press.
    enum class Event {
        leftMouseDown = 1,
        leftMouseUp = 2,
        rightMouseDown = 3,
        rightMouseUp = 4,
        mouseMoved = 5,
        leftMouseDragged = 6,
        rightMouseDragged = 7,
        keyDown = 10,
    };

    static constexpr QSizeF minSize{200, 110};
    static constexpr qreal contentHeight = 48;
    static constexpr int autoMoveMs = 200;
    static constexpr int settleMs = 500;
    static constexpr int guardMs = 50;
    static constexpr double dropGlideSeconds = 0.25;
    static constexpr qreal edgeZone = 100;
    static constexpr qreal leaveStrip = 160;
    static constexpr qreal triggerStrip = 10;
    static constexpr qreal pinSize = 16;

    // Reads the stored side, height and pin state; measures the hot key.
    IconManager(AppContext &context, GlobalStatus &status, SideBarDesktop &desktop, SideBarLinks &links,
                DelayScheduler &scheduler, QObject *parent = nullptr);
    ~IconManager() override;

    void setSideBar(OrbelManager *orbel) { m_orbel = orbel; }

    void createIconWindow() override;
    // Installs the monitors and subscriptions. The global monitor runs only while the side-bar switch is on.
    void startObserving() override;
    void setIconWindowAlpha(qreal alpha) override;

    // Opens or closes the side bar (icon click, hot key).
    void toggleSideBar();
    // Brings up the side bar for a chat to be shown there.
    void presentSideBar() override;
    // Opens the side bar on the screen under the pointer, at the icon's edge.
    void showSideBar();
    // A pinned icon comes into view on the screen under the pointer.
    void showOnMouseScreen(bool force);
    void showIcon(const QRectF &screen, bool force);
    void hideIcon();
    void placeAfterDrag();
    void saveRatioY(const QRectF &target);
    void followMouseAtEdge();
    void updateHover();

    // The icon view's two buttons: the icon (toggles the side bar) and its pin.
    void tapIcon();
    void tapPin();
    // The hot-key text changed: measures it again and places a pinned icon for its new width.
    void updateShortcut();

    // The monitors' handlers.
    void handleGlobalEvent(MouseMonitor::EventType type);
    void handleLocalEvent(Event type);
    void handleLocalKey(int key, Qt::KeyboardModifiers modifiers);

    PassthroughSubject<QPointF> mouseDownSubject;

    SideBarWindow *iconBarWindow() const { return m_panel.get(); }
    QRectF mainFrame() const { return m_mainFrame; }
    QRectF screenFrame() const { return m_screenFrame; }
    QString shortcut() const { return m_shortcut; }
    qreal contentWidth() const { return m_contentWidth; }
    void setContentWidth(qreal width);
    qreal tipMessageWidth() const { return m_tipMessageWidth; }
    float iconRatioY() const { return m_iconRatioY; }
    bool pined() const { return m_pined; }
    void setPined(bool pined);
    bool isRight() const { return m_isRight; }
    // Stores the side under "icon_isRight".
    void setOnRight(bool right);
    bool iconShowed() const { return m_iconShowed; }
    void setIconShowed(bool showed);
    bool hover() const { return m_hover; }
    bool pinHover() const { return m_pinHover; }
    bool iconAutoMove() const { return m_iconAutoMove; }
    bool iconWindowMoved() const { return m_iconWindowMoved; }
    bool disable() const { return m_disable; }
    Event lastEventType() const { return m_lastEventType; }

    // The hot-key text's font (16 points, light) and width in it; the pin tip's font and text.
    static QFont shortcutFont();
    static qreal shortcutTextWidth(const QString &text);
    static QFont tipFont();
    static QString pinTipText(bool pined);

Q_SIGNALS:
    // Any state the icon view draws changed.
    void stateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool switchOn() const;
    bool signInAllows() const;
    QRectF panelScreen() const;
    void setHover(bool hover);
    void setPinHover(bool pinHover);
    void setIconAutoMove(bool autoMove);
    void setIconWindowMoved(bool moved);
    void savePinned(bool old);
    void endOfDrag();
    void iconFrameChanged(const QRectF &frame);
    void iconFrameSettled();
    void sideBarShownChanged(bool shown);
    void switchChanged(bool enabled, bool byUser);
    void setPinnedBySwitch(bool enabled);

    AppContext &m_context;
    GlobalStatus &m_status;
    SettingsStore &m_settings;
    SideBarDesktop &m_desktop;
    SideBarLinks &m_links;
    DelayScheduler &m_scheduler;
    OrbelManager *m_orbel = nullptr;
    std::unique_ptr<SideBarWindow> m_panel;
    int m_globalToken = 0;
    int m_localToken = 0;
    bool m_observing = false;
    quint64 m_frameGeneration = 0;

    QString m_shortcut;
    qreal m_contentWidth = contentHeight;
    qreal m_tipMessageWidth = 0;
    QRectF m_mainFrame{5000, 5000, minSize.width(), minSize.height()};
    QRectF m_screenFrame;
    QRectF m_iconWindowWillMoveFrame;
    bool m_iconWindowMoved = false;
    bool m_iconAutoMove = false;
    bool m_disable = false;
    Event m_lastEventType = Event::leftMouseDown;
    bool m_pined = true;
    bool m_isRight = true;
    float m_iconRatioY = 0.8f;
    bool m_iconShowed = false;
    bool m_hover = false;
    bool m_pinHover = false;
};
