/*
 * Keeps script files in one folder and reaches them by name only. write(), read() and remove() all
 * get their path from pathFor(), which refuses a name that is badly formed or leads out of the
 * folder, so a new operation has to start there too. ensure() has to have made the folder before a
 * first write can succeed. Failures come back as a result plus a text in `error`, which must not
 * be null.
 */
#include "Core/Chat/WebSession/ScriptFolder.h"

#include "Foundation/FolderPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
constexpr qint64 maxScriptBytes = 1024 * 1024;

bool inside(const QString &folder, const QString &path)
{
    // The slash keeps a sibling out: for the folder "/a/scripts", the path "/a/scripts2/x" shares
    // the prefix but fails. The size test refuses a path with nothing after the slash.
    return path.startsWith(folder + QLatin1Char('/')) && path.size() > folder.size() + 1;
}
} // namespace

ScriptFolder::ScriptFolder(QString path)
    : m_path(QDir::cleanPath(std::move(path)))
{}

bool ScriptFolder::isSafeName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    // "." and ".." consist of characters the pattern accepts, hence the separate comparisons.
    return name != QLatin1String(".") && name != QLatin1String("..") && pattern.match(name).hasMatch();
}

void ScriptFolder::ensure() const
{
    QDir().mkpath(m_path);
}

std::optional<QString> ScriptFolder::pathFor(const QString &name) const
{
    if (!isSafeName(name))
        return std::nullopt;
    const QString path = QDir::cleanPath(m_path + QLatin1Char('/') + name);
    if (!inside(m_path, path))
        return std::nullopt;
    // A link in the folder (or the folder itself) may lead elsewhere: judge where it really goes.
    const QFileInfo file(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well. A
    // name with no file yet skips this test, which lets write() create it.
    if ((file.exists() || file.isSymLink()) && FolderPaths::existingFileInside(path, m_path).isEmpty())
        return std::nullopt;
    return path;
}

bool ScriptFolder::write(const QString &name, const QByteArray &bytes, QString *error) const
{
    const std::optional<QString> path = pathFor(name);
    if (!path) {
        *error = QStringLiteral("unusable script name");
        return false;
    }
    QSaveFile file(*path);
    // The bytes go to a temporary file that takes the old file's place only in commit(); leaving
    // before that discards it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> ScriptFolder::read(const QString &name, QString *error) const
{
    const std::optional<QString> path = pathFor(name);
    if (!path) {
        *error = QStringLiteral("unusable script name");
        return std::nullopt;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    // The extra byte reveals a file over the limit without loading all of it.
    const QByteArray bytes = file.read(maxScriptBytes + 1);
    if (bytes.size() > maxScriptBytes) {
        *error = QStringLiteral("script file larger than 1 MiB");
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        *error = QStringLiteral("script file is not UTF-8");
        return std::nullopt;
    }
    return text;
}

void ScriptFolder::remove(const QString &name) const
{
    if (const std::optional<QString> path = pathFor(name))
        QFile::remove(*path);
}
