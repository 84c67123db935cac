#pragma once

#include "Store/Values/AvatarObj.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

// Shows an avatar stretched to the widget's size; the caller sizes it. Until a remote or file
// image has loaded, and whenever it cannot be loaded, the image "avatar_template" stands in.
class AvatarView : public QWidget
{
    Q_OBJECT
public:
    explicit AvatarView(QWidget *parent = nullptr);

    void setAvatar(const std::optional<AvatarObj> &avatar);
    const QPixmap &pixmap() const { return m_pixmap; }

    // Drawn on a named colour and clipped to a rounded rectangle (antialiased); 0 keeps the square.
    void setBackgroundColorName(const QString &name);
    void setCornerRadius(qreal radius);

    // An image of the program's resources by name; a null pixmap for names that are not plain words.
    static QPixmap resourceImage(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void display(const QPixmap &pixmap);

    QPixmap m_pixmap;
    int m_request = 0;
    QString m_background;
    qreal m_radius = 0;
};
