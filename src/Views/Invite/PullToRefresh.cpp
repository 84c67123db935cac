/*
 * Joins a pullable scroll area to a PullTrigger: each pull distance places the spinner and then
 * feeds the trigger, whose signals show the spinner and are passed on as refresh().
 */
#include "Views/Invite/PullToRefresh.h"

#include "Models/Invite/PullTrigger.h"
#include "Widgets/Images/LoadingView.h"

PullToRefresh::PullToRefresh(QWidget *parent)
    : PullableScrollArea(parent)
    , m_trigger(new PullTrigger(this))
    , m_spinner(new LoadingView(QStringLiteral("loading"), QSize(20, 20), this))
{
    m_spinner->hide();
    connect(this, &PullableScrollArea::pulledChanged, this, &PullToRefresh::placeSpinner);
    connect(m_trigger, &PullTrigger::needRefreshChanged, m_spinner, &QWidget::setVisible);
    connect(m_trigger, &PullTrigger::refresh, this, &PullToRefresh::refresh);
}

void PullToRefresh::placeSpinner(qreal distance)
{
    // The spinner sits in the space the content uncovers.
    m_spinner->move((width() - m_spinner->width()) / 2, qMax(0, (int(distance) - m_spinner->height()) / 2));
    m_spinner->raise();
    // Comes after the move, so a spinner shown by this call is already in place.
    m_trigger->pulled(distance);
}
