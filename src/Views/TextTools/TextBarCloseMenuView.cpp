/*
 * Builds the close menu's card: three entries and a note in one column, painted over a rounded
 * background. Each entry is a button whose click goes straight to a slot of the menu model, so the
 * view holds no state of its own beyond the list of buttons. The widget is larger than the card it
 * paints, and the layout margins and paintEvent() share the same constants so that the entries
 * stay inside the outline.
 */
#include "Views/TextTools/TextBarCloseMenuView.h"

#include "Models/TextTools/TextBarCloseMenu.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Modifiers/HoverModifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Space left unpainted around the card; `padding` is the further gap from there to the entries.
// With 184 wide entries the widget is at least 184 + 2 * (5 + 4) = 202 wide.
constexpr int outerSpace = 5;
constexpr int padding = 4;
constexpr qreal cornerRadius = 12;

ContentButton *entry(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(name);
    // 184 wide at least: a wider font (or a longer translation) widens every entry alike.
    button->setMinimumWidth(TextBarCloseMenuView::entryWidth);
    button->setFixedHeight(TextBarCloseMenuView::entryHeight);
    button->setAccessibleName(text);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(8, 8, 10, 8);
    auto *label = new QLabel(text, button);
    ThemedStyleSheet::apply(
        label, QStringLiteral("QLabel { color: @mac-text-header; font-size: 14px; font-weight: 400; }"));
    layout->addWidget(label);
    // Takes up the spare width, so the text stays at the left when the entry is wider than it.
    layout->addStretch(1);
    auto *hover = new HoverModifer(button);
    hover->setBackground(QStringLiteral("mac-bg-popup-4"));
    // The same colour as the card, so an entry blends into it until the pointer is over it.
    hover->setUnBackground(QStringLiteral("mac-textbar-bg"));
    hover->setCorner(8);
    return button;
}
} // namespace

TextBarCloseMenuView::TextBarCloseMenuView(TextBarCloseMenu &menu, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TextBarCloseMenuView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(outerSpace + padding, outerSpace + padding, outerSpace + padding,
                               outerSpace + padding);
    column->setSpacing(0);
    // The order counts: the connections below pick the buttons by index, and entries() hands out
    // the same order.
    m_entries = {entry(QStringLiteral("disableApp"), tr("Disable for this app"), this),
                 entry(QStringLiteral("disableOnce"), tr("Disable until next launch"), this),
                 entry(QStringLiteral("disableFeature"), tr("Disable this feature"), this)};
    for (ContentButton *button : std::as_const(m_entries))
        column->addWidget(button);
    auto *note = new QLabel(tr("You can re-enable in settings"), this);
    note->setObjectName(QStringLiteral("closeMenuNote"));
    ThemedStyleSheet::apply(
        note, QStringLiteral("QLabel { color: @mac-text-subtitle; font-size: 10px; font-weight: 400; "
                             "padding: 10px 0px 10px 8px; }"));
    column->addWidget(note);

    // The menu is the receiver, so Qt drops these connections when either the button or the menu
    // is destroyed.
    connect(m_entries[0], &QAbstractButton::clicked, &menu, &TextBarCloseMenu::disableForThisApp);
    connect(m_entries[1], &QAbstractButton::clicked, &menu, &TextBarCloseMenu::disableUntilNextLaunch);
    connect(m_entries[2], &QAbstractButton::clicked, &menu, &TextBarCloseMenu::disableFeature);
}

void TextBarCloseMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The extra half pixel centres the outline on pixel rows: a pen of 1 on a path at 5.5 covers 5
    // to 6. At a width of 202 the path runs from 5.5 to 196.5.
    card.addRoundedRect(
        QRectF(rect()).adjusted(outerSpace + 0.5, outerSpace + 0.5, -outerSpace - 0.5, -outerSpace - 0.5),
        cornerRadius, cornerRadius);
    painter.fillPath(card, AppPalette::color(QStringLiteral("mac-textbar-bg")));
    painter.strokePath(card, QPen(AppPalette::color(QStringLiteral("mac-textbar-boarder")), 1));
}
