/*
 * Counts a use of the program and, when the counter says so, builds and shows the open-at-login
 * prompt. The sign-in window is looked up through a callback passed to the counter. The caller
 * gets the window, but the window deletes itself on closing, so the pointer must not be kept.
 */
#include "Views/Guides/BootUpPrompt.h"

#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "Models/Guides/BootUpPromptCount.h"
#include "Views/Guides/GuideWindow.h"
#include "Views/Guides/KSBootUpView.h"

#include <QScreen>

BootUpPrompt::BootUpPrompt(AppContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{}

QWidget *BootUpPrompt::showBootUpPromptIfDue()
{
    const bool due =
        BootUpPromptCount::advance(m_context.defaults().localStorage(), m_context.launchStart.value(), [] {
            return GuideWindow::find(QString::fromLatin1(signInIdentifier)) != nullptr;
        });
    if (!due)
        return nullptr;
    // The callback captures the context, not this object, so it does not depend on the prompt
    // object's lifetime.
    AppContext *context = &m_context;
    auto *view = new KSBootUpView([context] { context->setOpenAtLogin(true); },
                                  [] {
                                      // The view is built before its window exists, so the window
                                      // is looked up by identifier at the time of closing.
                                      if (QWidget *window = findBootUpWindow())
                                          window->close();
                                  });
    // The standard close button only closes the window.
    auto *window =
        new GuideWindow(QString::fromLatin1(windowIdentifier), QStringLiteral("launch_bg"), view, false);
    window->setWindowTitle(tr("Open Orbel at login"));
    // Must come before the centring, which uses the window's size: 562 × 400 on a 1920 × 1080 area
    // at the origin lands at (679, 340).
    window->adjustSize();
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    GuideWindow::makeKeyAndOrderFront(window);
    return window;
}

QWidget *BootUpPrompt::findBootUpWindow()
{
    return GuideWindow::find(QString::fromLatin1(windowIdentifier));
}
