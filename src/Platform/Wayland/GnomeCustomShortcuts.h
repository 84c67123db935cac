#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// GNOME's own route to global keys: custom shortcuts in the GSettings schema of its media-keys plugin (a
// list of paths, each a relocatable custom-keybinding with a name, a command and a binding), written through
// the gsettings program. The program's entries live under paths of their own ("orbel-<id>"); the user's
// other shortcuts are kept as they are.
class GnomeCustomShortcuts
{
public:
    struct Entry
    {
        QString id;      // "quick-ask"
        QString name;    // what GNOME's settings list it as
        QString command; // run by GNOME when the binding is pressed
        QString binding; // "<Control><Alt>space"
    };

    // `program`: the gsettings program (tests hand in a stand-in).
    explicit GnomeCustomShortcuts(QString program = QStringLiteral("gsettings"));

    // Adds the entries (or updates them) and puts their paths in the list; false when gsettings failed,
    // with its words in `error`.
    bool write(const QList<Entry> &entries, QString *error = nullptr) const;
    // Which of `ids` are in the list.
    QStringList present(const QStringList &ids) const;

    static QString pathOf(const QString &id);
    // A GVariant text string: single quotes, with quotes and backslashes escaped.
    static QString quoted(const QString &text);

private:
    bool run(const QStringList &arguments, QString *output, QString *error) const;
    QStringList paths(bool *ok, QString *error) const;

    QString m_program;
};
