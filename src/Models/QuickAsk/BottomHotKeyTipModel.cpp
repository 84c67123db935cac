/*
 * Turns the result page's state into an Esc action, its label and the enabling of the neighbouring
 * actions, and carries the Esc action and the hand-over to chat out through the manager. Typed
 * text, ask status changes and appearing on screen each lead to recompute(), which stores the Esc
 * choice; handleKey() later acts on that stored choice. The other queries read the manager afresh
 * at each call. After detach() the object no longer reacts to the manager, though it may live on.
 */
#include "Models/QuickAsk/BottomHotKeyTipModel.h"

#include "App/AppContext.h"
#include "App/AppManager.h"
#include "Core/Chat/ChatActions.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Store/Entities/AIDataChatGroup.h"

BottomHotKeyTipModel::BottomHotKeyTipModel(FastSmartSearchManage &manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
    // The flag check makes these two callbacks do nothing after detach(), whatever becomes of the
    // subscriptions themselves.
    manager.keyDownSubject.subscribe(this, [this](quint32 key) {
        if (!m_detached)
            handleKey(key);
    });
    manager.askStatusType.subscribe(this, [this](AskStatusType) {
        if (!m_detached)
            recompute();
    });
    connect(&manager, &FastSmartSearchManage::changed, this, &BottomHotKeyTipModel::changed);
}

// The order of the tests sets the priority. With text typed during a running answer, Esc first
// gives clearContent; once the text is empty, the same state gives stop. With neither, the small
// style closes the window whether or not a question was asked.
BottomHotKeyTipModel::EscType BottomHotKeyTipModel::chooseEscType(bool typed, AskStatusType status,
                                                                  ShowStyle style, bool asked)
{
    if (typed)
        return EscType::clearContent;
    if (status == AskStatusType::ask)
        return EscType::stop;
    if (style == ShowStyle::small)
        return EscType::closeWindow;
    return asked ? EscType::closeWindow : EscType::goBack;
}

QString BottomHotKeyTipModel::text(EscType type)
{
    switch (type) {
    case EscType::clearContent:
        return tr("Clear Content");
    case EscType::goBack:
        return tr("Go Back");
    case EscType::closeWindow:
        return tr("Close Window");
    case EscType::stop:
        return tr("Stop generating");
    }
    return {};
}

void BottomHotKeyTipModel::detach()
{
    m_detached = true;
    disconnect(&m_manager, nullptr, this, nullptr);
}

void BottomHotKeyTipModel::setRealTimeInput(const QString &text)
{
    m_realTimeInput = text;
    recompute();
}

void BottomHotKeyTipModel::appeared()
{
    recompute();
}

void BottomHotKeyTipModel::recompute()
{
    // A question counts as asked when resultSearch() holds a value, even if that value is an empty
    // string.
    m_escType = chooseEscType(!m_realTimeInput.isEmpty(), m_manager.askStatusType.value(),
                              m_manager.showStyle(), m_manager.resultSearch().has_value());
    Q_EMIT changed();
}

void BottomHotKeyTipModel::handleKey(quint32 key)
{
    if (key != QuickAskDesktop::keyEscape || m_manager.pageType() != FastSmartSearchManage::PageType::result)
        return;
    switch (m_escType) {
    case EscType::clearContent:
        Q_EMIT clearInputRequested();
        Analytics::log(GAEvent::fastSmartAsk_esc_clear_content);
        break;
    case EscType::goBack:
        Analytics::log(GAEvent::fastSmartAsk_esc_goBack);
        m_manager.backToSearch();
        break;
    case EscType::closeWindow:
        Analytics::log(GAEvent::fastSmartAsk_esc_close);
        m_manager.context().showStatueAskWindow.send(false);
        m_manager.backToSearch();
        break;
    case EscType::stop:
        // Logged also with nothing running.
        Analytics::log(GAEvent::fastSmartAsk_esc_stop);
        m_manager.stopAnswer();
        break;
    }
}

bool BottomHotKeyTipModel::showsContinueInChat() const
{
    const auto &record = m_manager.resultTextModel();
    return record && !record->text.isEmpty() && m_manager.askStatusType.value() == AskStatusType::finish;
}

bool BottomHotKeyTipModel::runActionEnabled() const
{
    return !m_realTimeInput.isEmpty() && m_manager.askStatusType.value() != AskStatusType::ask;
}

bool BottomHotKeyTipModel::runActionHoverAllowed() const
{
    const auto &record = m_manager.resultTextModel();
    return !m_realTimeInput.isEmpty() || (record && !record->text.isEmpty());
}

bool BottomHotKeyTipModel::continueInChat()
{
    const std::optional<QString> question = m_manager.resultSearch();
    const auto record = m_manager.resultTextModel();
    ChatActions *actions = m_manager.context().chatActions();
    // These checks come before the exchange is built, so a missing question, record or chat engine
    // returns false with nothing saved or reset.
    if (!question || !record || !actions || !showsContinueInChat())
        return false;
    QuickQueryConversation::Exchange exchange;
    exchange.question = *question;
    exchange.answer = record->text;
    exchange.cid = record->cid;
    exchange.questionMessageId = record->req_message_id;
    exchange.answerMessageId = record->message_id;
    exchange.prompt = m_manager.aiPrompt();
    exchange.isError = record->error.has_value();
    AIDataChatGroup *contact = actions->saveQuickQueryConversation(exchange);
    // Nothing has been posted or closed at this point, so a save that yields no contact leaves the
    // panel as it was.
    if (!contact)
        return false;
    // The contact travels as a QObject pointer, so a receiver must read it as that type and cast
    // it back.
    NotificationCenter::shared().post(
        chatWithSelectedPeople,
        QVariantMap{{QStringLiteral("contact"), QVariant::fromValue<QObject *>(contact)}});
    QObject *window = m_manager.panelWindow();
    m_manager.backToSearch();
    m_manager.context().showStatueAskWindow.send(false);
    // A missing app manager only skips raising the window; the exchange is already saved, so the
    // result is still true.
    if (AppManager *app = AppManager::shared())
        app->showChatWindow(QString(), window);
    return true;
}
