/*
 * Narrows files and folders to their owner and checks paths for links. Links are tested for
 * explicitly because QFileInfo's other queries and setPermissions() act on the link's target.
 */
#include "Foundation/Settings/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFile::Permissions kFileMode = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kFolderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
} // namespace

bool PrivateFiles::makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // A linked folder is accepted, but its target keeps its mode. A failed mode change does not
    // alter the result.
    if (!info.isSymLink())
        QFile::setPermissions(folder, kFolderMode);
    return true;
}

void PrivateFiles::restrict(const QString &file)
{
    const QFileInfo info(file);
    if (info.isFile() && !info.isSymLink())
        QFile::setPermissions(file, kFileMode);
}

void PrivateFiles::restrictAllIn(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        restrict(dir.filePath(name));
}

QString PrivateFiles::unsafeReason(const QString &path)
{
    const QFileInfo info(path);
    // Tested before exists(), which is false for a dangling link and would let it pass as an
    // absent path.
    if (info.isSymLink())
        return QStringLiteral("is a link");
    // Only write bits count: 0664 gives a reason, 0644 does not.
    if (info.exists() && (info.permissions() & (QFile::WriteGroup | QFile::WriteOther)))
        return QStringLiteral("is writable by other users");
    return {};
}

bool PrivateFiles::create(const QString &file)
{
    const QFileInfo info(file);
    // isSymLink() catches the dangling link that exists() misses; isFile() then returns false for
    // it, but true for a link to a file.
    if (info.exists() || info.isSymLink())
        return info.isFile();
    QFile created(file);
    // NewOnly creates with O_EXCL, which neither follows a link nor opens what another process made.
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFileMode))
        return QFileInfo(file).isFile();
    return true;
}
