#pragma once

#include <QString>

#include <optional>

class AIDataChatGroup;
class AIPrompt;
class ConversationUploader;
class PersistenceController;
class SettingsStore;

// Keeps a finished quick-ask exchange ("Continue in chat") as a question and an answer in a session of
// the user's default group chat, and makes sure the service holds that conversation. Main thread only.
class QuickQueryConversation
{
public:
    struct Exchange
    {
        QString question;
        QString answer;
        QString cid;
        std::optional<QString> questionMessageId;
        std::optional<QString> answerMessageId;
        AIPrompt *prompt = nullptr;
        bool isError = false;
    };

    QuickQueryConversation(PersistenceController *store, SettingsStore &standardDefaults,
                           ConversationUploader &uploader);

    // The default group chat that now holds the exchange; none, with nothing written, without a current
    // user or a default group chat.
    AIDataChatGroup *save(const Exchange &exchange);

    // The language stored with a translate question: "QuickQuery.translateLanguageCode" (missing or
    // unknown is "auto", which takes the target suggested for the question), as its localized English
    // name; none for "auto" with an empty question.
    std::optional<QString> promptLanguage(const QString &question) const;

private:
    PersistenceController *m_store;
    SettingsStore &m_defaults;
    ConversationUploader &m_uploader;
};
