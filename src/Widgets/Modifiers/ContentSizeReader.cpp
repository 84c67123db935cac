/*
 * Passes a widget's size to a callback, first after construction and then after resizes, always
 * from the event loop and never from inside the resize itself.
 */
#include "Widgets/Modifiers/ContentSizeReader.h"

#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

ContentSizeReader *ContentSizeReader::watch(QWidget *widget, std::function<void(QSize)> action)
{
    // The reader is a child of the widget and is deleted with it.
    return new ContentSizeReader(widget, std::move(action));
}

ContentSizeReader::ContentSizeReader(QWidget *widget, std::function<void(QSize)> action)
    : QObject(widget)
    , m_action(std::move(action))
{
    widget->installEventFilter(this);
    report(widget->size());
}

bool ContentSizeReader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        report(static_cast<QResizeEvent *>(event)->size());
    return QObject::eventFilter(watched, event);
}

void ContentSizeReader::report(QSize size)
{
    // Of several resizes before the timer fires, only the last size is delivered.
    m_pending = size;
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &ContentSizeReader::deliver);
}

void ContentSizeReader::deliver()
{
    m_scheduled = false;
    if (m_pending == m_delivered)
        return;
    m_delivered = m_pending;
    m_action(m_delivered);
}
