#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class AppContext;
class SelectScreenTextBarManage;

// The text toolbar's close menu: where it opens beside the toolbar, showing and hiding it (the manager's
// closeMenuShowing says whether it shows), and its three entries, which stop the toolbar for the program of
// the selection, for this run, or for good. Coordinates are y-up screen points. Main thread.
class TextBarCloseMenu : public QObject
{
    Q_OBJECT
public:
    // The menu's panel as the menu moves it; the views implement it.
    class Window
    {
    public:
        virtual ~Window() = default;
        virtual QRectF frame() const = 0;
        virtual void setFrameOrigin(const QPointF &origin) = 0;
        // Raised in front without taking the focus.
        virtual void orderFront() = 0;
        virtual void orderOut() = 0;
        virtual bool isVisible() const = 0;
    };
    struct Screen
    {
        QRectF frame;
        // Without the panels.
        QRectF visibleFrame;
    };
    struct Surroundings
    {
        // The menu's panel of the shown toolbar; null when there is none.
        std::function<std::unique_ptr<Window>()> findMenu;
        std::function<QPointF()> pointer;
        std::function<QList<Screen>()> screens;
    };

    static inline const QString curApp = QStringLiteral("cur_app");
    static inline const QString oneTime = QStringLiteral("one_time");
    static inline const QString feature = QStringLiteral("feature");

    TextBarCloseMenu(SelectScreenTextBarManage &manager, AppContext &context, Surroundings surroundings,
                     QObject *parent = nullptr);

    bool isShowing() const;
    // Opens the menu below the toolbar (above it near the screen's bottom); nothing without the toolbar, a
    // screen under the pointer or the panel, or while the toolbar is not fully shown.
    void show();
    void hide();

    // Where the menu of `menuSize` opens beside the toolbar's frame on `screen`.
    static QPointF origin(const QRectF &toolbar, const QSizeF &menuSize, const Screen &screen);

    // The entries.
    void disableForThisApp();
    void disableUntilNextLaunch();
    void disableFeature();

private:
    void clearSelection();

    SelectScreenTextBarManage &m_manager;
    AppContext &m_context;
    Surroundings m_surroundings;
};
