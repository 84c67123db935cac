/*
 * Paints the toolbar's rounded ground, holds the row of buttons on top of it and passes each
 * resize on as sizeChanged.
 */
#include "Views/TextTools/SelectScreenTextBarView.h"

#include "Views/TextTools/SelectScreenTextBarToolView.h"
#include "Widgets/Style/AppPalette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

SelectScreenTextBarView::SelectScreenTextBarView(AIUser *user, const TextBarContent &content, QWidget *parent)
    : QWidget(parent)
    , m_hasContent(user != nullptr)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setFixedHeight(32);
    // A user without a manager or a close menu still gets the painted ground but no row, so
    // toolView() can be null while hasContent() is true.
    if (user && content.manager && content.closeMenu) {
        m_toolView = new SelectScreenTextBarToolView(
            user,
            new SelectScreenTextBarToolViewModel(*content.manager, *content.closeMenu, content.environment,
                                                 content.settings),
            this);
        row->addWidget(m_toolView);
    }
}

void SelectScreenTextBarView::paintEvent(QPaintEvent *)
{
    if (!m_hasContent)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The 1-point outline is centred on the path, so the path is inset by half: at height 32 it
    // runs from 0.5 to 31.5 and the stroke covers 0 to 32.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-textbar-bg")));
    painter.strokePath(shape, QPen(AppPalette::color(QStringLiteral("mac-textbar-boarder")), 1));
}

void SelectScreenTextBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT sizeChanged(event->size());
}
