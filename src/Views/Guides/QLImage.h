#pragma once

#include <QUrl>
#include <QWidget>

class QMovie;

// Plays an animated image (a GIF of the program's resources, "qrc:/images/<name>.gif", or a local file)
// stretched to the view's size, looping, clipped to its corner radius. It plays while shown. An image that
// is missing or cannot be read leaves the frame empty.
class QLImage : public QWidget
{
    Q_OBJECT
public:
    explicit QLImage(const QUrl &url, QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    void setCornerRadius(qreal radius);
    // Whether the image could be read.
    bool isPlayable() const;
    QMovie *movie() const { return m_movie; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QUrl m_url;
    QMovie *m_movie;
    qreal m_radius = 0;
};
