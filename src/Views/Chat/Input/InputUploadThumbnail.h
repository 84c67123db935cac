#pragma once

#include <QImage>
#include <QWidget>

class LoadingView;
class QPushButton;

// The 56-point box of an attached image: the thumbnail fitted on a rounded "mac-icon" ground, with the
// upload spinner or the retry button over its centre (the owner shows one of them, or neither).
class InputUploadThumbnail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 56;

    explicit InputUploadThumbnail(QWidget *parent = nullptr);

    // A null image shows the ground alone.
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    LoadingView *spinner() const { return m_spinner; }
    QPushButton *retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    LoadingView *m_spinner;
    QPushButton *m_retry;
};
