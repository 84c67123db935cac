#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class AppContext;
class OrbelManagerLink;
class ScreenSpaces;

// Whether a screen shows the ordinary desktop or a full-screen program, one entry per screen in `infos`,
// read from the desktop's windows (ScreenSpaces). The app manager asks it where to open handed-over text;
// while a shown panel sits over a full-screen program the activation policy is "accessory" (kept as a state
// value: Linux has no Dock icon to hide). Main thread.
class FullChecker : public QObject
{
    Q_OBJECT
public:
    enum class ActivationPolicy { regular, accessory };
    // How long the windows' stacking must stay still before a refresh.
    static constexpr int kSettleMs = 500;

    FullChecker(AppContext &context, ScreenSpaces &spaces, OrbelManagerLink &orbel,
                QObject *parent = nullptr);

    // Reads the screens, then follows screens coming and going, the windows' stacking and the side bar's
    // shows.
    void start();
    // True when the window's screen shows the ordinary desktop (also for no window, a window on no known
    // screen, or with the side bar switched off); false when a full-screen program fills it.
    bool check(const QObject *window);
    // Reads every screen again and works out the activation policy.
    void refresh();

    // The quick-ask panel while it is shown (it sets itself, then refreshes); cleared when it hides.
    void setFastSmartWindow(QObject *window);
    QObject *fastSmartWindow() const { return m_fastSmartWindow; }

    // Under "Auxiliary-" + the screen's number: true while that screen showed the ordinary desktop at the
    // last refresh.
    const QMap<QString, bool> &infos() const { return m_infos; }
    ActivationPolicy activationPolicy() const { return m_policy; }
    static QString identifier(quint32 number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkScreens();
    // Whether a shown panel window sits on a screen that a full-screen program fills.
    bool overFullScreen(const QObject *window) const;

    AppContext &m_context;
    ScreenSpaces &m_spaces;
    OrbelManagerLink &m_orbel;
    QMap<QString, bool> m_infos;
    QPointer<QObject> m_fastSmartWindow;
    ActivationPolicy m_policy = ActivationPolicy::regular;
    QTimer m_settle;
    bool m_started = false;
};
