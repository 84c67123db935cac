/*
 * Shows one guide window at a time, found by its identifier among the open windows instead of
 * through a kept pointer. The view's own controls and the title-bar proxy both end in the same
 * static close function.
 */
#include "Views/Guides/WhatsNewGuide.h"

#include "Views/Guides/GuideWindow.h"
#include "Views/Guides/WhatsNewGuideView.h"
#include "Widgets/Windows/CloseButtonProxy.h"

WhatsNewGuide::WhatsNewGuide(AppContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{}

void WhatsNewGuide::showWhatsNewGuideWindow()
{
    if (QWidget *open = findWhatsNewGuideWindow()) {
        GuideWindow::makeKeyAndOrderFront(open);
        return;
    }
    auto *window =
        new GuideWindow(QString::fromLatin1(windowIdentifier), QStringLiteral("mac-guide-whatsnew-bg-left"),
                        new WhatsNewGuideView(m_context, &WhatsNewGuide::closeWhatsNewGuideWindow), false);
    window->showOnPointerScreen(tr("What's new in Orbel"));

    // One proxy serves each window in turn; the wiring is repeated because every opening makes a
    // new window.
    if (!m_whatsNewCloseProxy)
        m_whatsNewCloseProxy = new CloseButtonProxy(this);
    m_whatsNewCloseProxy->setCloseBlock([](QWidget *) { closeWhatsNewGuideWindow(); });
    m_whatsNewCloseProxy->wireCloseButton(window);
}

QWidget *WhatsNewGuide::findWhatsNewGuideWindow()
{
    return GuideWindow::find(QString::fromLatin1(windowIdentifier));
}

void WhatsNewGuide::closeWhatsNewGuideWindow()
{
    // With no window open this does nothing.
    if (QWidget *window = findWhatsNewGuideWindow())
        window->close();
}
