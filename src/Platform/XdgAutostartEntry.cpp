/*
 * Turns opening at login on and off by writing or removing one desktop file in the user's
 * autostart folder. The file's Exec line holds the helper path given to the constructor, passed
 * through quotedExec(). No state is kept besides that path, so the file on disk is the setting.
 */
#include "Platform/XdgAutostartEntry.h"

#include "Platform/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

XdgAutostartEntry::XdgAutostartEntry(const QString &helperPath)
    : m_helperPath(helperPath)
{}

QString XdgAutostartEntry::filePath() const
{
    return XdgPaths::configHome() + QStringLiteral("/autostart/") + QLatin1String(kFileName);
}

bool XdgAutostartEntry::isEnabled() const
{
    return QFile::exists(filePath());
}

QString XdgAutostartEntry::quotedExec(const QString &path)
{
    // Desktop entry format: quote the argument, escape ", `, $ and \ inside; "%" doubles.
    QString escaped;
    // Two rounds of escaping apply: `$` becomes `\$` here and `\\$` after the replace below, while
    // a single backslash ends up as four. A percent sign becomes `%%`, since a lone one would
    // start a field code.
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
        if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
    }
    // The value itself is a string value, where a backslash must be escaped once more.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool XdgAutostartEntry::setEnabled(bool enabled)
{
    const QString path = filePath();
    // Turning off what is already off succeeds.
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QDir(XdgPaths::configHome()).filePath(QStringLiteral("autostart"))))
        return false;
    // QSaveFile writes to a temporary file and replaces the entry only on commit(), so a failed
    // write leaves the old entry intact; commit() also returns false after an earlier write error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Orbel\n"
                                         "Comment=Starts Orbel at login\n"
                                         "Exec=%1\n"
                                         "NoDisplay=true\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(quotedExec(m_helperPath));
    file.write(entry.toUtf8());
    return file.commit();
}
