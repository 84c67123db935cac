/*
 * Resolves a widget's style sheet through the palette once at construction and again on each look
 * change it follows.
 */
#include "Widgets/Style/ThemedStyleSheet.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"

#include <QWidget>

ThemedStyleSheet *ThemedStyleSheet::apply(QWidget *widget, const QString &styleSheet)
{
    // The earlier child goes first; two of them would each set their own sheet on the same widget.
    auto *existing = widget->findChild<ThemedStyleSheet *>(QString(), Qt::FindDirectChildrenOnly);
    delete existing;
    return new ThemedStyleSheet(widget, styleSheet);
}

ThemedStyleSheet::ThemedStyleSheet(QWidget *widget, const QString &styleSheet)
    : QObject(widget)
    , m_widget(widget)
    , m_styleSheet(styleSheet)
{
    OnLookChange::follow(
        this, [this] { refresh(); }, OnLookChange::Stage::styleSheets);
    refresh();
}

void ThemedStyleSheet::refresh()
{
    m_widget->setStyleSheet(AppPalette::resolve(m_styleSheet));
}
