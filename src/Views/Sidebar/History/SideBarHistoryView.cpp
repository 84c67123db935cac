/*
 * Shows a chat partner's conversations as a list under a header with a close button. The model's
 * sessions are copied into m_rows as weak pointers, and the list asks through callbacks for the
 * number of rows, their heights, their keys and the row widgets. A model reset refills m_rows and
 * reloads the list. Opening a row goes through the model and then asks the host to hide the panel;
 * edit and delete merely pass the conversation on by signal.
 */
#include "Views/Sidebar/History/SideBarHistoryView.h"

#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Models/Sidebar/SideBarHistoryModel.h"
#include "Views/Sidebar/History/SideBarHistoryViewHistoryCellView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/LazyVStack.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qreal panelRadius = 12;

} // namespace

SideBarHistoryView::SideBarHistoryView(AIUser *user, AIDataContact *contact, QWidget *parent)
    : QWidget(parent)
    , m_model(new SideBarHistoryModel(user, contact, this))
    , m_list(new LazyVStack)
{
    setObjectName(QStringLiteral("SideBarHistoryView"));

    auto *header = new QWidget;
    header->setFixedHeight(headerHeight);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 20, 0);
    auto *title = new QLabel(tr("History"));
    title->setObjectName(QStringLiteral("historyTitle"));
    // Style sheets only on the header's own widgets: one on the panel would reach every row.
    ThemedStyleSheet::apply(title, QStringLiteral("QLabel { color: @mac-text-header; font-size: 20px; "
                                                  "font-weight: bold; }"));
    auto *close = new QPushButton;
    close->setObjectName(QStringLiteral("historyClose"));
    close->setAccessibleName(tr("Close"));
    close->setIcon(NamedImage::icon(QStringLiteral("x_alert")));
    close->setIconSize(NamedImage::size(QStringLiteral("x_alert")));
    PlainBorderlessButtonStyle::apply(close);
    // The panel does not hide itself: it stays until the host acts on the signal.
    connect(close, &QPushButton::clicked, this, [this] { Q_EMIT showViewChanged(false); });
    headerRow->addWidget(title);
    headerRow->addStretch();
    headerRow->addWidget(close);

    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("historyLine"));
    line->setFixedHeight(1);
    ThemedStyleSheet::apply(line, QStringLiteral("QFrame { background: @mac-stroke-light; border: none; }"));

    // The list keeps its rows off the panel's border, as a plain list insets its rows.
    m_list->setPadding(QMargins(8, 4, 8, 4));
    // The callbacks read m_rows at the moment they are called, so m_rows must be up to date before
    // the list is reloaded.
    m_list->setRows(
        {[this] { return int(m_rows.size()); }, [](int index) { return HistoryCellView::heightAt(index); },
         [this](int index) {
             // The first row has no divider: a row that becomes first is made again.
             const AIDataChatSession *session = m_rows.at(index);
             // A conversation with key 7 is "7-1" at the top and "7-0" below it. When a newer one
             // pushes it down its key changes, and so it gets a new widget with a divider. A
             // conversation that is gone counts as 0.
             return QStringLiteral("%1-%2").arg(session ? session->primaryKey() : 0).arg(index == 0);
         },
         [this](int index) { return makeRow(index); }});
    auto reload = [this] {
        m_rows.clear();
        for (AIDataChatSession *session : m_model->sessionList())
            m_rows.append(session);
        m_list->reload();
    };
    // Resets alone refill the rows. A changed property of a single conversation reaches its row
    // through the row's own connection.
    connect(m_model->sessions(), &QAbstractItemModel::modelReset, this, reload);
    // The connection catches later resets; what the model holds already is loaded by hand.
    reload();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(line);
    column->addWidget(m_list, 1);
}

// Finds the conversation's position in m_rows and has the list show that row. Gives null for a
// conversation that is not listed.
SideBarHistoryView::HistoryCellView *SideBarHistoryView::cellFor(const AIDataChatSession *session)
{
    const auto found = std::find(m_rows.cbegin(), m_rows.cend(), session);
    if (found == m_rows.cend())
        return nullptr;
    return qobject_cast<HistoryCellView *>(m_list->showRow(int(found - m_rows.cbegin())));
}

QWidget *SideBarHistoryView::makeRow(int index)
{
    // The row's callbacks hold a weak pointer, since the conversation can be deleted while its row
    // is still on screen. A click that comes after that does nothing.
    QPointer<AIDataChatSession> session = m_rows.at(index);
    auto *cell = new HistoryCellView(
        session,
        [this, session](UserOper oper) {
            if (!session)
                return;
            if (oper == UserOper::edit)
                Q_EMIT editSessionChosen(session);
            else
                Q_EMIT deleteSessionChosen(session);
        },
        index == 0);
    connect(cell, &HistoryCellView::opened, this, [this, session] { open(session); });
    return cell;
}

// The model opens the conversation before the host is told to hide the history, so the chat has
// been switched by the time the panel goes.
void SideBarHistoryView::open(AIDataChatSession *session)
{
    if (!session)
        return;
    m_model->openSession(session);
    Q_EMIT showViewChanged(false);
}

void SideBarHistoryView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), AppPalette::color(QStringLiteral("mac-bg-popup-1")));
    painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-light")), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a point of inset keeps the whole 1-point border inside the widget: at a width of 300
    // the path runs from 0.5 to 299.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), panelRadius, panelRadius);
}
