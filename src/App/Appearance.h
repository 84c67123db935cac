#pragma once

#include <QUrl>

// The appearance choice ("darkMode": 0 light, 1 dark, anything else follows the desktop) and what
// depends on it: whether the program looks dark, and the variant of the terms and privacy pages.
class Appearance
{
public:
    enum Mode { Light = 0, Dark = 1, System = 2 };

    // A stored value: 0 and 1 as they are, anything else (or none) follows the desktop.
    static int modeFromStored(const QVariant &stored);

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    bool systemDark() const { return m_systemDark; }
    void setSystemDark(bool dark) { m_systemDark = dark; }
    bool effectiveDark() const;

    // `site` is the base URL of the maker's web site. The dark variant carries "?dark=0".
    QUrl termsURL(const QUrl &site) const;
    QUrl privacyURL(const QUrl &site) const;

private:
    QUrl page(const QUrl &site, const QString &path) const;

    int m_mode = Dark;
    bool m_systemDark = true;
};
