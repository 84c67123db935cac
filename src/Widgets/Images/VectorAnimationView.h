#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class QVariantAnimation;
namespace rlottie {
class Animation;
}

// Plays one of the program's vector animations (":/animations/<name>.json"), drawn to fit the view. It
// pauses while hidden and goes on where it was when shown again.
class VectorAnimationView : public QWidget
{
    Q_OBJECT
public:
    enum class LoopMode { playOnce, loop };
    enum class ContentMode { aspectFit, scaleToFill };

    VectorAnimationView(const QString &animationFile, LoopMode loopMode, bool autostart,
                        ContentMode contentMode, QWidget *parent = nullptr);
    ~VectorAnimationView() override;

    // Whether the named animation was found and read.
    bool isLoaded() const { return m_animation != nullptr; }
    void play();
    void pause();
    bool isPlaying() const;
    int frameCount() const { return m_frameCount; }
    int currentFrame() const { return m_frame; }
    // The current frame as drawn at the view's size.
    QImage currentImage();

    QSize sizeHint() const override { return m_naturalSize; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    std::unique_ptr<rlottie::Animation> m_animation;
    ContentMode m_contentMode;
    QVariantAnimation *m_player;
    QSize m_naturalSize;
    int m_frameCount = 0;
    int m_frame = 0;
    bool m_playing = false;
    QImage m_image;
    int m_imageFrame = -1;
};
