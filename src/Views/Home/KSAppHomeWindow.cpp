#include "Views/Home/KSAppHomeWindow.h"

#include "Views/Home/KSAppHomeView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QCloseEvent>
#include <QVBoxLayout>

KSAppHomeWindow::KSAppHomeWindow(PersistenceController &store, ChatActions *chatActions,
                                 ListViewSelectDispatch &dispatch, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(windowIdentifier);
    setWindowTitle(tr("Orbel"));
    setAttribute(Qt::WA_StyledBackground);
    // Before the view is made: set on a window already holding it, the sheet restyled every widget in it.
    ThemedStyleSheet::apply(this, QStringLiteral("#KSAppHomeView { background: @mac-bg-light; }"));
    m_homeView = new KSAppHomeView(store, chatActions, dispatch, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_homeView);
    resize(defaultWidth, defaultHeight);
}

void KSAppHomeWindow::closeEvent(QCloseEvent *event)
{
    // Kept for the next show: only hidden.
    event->ignore();
    hide();
}
