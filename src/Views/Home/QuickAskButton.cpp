/*
 * Draws a fixed-size capsule button whose look follows the pointer. Enter and leave events go
 * through setHover, which updates the style sheet's state and the glow together and then emits
 * hoverChanged. The glow is a graphics effect outside the style sheet, so updateGlow must also run
 * when the palette changes.
 */
#include "Views/Home/QuickAskButton.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QStyle>

namespace {
const char *const buttonStyle = R"(
QuickAskButton { background: @mac-bg-dark; border: 1px solid @mac-text-placeholder; border-radius: 16px;
                 color: @mac-text-light; font-size: 14px; font-weight: 400; padding: 0px; }
QuickAskButton[hover="true"] { border-color: @mac-main-default; color: @mac-main-default; }
)";
} // namespace

QuickAskButton::QuickAskButton(QWidget *parent)
    : QPushButton(parent)
    , m_glow(new QGraphicsDropShadowEffect(this))
{
    setObjectName(QStringLiteral("quickAskButton"));
    setFixedSize(216, 32);
    setCursor(Qt::ArrowCursor);
    setFlat(true);
    ThemedStyleSheet::apply(this, QString::fromLatin1(buttonStyle));
    setProperty("hover", false);
    m_glow->setOffset(0, 0);
    m_glow->setBlurRadius(5); // the design's shadow radius of 2.5 points, as a blur diameter
    setGraphicsEffect(m_glow);
    updateGlow();
}

void QuickAskButton::setShortcutText(const QString &shortcut)
{
    setText(tr("Quick Ask (%1)").arg(shortcut));
}

void QuickAskButton::enterEvent(QEnterEvent *event)
{
    setHover(true);
    QPushButton::enterEvent(event);
}

void QuickAskButton::leaveEvent(QEvent *event)
{
    setHover(false);
    QPushButton::leaveEvent(event);
}

void QuickAskButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        updateGlow(); // the look changed
    QPushButton::changeEvent(event);
}

void QuickAskButton::setHover(bool hover)
{
    if (hover == m_hover)
        return;
    // The `[hover]` selector reads this member through the property's getter, so it has to change
    // before the style is polished again.
    m_hover = hover;
    setProperty("hover", hover);
    style()->unpolish(this);
    style()->polish(this);
    updateGlow();
    Q_EMIT hoverChanged();
}

// Without hover the glow turns to the "clear" colour, and the effect stays installed instead of
// being added and removed on each crossing.
void QuickAskButton::updateGlow()
{
    m_glow->setColor(
        AppPalette::color(m_hover ? QStringLiteral("mac-main-default") : QStringLiteral("clear")));
}
