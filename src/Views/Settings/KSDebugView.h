#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class AIUser;
class DebugCommands;
class QToolButton;

// The developer's badge: a small red "DEBUG" menu with the reset commands, only when `shown` (a run against
// a service other than production); otherwise an empty, clear layer. Its window places it where it covers
// nothing the user reads.
class KSDebugView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize badgeSize{56, 22};

    // `user`: the window's current user, whose id the device-id reset renews.
    KSDebugView(std::shared_ptr<DebugCommands> commands, bool shown, std::function<AIUser *()> user, QWidget *parent = nullptr);

    // Null when not shown.
    QToolButton *menuButton() const { return m_menu; }

private:
    QToolButton *m_menu = nullptr;
};
