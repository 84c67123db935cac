/*
 * Turns a container of child widgets into one clickable button. Its size comes from the owner's
 * layout and its background from the style, while presses over the children reach the button
 * because childEvent marks each child widget as it is added.
 */
#include "Widgets/Buttons/ContentButton.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>
#include <QStyleOption>

namespace {
constexpr qreal disabledOpacity = 0.4;
} // namespace

ContentButton::ContentButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_StyledBackground);
}

QSize ContentButton::sizeHint() const
{
    return layout() ? layout()->totalSizeHint() : QSize(0, 0);
}

QSize ContentButton::minimumSizeHint() const
{
    return layout() ? layout()->totalMinimumSize() : QSize(0, 0);
}

void ContentButton::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ContentButton::childEvent(QChildEvent *event)
{
    // The event can arrive while the child is still inside its QWidget constructor, so nothing
    // beyond QWidget may be used on it here.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget *>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QAbstractButton::childEvent(event);
}

void ContentButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            // Setting an effect, or null, deletes the one installed before, so repeated toggling
            // leaves none behind.
            setGraphicsEffect(nullptr);
        } else {
            auto *dim = new QGraphicsOpacityEffect(this);
            dim->setOpacity(disabledOpacity);
            setGraphicsEffect(dim);
        }
    }
    QAbstractButton::changeEvent(event);
}
