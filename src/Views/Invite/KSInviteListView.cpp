/*
 * Shows the invitation records as one of four stacked pages: loading, no data, error or success.
 * The view asks the model to load, when it is shown, on Refresh and on a pull, and otherwise waits
 * for the model's `changed` signal, upon which refresh picks the page and updates counts and rows.
 * `m_shown` mirrors the records that have row widgets, so a further page can be appended without
 * rebuilding. The static showInviteListWindow puts model and view into a single window found by
 * its identifier.
 */
#include "Views/Invite/KSInviteListView.h"

#include "Models/Invite/InviteListModel.h"
#include "Views/Invite/InvitePendingView.h"
#include "Views/Invite/InviteWindow.h"
#include "Views/Invite/PullToRefresh.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/VectorAnimationView.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
KSInviteListView { background: @mac-white-black; }
#message { color: @mac-black-white; font-size: 16px; }
#nodataText, #errorText { color: @mac-black-white; font-size: 14px; }
#oops { color: @mac-black-white; font-size: 18px; font-weight: 500; }
#refresh { color: white; font-size: 14px; background: @mac-premium; border-radius: 20px; padding: 0 32px;
           border: 2px solid transparent; }
#title { color: @mac-black-white; font-size: 20px; font-weight: 700; }
#rewards { background: @mac-premium; border-radius: 14px; }
#earned { color: @mac-invite-list-text; font-size: 24px; }
#count { color: white; font-size: 32px; font-weight: 600; }
#model { color: white; font-size: 16px; font-weight: 500; }
#divider { background: white; }
#rowTitle { color: @mac-invite-list-cell-title; font-size: 16px; }
#rowTime { color: @mac-invite-list-cell-subtitle; font-size: 14px; }
#rowLine { background: @mac-invite-list-cell-line; }
#status { background: transparent; border: 1px solid transparent; border-radius: 12px; }
QScrollArea, QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
)";

QLabel *label(const QString &name, const QString &text = QString())
{
    auto *line = new QLabel(text);
    line->setObjectName(name);
    return line;
}

// A column centred between two flexible spaces.
QWidget *centred(const QList<QWidget *> &items, int spacing)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setSpacing(spacing);
    column->addStretch();
    for (QWidget *item : items)
        column->addWidget(item, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

// The caller makes the `count` label and keeps the pointer, so refresh can later write the number
// into it. The stretch pushes the count to the top of the card and the flag with its model name to
// the bottom.
QWidget *rewardBlock(QLabel *count, const QString &flag, const QString &name)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    column->addWidget(count, 0, Qt::AlignHCenter);
    column->addStretch();
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(new NamedImageLabel(flag));
    line->addWidget(label(QStringLiteral("model"), name));
    column->addLayout(line);
    return block;
}
} // namespace

