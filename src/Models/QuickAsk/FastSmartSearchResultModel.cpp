/*
 * Turns the manager's ask state into the page's own status. returnPressed() just sends `ask`; the
 * work is done in onStatus() when that value arrives through the subscription, so an `ask` sent
 * from elsewhere has the same effect. There a typed follow-up becomes the question before the
 * answer is requested, and statusChanged reports the result. The header's answers are worked out
 * from the manager on each call, with nothing cached here.
 */
#include "Models/QuickAsk/FastSmartSearchResultModel.h"

#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"

namespace {
constexpr int kNormalHeaderHeight = 56;
constexpr int kSmallHeaderHeight = 48;
} // namespace

// onStatus() can run inside this constructor, before a caller can connect to statusChanged, so
// read status() once after construction.
FastSmartSearchResultModel::FastSmartSearchResultModel(FastSmartSearchManage &manager,
                                                       DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_scheduler(scheduler)
{
    // The current value comes at once: a page opened while `ask` is current starts that ask.
    m_statusToken = manager.askStatusType.subscribe(this, [this](AskStatusType status) { onStatus(status); });
}

void FastSmartSearchResultModel::detach()
{
    // Token 0 means not subscribed, which makes a second call do nothing.
    if (!m_statusToken)
        return;
    m_manager.askStatusType.unsubscribe(m_statusToken);
    m_statusToken = 0;
}

void FastSmartSearchResultModel::onStatus(AskStatusType status)
{
    // States other than `ask` are copied and signalled without comparing, so a repeated one
    // signals again.
    if (status != AskStatusType::ask) {
        m_status = status;
        Q_EMIT statusChanged(status);
        return;
    }
    // Already asking: a second `ask` starts nothing.
    if (m_status == AskStatusType::ask)
        return;
    // With no follow-up typed, the question already held by the manager is asked. The input is
    // emptied once moved, which also stops the same text from being asked twice.
    if (!m_manager.resultPageInput().isEmpty()) {
        m_manager.setResultSearch(m_manager.resultPageInput());
        m_manager.setResultPageInput(QString());
    }
    const std::optional<QString> &question = m_manager.resultSearch();
    if (question && !question->isEmpty()) {
        m_manager.requestAnswer();
        m_status = AskStatusType::ask;
        Q_EMIT statusChanged(m_status);
        return;
    }
    // Nothing to ask: the ask ends at once (this handler runs again for it).
    m_manager.askStatusType.send(AskStatusType::finish);
}

void FastSmartSearchResultModel::setCopied()
{
    // Copies made while the notice shows start no new timer: with copies at 0 and 1000 ms, the
    // notice still hides at 1500 ms.
    if (m_copied)
        return;
    m_copied = true;
    Q_EMIT copiedChanged(true);
    m_scheduler.schedule(copiedMs, this, [this] {
        m_copied = false;
        Q_EMIT copiedChanged(false);
    });
}

void FastSmartSearchResultModel::appeared()
{
    Analytics::log(GAEvent::fastSmartAsk_page_result_show);
}

void FastSmartSearchResultModel::returnPressed()
{
    if (m_manager.askStatusType.value() != AskStatusType::ask && !m_manager.resultPageInput().isEmpty())
        m_manager.askStatusType.send(AskStatusType::ask);
}

void FastSmartSearchResultModel::editorCommand(EditorCommand command)
{
    // Backspace with text in the field is left to the field as ordinary editing.
    if (command != EditorCommand::deleteBackward || !m_manager.resultPageInput().isEmpty())
        return;
    if (m_manager.askStatusType.value() != AskStatusType::ask)
        m_manager.backToSearch();
    else
        m_manager.stopAnswer();
}

void FastSmartSearchResultModel::back()
{
    m_manager.backToSearch();
}

bool FastSmartSearchResultModel::showsBackButton() const
{
    return m_manager.showStyle() == FastSmartSearchManage::ShowStyle::normal;
}

bool FastSmartSearchResultModel::showsPromptChip() const
{
    const AIPrompt *prompt = m_manager.aiPrompt();
    // A prompt whose text is empty counts as no chip, which also changes placeholder() and
    // insetsField().
    return prompt && !prompt->prompt().isEmpty();
}

QString FastSmartSearchResultModel::placeholder() const
{
    return showsPromptChip() ? tr("Type your message") : tr("Ask Orbel");
}

int FastSmartSearchResultModel::headerHeight() const
{
    return m_manager.showStyle() == FastSmartSearchManage::ShowStyle::small ? kSmallHeaderHeight
                                                                            : kNormalHeaderHeight;
}

bool FastSmartSearchResultModel::insetsField() const
{
    return m_manager.showStyle() == FastSmartSearchManage::ShowStyle::small && !showsPromptChip();
}
