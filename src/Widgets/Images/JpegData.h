#pragma once

#include <QByteArray>

class QImage;

// The image encoded as JPEG; empty bytes for a null image or when encoding fails.
QByteArray jpegData(const QImage &image);

// The same with transparent parts put on white first: JPEG has no transparency, and they would turn black
// (dark text on a clear background would vanish).
QByteArray flatJpegData(const QImage &image);