// `model` is held by reference and must outlive the view. The widgets made in the initialiser list
// have no parent until a layout below takes them. An empty `back` means no back button.
KSInviteListView::KSInviteListView(InviteListModel &model, std::function<void()> back, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_stack(new QStackedLayout(this))
    , m_refresh(new QPushButton(tr("Refresh")))
    , m_gpt4Count(label(QStringLiteral("count")))
    , m_gpt35Count(label(QStringLiteral("count")))
    , m_list(new PullToRefresh)
    , m_rows(new QVBoxLayout)
    , m_emptyText(
          label(QStringLiteral("nodataText"), tr("No referral record for now, go share your invite link now!")))
{
    setObjectName(QString::fromLatin1(identifier));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(518, 488);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *animation =
        new VectorAnimationView(QStringLiteral("pdfloading"), VectorAnimationView::LoopMode::loop, true,
                                VectorAnimationView::ContentMode::aspectFit);
    animation->setFixedSize(265, 120);
    auto *loadingText = label(QStringLiteral("message"), tr("Loading..."));
    loadingText->setContentsMargins(40, 0, 40, 0);
    m_loading = centred({animation, loadingText}, 0);

    auto *nodataText =
        label(QStringLiteral("nodataText"), tr("No referral record for now, go share your invite link now!"));
    nodataText->setAlignment(Qt::AlignCenter);
    nodataText->setWordWrap(true);
    nodataText->setFixedWidth(244);
    m_nodata = centred({new NamedImageLabel(QStringLiteral("mac-invite-list-no-data")), nodataText}, 16);

    auto *oops = label(QStringLiteral("oops"), tr("Oops") + QLatin1Char('!'));
    oops->setContentsMargins(0, 13, 0, 10);
    auto *errorText = label(QStringLiteral("errorText"), tr("An error has occurred"));
    errorText->setAlignment(Qt::AlignCenter);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    m_refresh->setFixedHeight(40);
    m_refresh->setCursor(Qt::PointingHandCursor);
    auto *gap = new QWidget;
    gap->setFixedHeight(32);
    m_error = centred(
        {new NamedImageLabel(QStringLiteral("mac-invite-list-error")), oops, errorText, gap, m_refresh}, 0);
    // The button only tells the model to load. The page changes when the model reports its new
    // state, not on the click itself.
    connect(m_refresh, &QPushButton::clicked, &m_model, &InviteListModel::loadFirstPage);

    m_success = new QWidget;
    auto *column = new QVBoxLayout(m_success);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    column->addWidget(label(QStringLiteral("title"), tr("Invitation Records")), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *rewards = new QWidget;
    rewards->setObjectName(QStringLiteral("rewards"));
    rewards->setAttribute(Qt::WA_StyledBackground);
    rewards->setFixedHeight(96);
    auto *card = new QHBoxLayout(rewards);
    card->setContentsMargins(24, 0, 24, 0);
    card->setSpacing(0);
    card->addWidget(label(QStringLiteral("earned"), tr("You've earned")));
    card->addStretch();
    card->addWidget(rewardBlock(m_gpt4Count, QStringLiteral("mac-invite-4-flag"), QStringLiteral("GPT-4.0")));
    card->addSpacing(24);
    auto *divider = new QWidget;
    divider->setObjectName(QStringLiteral("divider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedSize(1, 40);
    card->addWidget(divider);
    card->addSpacing(24);
    card->addWidget(
        rewardBlock(m_gpt35Count, QStringLiteral("mac-invite-3-flag"), QStringLiteral("GPT-3.5")));
    auto *cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(24, 0, 24, 0);
    cardRow->addWidget(rewards);
    column->addLayout(cardRow);
    column->addSpacing(8);
    auto *rowsHost = new QWidget;
    m_rows->setParent(nullptr);
    rowsHost->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // This stretch stays the last item of the layout. It keeps a few rows at the top, and the row
    // code relies on it by treating `count() - 1` as the number of rows.
    m_rows->addStretch();
    m_list->setWidget(rowsHost);
    m_list->setWidgetResizable(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_list, 1);
    connect(m_list, &PullToRefresh::refresh, &m_model, &InviteListModel::loadMoreIfNeeded);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFixedWidth(244);
    // The text and the list have the same stretch factor and refresh shows just one of them, so
    // whichever is visible fills the space under the card.
    column->addWidget(m_emptyText, 1, Qt::AlignHCenter);

    for (QWidget *page : {m_loading, m_nodata, m_error, m_success})
        m_stack->addWidget(page);
    connect(&m_model, &InviteListModel::changed, this, &KSInviteListView::refresh);

    if (back) {
        // The button is a direct child at a fixed position instead of part of a page, so it stays
        // available on all four pages.
        m_back = new QPushButton(this);
        m_back->setObjectName(QStringLiteral("back"));
        PlainBorderlessButtonStyle::apply(m_back);
        m_back->setIcon(NamedImage::icon(QStringLiteral("chevron-left")));
        m_back->setIconSize(QSize(20, 20));
        m_back->setGeometry(16, 14, 28, 28);
        m_back->setCursor(Qt::PointingHandCursor);
        m_back->setToolTip(tr("Back to Invite"));
        m_back->setAccessibleName(tr("Back to Invite"));
        connect(m_back, &QPushButton::clicked, this, std::move(back));
    }
    // Shows the model's present state at once. It has to come last, because it needs the pages in
    // the stack and raises the back button.
    refresh();
}

void KSInviteListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every show event loads the first page again, so reopened records are up to date. When they
    // turn out unchanged, refresh keeps the existing rows.
    m_model.loadFirstPage();
}

QWidget *KSInviteListView::currentContent() const
{
    return m_stack->currentWidget();
}

void KSInviteListView::showPage(QWidget *page)
{
    m_stack->setCurrentWidget(page);
    // The stack raises the page it shows: the back button goes above it again.
    if (m_back)
        m_back->raise();
}

// The first three states only switch the page and leave the old rows and `m_shown` alone. A reload
// that passes through loading and returns the same records therefore builds nothing new.
void KSInviteListView::refresh()
{
    switch (m_model.type()) {
    case InviteListModel::Type::loading:
        showPage(m_loading);
        return;
    case InviteListModel::Type::nodata:
        showPage(m_nodata);
        return;
    case InviteListModel::Type::error:
        showPage(m_error);
        return;
    case InviteListModel::Type::success:
        break;
    }
    showPage(m_success);
    m_gpt4Count->setText(QString::number(m_model.rewardGpt4Count()));
    m_gpt35Count->setText(QString::number(m_model.reward35Count()));
    const QList<InvitationInfo> &infos = m_model.infos();
    // A further page adds its rows; a first page loaded again replaces them.
    if (infos.mid(0, m_shown.size()) != m_shown) {
        // Stops at one item, which is the stretch. With A and B shown, a new list A, B, C keeps
        // both rows, while X, A, B begins with X, A and clears them. A shorter list also differs,
        // so removed records do not linger.
        while (m_rows->count() > 1)
            delete m_rows->takeAt(0)->widget();
        m_shown.clear();
    }
    // Starts after the rows that are kept: with two shown and three records, only index 2 is made.
    // Inserting at the record's own index puts the row before the stretch and keeps both orders
    // equal.
    for (qsizetype i = m_shown.size(); i < infos.size(); ++i)
        m_rows->insertWidget(int(i), makeRow(int(i)));
    m_shown = infos;
    m_list->setVisible(!infos.isEmpty());
    m_emptyText->setVisible(infos.isEmpty());
}

// Builds the widget for one record; `index` must be valid in the model's current list. The texts
// are taken over now, so a changed record needs a new row, which the comparison in refresh brings
// about.
QWidget *KSInviteListView::makeRow(int index)
{
    const InvitationInfo &info = m_model.infos().at(index);
    auto *row = new QWidget;
    row->setFixedHeight(72);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    auto *line = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    // The value goes through maskedIfEmail, so an e-mail address is not put on screen in full.
    texts->addWidget(label(QStringLiteral("rowTitle"), InvitationInfo::maskedIfEmail(info.value)));
    texts->addWidget(label(QStringLiteral("rowTime"), info.time));
    line->addLayout(texts);
    line->addStretch();
    auto *status = new QPushButton;
    status->setObjectName(QStringLiteral("status"));
    status->setIcon(NamedImage::icon(info.registerType ? QStringLiteral("mac-invite-list-cell-ok")
                                                       : QStringLiteral("mac-invite-list-cell-error")));
    status->setIconSize(QSize(24, 24));
    status->setAccessibleName(info.registerType ? tr("Signed in") : tr("Your invitation is pending"));
    // Only a pending record's icon reacts to a click. The button of a signed-in friend has no
    // handler and keeps the normal pointer.
    if (!info.registerType) {
        status->setCursor(Qt::PointingHandCursor);
        connect(status, &QPushButton::clicked, this, [this] {
            auto *sheet = new InvitePendingView(this);
            // Each click makes a new sheet, so it must delete itself on closing or closed ones
            // would pile up as children of the view. `open` returns at once and does not block
            // here.
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        });
    }
    line->addWidget(status);
    // The line takes the height the separator leaves: 72 - 1 = 71.
    column->addLayout(line, 1);
    auto *separator = new QWidget;
    separator->setObjectName(QStringLiteral("rowLine"));
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setFixedHeight(1);
    // 470 is the view's width of 518 less the 24-point margins on both sides; the scroll bar can
    // make the real line shorter.
    separator->setMaximumWidth(470);
    column->addWidget(separator);
    return row;
}

// Gives the buttons in the order of the records, leaving out the closing stretch, which has no
// widget to search.
QList<QPushButton *> KSInviteListView::statusButtons() const
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < m_rows->count() - 1; ++i)
        buttons.append(m_rows->itemAt(i)->widget()->findChild<QPushButton *>(QStringLiteral("status")));
    return buttons;
}

void KSInviteListView::showInviteListWindow(std::function<void()> back)
{
    // An open window is only brought forward. It keeps the back action it was made with, and the
    // one passed now is dropped.
    if (QWidget *open = InviteWindow::find(QString::fromLatin1(identifier))) {
        InviteWindow::bringForward(open);
        return;
    }
    auto *model = new InviteListModel;
    // Read before the move below, after which `back` can no longer tell whether it held a
    // function.
    const bool hasBack = bool(back);
    const auto closeAndGoBack = [back = std::move(back)] {
        // The records go before the panel comes, as the panel went before they came.
        if (QWidget *open = InviteWindow::find(QString::fromLatin1(identifier)))
            open->close();
        back();
    };
    auto *view = new KSInviteListView(*model, hasBack ? std::function<void()>(closeAndGoBack) : nullptr);
    auto *window = new InviteWindow(QString::fromLatin1(identifier), tr("Invite"), view, false);
    // The view needs the model before the window exists, so the model gets its owner only here and
    // is then deleted along with the window.
    model->setParent(window);
    // Changing a window flag hides a window that is already visible, so this has to come before it
    // is shown.
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
    InviteWindow::bringForward(window);
}
