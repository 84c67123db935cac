/*
 * Paints one navigation tab from two flags, selected and hovered, and reports clicks through
 * QAbstractButton. The owner sets the selected flag with setSelected, while the enter and leave
 * events set the hovered one; a click by itself does not select the button. Each change asks for a
 * repaint, and paintEvent works out the image, colours and positions afresh from the flags.
 */
#include "Views/Home/KSHomeLeftTabButton.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/TemplateImage.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal plateRadius = 8;
constexpr int imageBottomPadding = 13;
constexpr int titleOverlap = 10; // the title moves up into the image's bottom padding
constexpr int titleSize = 10;

// A pixel size keeps the title at 10 whatever point size the base font has; the family and weight
// still come from the widget's font.
QFont titleFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(titleSize);
    return font;
}

// The icon drawn in one colour, from its SVG or bitmap.
QImage tintedIcon(const QString &name, const QColor &color, qreal ratio)
{
    // An SVG in the resources is preferred because it is drawn at the screen's scale; without one,
    // the bitmap of the same name is tinted instead.
    const QSize size = NamedImage::size(name);
    QFile svg(QStringLiteral(":/images/%1.svg").arg(name));
    if (svg.open(QIODevice::ReadOnly))
        return TemplateImage::tintedSvg(svg.readAll(), color, size, ratio);
    return TemplateImage::tinted(NamedImage::pixmap(name, size, ratio).toImage(), color, size, ratio);
}
} // namespace

KSHomeLeftTabButton::KSHomeLeftTabButton(const KSAppSidebarTabItem &item, QWidget *parent)
    : QAbstractButton(parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("tab_") + (item.id == TabIndex::chat ? QStringLiteral("chat")
                                                                       : QStringLiteral("contact")));
    setFixedSize(buttonSize);
    // Tab reaches the button, but a mouse click does not take the focus from where the user was
    // typing.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(item.title);
}

void KSHomeLeftTabButton::setItem(const KSAppSidebarTabItem &item)
{
    m_item = item;
    setAccessibleName(item.title);
    update();
}

void KSHomeLeftTabButton::setSelected(bool selected)
{
    // The column calls this on every button at each selection change, so those whose state stays
    // the same skip the repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QString KSHomeLeftTabButton::imageName() const
{
    // Selected wins over hovered: a selected tab under the pointer keeps its selected image. The
    // hover images go by the tab's id, not by the item's icon name.
    if (m_selected)
        return m_item.icon + QStringLiteral("_selected");
    if (m_hovered)
        return m_item.id == TabIndex::contact ? QStringLiteral("sidebar_contact_hover")
                                              : QStringLiteral("sidebar_chat_hover");
    return m_item.icon;
}

void KSHomeLeftTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), plateRadius, plateRadius);
        painter.fillPath(plate, AppPalette::color(QStringLiteral("mac-bg-1")));
    }
    const QString name = imageName();
    const qreal ratio = devicePixelRatioF();
    // The idle icon takes the column's text colour (never a warning colour: an idle tab is not an error).
    const QImage image = m_selected || m_hovered
                             ? NamedImage::pixmap(name, {}, ratio).toImage()
                             : tintedIcon(name, AppPalette::color(QStringLiteral("mac-text-light")), ratio);
    // Pixels back to layout units: an image of 48 pixels at a ratio of 2 counts as 24. A null
    // image counts as no height, and the title is still drawn.
    const QSizeF imageSize = image.isNull() ? QSizeF() : QSizeF(image.size()) / ratio;
    const QFont font = titleFont(this->font());
    const int titleHeight = QFontMetrics(font).height();
    // Image and title are centred as one block, with 13 - 10 = 3 between them. For an image 24
    // high and a title 12 high the block is 39, so in a height of 54 it starts at 7.5 and the
    // title at 34.5.
    const qreal stackHeight = imageSize.height() + imageBottomPadding - titleOverlap + titleHeight;
    const qreal top = (height() - stackHeight) / 2;
    if (!image.isNull())
        painter.drawImage(QRectF(QPointF((width() - imageSize.width()) / 2, top), imageSize), image);
    painter.setFont(font);
    painter.setPen(AppPalette::color(m_selected || m_hovered ? QStringLiteral("mac-btn3")
                                                             : QStringLiteral("mac-text-light2")));
    const QRectF titleRect(0, top + imageSize.height() + imageBottomPadding - titleOverlap, width(), titleHeight);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop, m_item.title);
}

void KSHomeLeftTabButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KSHomeLeftTabButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
