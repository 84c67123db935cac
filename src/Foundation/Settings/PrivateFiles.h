#pragma once

#include <QString>

// Files that hold the user's data are the user's alone: 0600 in folders of mode 0700. The program
// creates them so (its file-creation mask); these helpers also narrow what an earlier run left wider.
namespace PrivateFiles {

// Makes `folder` (with any missing parents) and narrows it to 0700. False when it is not a folder.
bool makeFolder(const QString &folder);

// Narrows `file` to 0600 when it exists (a link is left alone).
void restrict(const QString &file);

// Narrows every file directly in `folder` to 0600.
void restrictAllIn(const QString &folder);

// Why `path` cannot be trusted with the user's data: a link (even a dangling one), or writable by other
// users. Empty when it can, or when nothing is there.
QString unsafeReason(const QString &path);

// Makes `file` empty with mode 0600 unless something (a file, a folder, a link, even a dangling one) is
// there already; never follows a link. True when the path holds a file afterwards.
bool create(const QString &file);

} // namespace PrivateFiles
