/*
 * Lays out a column of menu rows and paints the plate behind them by hand. The constructor
 * prepares an empty column inset by margin and padding; addRow and addSeparator then append to it
 * in call order, and the fixed-size constraint makes the widget follow its contents. paintEvent
 * takes the margin from the same Design, so the painted plate and the rows stay aligned.
 */
#include "Widgets/Popover/PopoverMenuView.h"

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
constexpr int rowHeight = 40;
} // namespace

PopoverMenuView::PopoverMenuView(Design design, QWidget *parent)
    : QWidget(parent)
    , m_design(std::move(design))
    , m_column(new QVBoxLayout(this))
{
    // Leaves the margin around the plate see-through, so the shadow fades into whatever lies
    // behind.
    setAttribute(Qt::WA_TranslucentBackground);
    const int inset = m_design.margin + m_design.padding;
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(0);
    m_column->setSizeConstraint(QLayout::SetFixedSize);
    // The plate's colours are looked up during painting, so a repaint is enough to pick up a new
    // look.
    OnLookChange::follow(this, [this] { update(); });
}

QLabel *PopoverMenuView::addRow(const QString &image, const QString &text, std::function<void()> chosen)
{
    auto *button = new ContentButton(this);
    button->setObjectName(image);
    button->setAccessibleName(text);
    button->setFixedHeight(rowHeight);
    button->setCursor(Qt::PointingHandCursor);
    auto *hover = new HoverModifer(button);
    hover->setBackground(QStringLiteral("mac-bg-popup-4"));
    hover->setUnBackground(QStringLiteral("clear"));
    hover->setCorner(8);
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(m_design.rowMargins);
    line->setSpacing(m_design.rowSpacing);
    line->addWidget(new NamedImageLabel(image, m_design.imageSize, button), 0, Qt::AlignVCenter);
    auto *label = new QLabel(text, button);
    label->setObjectName(QStringLiteral("entryText"));
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(m_design.textMargins);
    ThemedStyleSheet::apply(label,
                            QStringLiteral("QLabel#entryText { color: @mac-text-light; font-size: 14px; }"));
    line->addWidget(label, 0, Qt::AlignVCenter);
    line->addStretch(1);
    connect(button, &QAbstractButton::clicked, this, std::move(chosen));
    m_rows.append(button);
    m_column->addWidget(button);
    return label;
}

QFrame *PopoverMenuView::addSeparator()
{
    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setFixedHeight(1);
    ThemedStyleSheet::apply(separator,
                            QStringLiteral("QFrame#separator { background: @mac-stroke-1; border: none; }"));
    // The wrapping layout insets the line by its margins; addLayout gives it to the column.
    auto *line = new QHBoxLayout;
    line->setContentsMargins(m_design.separatorMargins);
    line->addWidget(separator);
    m_column->addLayout(line);
    return separator;
}

void PopoverMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = m_design.margin;
    const qreal radius = m_design.radius;
    const int shadow = m_design.shadowWidth;
    const QRectF plate = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    // The shadow in rings, fading outwards over its width.
    for (int ring = shadow; ring > 0; --ring) {
        // The rings are filled, not outlined, so they add up towards the plate, which then covers
        // the middle. With a width of 4 and an opacity of 0.5 the alpha runs from 15 at ring 4 to
        // 63 at ring 1. A width of 0 skips the loop and with it the division.
        QPainterPath path;
        path.addRoundedRect(plate.adjusted(-ring, -ring, ring, ring), radius + ring, radius + ring);
        painter.fillPath(
            path, QColor(0, 0, 0, int(m_design.shadowOpacity * 255 / (shadow * 2) * (shadow + 1 - ring))));
    }
    QPainterPath background;
    background.addRoundedRect(plate, radius, radius);
    painter.fillPath(background, AppPalette::color(QStringLiteral("mac-bg-popup-1")));
    // An unset function counts as width 0. The pen is centred on the plate's edge, so half of the
    // outline falls outside it.
    if (const qreal width = m_design.outlineWidth ? m_design.outlineWidth() : 0; width > 0) {
        painter.setPen(QPen(AppPalette::color(m_design.outlineColor), width));
        painter.drawPath(background);
    }
}
