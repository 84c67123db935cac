#include "Platform/Xdg/XdgAutostartEntry.h"

#include "Platform/Xdg/XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // On only when something would start at login: the entry is ours (it names our helper), the desktop
    // has not been told to hide it, and the helper is there to run.
    const QFileInfo helper(m_helperPath);
    return helper.isFile() && helper.isExecutable() && entryStartsHelper();
}

bool XdgAutostartEntry::entryStartsHelper() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(kMaxEntrySize).split('\n');
    bool inMainGroup = false;
    bool ours = false;
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "Hidden" && value == "true")
            return false;
        if (key == "Exec")
            ours = QString::fromUtf8(value) == quotedExec(m_helperPath);
    }
    return ours;
}

bool XdgAutostartEntry::canBeWritten(const QString &path)
{
    // An entry is read line by line: a line break (or any other control character) in the path would end
    // the Exec line and start keys of its own, and no launcher reads one back from a quoted argument.
    if (path.isEmpty())
        return false;
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString XdgAutostartEntry::quotedExec(const QString &path)
{
    // Desktop entry format: quote the argument, escape ", `, $ and \ inside; "%" doubles.
    QString escaped;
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
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (!canBeWritten(m_helperPath))
        return false;
    if (!QDir().mkpath(QDir(XdgPaths::configHome()).filePath(QStringLiteral("autostart"))))
        return false;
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
    // Done only when the entry on disk starts our helper as it was meant to.
    return file.commit() && entryStartsHelper();
}
