#pragma once

#include <QAbstractButton>

// A tile of the avatar source picker: its image 16 points from the top, its title under it, on a 148 × 166
// card of "mac-stroke-light" with corners of radius 12.
class ImageSourceTile : public QAbstractButton
{
    Q_OBJECT
public:
    ImageSourceTile(const QString &image, const QString &title, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
