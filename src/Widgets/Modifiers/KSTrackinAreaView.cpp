/*
 * Switches between hosted content under its own cursor and an empty coloured area. The constructor
 * and setCusor() both go through rebuild(), which picks the state by whether a cursor is set.
 * Enter and leave events only record whether the pointer is inside.
 */
#include "Widgets/Modifiers/KSTrackinAreaView.h"

#include "Widgets/Style/ThemedStyleSheet.h"

#include <QVBoxLayout>

KSTrackinAreaView::KSTrackinAreaView(std::optional<QCursor> cusor, bool needClear, ContentBuilder content,
                                     QWidget *parent)
    : QWidget(parent)
    , m_cusor(std::move(cusor))
    , m_needClear(needClear)
    , m_builder(std::move(content))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    rebuild();
}

void KSTrackinAreaView::setCusor(const std::optional<QCursor> &cusor)
{
    m_cusor = cusor;
    rebuild();
}

void KSTrackinAreaView::rebuild()
{
    if (!m_cusor) {
        // The area's cursor goes with it (the one beneath shows at once).
        delete m_content;
        // Cleared so that a later cursor builds fresh content instead of using the deleted widget.
        m_content = nullptr;
        unsetCursor();
        ThemedStyleSheet::apply(this, m_needClear
                                          ? QStringLiteral("KSTrackinAreaView { background: @clear; }")
                                          : QStringLiteral("KSTrackinAreaView { background: @clears; }"));
        return;
    }
    ThemedStyleSheet::apply(this, QString());
    if (!m_content && m_builder) {
        m_content = m_builder();
        // The builder may return null; nothing is added then, and the next rebuild() with a cursor
        // calls it again.
        if (m_content)
            m_layout->addWidget(m_content);
    }
    setCursor(*m_cusor);
}

void KSTrackinAreaView::enterEvent(QEnterEvent *event)
{
    m_inView = true;
    QWidget::enterEvent(event);
}

void KSTrackinAreaView::leaveEvent(QEvent *event)
{
    m_inView = false;
    QWidget::leaveEvent(event);
}
