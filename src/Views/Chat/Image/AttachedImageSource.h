#pragma once

#include "Core/Chat/ContactAttachments.h"

#include <QImage>

// Hands a picked, dropped or captured image to the chat engine's attach: its size and a JPEG encoder that
// runs off the main thread.
namespace AttachedImageSource {
AttachedImage from(const QImage &image);
} // namespace AttachedImageSource
