#include "Views/QuickAsk/FastSmartSearchView.h"

#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIUser.h"
#include "Views/Chat/Transcript/KSResultWebView.h"
#include "Views/QuickAsk/FastSmartAskView.h"
#include "Views/QuickAsk/FastSmartSearchResultView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

FastSmartSearchView::FastSmartSearchView(FastSmartSearchManage &manager, ManagedObjectContext *viewContext,
                                         SettingsStore &defaults, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_users(new LiveFetch(viewContext,
                            {AIUser::entityName(),
                             Predicate::eq(QStringLiteral("default"), true),
                             {{QStringLiteral("updateTime"), false}},
                             0},
                            this))
    , m_viewContext(viewContext)
    , m_defaults(defaults)
    , m_page(new QWidget(this))
{
    setObjectName(QStringLiteral("FastSmartSearchRoot"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    connect(m_users, &QAbstractItemModel::modelReset, this, &FastSmartSearchView::followUsers);
    connect(m_users, &QAbstractItemModel::rowsInserted, this, &FastSmartSearchView::followUsers);
    connect(m_users, &QAbstractItemModel::rowsRemoved, this, &FastSmartSearchView::followUsers);
    ThemedStyleSheet::apply(
        this, QStringLiteral("#FastSmartSearchRoot { background: @clear; } "
                             "#FastSmartSearchRoot[hasUser=\"true\"] { background: @mac-main-bg2; }"));
    connect(&manager, &FastSmartSearchManage::changed, this, &FastSmartSearchView::followStyle);
    connect(&manager, &FastSmartSearchManage::changed, this, &FastSmartSearchView::followPage);
    followStyle();
    followUsers();
    followPage();
}

void FastSmartSearchView::followPage()
{
    const bool result = m_manager.pageType() == FastSmartSearchManage::PageType::result;
    if (result == bool(m_resultPage) && (result || m_searchPage))
        return;
    if (m_resultPage) {
        m_resultPage->retire(this);
        m_resultPage->hide();
        m_resultPage->deleteLater();
        m_resultPage = nullptr;
    }
    retireSearchPage();
    if (!result) {
        // A new box each time, with nothing highlighted.
        m_searchPage = new FastSmartAskView(m_manager, m_viewContext, m_user, m_defaults, m_page);
        m_page->layout()->addWidget(m_searchPage);
        m_searchPage->show();
        return;
    }
    if (!m_answerPage) {
        makeAnswerPage();
    } else {
        // The same page serves every result page: it starts with nothing in it.
        m_answerPage->setIsError(false);
        m_answerPage->setErrorType(QString());
        m_answerPage->setErrorAction(QString());
        m_answerPage->setMsg(QString());
        m_answerPage->setChatStatus(KSResultWebView::ChatStatusType::none);
    }
    m_resultPage = new FastSmartSearchResultView(m_manager, m_defaults, m_answerPage, m_page);
    m_page->layout()->addWidget(m_resultPage);
    m_resultPage->show();
}

KSResultWebView *FastSmartSearchView::answerPage() const
{
    return m_answerPage;
}

void FastSmartSearchView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Not at start (the page's memory waits for the panel's first use), and not in the panel's first frame: the
    // user's question then finds the page made and loaded (again, when it was discarded while the panel was
    // unused), and only fills it.
    QTimer::singleShot(answerPageAheadMs, this, [this] {
        if (!m_answerPage)
            makeAnswerPage();
        else if (!m_answerPage->isVisible())
            m_answerPage->loadAhead();
    });
}

void FastSmartSearchView::makeAnswerPage()
{
    m_answerPage = new KSResultWebView(this);
    m_answerPage->hide();
    m_answerPage->loadAhead();
}

void FastSmartSearchView::retireSearchPage()
{
    if (!m_searchPage)
        return;
    // The box may be mid-call (its Return turned the page): it goes once that call is over.
    m_searchPage->retire();
    m_searchPage->hide();
    m_searchPage->deleteLater();
    m_searchPage = nullptr;
}

void FastSmartSearchView::followUsers()
{
    const QList<AIUser *> users = m_users->objectsAs<AIUser>();
    AIUser *user = users.isEmpty() ? nullptr : users.constFirst();
    const bool changed = user != m_user;
    m_user = user;
    // The question page offers the new user's prompts.
    if (changed && m_searchPage) {
        retireSearchPage();
        followPage();
    }
    // Without a user the panel shows nothing but a clear fill.
    setProperty("hasUser", bool(m_user));
    style()->unpolish(this);
    style()->polish(this);
}

void FastSmartSearchView::followStyle()
{
    setFixedWidth(m_manager.panelWidth());
}
