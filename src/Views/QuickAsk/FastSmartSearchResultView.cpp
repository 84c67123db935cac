#include "Views/QuickAsk/FastSmartSearchResultView.h"

#include "Models/QuickAsk/FastSmartSearchResultModel.h"
#include "Views/Chat/Transcript/KSResultWebView.h"
#include "Views/QuickAsk/CopiedNotice.h"
#include "Views/QuickAsk/HeaderSearchView.h"
#include "Views/QuickAsk/ResultView.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr int kNoticeTop = 28;
} // namespace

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
    column->addSpacing(16);
    page->addWidget(m_column);

    m_notice->hide();
    connect(m_model, &FastSmartSearchResultModel::copiedChanged, m_notice, [this](bool copied) {
        m_notice->setVisible(copied);
        if (copied) {
            placeNotice();
            m_notice->raise();
        }
    });
    connect(&manager, &FastSmartSearchManage::changed, this, &FastSmartSearchResultView::followManager);
    followManager();
}

void FastSmartSearchResultView::followManager()
{
    const bool asked = m_manager.resultSearch().has_value();
    if (asked == bool(m_resultView))
        return;
    if (!asked) {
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
    disconnect(&m_manager, nullptr, this, nullptr);
    disconnect(&m_manager, nullptr, m_header, nullptr);
    // The answer card goes at once, so that it follows nothing more; the page itself may be in the middle
    // of a click (its back button) and goes later.
    if (m_resultView) {
        m_resultView->handBack(keeper);
        delete m_resultView;
        m_resultView = nullptr;
    }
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
    m_notice->adjustSize();
    m_notice->move((width() - m_notice->width()) / 2, kNoticeTop);
}
