#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A chosen photo as the bot avatar upload takes it: a regular file of at most 20 MiB, decoded within Qt's
// allocation limit, drawn to fill 208 × 208 and written as PNG. None when it is larger, unreadable or no image.
namespace BotAvatarFile {
inline constexpr qint64 maxFileBytes = 20 * 1024 * 1024;
inline constexpr int side = 208;
std::optional<QByteArray> png(const QString &path);
} // namespace BotAvatarFile
