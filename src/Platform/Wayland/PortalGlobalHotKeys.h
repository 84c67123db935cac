#pragma once

#include "Platform/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QHash>
#include <QTimer>
#include <QVariantMap>

// Global hot keys through the desktop's shortcuts portal (KDE on Wayland, and any desktop whose portal has
// GlobalShortcuts): one session for the run, every registration bound in one BindShortcuts call under its
// name, with the recorded chord as the preferred trigger; the desktop decides, and what it reports per name
// is sent as bindingReported (empty: nothing bound, also when the portal refuses). Changes made within one
// turn of the loop are bound together, and a set the desktop already has is not bound again. Without the
// portal or its GlobalShortcuts (GNOME, wlroots desktops) every registration is reported bound to nothing. A
// call left unanswered past the limit counts as refused, and the next change asks again. A press (Activated)
// counts as press and release at once: the desktop gives no key state to wait for.
class PortalGlobalHotKeys : public GlobalHotKeys
{
    Q_OBJECT
public:
    // The desktop file id the desktop knows the program by.
    static constexpr const char *desktopFileId = "orbel";

    // Long enough for a desktop that asks the user first.
    static constexpr int defaultAnswerLimitMs = 60000;

    explicit PortalGlobalHotKeys(const QDBusConnection &bus, int answerLimitMs = defaultAnswerLimitMs,
                                 QObject *parent = nullptr);

    // The trigger the desktop reported for `name`, or empty.
    QString boundTrigger(const QString &name) const { return m_triggers.value(name); }

protected:
    Refusal grab(int id, const HotKeyChord &chord) override;
    void ungrab(int id) override;

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap &results);
    void shortcutsBound(uint response, const QVariantMap &results);
    void activated(const QDBusObjectPath &session, const QString &shortcut, qulonglong timestamp,
                   const QVariantMap &options);
    void shortcutsChanged(const QDBusMessage &message);

private:
    void scheduleBind();
    void bind();
    // A call whose Response is awaited.
    struct Awaited
    {
        QString requestPath;
        const char *slot = nullptr;
        QTimer *limit = nullptr;
    };

    // Calls `method` with a fresh request token in `options`, its Response going to `slot` (a refused call
    // counts as a Response of 2, one not answered within the limit as unanswered).
    void request(const QString &method, QList<QVariant> arguments, QVariantMap options, const char *slot);
    // Stops waiting for `method`'s answer; false when none was awaited (a late or stray answer).
    bool settle(const QString &method);
    void unanswered(const QString &method);
    void sessionMade(const QString &session);
    void bindEnded(const QHash<QString, QString> &triggers);
    void reportAll(const QHash<QString, QString> &triggers);

    QDBusConnection m_bus;
    int m_answerLimitMs;
    // By method: at most one CreateSession and one BindShortcuts at a time.
    QHash<QString, Awaited> m_awaiting;
    QHash<int, HotKeyChord> m_chords;
    QHash<QString, QString> m_triggers;
    QString m_session;
    bool m_creating = false;
    bool m_bindQueued = false;
    bool m_binding = false;
    bool m_rebindAfter = false;
    bool m_failed = false;
    // What the last BindShortcuts asked for (name → preferred trigger).
    QHash<QString, QString> m_bound;
    int m_nextToken = 1;
};
