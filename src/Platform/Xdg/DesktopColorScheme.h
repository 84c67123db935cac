#pragma once

#include <QDBusVariant>
#include <QObject>

// The desktop's light or dark preference, from the desktop portal's setting
// org.freedesktop.appearance color-scheme over D-Bus (1 prefers dark, 2 prefers light, 0 no preference),
// following its changes. The portal is asked without waiting: until its answer comes (and without a portal,
// or with no preference) it answers from the palette, and `darkChanged` tells when the answer changes that.
class DesktopColorScheme : public QObject
{
    Q_OBJECT
public:
    enum class Scheme { NoPreference = 0, Dark = 1, Light = 2 };

    explicit DesktopColorScheme(QObject *parent = nullptr);

    Scheme scheme() const { return m_scheme; }
    // Dark when the portal says so; with no preference, when the palette's window colour is dark.
    bool isDark() const;

Q_SIGNALS:
    void darkChanged(bool dark);

private Q_SLOTS:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    static Scheme fromVariant(const QVariant &value);
    void setScheme(Scheme scheme);

    Scheme m_scheme = Scheme::NoPreference;
};
