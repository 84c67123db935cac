#pragma once

#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>

class AIPrompt;
class AppContext;
class PersistenceController;
class MouseSelectedText;
class SelectScreenTextBarManage;
class TextBarCloseMenu;
class X11SelectionProbe;

// The text tools on the desktop: the toolbar manager on the X server's selection probe, the global monitor
// (buttons, keys and the wheel while the tools are available, motion while the toolbar shows) and the
// program's own windows (an application event filter), and the toolbar windows of the views.
class ShellTextTools : public QObject
{
    Q_OBJECT
public:
    // Hands a prompt (none: a free question) and the text to the quick-ask panel beside a y-up rectangle.
    using Ask = std::function<void(AIPrompt *prompt, const QString &text, const QRectF &rect)>;

    // `store` null: no first-run pin and empty toolbars.
    ShellTextTools(AppContext &context, PersistenceController *store, Ask ask = {},
                   QObject *parent = nullptr);
    ~ShellTextTools() override;

    SelectScreenTextBarManage &manager() { return *m_manager; }
    TextBarCloseMenu &closeMenu() { return *m_closeMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followAvailability();
    void followToolbar();

    AppContext &m_context;
    std::unique_ptr<X11SelectionProbe> m_probe;
    // Goes after the manager, whose last toolbar holds it.
    std::unique_ptr<TextBarCloseMenu> m_closeMenu;
    std::unique_ptr<SelectScreenTextBarManage> m_manager;
    int m_eventsToken = 0;
    int m_motionToken = 0;
    bool m_available = false;
};
