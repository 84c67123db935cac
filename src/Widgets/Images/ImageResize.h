#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// Re-encoding images at a fixed size (the avatar pickers store 208 by 208 PNG).
namespace ImageResize {
// An image of exactly `size` showing the centred part of `image` that has the size's aspect ratio.
QImage resizedToFill(const QImage &image, QSize size);
// `data` decoded, resized to fill `size` and encoded as `fileType` ("png", "jpeg", ...); the compression
// factor (0..1) sets the quality of lossy formats. None when the data is no image or cannot be encoded.
std::optional<QByteArray> resizedImageData(const QByteArray &data, QSize size, const QByteArray &fileType,
                                           qreal compressionFactor);
} // namespace ImageResize
