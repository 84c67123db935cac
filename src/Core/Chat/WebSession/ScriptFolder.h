#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The folder of the web-session route's downloaded page scripts. Names come from the service's
// configuration and from stored settings: one is used only when it is a plain file name
// (`[A-Za-z0-9._-]{1,64}`, not "." or "..") whose path stays inside the folder, links resolved.
class ScriptFolder
{
public:
    explicit ScriptFolder(QString path);

    static bool isSafeName(const QString &name);

    QString path() const { return m_path; }
    // Creates the folder (and its parents) when missing; a failure shows in the reads and writes.
    void ensure() const;
    // The file's path for a safe name that resolves inside the folder; none otherwise.
    std::optional<QString> pathFor(const QString &name) const;

    // Replaces the file in one step: on failure the old file stays.
    bool write(const QString &name, const QByteArray &bytes, QString *error) const;
    std::optional<QString> read(const QString &name, QString *error) const;
    void remove(const QString &name) const;

private:
    QString m_path;
};
