#pragma once

#include "App/AppContext.h"
#include "ChatStoreFixture.h"
#include "ManualScheduler.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/QuickAsk/QuickAskDesktop.h"
#include "TemporaryAppContext.h"

#include <memory>

// The panel's desktop as a test sets it: one 1440 by 900 screen whose bottom 60 points are reserved, the
// pointer, a panel that keeps its frame (and the one it had when shown), alpha and visibility, the hot keys
// registered and the local monitor's handler, so that a test sends key, scroll and move events through it.
class FakeQuickAskDesktop : public QuickAskDesktop
{
public:
    QList<QuickAskPlacement::Screen> screenList{{QRectF(0, 0, 1440, 900), QRectF(0, 60, 1440, 840)}};
    QPointF pointer{700, 450};
    bool made = false;
    bool visible = false;
    bool key = false;
    QRectF frame{0, 0, 660, 120};
    // The frame the panel had when it was last shown from hidden.
    QRectF frameAtShow;
    qreal alpha = 1;
    QList<HotKeyChord> registrations;
    QList<HotKeyChord> refuse;
    int drops = 0;
    int shows = 0;
    quint32 lastUserTime = 0;
    LocalHandler local;
    bool watching = false;

    // Sends a local event as the panel's window would; true when the monitor consumed it.
    bool send(LocalEvent event, quint32 keyCode = 0) { return local && local(event, keyCode); }

    QList<QuickAskPlacement::Screen> screens() const override { return screenList; }
    QPointF mouseLocation() const override { return pointer; }
    bool hasPanel() const override { return made; }
    void makePanel() override { made = true; }
    bool panelVisible() const override { return visible; }
    bool panelIsKey() const override { return visible && key; }
    void showPanel(quint32 userTime) override
    {
        if (!visible)
            frameAtShow = frame;
        visible = key = true;
        lastUserTime = userTime;
        ++shows;
    }
    void closePanel() override { visible = key = false; }
    QRectF panelFrame() const override { return frame; }
    void setPanelFrame(const QRectF &f) override { frame = f; }
    void setPanelAlpha(qreal a) override { alpha = a; }
    QObject *panelWindow() const override { return nullptr; }
    bool registerHotKey(const HotKeyChord &chord) override
    {
        registrations.append(chord);
        return !refuse.contains(chord);
    }
    void dropHotKey() override { ++drops; }
    void installLocalMonitor(LocalHandler handler) override { local = std::move(handler); }
    void removeLocalMonitor() override { local = nullptr; }
    void startWatching() override { watching = true; }
};

// A manager on the fake desktop with a real store (ChatStoreFixture's user is the current one), a context of
// its own signed in with the device, and a scheduler the test steps; answers come through `transport`.
struct QuickAskFixture
{
    explicit QuickAskFixture(AINetwork::CompletionTransport transport = {},
                             std::function<std::optional<LanguageCode>(const QString &)> suggestTarget = {})
    {
        AppContext &context = contexts.make();
        context.loginState.send(AppLoginState::deviceLogin);
        store.user->setDefault(true);
        store.save();
        store.controller.start();
        manager = std::make_unique<FastSmartSearchManage>(
            FastSmartSearchManage::Environment{context,
                                               store.status,
                                               store.controller,
                                               desktop,
                                               scheduler,
                                               {},
                                               std::move(transport),
                                               std::move(suggestTarget)});
    }

    AppContext &context() { return contexts.context(); }
    bool showing() { return context().showStatueAskWindow.value(); }
    // The hot key released (after its press).
    void hotKey(quint32 time = 0) { Q_EMIT desktop.hotKeyReleased(time); }

    ChatStoreFixture store;
    TemporaryAppContext contexts;
    FakeQuickAskDesktop desktop;
    ManualScheduler scheduler;
    std::unique_ptr<FastSmartSearchManage> manager;
};
