#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A bot's avatar file as the service takes it: read as a dropped image is read (regular files only, Qt's
// allocation limit), drawn at `side` x `side` and written as PNG. None when it cannot be read.
namespace AvatarPng {
std::optional<QByteArray> fromFile(const QString &path, int side = 208);
} // namespace AvatarPng
