#pragma once

#include "Models/QuickAsk/QuickAskDesktop.h"
#include "Widgets/Windows/KSKeyPanel.h"

#include <QDeadlineTimer>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class GlobalHotKey;
class ScreenSpaces;
class WindowState;

// The quick-ask panel's desktop on Qt: screens and pointer through QScreen and QCursor converted once by
// ScreenSpace, the panel (FastSmartSearchWindow), the global hot key on its release, the panel's own
// events through an application event filter, clicks in other programs through the global mouse monitor
// (which never reports our own windows), the focus window, and desktop switches from ScreenSpaces.
class QtQuickAskDesktop : public QuickAskDesktop
{
    Q_OBJECT
public:
    using ContentMaker = std::function<QWidget *()>;
    using ProblemReporter = std::function<void(const QString &message)>;

    // `spaces` announces desktop switches; `windowState` null: the desktop's own layer.
    explicit QtQuickAskDesktop(ScreenSpaces *spaces, QObject *parent = nullptr,
                               WindowState *windowState = nullptr);
    ~QtQuickAskDesktop() override;

    // Makes the panel's root view when the panel is made.
    void setContent(ContentMaker make) { m_content = std::move(make); }
    // Tells the user about a hot key the system refused (log line and tray message).
    void setProblemReporter(ProblemReporter report) { m_report = std::move(report); }

    KSKeyPanel *panel() const { return m_panel; }

    QList<QuickAskPlacement::Screen> screens() const override;
    QPointF mouseLocation() const override;
    bool hasPanel() const override;
    void makePanel() override;
    bool panelVisible() const override;
    bool panelIsKey() const override;
    void showPanel(quint32 userTime) override;
    void closePanel() override;
    QRectF panelFrame() const override;
    void setPanelFrame(const QRectF &frame) override;
    void setPanelAlpha(qreal alpha) override;
    QObject *panelWindow() const override;
    bool registerHotKey(const HotKeyChord &chord) override;
    void dropHotKey() override;
    void installLocalMonitor(LocalHandler handler) override;
    void removeLocalMonitor() override;
    void startWatching() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sends the primary selection the desktop gave the focused panel.
    void offerSelection();
    void report(const HotKeyChord &chord, int refusal);

    QPointer<ScreenSpaces> m_spaces;
    WindowState *m_windowState;
    ContentMaker m_content;
    ProblemReporter m_report;
    QPointer<KSKeyPanel> m_panel;
    std::unique_ptr<GlobalHotKey> m_hotKey;
    LocalHandler m_local;
    QSize m_announcedSize;
    // Where the panel was placed last, held for a moment against the window manager's own placement of a
    // panel mapped again (see eventFilter).
    QPoint m_placedAt;
    QDeadlineTimer m_holdPlace;
    int m_placeHolds = 0;
    // Mapped and not yet painted: the window manager's placement may still come, however long it takes.
    bool m_awaitingPaint = false;
    quint32 m_keyTime = 0;
    bool m_wantsKey = false;
    int m_mouseToken = 0;
    bool m_watching = false;
};
