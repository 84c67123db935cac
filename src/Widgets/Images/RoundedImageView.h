#pragma once

#include <QWidget>

// A named image of the program's resources at a fixed size, clipped to a rounded rectangle; nothing is drawn
// when the image is missing.
class RoundedImageView : public QWidget
{
    Q_OBJECT
public:
    // An empty size takes the image's own size.
    RoundedImageView(const QString &imageName, QSize size, qreal cornerRadius, QWidget *parent = nullptr);

    QString imageName() const { return m_name; }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    qreal m_radius;
};
