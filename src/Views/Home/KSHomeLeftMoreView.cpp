#include "Views/Home/KSHomeLeftMoreView.h"

#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Modifiers/HoverModifer.h"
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
constexpr int outerPadding = 9;
constexpr int innerPadding = 4;
constexpr int rowHeight = 40;
constexpr qreal radius = 8;
constexpr int shadowRadius = 4;
constexpr QSize iconSize(18, 18);
} // namespace

KSHomeLeftMoreView::KSHomeLeftMoreView(KSHomeLeftMoreMenu menu, int appearance, bool systemDark,
                                       std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_menu(std::move(menu))
    , m_close(std::move(close))
    , m_borderWidth(KSHomeLeftMoreMenu::borderWidth(appearance, systemDark))
{
    setObjectName(QStringLiteral("KSHomeLeftMoreView"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(outerPadding + innerPadding, outerPadding + innerPadding,
                               outerPadding + innerPadding, outerPadding + innerPadding);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (const KSHomeLeftMoreMenu::Entry entry : m_menu.entries()) {
        m_rows.append(row(entry));
        column->addWidget(m_rows.constLast());
        if (entry == KSHomeLeftMoreMenu::Entry::invite) {
            m_divider = new QFrame(this);
            m_divider->setObjectName(QStringLiteral("divider"));
            m_divider->setFixedHeight(1);
            ThemedStyleSheet::apply(
                m_divider, QStringLiteral("QFrame#divider { background: @mac-stroke-1; border: none; }"));
            auto *line = new QHBoxLayout;
            line->setContentsMargins(3, 4, 3, 4);
            line->addWidget(m_divider);
            column->addLayout(line);
        }
    }
    OnLookChange::follow(this, [this] { update(); });
}

ContentButton *KSHomeLeftMoreView::row(KSHomeLeftMoreMenu::Entry entry)
{
    auto *button = new ContentButton(this);
    button->setObjectName(KSHomeLeftMoreMenu::image(entry));
    const QString text = KSHomeLeftMoreMenu::text(entry);
    button->setAccessibleName(text);
    button->setFixedHeight(rowHeight);
    button->setCursor(Qt::PointingHandCursor);
    auto *hover = new HoverModifer(button);
    hover->setBackground(QStringLiteral("mac-bg-popup-4"));
    hover->setUnBackground(QStringLiteral("clear"));
    hover->setCorner(8);
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(12);
    line->addWidget(new NamedImageLabel(KSHomeLeftMoreMenu::image(entry), iconSize, button), 0, Qt::AlignVCenter);
    auto *label = new QLabel(text, button);
    label->setObjectName(QStringLiteral("entryText"));
    label->setTextFormat(Qt::PlainText);
    ThemedStyleSheet::apply(label,
                            QStringLiteral("QLabel#entryText { color: @mac-text-light; font-size: 14px; }"));
    line->addWidget(label, 0, Qt::AlignVCenter);
    line->addStretch(1);
    connect(button, &QAbstractButton::clicked, this, [this, entry] { m_menu.choose(entry, m_close); });
    return button;
}

void KSHomeLeftMoreView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(rect()).adjusted(outerPadding, outerPadding, -outerPadding, -outerPadding);
    // A soft black shadow at 0.3, fading over 4 points around the plate.
    for (int ring = shadowRadius; ring > 0; --ring) {
        QPainterPath shadow;
        shadow.addRoundedRect(plate.adjusted(-ring, -ring, ring, ring), radius + ring, radius + ring);
        painter.fillPath(shadow,
                         QColor(0, 0, 0, int(0.3 * 255 / (shadowRadius * 2) * (shadowRadius + 1 - ring))));
    }
    QPainterPath background;
    background.addRoundedRect(plate, radius, radius);
    painter.fillPath(background, AppPalette::color(QStringLiteral("mac-bg-popup-1")));
    if (m_borderWidth > 0) {
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-1")), m_borderWidth));
        painter.drawPath(background);
    }
}
