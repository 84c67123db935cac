#pragma once

#include "Core/Prompts/PromptSync.h"
#include "Service/Pipeline/ServiceError.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AIDataContact;
class AIPrompt;
class PersistenceController;

// The one road by which prompts change at the service and in the store together: create, edit and delete
// from the prompt views, the upload of prompts made on this machine, and reordering. Main thread; every
// completion runs on the main thread, never inside the call. Rows the service does not know (no service
// id: the local built-ins, a prompt not yet uploaded) are changed locally and nothing is sent.
class QuickCommandModel : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<ServiceError> &error)>;
    // The new prompt's service id ("" when the reply carried no record), or the error.
    using CreateCompletion =
        std::function<void(const std::optional<QString> &id, const std::optional<ServiceError> &error)>;

    struct PromptText
    {
        QString name;
        QString prompt;
    };

    static QuickCommandModel &shared();
    // The store the model changes: PersistenceController::shared() unless one is given.
    explicit QuickCommandModel(PersistenceController *store = nullptr, QObject *parent = nullptr);

    // Sends a new prompt (no key: a "custom_" key of now). On success the service's record is stored for
    // the current user, first in every list and pinned, and `done` runs once it has committed.
    void createPrompt(const PromptText &text, const std::optional<QString> &key, CreateCompletion done);
    // Saves new texts. The user's own prompts are sent and change only when the service took them;
    // presets and local rows change locally at once.
    void editPrompt(AIPrompt *prompt, const PromptText &text, Completion done);
    // Asks the service to delete the prompt; a row it does not know completes at once. The local removal
    // is handlePromptDeleteResult's.
    void deletePrompt(AIPrompt *prompt, Completion done);
    // Uploads one record of PromptSync::migrateLocalPrompts; on success the local row is replaced by the
    // service's in one save, then `done` gets the new id. A record missing a key is refused; a reply
    // without the service's record is an error and the local row stays.
    using UploadCompletion =
        std::function<void(const std::optional<QString> &id, const std::optional<ServiceError> &error)>;
    void uploadLocalPrompt(const PromptSync::UploadRecord &record, UploadCompletion done);

    // After a create: the partner (when given) takes the new prompt as its current one, then `done`.
    void handlePromptSaveResult(const std::optional<QString> &id, const std::optional<ServiceError> &error,
                                const Completion &done, AIDataContact *partner);
    // After a delete: `done`, then on success the prompt leaves every contact and the current user (it is
    // detached, not deleted: messages link to it; without a current user it is deleted).
    void handlePromptDeleteResult(const std::optional<ServiceError> &error, const Completion &done,
                                  AIPrompt *prompt);
    // Moves the first dragged row of `list` (ascending sortNumber) to `destination` (0 above the first
    // row, list size below the last) by giving it a new sortNumber, and saves.
    void reorderPrompts(const QList<int> &rows, int destination, const QList<AIPrompt *> &list);

    // A row the service does not know: no service id in its uniqueId.
    static bool isLocalRow(const AIPrompt &prompt);

private:
    PersistenceController &store() const;
    PersistenceController *m_store;
};
