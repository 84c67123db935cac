/*
 * Draws a push button from its own background and a row of child widgets, leaving the base class's
 * text empty. Size, accessible name and painting would normally come from that text, so each is
 * supplied here instead. The look is fixed at construction; the title can change later.
 */
#include "Views/Guides/GuideButton.h"

#include "Widgets/Style/AppPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

GuideButton::GuideButton(const QString &objectName, const QString &title, QMargins insets, const Look &look,
                         QWidget *parent)
    : QPushButton(parent)
    , m_look(look)
    , m_row(new QHBoxLayout(this))
    , m_title(new QLabel(title))
{
    setObjectName(objectName);
    setFlat(true);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText);
    // Lets clicks on the title reach the button beneath it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->setContentsMargins(insets);
    m_row->setSpacing(0);
    m_row->addWidget(m_title, 0, Qt::AlignVCenter);
    setAccessibleName(title);
}

QString GuideButton::title() const
{
    return m_title->text();
}

void GuideButton::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
    // The size hint comes from the row, so the surrounding layout has to be told to ask again.
    updateGeometry();
}

void GuideButton::addTrailing(QWidget *view, int spacing)
{
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addSpacing(spacing);
    m_row->addWidget(view, 0, Qt::AlignVCenter);
}

void GuideButton::centreTitle()
{
    // Call this after addTrailing: a view added later would land behind the closing stretch, at
    // the button's far edge.
    m_row->insertStretch(0);
    m_row->addStretch();
}

QSize GuideButton::sizeHint() const
{
    return m_row->sizeHint();
}

void GuideButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    // Caps a radius at half the shorter side: 23 on a button 40 high becomes 20, a full capsule.
    const auto corner = [&area](qreal radius) { return qMin(radius, qMin(area.width(), area.height()) / 2); };
    // `fillEnd` counts only when `fill` is set as well.
    if (!m_look.fill.isEmpty()) {
        QBrush brush(AppPalette::color(m_look.fill));
        if (!m_look.fillEnd.isEmpty()) {
            QLinearGradient gradient(area.topLeft(), m_look.diagonal ? area.bottomRight() : area.topRight());
            // In right-to-left layouts the leading edge is on the right, so the gradient is
            // mirrored.
            if (layoutDirection() == Qt::RightToLeft)
                gradient =
                    QLinearGradient(area.topRight(), m_look.diagonal ? area.bottomLeft() : area.topLeft());
            gradient.setColorAt(0, AppPalette::color(m_look.fill));
            gradient.setColorAt(1, AppPalette::color(m_look.fillEnd));
            brush = QBrush(gradient);
        }
        const qreal radius = corner(m_look.radius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawRoundedRect(area, radius, radius);
    }
    if (!m_look.stroke.isEmpty()) {
        // A 1-point pen straddles its path; moving the path in by half a point keeps the whole
        // line inside the button.
        const QRectF line = area.adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = qMin(m_look.strokeRadius, qMin(line.width(), line.height()) / 2);
        painter.setPen(QPen(AppPalette::color(m_look.stroke), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(line, radius, radius);
    }
}
