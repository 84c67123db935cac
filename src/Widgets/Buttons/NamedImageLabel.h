#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

// A label showing one named image (NamedImage) at its own size or a given one, sharp for the window's pixel
// ratio; an empty or unknown name shows nothing and keeps the given size.
class NamedImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit NamedImageLabel(const QString &name = {}, QSize size = {}, QWidget *parent = nullptr);

    QString imageName() const { return m_name; }
    void setImageName(const QString &name);
    // Another image at another size (empty: the image's own).
    void setImage(const QString &name, QSize size);

protected:
    bool event(QEvent *event) override;

private:
    void render();

    QString m_name;
    QSize m_size;
};
