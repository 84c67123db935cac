/*
 * Resolves both paths, then compares them as text.
 */
#include "Foundation/FolderPaths.h"

#include <QFileInfo>

namespace FolderPaths {

QString existingFileInside(const QString &path, const QString &folder)
{
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || root.isEmpty() || !file.isFile())
        return QString();
    // The added slash keeps "/a/bc" from passing as inside "/a/b".
    return real.startsWith(root + QLatin1Char('/')) ? real : QString();
}

} // namespace FolderPaths
