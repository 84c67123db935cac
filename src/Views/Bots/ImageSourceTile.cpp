/*
 * Draws a fixed-size picture button from a painted card with two child widgets on it, an image and
 * a title. The clicking, focus and keyboard handling come from QAbstractButton, so a user of the
 * tile only connects to clicked().
 */
#include "Views/Bots/ImageSourceTile.h"

#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

ImageSourceTile::ImageSourceTile(const QString &image, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(148, 166);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(8);
    auto *picture = new NamedImageLabel(image, QSize(), this);
    // Mouse events over the picture go to the tile beneath it, so the whole card acts as one
    // button; the label needs the same.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto *label = new QLabel(title, this);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    NamedColor::setRole(label, QPalette::WindowText, QStringLiteral("mac-text-light2"));
    column->addWidget(label, 0, Qt::AlignHCenter);
    // Takes up the height left over, which keeps picture and title together at the top.
    column->addStretch();
}

void ImageSourceTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, AppPalette::color(QStringLiteral("mac-stroke-light")));
}
