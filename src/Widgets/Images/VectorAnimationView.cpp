/*
 * Loads a Lottie animation from the resources and plays it by running a QVariantAnimation over its
 * frame numbers. Each new whole frame is stored and triggers a repaint, which renders it into an
 * image kept until the frame or the pixel size changes. The wish to play is held apart from the
 * player's state, so that hiding the view can pause the player without forgetting it.
 */
#include "Widgets/Images/VectorAnimationView.h"

#include "Widgets/ViewKitLog.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QVariantAnimation>

#include <rlottie.h>

namespace {
std::unique_ptr<rlottie::Animation> load(const QString &name)
{
    // The name becomes part of a resource path, so dots and slashes are refused before the file is
    // opened.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    QFile file(QStringLiteral(":/animations/%1.json").arg(name));
    if (!plain.match(name).hasMatch() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcViewKit) << "no animation" << name;
        return nullptr;
    }
    const QByteArray json = file.readAll();
    auto animation = rlottie::Animation::loadFromData(json.toStdString(), name.toStdString(), "");
    // Later code counts on at least one frame: the last frame's index is the count less one.
    if (!animation || animation->totalFrame() == 0 || animation->frameRate() <= 0) {
        qCWarning(lcViewKit) << "animation" << name << "cannot be read";
        return nullptr;
    }
    return animation;
}
} // namespace

VectorAnimationView::VectorAnimationView(const QString &animationFile, LoopMode loopMode, bool autostart,
                                         ContentMode contentMode, QWidget *parent)
    : QWidget(parent)
    , m_animation(load(animationFile))
    , m_contentMode(contentMode)
    , m_player(new QVariantAnimation(this))
{
    // The view takes the size it is given, as small as its container makes it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (!m_animation)
        return;
    size_t width = 0, height = 0;
    m_animation->size(width, height);
    m_naturalSize = QSize(int(width), int(height));
    m_frameCount = int(m_animation->totalFrame());
    m_player->setStartValue(0.0);
    // The end is the frame count, not the last index, so that the last frame gets its share of
    // time too. With 60 frames the final value 60.0 is cut to frame 59.
    m_player->setEndValue(double(m_frameCount));
    m_player->setDuration(int(m_animation->duration() * 1000));
    m_player->setEasingCurve(QEasingCurve::Linear);
    m_player->setLoopCount(loopMode == LoopMode::loop ? -1 : 1);
    connect(m_player, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const int frame = qMin(int(value.toDouble()), m_frameCount - 1);
        if (frame != m_frame) {
            m_frame = frame;
            update();
        }
    });
    // Only noted here, as the view is not visible yet; showEvent() starts the player.
    m_playing = autostart;
}

VectorAnimationView::~VectorAnimationView() = default;

void VectorAnimationView::play()
{
    // Set before the checks, so that a call on a hidden view takes effect when it is shown.
    m_playing = true;
    if (!m_animation || !isVisible())
        return;
    if (m_player->state() == QAbstractAnimation::Paused)
        m_player->resume();
    else if (m_player->state() == QAbstractAnimation::Stopped)
        m_player->start();
}

void VectorAnimationView::pause()
{
    m_playing = false;
    if (m_player->state() == QAbstractAnimation::Running)
        m_player->pause();
}

bool VectorAnimationView::isPlaying() const
{
    return m_player->state() == QAbstractAnimation::Running;
}

void VectorAnimationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_playing)
        play();
}

void VectorAnimationView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Unlike pause(), this leaves m_playing as it is, and showEvent() resumes from it.
    if (m_player->state() == QAbstractAnimation::Running)
        m_player->pause();
}

void VectorAnimationView::render()
{
    const QSize pixels = size() * devicePixelRatioF();
    if (!m_animation || pixels.isEmpty()) {
        m_image = QImage();
        return;
    }
    if (m_image.size() == pixels && m_imageFrame == m_frame)
        return;
    if (m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(devicePixelRatioF());
    }
    // A new QImage is uninitialised and a reused one still holds the frame before.
    m_image.fill(Qt::transparent);
    // The surface writes straight into the image's memory, so the image must outlive the
    // synchronous render and the stride must be its own.
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(m_image.bits()), size_t(pixels.width()),
                             size_t(pixels.height()), size_t(m_image.bytesPerLine()));
    m_animation->renderSync(size_t(m_frame), surface, m_contentMode == ContentMode::aspectFit);
    m_imageFrame = m_frame;
}

QImage VectorAnimationView::currentImage()
{
    render();
    return m_image;
}

void VectorAnimationView::paintEvent(QPaintEvent *)
{
    render();
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
}
