/*
 * Joins the switch's model to the tab bar that shows it. The constructor makes both as children of
 * the view and passes the bar a reference to the model, so m_model has to stay declared before
 * m_bar. When the program shows the view, the model syncs its selection.
 */
#include "Views/Chat/Header/HeaderGPTSwitchView.h"

#include "App/AppContext.h"
#include "Views/Chat/Header/HeaderGPTSwitchViewSideTabBarView.h"

#include <QHBoxLayout>
#include <QShowEvent>

HeaderGPTSwitchView::HeaderGPTSwitchView(AIDataChatPeople *people, const QStringList &models,
                                         const QStringList &icons, const QStringList &disableIcons,
                                         const QString &selectedModel, GlobalStatus &status, QWidget *parent)
    : QWidget(parent)
    , m_model(new HeaderGPTSwitchViewModel(people, models, icons, disableIcons, selectedModel, status, this))
    , m_bar(new SideTabBarView(*m_model, this))
{
    setObjectName(QStringLiteral("HeaderGPTSwitchView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_bar);
}

HeaderGPTSwitchView *HeaderGPTSwitchView::forRolePlayBot(AIDataChatPeople *people, GlobalStatus &status,
                                                         QWidget *parent)
{
    const QString gpt3 = QString::fromLatin1(AppContext::gpt3);
    // The three lists run in parallel: index 0 is the first title with its two icons, index 1 the
    // second.
    return new HeaderGPTSwitchView(
        people, {gpt3, QString::fromLatin1(AppContext::gpt4)},
        {QStringLiteral("mac-side-gpt3"), QStringLiteral("mac-side-gpt4")},
        {QStringLiteral("mac-side-gpt3-disable"), QStringLiteral("mac-side-gpt4-disable")}, gpt3, status,
        parent);
}

void HeaderGPTSwitchView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they leave the selection alone.
    if (!event->spontaneous())
        m_model->syncSelection();
}
