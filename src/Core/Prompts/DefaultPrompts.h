#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class AIPrompt;
class AIUser;
class ManagedObjectContext;

// The prompt library's fixed data: the eight local prompts a user gets when the service has given none,
// the service keys that replace them, and the service keys' default order per scene.
class DefaultPrompts
{
public:
    struct Row
    {
        QString uniqueId;
        // A translation key, as stored.
        QString name;
        bool barPin = false;
        QString prompt;
    };

    // The eight local prompts in table order (Translate first, Q&A last).
    static const QList<Row> &defaultPrompts();
    // The formatting prompt's text (1071 characters), and the text it had before (1072 characters), which
    // counts as unchanged when local prompts are migrated.
    static const QString &formattingTemplate();
    static const QString &previousFormattingTemplate();
    // "-6", "-5", "-4", "-3", "-1", "-2", "-7", "-8".
    static const QStringList &defaultPromptIds();
    // Local uniqueId to the service key of the prompt that replaces it ("-6" to "translate", ...).
    static const QHash<QString, QString> &defaultKeysByUniqueId();
    // Service keys in their default order per scene name ("chat", "read", "write").
    static const QHash<QString, QStringList> &defaultKeyOrders();

    // Inserts the eight local prompts for `user` into `context`, offered in chat, without saving.
    // sortNumber = t × 1000 + n and barSortIndex = n, n from 8 down, so ascending lists show them in reverse
    // table order, t the store's time (`Store::now()`) in seconds since 1970.
    static QList<AIPrompt *> insertDefaultPrompts(AIUser *user, ManagedObjectContext *context);

    // One of the eight local prompts: a local uniqueId and no service key. Such a row is never a preset
    // and never the user's own prompt.
    static bool isLocalDefault(const AIPrompt &prompt);
    static bool isLocalDefault(const QString &uniqueId, const QString &key);
};
