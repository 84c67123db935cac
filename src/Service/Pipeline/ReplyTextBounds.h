#pragma once

#include <QString>

#include <optional>

// The longest text the program takes from a service reply it shows, cut where the reply is read: a reply
// may carry megabytes in a field the program lays out on the main thread. Lengths count UTF-16 units; a
// cut never splits a surrogate pair.
namespace AINetwork::ReplyTextBounds {

// Names, titles, keys, version numbers and other one-line texts.
inline constexpr qsizetype line = 1024;
// A description shown as a paragraph (the new version's notes).
inline constexpr qsizetype description = 4096;
// A prompt's own text: the longest built-in is about 1 KB, the form takes 1500 characters.
inline constexpr qsizetype promptText = 16384;
// A prompt's SVG icon: one unit over the 64 KiB the drawing takes, so an icon over that is still refused
// there, and the store never keeps megabytes of it.
inline constexpr qsizetype icon = 64 * 1024 + 1;

QString cut(QString text, qsizetype limit);
std::optional<QString> cut(std::optional<QString> text, qsizetype limit);

} // namespace AINetwork::ReplyTextBounds
