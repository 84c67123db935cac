/*
 * Keeps a name and a requested size and turns them into a pixmap in render(), which runs on
 * construction, on a real change of either value and on a screen change.
 */
#include "Widgets/Buttons/NamedImageLabel.h"

#include "Widgets/Style/NamedImage.h"

#include <QEvent>

NamedImageLabel::NamedImageLabel(const QString &name, QSize size, QWidget *parent)
    : QLabel(parent)
    , m_name(name)
    , m_size(size)
{
    setAlignment(Qt::AlignCenter);
    render();
}

void NamedImageLabel::setImageName(const QString &name)
{
    setImage(name, m_size);
}

void NamedImageLabel::setImage(const QString &name, QSize size)
{
    if (name == m_name && size == m_size)
        return;
    m_name = name;
    m_size = size;
    render();
}

bool NamedImageLabel::event(QEvent *event)
{
    // A move to a screen of another pixel ratio draws the image again.
    if (event->type() == QEvent::ScreenChangeInternal)
        render();
    return QLabel::event(event);
}

void NamedImageLabel::render()
{
    // m_size stays as requested, so an empty one is worked out anew for each image instead of
    // sticking to the first image's size.
    const QSize size = m_size.isEmpty() ? NamedImage::size(m_name) : m_size;
    const QPixmap image = NamedImage::pixmap(m_name, size, devicePixelRatioF());
    setPixmap(image);
    if (!size.isEmpty())
        setFixedSize(size);
}
