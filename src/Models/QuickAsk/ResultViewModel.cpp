/*
 * Turns two sources in the manager, the ask status and the answer record, into one set of display
 * values. Both paths end in refresh, which derives the page's state from the last status and the
 * last text and then emits changed, so listeners read the getters again. Stopping and retrying go
 * the other way: they act on the manager, whose changes come back through the same subscriptions.
 * A new translate language enters through onSetting and reuses the retry path.
 */
#include "Models/QuickAsk/ResultViewModel.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Service/Stream/StreamErrorText.h"

namespace {
constexpr int kNormalHeaderHeight = 44;
constexpr int kSmallHeaderHeight = 40;
} // namespace

ResultViewModel::ResultViewModel(FastSmartSearchManage &manager, SettingsStore &defaults,
                                 std::function<void(const QString &)> putOnClipboard,
                                 std::function<void()> copied, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_defaults(defaults)
    , m_putOnClipboard(std::move(putOnClipboard))
    , m_copied(std::move(copied))
    , m_language(defaults.stringValue(SettingsKeys::quickQueryTranslateLanguageCode))
{
    // The subscription ends with this model, which may outlive the manager (the panel goes after it).
    manager.askStatusType.subscribe(this, [this](AskStatusType status) { onStatus(status); });
    connect(&manager, &FastSmartSearchManage::resultTextModelChanged, this, &ResultViewModel::onRecord);
    connect(&manager, &FastSmartSearchManage::changed, this, &ResultViewModel::changed);
    connect(&defaults, &SettingsStore::valueChanged, this, &ResultViewModel::onSetting);
    // A record may already be there when the model is made, set before the connections above
    // existed, so it is read once here.
    onRecord();
}

ResultViewModel::Shown
ResultViewModel::shown(const std::optional<AINetwork::CompletionText::ResultTextModel> &record)
{
    if (!record)
        return {};
    const QString text = record->text;
    if (!record->error)
        return {text, false};
    const QString message = StreamErrorText::message(*record->error);
    // The text may already be the error's message, and joining the two would show it twice.
    // Otherwise text "Hi" with message "Timed out" becomes both, parted by a carriage return, and
    // counts as an error.
    if (text == message)
        return {text, false};
    if (!text.isEmpty())
        return {text + QChar(13) + message, true};
    return {message, true};
}

ResultViewModel::Label ResultViewModel::stopRetryLabel() const
{
    switch (m_status) {
    case AskStatusType::none:
        return {QString(), QString(), QStringLiteral("clear")};
    case AskStatusType::ask:
        return {QStringLiteral("small_stop"), tr("Stop"), QStringLiteral("mac-main-default")};
    case AskStatusType::finish:
        return {QStringLiteral("refresh-ccw"), tr("Retry"), QStringLiteral("mac-text-header")};
    }
    return {};
}

bool ResultViewModel::canCopy() const
{
    // Read from the manager and not from m_resultText, which may hold an error message: a record
    // with an error and no text offers nothing to copy.
    const auto &record = m_manager.resultTextModel();
    return m_manager.askStatusType.value() == AskStatusType::finish && record && !record->text.isEmpty();
}

bool ResultViewModel::showsTranslate() const
{
    const AIPrompt *prompt = m_manager.aiPrompt();
    return prompt && prompt->key() == QLatin1String("translate");
}

int ResultViewModel::headerHeight() const
{
    return m_manager.showStyle() == FastSmartSearchManage::ShowStyle::small ? kSmallHeaderHeight
                                                                            : kNormalHeaderHeight;
}

void ResultViewModel::stopOrRetry()
{
    switch (m_status) {
    case AskStatusType::none:
        return;
    case AskStatusType::ask:
        m_manager.stopAnswer();
        return;
    case AskStatusType::finish:
        // The result page asks again: the question as before, or what is typed in its header.
        m_manager.askStatusType.send(AskStatusType::ask);
        // The old answer has to go before refresh: in the ask state a text left here would read as
        // receiving instead of waitReceive.
        m_resultText.clear();
        m_errorType.clear();
        m_errorAction.clear();
        refresh(false);
        Analytics::log(GAEvent::fastSmartAsk_retry_result);
        return;
    }
}

void ResultViewModel::copy()
{
    const auto &record = m_manager.resultTextModel();
    if (!record || record->text.isEmpty())
        return;
    if (m_putOnClipboard)
        m_putOnClipboard(record->text);
    if (m_copied)
        m_copied();
    Analytics::log(GAEvent::fastSmartAsk_result_content_copy);
}

void ResultViewModel::onStatus(AskStatusType status)
{
    m_status = status;
    refresh(std::nullopt);
}

void ResultViewModel::onRecord()
{
    const Shown answer = shown(m_manager.resultTextModel());
    // True only for an error that stands alone. The record can be dereferenced because shown sets
    // isError only for a record that carries an error.
    if (answer.isError && answer.text == StreamErrorText::message(*m_manager.resultTextModel()->error)) {
        m_errorType.clear();
        m_errorAction.clear();
    }
    m_resultText = answer.text;
    refresh(answer.isError);
}

void ResultViewModel::onSetting(const QString &key)
{
    if (key != SettingsKeys::quickQueryTranslateLanguageCode)
        return;
    const std::optional<QString> language = m_defaults.stringValue(key);
    // A write of the same value must not ask the question again.
    if (language == m_language)
        return;
    m_language = language;
    // A running answer stops; then, as for Retry, the question is asked again in the new language.
    if (m_status == AskStatusType::ask)
        m_manager.stopAnswer();
    stopOrRetry();
}

void ResultViewModel::refresh(std::optional<bool> isError)
{
    // Without a value the flag stays as it is: a new status alone does not tell whether the text
    // is an error.
    if (isError)
        m_isError = *isError;
    switch (m_status) {
    case AskStatusType::none:
        m_chatStatus = ChatStatus::none;
        break;
    case AskStatusType::ask:
        m_chatStatus = m_resultText.isEmpty() ? ChatStatus::waitReceive : ChatStatus::receiving;
        break;
    case AskStatusType::finish:
        m_chatStatus = ChatStatus::finish;
        break;
    }
    Q_EMIT changed();
}
