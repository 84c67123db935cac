/*
 * Keeps the state behind the quick-command manager and passes deletes and moves on to
 * QuickCommandModel. The rows come from a LiveFetch over the ask and chat prompts, and views
 * redraw on changed(). A delete runs from openDelete() through confirmDelete() to the model's
 * answer, with the flags for confirmation, request and error deciding which step may come next.
 */
#include "Models/Prompts/KSComandManagerViewModel.h"

#include "Core/Prompts/PromptQueries.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Log/GAEvent.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

KSComandManagerViewModel::KSComandManagerViewModel(AIUser *user, QuickCommandModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    using Scene = AIPrompt::PromptUseScene;
    // Without a user or a context there is no fetch: the list stays empty and the sheet is 146
    // high.
    if (ManagedObjectContext *context = user ? user->managedObjectContext() : nullptr) {
        m_prompts =
            new LiveFetch(context, PromptQueries::sceneFetchRequest(user, {Scene::ask, Scene::chat}), this);
        connect(m_prompts, &QAbstractItemModel::modelReset, this, &KSComandManagerViewModel::changed);
    }
}

QList<AIPrompt *> KSComandManagerViewModel::promptList() const
{
    return m_prompts ? m_prompts->objectsAs<AIPrompt>() : QList<AIPrompt *>();
}

int KSComandManagerViewModel::sheetHeight(int promptCount)
{
    // Three prompts give 146 + 138 = 284.
    return 146 + 46 * qMin(promptCount, 5);
}

int KSComandManagerViewModel::sheetHeight() const
{
    return sheetHeight(m_prompts ? m_prompts->rowCount() : 0);
}

void KSComandManagerViewModel::setHover(AIPrompt *prompt)
{
    if (m_hover == prompt)
        return;
    m_hover = prompt;
    Q_EMIT changed();
}

bool KSComandManagerViewModel::isHighlighted(const AIPrompt *prompt) const
{
    // The pointer is still tracked during a delete, but the highlight stays on the row in question
    // until the delete is over.
    if (m_deletePopver || m_deleteProcess)
        return prompt && prompt == m_deleteTarget;
    return prompt && prompt == m_hover;
}

bool KSComandManagerViewModel::showsTrash(const AIPrompt *prompt)
{
    return prompt && !prompt->isPreset();
}

void KSComandManagerViewModel::openDelete(AIPrompt *prompt)
{
    // A running request or an error still on show holds the next delete back, so m_deleteTarget
    // cannot switch to another row meanwhile.
    if (m_deleteProcess || m_showProcessError || !showsTrash(prompt))
        return;
    m_deletePopver = true;
    m_deleteTarget = prompt;
    Q_EMIT changed();
}

void KSComandManagerViewModel::cancelDelete()
{
    m_deletePopver = false;
    m_deleteTarget = nullptr;
    Q_EMIT changed();
}

void KSComandManagerViewModel::confirmDelete()
{
    // The first press clears m_deletePopver, so a second one returns here.
    if (m_deleteProcess || !m_deletePopver || !m_deleteTarget)
        return;
    m_deleteProcess = true;
    m_deletePopver = false;
    Q_EMIT changed();
    QPointer<KSComandManagerViewModel> self(this);
    AIPrompt *target = m_deleteTarget;
    // The answer may come after this object or the record is gone, so both are held as QPointer.
    // The target is captured by itself because cancelDelete() can clear m_deleteTarget in the
    // meantime.
    m_model.deletePrompt(
        target, [self, target = QPointer<AIPrompt>(target)](const std::optional<ServiceError> &error) {
            if (!self)
                return;
            self->m_model.handlePromptDeleteResult(
                error,
                [self](const std::optional<ServiceError> &failure) {
                    if (!self)
                        return;
                    self->m_deleteProcess = false;
                    if (failure) {
                        self->m_processError = tr("Delete failed, please try again.");
                        self->m_showProcessError = true;
                    } else {
                        self->m_deleteTarget = nullptr;
                    }
                    Q_EMIT self->changed();
                },
                target);
        });
}

void KSComandManagerViewModel::dismissError()
{
    // Clearing the flag lets openDelete() work again; the message text stays until the next
    // failure replaces it.
    m_showProcessError = false;
    Q_EMIT changed();
}

void KSComandManagerViewModel::toggleHide(AIPrompt *prompt)
{
    if (!prompt)
        return;
    prompt->setHide(!prompt->hide());
    // A prompt without a context still gets the new flag, just no save.
    if (ManagedObjectContext *context = prompt->managedObjectContext())
        context->saveData();
    Q_EMIT changed();
}

void KSComandManagerViewModel::move(const QList<int> &rows, int destination)
{
    m_model.reorderPrompts(rows, destination, promptList());
    Analytics::log(GAEvent::sidebar_move_shortcut_prompt);
}

void KSComandManagerViewModel::requestForm(AIPrompt *prompt)
{
    Q_EMIT formRequested(prompt);
}
