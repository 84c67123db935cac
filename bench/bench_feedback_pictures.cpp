// The feedback form's picture read: an 8000 × 4000 photo file made ready to send (read, scaled to 2048 on
// its long side, encoded as JPEG once). Counters: the bytes sent and the bytes the form keeps per picture
// (its preview and the JPEG). Targets: under 1 s a picture, under 2 MB kept, under 2 MB sent.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_feedback_pictures
#include "Widgets/Images/PictureFile.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {
// A photo-like picture (gradients and shapes, so that it does not compress to nothing).
QImage photo()
{
    QImage image(8000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 8000, 4000);
    sky.setColorAt(0, QColor(30, 90, 160));
    sky.setColorAt(1, QColor(240, 180, 90));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 200));
        painter.drawEllipse(QPoint((i * 7919) % 8000, (i * 104729) % 4000), 40 + i % 200, 30 + i % 150);
    }
    return image;
}

void readPicture(benchmark::State &state, const char *format)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.") + QLatin1String(format));
    if (!photo().save(path, format)) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    qint64 sent = 0;
    qint64 kept = 0;
    for (auto _ : state) {
        const auto read = PictureFile::read(path);
        const auto *picture = std::get_if<PictureFile::Picture>(&read);
        if (!picture) {
            state.SkipWithError("the picture was refused");
            return;
        }
        sent = picture->jpeg.size();
        kept = picture->jpeg.size() + picture->preview.sizeInBytes();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["sent_bytes"] = double(sent);
    state.counters["kept_bytes"] = double(kept);
}

void BM_ReadJpegPhoto(benchmark::State &state)
{
    readPicture(state, "JPEG");
}
void BM_ReadPngPhoto(benchmark::State &state)
{
    readPicture(state, "PNG");
}
} // namespace

BENCHMARK(BM_ReadJpegPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadPngPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);
