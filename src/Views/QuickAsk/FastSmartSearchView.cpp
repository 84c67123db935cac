#include "Views/QuickAsk/FastSmartSearchView.h"

#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIUser.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QStyle>
#include <QVBoxLayout>

namespace {
// The height of the question box's input row, which the page keeps until the pages are built into it.
constexpr int kPageHeight = 56;
} // namespace

FastSmartSearchView::FastSmartSearchView(FastSmartSearchManage &manager, ManagedObjectContext *viewContext,
                                         QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_users(new LiveFetch(viewContext,
                            {AIUser::entityName(),
                             Predicate::eq(QStringLiteral("default"), true),
                             {{QStringLiteral("updateTime"), false}},
                             0},
                            this))
    , m_page(new QWidget(this))
{
    setObjectName(QStringLiteral("FastSmartSearchRoot"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page->setFixedHeight(kPageHeight);
    layout->addWidget(m_page);
    connect(m_users, &QAbstractItemModel::modelReset, this, &FastSmartSearchView::followUsers);
    connect(m_users, &QAbstractItemModel::rowsInserted, this, &FastSmartSearchView::followUsers);
    connect(m_users, &QAbstractItemModel::rowsRemoved, this, &FastSmartSearchView::followUsers);
    ThemedStyleSheet::apply(
        this, QStringLiteral("#FastSmartSearchRoot { background: @clear; } "
                             "#FastSmartSearchRoot[hasUser=\"true\"] { background: @mac-main-bg2; }"));
    connect(&manager, &FastSmartSearchManage::changed, this, &FastSmartSearchView::followStyle);
    followStyle();
    followUsers();
}

void FastSmartSearchView::followUsers()
{
    const QList<AIUser *> users = m_users->objectsAs<AIUser>();
    m_user = users.isEmpty() ? nullptr : users.constFirst();
    // Without a user the panel shows nothing but a clear fill.
    setProperty("hasUser", bool(m_user));
    style()->unpolish(this);
    style()->polish(this);
}

void FastSmartSearchView::followStyle()
{
    setFixedWidth(m_manager.panelWidth());
}
