/*
 * Reads and writes GNOME's custom shortcuts by running the gsettings program once per value. A
 * write first reads the current list of paths, then sets each entry's keys under its own path, and
 * stores the extended list last. Any failed run ends the write at once.
 */
#include "Platform/Wayland/GnomeCustomShortcuts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace {
const QString kSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString kListKey = QStringLiteral("custom-keybindings");
const QString kEntrySchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");
const QString kFolder = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
constexpr int kRunMs = 5000;
} // namespace

GnomeCustomShortcuts::GnomeCustomShortcuts(QString program)
    : m_program(std::move(program))
{}

QString GnomeCustomShortcuts::pathOf(const QString &id)
{
    return kFolder + QStringLiteral("orbel-") + id + QLatin1Char('/');
}

QString GnomeCustomShortcuts::quoted(const QString &text)
{
    // Backslashes go first: done second, that step would double the ones just added before quotes,
    // and the quote would end the string early. The text it's becomes 'it\'s'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool GnomeCustomShortcuts::run(const QStringList &arguments, QString *output, QString *error) const
{
    // Arguments go to the program as they are: no shell reads the command or the name.
    QProcess process;
    process.start(m_program, arguments);
    // False covers a program that did not start as well as one still running after kRunMs.
    if (!process.waitForFinished(kRunMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error)
            *error = process.error() == QProcess::FailedToStart
                         ? QCoreApplication::translate("GnomeCustomShortcuts", "%1 cannot be started")
                               .arg(m_program)
                         : QString::fromUtf8(process.readAllStandardError()).trimmed();
        // Ends a program that ran out of time, then waits briefly for it to go before the QProcess
        // is destroyed.
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

QStringList GnomeCustomShortcuts::paths(bool *ok, QString *error) const
{
    QString text;
    *ok = run({QStringLiteral("get"), kSchema, kListKey}, &text, error);
    // A failed run leaves the text empty and so the list too; only `ok` tells that from a list
    // with no shortcuts.
    QStringList found;
    // "@as []" or "['/a/', '/b/']": paths hold no quotes.
    static const QRegularExpression item(QStringLiteral("'([^']*)'"));
    for (auto it = item.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}

bool GnomeCustomShortcuts::write(const QList<Entry> &entries, QString *error) const
{
    bool ok = false;
    QStringList list = paths(&ok, error);
    // Without the current list, storing a new one would drop the user's other shortcuts.
    if (!ok)
        return false;
    for (const Entry &entry : entries) {
        // A relocatable schema has no path of its own, so gsettings takes it as "schema:path".
        const QString schema = kEntrySchema + QLatin1Char(':') + pathOf(entry.id);
        for (const auto &[key, value] : {std::pair{QStringLiteral("name"), entry.name},
                                         std::pair{QStringLiteral("command"), entry.command},
                                         std::pair{QStringLiteral("binding"), entry.binding}}) {
            if (!run({QStringLiteral("set"), schema, key, quoted(value)}, nullptr, error))
                return false;
        }
        // An entry already listed keeps its place, so writing it again only updates its keys.
        if (!list.contains(pathOf(entry.id)))
            list.append(pathOf(entry.id));
    }
    QStringList items;
    for (const QString &path : std::as_const(list))
        items.append(quoted(path));
    // Stored after the entries' keys, so a path is added to the list only once its name, command
    // and binding are set.
    return run({QStringLiteral("set"), kSchema, kListKey, QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']')},
               nullptr, error);
}

QStringList GnomeCustomShortcuts::present(const QStringList &ids) const
{
    // A failed read counts as no shortcut present, since `ok` is not looked at.
    bool ok = false;
    const QStringList list = paths(&ok, nullptr);
    QStringList found;
    for (const QString &id : ids) {
        if (list.contains(pathOf(id)))
            found.append(id);
    }
    return found;
}
