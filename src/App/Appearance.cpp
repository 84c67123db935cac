/*
 * Resolves the stored appearance choice and the desktop's setting to dark or light, and builds the
 * web page addresses that depend on the result.
 */
#include "App/Appearance.h"

#include <QVariant>

int Appearance::modeFromStored(const QVariant &stored)
{
    bool ok = false;
    // Converts through text, so 1 and "1" read alike. A missing value gives empty text, which
    // fails to convert. Another number such as 7 is kept, and effectiveDark() treats it like
    // System.
    const int mode = stored.toString().toInt(&ok);
    if (!ok)
        return System;
    return mode;
}

bool Appearance::effectiveDark() const
{
    if (m_mode == Light)
        return false;
    if (m_mode == Dark)
        return true;
    return m_systemDark;
}

QUrl Appearance::termsURL(const QUrl &site) const
{
    return page(site, QStringLiteral("/terms.html"));
}

QUrl Appearance::privacyURL(const QUrl &site) const
{
    return page(site, QStringLiteral("/privacy.html"));
}

QUrl Appearance::page(const QUrl &site, const QString &path) const
{
    QUrl url = site;
    QString base = url.path();
    // Trailing slashes go first, so that "/en/" gives "/en/terms.html" without a double slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    url.setQuery(effectiveDark() ? QStringLiteral("dark=0") : QString());
    return url;
}
