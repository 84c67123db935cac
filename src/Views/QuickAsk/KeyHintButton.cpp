/*
 * Paints a button by hand: a title, then a row of key caps, over a rounded fill while the pointer
 * is on it. `sizeHint` and `paintEvent` lay the parts out separately from the same constants and
 * fonts, so a change to the spacing or the fonts has to reach both.
 */
#include "Views/QuickAsk/KeyHintButton.h"

#include "Widgets/Style/AppPalette.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeight = 25;
constexpr int kMargin = 8;
constexpr QSize kCapSize{26, 19};
constexpr int kCapSpacing = 2;
} // namespace

KeyHintButton::KeyHintButton(const QString &title, const QStringList &keyCaps, int spacing, QWidget *parent)
    : QAbstractButton(parent)
    , m_keyCaps(keyCaps)
    , m_spacing(spacing)
{
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
}

void KeyHintButton::setTitle(const QString &title)
{
    if (title == text())
        return;
    setText(title);
    // The title sets the width, so the layout has to ask for `sizeHint` again; a repaint alone
    // would keep the old width.
    updateGeometry();
    update();
}

QFont KeyHintButton::titleFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    return f;
}

QFont KeyHintButton::capFont() const
{
    QFont f = font();
    f.setPixelSize(10);
    f.setWeight(QFont::Medium);
    return f;
}

void KeyHintButton::setHoverAllowed(std::optional<bool> allowed)
{
    m_hoverAllowed = allowed;
    update();
}

// Without a set value the hover fill follows the enabled state. A set value wins over it, so a
// disabled button given `true` still shows the fill.
bool KeyHintButton::showsHover() const
{
    return m_hover && m_hoverAllowed.value_or(isEnabled());
}

QSize KeyHintButton::sizeHint() const
{
    const int title = QFontMetrics(titleFont()).horizontalAdvance(text());
    // The gaps are one fewer than the caps: two caps take 2 * 26 + 2 = 54. With a title 50 wide
    // and a spacing of 4, the button is 8 + 50 + 4 + 54 + 8 = 124 wide.
    const int caps = int(m_keyCaps.size()) * kCapSize.width() + int(m_keyCaps.size() - 1) * kCapSpacing;
    return {kMargin + title + m_spacing + caps + kMargin, kHeight};
}

void KeyHintButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hover = true;
    update();
}

void KeyHintButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}

void KeyHintButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (showsHover()) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(background, AppPalette::color(QStringLiteral("mac-stroke-1")));
    }
    // Set after the hover fill, so only the title and the caps are drawn at half strength.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const int titleWidth = QFontMetrics(titleFont()).horizontalAdvance(text());
    painter.setFont(titleFont());
    painter.setPen(AppPalette::color(QStringLiteral("mac-text-light2")));
    painter.drawText(QRect(kMargin, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    painter.setFont(capFont());
    painter.setPen(AppPalette::color(QStringLiteral("mac-text-light")));
    qreal x = kMargin + titleWidth + m_spacing;
    for (const QString &keyCap : m_keyCaps) {
        // Centred in the height: (25 - 19) / 2.0 leaves 3 above and below. Each further cap starts
        // 28 to the right of the last.
        const QRectF cap(x, (height() - kCapSize.height()) / 2.0, kCapSize.width(), kCapSize.height());
        QPainterPath capPath;
        capPath.addRoundedRect(cap, 4, 4);
        painter.fillPath(capPath, AppPalette::color(QStringLiteral("mac-bg-b1")));
        painter.drawText(cap, Qt::AlignCenter, keyCap);
        x += kCapSize.width() + kCapSpacing;
    }
}
