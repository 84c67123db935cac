/*
 * Sizes itself to its content within the available space, refitting when the content is replaced,
 * the space changes or the layout asks for it.
 */
#include "Widgets/Popup/PopupSheet.h"

#include <QMouseEvent>
#include <QVBoxLayout>

PopupSheet::PopupSheet(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("popupSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void PopupSheet::setContent(QWidget *content)
{
    // The new content must not be the widget already held, which is deleted here.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
    fit();
}

void PopupSheet::fitTo(const QSize &available)
{
    m_available = available;
    fit();
}

bool PopupSheet::event(QEvent *event)
{
    // Posted when the content's size hint changes.
    if (event->type() == QEvent::LayoutRequest)
        fit();
    return QWidget::event(event);
}

void PopupSheet::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void PopupSheet::fit()
{
    if (!m_content) {
        resize(0, 0);
        return;
    }
    QSize size = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    const QSizePolicy policy = m_content->sizePolicy();
    if (policy.horizontalPolicy() & QSizePolicy::ExpandFlag)
        size.setWidth(m_available.width());
    if (policy.verticalPolicy() & QSizePolicy::ExpandFlag)
        size.setHeight(m_available.height());
    // The limit comes last: a hint of 200 by 500 in 400 by 300 gives 200 by 300.
    resize(size.boundedTo(m_available));
}
