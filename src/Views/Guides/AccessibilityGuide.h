#pragma once

#include <QObject>

class AppContext;
class CloseButtonProxy;
class DelayScheduler;
class QWidget;

// The input-access guide's window: opened when the text tools are switched on without input access (the
// context asks through ShellManagers::showAccessibilityGuide); asked again while open, the open window comes
// forward with its one poll. Its button opens the help page on starting an X11 session; "Got it" and the
// close button act through one shared close proxy. Main thread only.
class AccessibilityGuide : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "KSGuideViewAccessibility";
    // Set whenever the guide comes on screen.
    static constexpr const char *shownKey = "KSGuideViewAccessibility";

    AccessibilityGuide(AppContext &context, DelayScheduler &scheduler, QObject *parent = nullptr);

    void showAccessibilityGuideWindow();
    static QWidget *findAccessibilityGuideWindow();
    // The help page the guide's button opens: how to start an X11 session, on the maker's site.
    QString helpPageURL() const;

private:
    void openSettings();

    AppContext &m_context;
    DelayScheduler &m_scheduler;
    CloseButtonProxy *m_closeProxy = nullptr;
};
