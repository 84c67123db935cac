#pragma once

#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Service/Stream/CompletionTextResultTextModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class SettingsStore;

// The decisions of the quick-ask answer panel: it follows the manager's ask state and answer record and
// turns them into the answer page's inputs (text, state, error flag), the Stop/Retry button's label, and
// whether Copy shows; it stops, retries and copies, and asks again in the new language when the translate
// target changes. Main thread.
class ResultViewModel : public QObject
{
    Q_OBJECT
public:
    using AskStatusType = FastSmartSearchManage::AskStatusType;
    // The answer page's states.
    enum class ChatStatus { none, waitReceive, receiving, finish };

    // What the page shows for one answer record.
    struct Shown
    {
        QString text;
        bool isError = false;
        bool operator==(const Shown &) const = default;
    };

    struct Label
    {
        QString image;
        QString text;
        QString color;
    };

    // `putOnClipboard` takes plain text; `copied` tells the page to show its notice.
    ResultViewModel(FastSmartSearchManage &manager, SettingsStore &defaults,
                    std::function<void(const QString &text)> putOnClipboard, std::function<void()> copied,
                    QObject *parent = nullptr);

    // No record: nothing; an error beside other text: the text, a carriage return and the message; an error
    // alone: the message; an error whose message is the text itself is no error.
    static Shown shown(const std::optional<AINetwork::CompletionText::ResultTextModel> &record);

    AskStatusType status() const { return m_status; }
    const QString &resultText() const { return m_resultText; }
    ChatStatus chatStatus() const { return m_chatStatus; }
    bool isError() const { return m_isError; }
    const QString &errorType() const { return m_errorType; }
    const QString &errorAction() const { return m_errorAction; }

    // Nothing before an ask, "Stop" while asking, "Retry" after.
    Label stopRetryLabel() const;
    // The answer finished with some text.
    bool canCopy() const;
    // A translate prompt is asked: the target picker shows.
    bool showsTranslate() const;
    int headerHeight() const;

    // Stop while asking, Retry once finished, nothing before.
    void stopOrRetry();
    void copy();

Q_SIGNALS:
    void changed();

private:
    void onStatus(AskStatusType status);
    void onRecord();
    void onSetting(const QString &key);
    void refresh(std::optional<bool> isError);

    FastSmartSearchManage &m_manager;
    SettingsStore &m_defaults;
    std::function<void(const QString &)> m_putOnClipboard;
    std::function<void()> m_copied;
    AskStatusType m_status = AskStatusType::none;
    QString m_resultText;
    ChatStatus m_chatStatus = ChatStatus::none;
    bool m_isError = false;
    QString m_errorType;
    QString m_errorAction;
    std::optional<QString> m_language;
};
