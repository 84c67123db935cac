/*
 * Draws a small pill-shaped button with a title and a tinted arrow. sizeHint and paintEvent
 * measure the same font and the same arrow, so the fixed size leaves the padding free on both
 * sides. Clicks, focus and the enabled state come from QAbstractButton.
 */
#include "Views/Chat/Image/ImageQuickActionButton.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/FocusRing.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/TemplateImage.h"

#include <QPainter>

namespace {
constexpr int pillHeight = 24;
constexpr int padding = 12;
constexpr int spacing = 2;
constexpr int fontSize = 12;
constexpr qreal disabledOpacity = 0.45;
const QString arrowName = QStringLiteral("image_action_arrow");
} // namespace

ImageQuickActionButton::ImageQuickActionButton(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    QFont small = font();
    small.setPixelSize(fontSize);
    small.setWeight(QFont::Normal);
    setFont(small);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent outlines the focused pill itself.
    FocusRing::drawnByControl(this);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ImageQuickActionButton::sizeHint() const
{
    // A title 60 wide with an arrow 10 wide gives 12 + 60 + 2 + 10 + 12 = 96.
    const int text = fontMetrics().horizontalAdvance(this->text());
    return {padding + text + spacing + NamedImage::size(arrowName).width() + padding, pillHeight};
}

void ImageQuickActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Set before anything is drawn, so pill, title and arrow fade together.
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const QColor accent = AppPalette::color(QStringLiteral("mac-main-default"));
    const QRectF pill = QRectF(rect());
    painter.setPen(hasFocus() ? QPen(accent, 1) : QPen(Qt::NoPen));
    painter.setBrush(AppPalette::color(QStringLiteral("mac-bg-3")));
    // Half a pixel inside, the 1-wide outline stays within the widget instead of being cut at its
    // edge.
    painter.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2, pill.height() / 2);

    const QSize arrowSize = NamedImage::size(arrowName);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int content = textWidth + spacing + arrowSize.width();
    // At the hinted width of 96 the content is 72 wide, so left is (96 - 72) / 2 = 12, the
    // padding.
    const int left = (width() - content) / 2;
    painter.setPen(accent);
    painter.drawText(QRect(left, 0, textWidth, pillHeight), Qt::AlignVCenter | Qt::AlignLeft, text());
    // The arrow's drawing gives its shape only; it takes the title's colour.
    const QImage arrow =
        TemplateImage::tinted(NamedImage::pixmap(arrowName, {}, devicePixelRatioF()).toImage(), accent,
                              arrowSize, devicePixelRatioF());
    const QRect arrowRect(QPoint(left + textWidth + spacing, (pillHeight - arrowSize.height()) / 2),
                          arrowSize);
    painter.drawImage(arrowRect, arrow);
}
