/*
 * Keeps a fill widget at the bottom of a view's children and recolours it as the pointer enters
 * and leaves. Setters and hover changes all end in restyle(), which rebuilds the whole style sheet
 * from the current members, while the view's resizes are copied to the fill.
 */
#include "Widgets/Modifiers/HoverModifer.h"

#include "Widgets/Style/ThemedStyleSheet.h"

#include <QEvent>
#include <QWidget>

HoverModifer::HoverModifer(QWidget *view)
    : QObject(view)
    , m_view(view)
    , m_fill(new QWidget(view))
{
    m_fill->setObjectName(QStringLiteral("hoverBackground"));
    m_fill->setAttribute(Qt::WA_StyledBackground);
    // The fill is a child of the view and would otherwise take mouse events meant for it.
    m_fill->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fill->setGeometry(view->rect());
    m_fill->lower();
    // A child added to a view that is already visible stays hidden until it is shown itself.
    m_fill->show();
    view->setAttribute(Qt::WA_Hover);
    view->installEventFilter(this);
    restyle();
}

void HoverModifer::setBackground(const QString &name)
{
    m_background = name;
    restyle();
}

void HoverModifer::setUnBackground(const QString &name)
{
    m_unBackground = name;
    restyle();
}

void HoverModifer::setCorner(qreal corner)
{
    m_corner = corner;
    restyle();
}

bool HoverModifer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setHover(true);
        break;
    case QEvent::Leave:
        setHover(false);
        break;
    case QEvent::Resize:
        m_fill->setGeometry(m_view->rect());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HoverModifer::setHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    // The fill already has its new colour when hoverChanged() is emitted.
    restyle();
    Q_EMIT hoverChanged(hover);
}

void HoverModifer::restyle()
{
    // With the initial members and no hover this gives "background-color: @clear; border-radius:
    // 8px;".
    ThemedStyleSheet::apply(m_fill, QStringLiteral("background-color: @%1; border-radius: %2px;")
                                        .arg(m_hover ? m_background : m_unBackground)
                                        .arg(m_corner));
}
