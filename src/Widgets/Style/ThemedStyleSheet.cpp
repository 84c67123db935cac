#include "Widgets/Style/ThemedStyleSheet.h"

#include "Widgets/Style/AppPalette.h"

#include <QEvent>
#include <QWidget>

ThemedStyleSheet *ThemedStyleSheet::apply(QWidget *widget, const QString &styleSheet)
{
    auto *existing = widget->findChild<ThemedStyleSheet *>(QString(), Qt::FindDirectChildrenOnly);
    delete existing;
    return new ThemedStyleSheet(widget, styleSheet);
}

ThemedStyleSheet::ThemedStyleSheet(QWidget *widget, const QString &styleSheet)
    : QObject(widget)
    , m_widget(widget)
    , m_styleSheet(styleSheet)
{
    widget->installEventFilter(this);
    refresh();
}

bool ThemedStyleSheet::eventFilter(QObject *watched, QEvent *event)
{
    // A new look arrives as a new application palette.
    if (watched == m_widget && event->type() == QEvent::ApplicationPaletteChange)
        refresh();
    return QObject::eventFilter(watched, event);
}

void ThemedStyleSheet::refresh()
{
    m_widget->setStyleSheet(AppPalette::resolve(m_styleSheet));
}
