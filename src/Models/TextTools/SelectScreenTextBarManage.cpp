/*
 * Shows and hides the toolbar that accompanies a text selected in another program. The detector's
 * selectedText drives it: a non-empty text makes or moves the window in updateBar(), and none or
 * an empty text closes it. Code that wants the bar gone therefore clears the detector's selection
 * instead of closing the window. The detector becomes available through updateAvailable(), from
 * the login state and the setting that start() subscribes to.
 */
#include "Models/TextTools/SelectScreenTextBarManage.h"

#include "App/AppContext.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIPrompt.h"

#include <algorithm>

SelectScreenTextBarManage::SelectScreenTextBarManage(AppContext &context, ManagedObjectContext *store,
                                                     MouseSelectedText::Probe probe,
                                                     Surroundings surroundings, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_surroundings(std::move(surroundings))
    , m_detector(std::make_unique<MouseSelectedText>(context, std::move(probe)))
{
    pinExplainOnFirstRun(store);
    m_detector->selectedText.subscribe(this, [this](const std::optional<QString> &text) { updateBar(text); });
    m_detector->clearSelectedTextBlock = [this] { return shouldClearSelection(); };
}

SelectScreenTextBarManage::~SelectScreenTextBarManage()
{
    if (m_window)
        m_window->close();
}

void SelectScreenTextBarManage::pinExplainOnFirstRun(ManagedObjectContext *store)
{
    SettingsStore &settings = m_context.defaults().localStorage();
    const QString key = QLatin1String(initBarItemKey);
    if (settings.boolValue(key) || !store)
        return;
    const QList<AIPrompt *> prompts = store->fetch<AIPrompt>();
    // A store without prompts yet tries again at the next start.
    if (prompts.isEmpty())
        return;
    // If no prompt is pinned at all, none is pinned here either, but the flag below is still
    // stored and the step is not repeated.
    const bool anyPinned =
        std::any_of(prompts.begin(), prompts.end(), [](AIPrompt *p) { return p->barPin(); });
    if (anyPinned) {
        for (AIPrompt *prompt : prompts) {
            if (prompt->key() == QLatin1String("explain_this"))
                prompt->setBarPin(true);
        }
        // The flag is stored only once the pin is: a pin lost to a failed save is tried again.
        if (store->hasChanges() && !store->saveData())
            return;
    }
    settings.setValue(key, true);
}

void SelectScreenTextBarManage::start()
{
    m_context.textToolEnabled.subscribe(this, [this](bool) { updateAvailable(); });
    m_context.loginState.subscribe(this, [this](AppLoginState) { updateAvailable(); });
}

void SelectScreenTextBarManage::updateAvailable()
{
    const bool signedIn = m_context.loginState.value() != AppLoginState::unLogin;
    const bool available = signedIn && m_context.textToolEnabled.value();
    m_detector->setAvailable(available);
    // Clearing also takes down a toolbar still open, since the none reaches updateBar().
    if (!available)
        m_detector->clearSelection();
}

void SelectScreenTextBarManage::updateBar(const std::optional<QString> &text)
{
    if (!text || text->isEmpty()) {
        if (!m_window)
            return;
        showPromptView.send(false);
        if (m_surroundings.hideCloseMenu)
            m_surroundings.hideCloseMenu();
        m_window->close();
        m_window.reset();
        DebugLine::print(QStringLiteral("SelectScreenTextBarManage: toolbar hidden"));
        return;
    }
    // Tested after the hiding branch, so an open toolbar can still be closed while this is set.
    if (m_context.disableTextToolsOneTime)
        return;
    bool made = false;
    if (!m_window) {
        m_window = m_surroundings.makeWindow();
        if (!m_window)
            return;
        made = true;
    }
    m_window->setAlphaValue(1);
    const QPointF pointer = m_surroundings.pointer();
    // Stays empty when the pointer lies in none of the areas; placement() then does not clamp.
    std::optional<QRectF> area;
    if (m_surroundings.availableAreas) {
        for (const QRectF &candidate : m_surroundings.availableAreas()) {
            if (candidate.contains(pointer)) {
                area = candidate;
                break;
            }
        }
    }
    m_window->setFrameOrigin(placement(pointer, m_window->frame().size(), m_detector->draggedRect(), area));
    // A new window shows where it belongs: placed first, the window manager takes the place as given.
    if (made)
        m_window->orderFront();
}

// Example: pointer (500, 300), toolbar height 40, dragged height 100 with its centre at y 340. As
// 40 - 30 = 10 is below 100 + 25 and 300 is below 340, y becomes 300 - 40 + 15 = 275; otherwise it
// would be 315. x is 500 - 68 = 432.
QPointF SelectScreenTextBarManage::placement(const QPointF &m, const QSizeF &size, const QRectF &dragged,
                                             const std::optional<QRectF> &area)
{
    const qreal h = size.height();
    qreal y = m.y() + 15;
    // Dragged downwards (released below the middle of a tall selection): the toolbar hangs below the pointer.
    if (h - 30 < dragged.height() + 25 && m.y() < dragged.center().y())
        y = m.y() - h + 15;
    QPointF origin(m.x() - 68, y);
    if (area) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A toolbar wider than the area thus starts at its left edge.
        origin.setX(
            std::clamp(origin.x(), area->left(), std::max(area->left(), area->right() - size.width())));
        origin.setY(std::clamp(origin.y(), area->top(), std::max(area->top(), area->bottom() - h)));
    }
    return origin;
}

bool SelectScreenTextBarManage::shouldClearSelection() const
{
    if (!m_window)
        return true;
    const QPointF pointer = m_surroundings.pointer();
    if (m_window->frame().contains(pointer))
        return false;
    if (m_surroundings.popupFrames) {
        for (const QRectF &frame : m_surroundings.popupFrames()) {
            if (frame.contains(pointer))
                return false;
        }
    }
    return true;
}

// A frame from y 100 to 140 first becomes 60 to 180, then loses 30 and ends at 150. The zone thus
// reaches 40 below the toolbar, 10 above it and 30 to each side.
QRectF SelectScreenTextBarManage::zone(const QRectF &frame)
{
    // In y-up points QRectF's top() is the lower edge: grow 40 below and 40 above, then take 30 off the top.
    QRectF zone = frame.adjusted(-30, -40, 30, 40);
    zone.setHeight(zone.height() - 30);
    return zone;
}

void SelectScreenTextBarManage::pointerMoved()
{
    if (!m_window)
        return;
    if (zone(m_window->frame()).contains(m_surroundings.pointer()))
        return;
    // An open close menu or prompt view keeps the toolbar even when the pointer leaves the zone.
    if (m_closeMenuShowing || showPromptView.value())
        return;
    m_detector->clearSelection();
}

void SelectScreenTextBarManage::askWithPrompt(AIPrompt *prompt, const QString &text)
{
    if (!m_window)
        return;
    const QRectF dragged = m_detector->draggedRect();
    // Mixes two sources: the left edge is the toolbar's, while the size is that of the dragged
    // area, moved down by 10. It is computed before clearSelection(), which can drop m_window
    // through updateBar().
    const QRectF rect(m_window->frame().x(), dragged.top() - 10, dragged.width(), dragged.height());
    if (m_surroundings.ask)
        m_surroundings.ask(prompt, text, rect);
    m_detector->clearSelection();
}
