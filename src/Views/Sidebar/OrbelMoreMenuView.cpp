#include "Views/Sidebar/OrbelMoreMenuView.h"

#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Modifiers/HoverModifer.h"
#include "Widgets/Modifiers/SpeedTagAddModifier.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int outerPadding = 6;
constexpr int innerPadding = 5;
constexpr int rowHeight = 40;
constexpr qreal radius = 12;
constexpr int shadowRadius = 3;

QFrame *separator()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("separator"));
    line->setFixedHeight(1);
    ThemedStyleSheet::apply(line,
                            QStringLiteral("QFrame#separator { background: @mac-stroke-1; border: none; }"));
    return line;
}
} // namespace

OrbelMoreMenuView::OrbelMoreMenuView(OrbelMoreMenu menu, const QString &registerType,
                                     CurrentValueSubject<bool> &speedAskTag, QWidget *parent)
    : QWidget(parent)
    , m_menu(std::move(menu))
{
    setObjectName(QStringLiteral("OrbelMoreMenuView"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(outerPadding + innerPadding, outerPadding + innerPadding,
                               outerPadding + innerPadding, outerPadding + innerPadding);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    const QList<OrbelMoreMenu::Entry> entries = m_menu.entries(registerType);
    for (const OrbelMoreMenu::Entry entry : entries) {
        if (OrbelMoreMenu::separatorBefore(entry, entries)) {
            column->addSpacing(4);
            column->addWidget(separator());
            column->addSpacing(4);
        }
        ContentButton *made = row(entry, speedAskTag);
        m_rows.append(made);
        column->addWidget(made);
    }
    OnLookChange::follow(this, [this] { update(); });
}

ContentButton *OrbelMoreMenuView::row(OrbelMoreMenu::Entry entry, CurrentValueSubject<bool> &speedAskTag)
{
    auto *button = new ContentButton(this);
    button->setObjectName(OrbelMoreMenu::image(entry));
    button->setAccessibleName(m_menu.text(entry));
    button->setFixedHeight(rowHeight);
    button->setCursor(Qt::PointingHandCursor);
    auto *hover = new HoverModifer(button);
    hover->setBackground(QStringLiteral("mac-bg-popup-4"));
    hover->setUnBackground(QStringLiteral("clear"));
    hover->setCorner(8);
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(8, 0, 16, 0);
    line->setSpacing(10);
    line->addWidget(new NamedImageLabel(OrbelMoreMenu::image(entry), {}, button), 0, Qt::AlignVCenter);
    auto *text = new QLabel(m_menu.text(entry), button);
    text->setObjectName(QStringLiteral("entryText"));
    text->setTextFormat(Qt::PlainText);
    text->setContentsMargins(0, 0, 6, 0); // room for the "new" tag at its top-right corner
    ThemedStyleSheet::apply(text,
                            QStringLiteral("QLabel#entryText { color: @mac-text-light; font-size: 14px; }"));
    line->addWidget(text, 0, Qt::AlignVCenter);
    line->addStretch(1);
    if (entry == OrbelMoreMenu::Entry::quickAsk)
        m_quickAskTag =
            new SpeedTagAddModifier(text, SpeedTagAddModifier::SpeedTagType::speedask, speedAskTag);
    connect(button, &QAbstractButton::clicked, this, [this, entry] { m_menu.choose(entry); });
    return button;
}

qreal OrbelMoreMenuView::outlineWidth()
{
    return AppPalette::isDark() ? 1 : 0;
}

void OrbelMoreMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(rect()).adjusted(outerPadding, outerPadding, -outerPadding, -outerPadding);
    // A soft black shadow at a third of full strength, 3 points around the plate.
    for (int ring = shadowRadius; ring > 0; --ring) {
        QPainterPath shadow;
        shadow.addRoundedRect(plate.adjusted(-ring, -ring, ring, ring), radius + ring, radius + ring);
        painter.fillPath(shadow,
                         QColor(0, 0, 0, int(0.33 * 255 / (shadowRadius * 2) * (shadowRadius + 1 - ring))));
    }
    QPainterPath background;
    background.addRoundedRect(plate, radius, radius);
    painter.fillPath(background, AppPalette::color(QStringLiteral("mac-bg-popup-1")));
    if (const qreal width = outlineWidth(); width > 0) {
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-2")), width));
        painter.drawPath(background);
    }
}
