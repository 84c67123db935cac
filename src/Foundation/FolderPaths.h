#pragma once

#include <QString>

// Paths that come from outside (a page's request, a stored file name, a downloaded script's name) are
// used only where they really lead: links are resolved before a path is judged.
namespace FolderPaths {

// The real path (links resolved) of the regular file `path` when it lies inside the real `folder`;
// empty otherwise: nothing there, a dangling link, a folder, or a link leading out.
QString existingFileInside(const QString &path, const QString &folder);

} // namespace FolderPaths
