#pragma once

#include <QByteArray>

class QImage;

// The image encoded as JPEG; empty bytes for a null image or when encoding fails.
QByteArray jpegData(const QImage &image);
