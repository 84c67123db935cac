/*
 * Wraps a QMovie in a widget: each new frame asks for a repaint, and painting draws whatever frame
 * the movie is at. Showing and hiding the widget start, pause and resume the movie.
 */
#include "Views/Guides/QLImage.h"

#include <QMovie>
#include <QPainter>
#include <QPainterPath>

namespace {
// QMovie takes a file name, not a URL: "qrc:/images/a.gif" becomes ":/images/a.gif". A URL that is
// neither a resource nor a local file gives an empty name.
QString pathOf(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
} // namespace

QLImage::QLImage(const QUrl &url, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_movie(new QMovie(pathOf(url), QByteArray(), this))
{
    connect(m_movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    // Loop whatever the file asks for.
    connect(m_movie, &QMovie::finished, m_movie, &QMovie::start);
}

void QLImage::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

bool QLImage::isPlayable() const
{
    return m_movie->isValid();
}

void QLImage::showEvent(QShowEvent *event)
{
    if (m_movie->isValid()) {
        // A paused movie goes on from the frame it was hidden at; only one that is not running is
        // started.
        if (m_movie->state() == QMovie::Paused)
            m_movie->setPaused(false);
        else if (m_movie->state() == QMovie::NotRunning)
            m_movie->start();
    }
    QWidget::showEvent(event);
}

void QLImage::hideEvent(QHideEvent *event)
{
    if (m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
    QWidget::hideEvent(event);
}

void QLImage::paintEvent(QPaintEvent *)
{
    // The frame is null as long as the movie has none to give, and then nothing is painted.
    const QPixmap frame = m_movie->currentPixmap();
    if (frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(clip);
    }
    painter.drawPixmap(rect(), frame);
}
