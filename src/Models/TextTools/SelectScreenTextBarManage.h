#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Models/TextTools/MouseSelectedText.h"
#include "Models/TextTools/TextBarWindow.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AIPrompt;
class AppContext;
class ManagedObjectContext;

// The text toolbar's manager: owns the selection detector, switches it with the text-tool switch and the
// login state, shows the toolbar at the pointer when a text is selected and hides it when the selection
// goes, also when the pointer leaves the toolbar's zone. Coordinates are y-up screen points. Main thread.
class SelectScreenTextBarManage : public QObject
{
    Q_OBJECT
public:
    // What the manager needs of the desktop and the views.
    struct Surroundings
    {
        std::function<std::unique_ptr<TextBarWindow>()> makeWindow;
        std::function<QPointF()> pointer;
        // The usable area of each screen (panels left out).
        std::function<QList<QRectF>()> availableAreas;
        // The frames of the toolbar's picker and close menu (and their children) that are on screen.
        std::function<QList<QRectF>()> popupFrames;
        // Hands a prompt (none: a free question) and the text to the quick-ask panel at a rectangle.
        std::function<void(AIPrompt *prompt, const QString &text, const QRectF &rect)> ask;
        // Hides the close menu when it shows.
        std::function<void()> hideCloseMenu;
    };

    static constexpr const char *initBarItemKey = "SelectScreenTextBarManage.initBarItem";
    static constexpr const char *showPromptWindowId = "Text.showPromptWindowId";

    // Pins the built-in Explain prompt on the first run (see pinExplainOnFirstRun), subscribes the toolbar to
    // the detector, and answers the detector's question about clicks in the program's own windows.
    SelectScreenTextBarManage(AppContext &context, ManagedObjectContext *store,
                              MouseSelectedText::Probe probe, Surroundings surroundings,
                              QObject *parent = nullptr);
    ~SelectScreenTextBarManage() override;

    // Follows the text-tool switch and the login state from now on.
    void start();

    MouseSelectedText &selectedTextObj() { return *m_detector; }
    // The prompt picker of the toolbar's "more" button is open.
    CurrentValueSubject<bool> showPromptView{false};
    // The close menu is open (its view says so).
    bool closeMenuShowing() const { return m_closeMenuShowing; }
    void setCloseMenuShowing(bool showing) { m_closeMenuShowing = showing; }
    TextBarWindow *window() const { return m_window.get(); }

    void updateBar(const std::optional<QString> &text);
    bool shouldClearSelection() const;
    void pointerMoved();
    void askWithPrompt(AIPrompt *prompt, const QString &text);

    // The toolbar's zone: its frame grown by 30 on the left and the right, 40 below and 10 above.
    static QRectF zone(const QRectF &frame);
    // The toolbar's origin for a pointer at `pointer` after a drag over `dragged`, kept inside `area` when
    // one is given.
    static QPointF placement(const QPointF &pointer, const QSizeF &size, const QRectF &dragged,
                             const std::optional<QRectF> &area);

private:
    void pinExplainOnFirstRun(ManagedObjectContext *store);
    void updateAvailable();

    AppContext &m_context;
    Surroundings m_surroundings;
    std::unique_ptr<MouseSelectedText> m_detector;
    std::unique_ptr<TextBarWindow> m_window;
    bool m_closeMenuShowing = false;
};
