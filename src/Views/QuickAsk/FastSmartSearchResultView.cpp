/*
 * Builds the result page and swaps its two changing parts as the state moves: the model's status
 * picks which preview sits in the slot, and the manager's `resultSearch` decides whether an answer
 * card exists. The constructor calls both follow methods once and the signals call them again, so
 * each returns early when what is on screen already fits. The web page in `m_answerPage` is only
 * borrowed, so it is handed back before a card is deleted, and `retire` passes it to the keeper
 * before this page goes.
 */
#include "Views/QuickAsk/FastSmartSearchResultView.h"

#include "Models/QuickAsk/FastSmartSearchResultModel.h"
#include "Views/Chat/Transcript/KSResultWebView.h"
#include "Views/QuickAsk/BottomHotKeyTipView.h"
#include "Views/QuickAsk/CopiedNotice.h"
#include "Views/QuickAsk/HeaderSearchView.h"
#include "Views/QuickAsk/InputPreview.h"
#include "Views/QuickAsk/ResultInputPreview.h"
#include "Views/QuickAsk/ResultView.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int kNoticeTop = 28;
} // namespace

// Members are initialised in the order the class declares them: `m_model` and `m_inputStateData`
// must stay declared before `m_header` and `m_tips`, which take them, and `m_column` before
// `m_previewSlot`.
FastSmartSearchResultView::FastSmartSearchResultView(FastSmartSearchManage &manager, SettingsStore &defaults,
                                                     KSResultWebView *answerPage, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_defaults(defaults)
    , m_model(new FastSmartSearchResultModel(manager, manager.scheduler(), this))
    , m_inputStateData(new AICustomTextFieldStateData(this))
    , m_answerPage(answerPage)
    , m_header(new HeaderSearchView(*m_model, m_inputStateData))
    , m_column(new QWidget(this))
    , m_previewSlot(new QWidget(m_column))
    , m_tips(new BottomHotKeyTipView(manager, m_inputStateData, this))
    , m_notice(new CopiedNotice(this))
{
    setObjectName(QStringLiteral("FastSmartSearchResultView"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    auto *divider = new QWidget(m_column);
    divider->setObjectName(QStringLiteral("resultDivider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedHeight(1);
    ThemedStyleSheet::apply(divider, QStringLiteral("#resultDivider { background: @mac-bg-b1; }"));
    column->addWidget(divider);
    auto *previewLayout = new QVBoxLayout(m_previewSlot);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    column->addWidget(m_previewSlot);
    page->addWidget(m_column);
    page->addWidget(m_tips);

    m_notice->hide();
    connect(m_model, &FastSmartSearchResultModel::copiedChanged, m_notice, [this](bool copied) {
        m_notice->setVisible(copied);
        if (copied) {
            placeNotice();
            m_notice->raise();
        }
    });
    connect(&manager, &FastSmartSearchManage::changed, this, &FastSmartSearchResultView::followManager);
    connect(m_model, &FastSmartSearchResultModel::statusChanged, this, &FastSmartSearchResultView::followStatus);
    // Neither signal has fired yet, so these two calls make the first card, if there is a
    // question, and the first preview.
    followManager();
    followStatus();
}

void FastSmartSearchResultView::followStatus()
{
    // Before an ask from this page: what is about to be asked; after: what was asked.
    const bool asked = m_model->status() != FastSmartSearchResultModel::AskStatusType::none;
    // A move between two asked statuses stops here and keeps the preview. Leaving `none` finds
    // `m_resultInputPreview` still null and goes on to swap.
    if (asked ? bool(m_resultInputPreview) : bool(m_inputPreview))
        return;
    if (m_inputPreview) {
        m_inputPreview->detach();
        delete std::exchange(m_inputPreview, nullptr);
    }
    if (m_resultInputPreview) {
        m_resultInputPreview->detach();
        delete std::exchange(m_resultInputPreview, nullptr);
    }
    auto *layout = m_previewSlot->layout();
    // Deleting a preview takes its own item out of the layout but leaves the spacer added for the
    // asked case, so the leftovers are cleared before the slot is filled again.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    if (asked) {
        static_cast<QVBoxLayout *>(layout)->addSpacing(16);
        m_resultInputPreview = new ResultInputPreview(m_manager, [this] { m_model->setCopied(); }, m_previewSlot);
        layout->addWidget(m_resultInputPreview);
    } else {
        m_inputPreview = new InputPreview(m_manager, m_defaults, m_previewSlot);
        layout->addWidget(m_inputPreview);
    }
}

void FastSmartSearchResultView::followManager()
{
    const bool asked = m_manager.resultSearch().has_value();
    // A new question while a card exists changes nothing here: the same card stays. Only the first
    // question and the loss of the question get past this line.
    if (asked == bool(m_resultView))
        return;
    if (!asked) {
        // A widget deletes its children, so the borrowed page has to leave the card before the
        // card is deleted.
        m_resultView->handBack(this);
        delete m_resultView;
        m_resultView = nullptr;
        return;
    }
    m_resultView = new ResultView(m_manager, m_defaults, m_answerPage, [this] { m_model->setCopied(); });
    static_cast<QVBoxLayout *>(m_column->layout())->addWidget(m_resultView);
    m_resultView->show();
}

void FastSmartSearchResultView::retire(QWidget *keeper)
{
    m_model->detach();
    m_tips->detach();
    if (m_inputPreview)
        m_inputPreview->detach();
    if (m_resultInputPreview)
        m_resultInputPreview->detach();
    // The first call covers only connections whose receiver is this widget. The header connected
    // itself to the manager, so it needs a call of its own.
    disconnect(&m_manager, nullptr, this, nullptr);
    disconnect(&m_manager, nullptr, m_header, nullptr);
    // The answer card goes at once, so that it follows nothing more; the page itself may be in the middle
    // of a click (its back button) and goes later.
    if (m_resultView) {
        m_resultView->handBack(keeper);
        delete m_resultView;
        m_resultView = nullptr;
    }
    // This also covers a page without a card: when the question went earlier, `followManager`
    // handed the web page to this widget, and as its child it would be deleted along with it. The
    // pointer is null if the web page is already gone.
    if (m_answerPage) {
        m_answerPage->hide();
        m_answerPage->setParent(keeper);
    }
}

void FastSmartSearchResultView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the page comes on screen, also with the panel shown again.
    if (!event->spontaneous())
        m_model->appeared();
}

void FastSmartSearchResultView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNotice();
}

void FastSmartSearchResultView::placeNotice()
{
    // The size comes first because the centring uses it: on a page 516 wide, a notice 100 wide
    // lands at x = 208.
    m_notice->adjustSize();
    m_notice->move((width() - m_notice->width()) / 2, kNoticeTop);
}
