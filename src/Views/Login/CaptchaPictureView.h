#pragma once

#include <QImage>
#include <QWidget>

class NamedImageLabel;
class QLabel;
class VectorAnimationView;

// The captcha picture: the image fitted and shown at 0.72 of that on white; without a picture the loading
// animation while one is fetched, else the "Oops" placeholder. The picture is made once per new bytes.
class CaptchaPictureView : public QWidget
{
    Q_OBJECT
public:
    CaptchaPictureView(QSize size, QWidget *parent = nullptr);

    // The picture's bytes (empty: none) and whether a fetch runs.
    void setBytes(const QByteArray &bytes);
    void setLoading(bool loading);

    bool hasPicture() const { return !m_picture.isNull(); }
    bool showsOops() const;
    bool showsLoading() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QImage m_picture;
    bool m_loading = false;
    VectorAnimationView *m_animation;
    QWidget *m_oops;
};
