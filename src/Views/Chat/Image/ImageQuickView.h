#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// The preview of an image clicked in a transcript, taken from the image cache only (it never
// downloads), scaled to fit its window. The window opens at least at the ideal size and, once shown, may
// be made as small as half of it.
class ImageQuickView : public QWidget
{
    Q_OBJECT
public:
    // The identifier (object name) of the preview window.
    static constexpr char windowIdentifier[] = "ImageQuickView";
    static constexpr int halveMinimumAfterMs = 100;

    ImageQuickView(const QString &url, std::optional<qreal> idealWidth, std::optional<qreal> idealHeight,
                   QWidget *parent = nullptr);

    QString selectedImageUrl() const { return m_url; }
    std::optional<qreal> imageIdealWidth() const { return m_idealWidth; }
    std::optional<qreal> imageIdealHeight() const { return m_idealHeight; }
    // True once the cached image has arrived.
    bool hasImage() const { return !m_image.isNull(); }

    // Shows the image in the one preview window: a new window in the middle of the screen, or the open one
    // as it stands (not moved, not resized) with the new image. Returns the window.
    static QWidget *showWindow(const QString &url, std::optional<qreal> idealWidth,
                               std::optional<qreal> idealHeight);
    // The first top-level window whose identifier begins with "ImageQuickView", or none.
    static QWidget *findImageQuickWindow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyMinimumSize();

    QString m_url;
    std::optional<qreal> m_idealWidth;
    std::optional<qreal> m_idealHeight;
    QImage m_image;
    bool m_halved = false;
};
