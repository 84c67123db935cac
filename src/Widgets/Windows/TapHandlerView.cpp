#include "Widgets/Windows/TapHandlerView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

TapHandlerView::TapHandlerView(std::function<void()> doubleClickAction, int clickCount, QWidget *parent)
    : QWidget(parent)
    , m_doubleClickAction(std::move(doubleClickAction))
    , m_clickCount(clickCount)
{}

int TapHandlerView::countPress(const QMouseEvent *event)
{
    const QPoint position = event->globalPosition().toPoint();
    const bool follows = m_count > 0 &&
                         event->timestamp() - m_lastPress <=
                             quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                         (position - m_lastPosition).manhattanLength() <= QApplication::startDragDistance();
    m_count = follows ? m_count + 1 : 1;
    m_lastPress = event->timestamp();
    m_lastPosition = position;
    return m_count;
}

void TapHandlerView::mousePressEvent(QMouseEvent *event)
{
    if (countPress(event) == m_clickCount && m_doubleClickAction)
        m_doubleClickAction();
    QWidget::mousePressEvent(event);
}

void TapHandlerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt may deliver the second press of a double click as this event alone, or after a press with the
    // same time stamp; count it only once.
    if (event->timestamp() != m_lastPress) {
        if (countPress(event) == m_clickCount && m_doubleClickAction)
            m_doubleClickAction();
    }
    QWidget::mouseDoubleClickEvent(event);
}
