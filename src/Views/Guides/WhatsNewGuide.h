#pragma once

#include <QObject>

class AppContext;
class CloseButtonProxy;

// The what's-new window: at most one, on the pointer's screen, closed by "OK", Return, its corner button or
// its title-bar close button. Main thread.
class WhatsNewGuide : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "WhatsNewGuideView";

    explicit WhatsNewGuide(AppContext &context, QObject *parent = nullptr);

    // Brings the open window to the front, or makes and shows a new one.
    void showWhatsNewGuideWindow();
    static QWidget *findWhatsNewGuideWindow();
    static void closeWhatsNewGuideWindow();

private:
    AppContext &m_context;
    CloseButtonProxy *m_whatsNewCloseProxy = nullptr;
};
