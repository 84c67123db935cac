#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class AIPrompt;
class AIUser;
class LiveFetch;
class QuickCommandModel;

// The quick-command manager's state and decisions (KSComandManagerView): the user's chat and ask prompts
// by sortNumber, the sheet's height, which row is highlighted, the delete with its confirmation, the hide
// toggle and moves. Rows are told apart by their record, never by uniqueId: prompts not yet uploaded all
// share the uniqueId "". Main thread.
class KSComandManagerViewModel : public QObject
{
    Q_OBJECT
public:
    KSComandManagerViewModel(AIUser *user, QuickCommandModel &model, QObject *parent = nullptr);

    LiveFetch *prompts() const { return m_prompts; }
    QList<AIPrompt *> promptList() const;

    // 146 + 46 per prompt up to five, 376 from then on; the list inside is capped at 270.
    static int sheetHeight(int promptCount);
    static constexpr int listCap = 270;
    int sheetHeight() const;

    // The pointer over a row, or none.
    void setHover(AIPrompt *prompt);
    // The confirmation's row, else the deleting row, else the hovered one.
    bool isHighlighted(const AIPrompt *prompt) const;
    // Only the user's own prompts may be deleted.
    static bool showsTrash(const AIPrompt *prompt);
    bool isDeleting(const AIPrompt *prompt) const { return m_deleteProcess && prompt == m_deleteTarget; }

    bool deletePopver() const { return m_deletePopver; }
    AIPrompt *deleteTarget() const { return m_deleteTarget; }
    bool deleteProcess() const { return m_deleteProcess; }
    void openDelete(AIPrompt *prompt);
    void cancelDelete();
    // "Delete" in the confirmation: one request at a time.
    void confirmDelete();

    bool showProcessError() const { return m_showProcessError; }
    QString processError() const { return m_processError; }
    void dismissError();

    // Inverts hide and saves.
    void toggleHide(AIPrompt *prompt);
    // A drop: the first dragged row moves; one usage event per drop.
    void move(const QList<int> &rows, int destination);

    // "Create new" (none) and a row's edit button: the presenter closes the manager, then opens the form.
    void requestForm(AIPrompt *prompt);

Q_SIGNALS:
    void changed();
    void formRequested(AIPrompt *prompt);

private:
    QuickCommandModel &m_model;
    LiveFetch *m_prompts = nullptr;
    QPointer<AIPrompt> m_hover;
    QPointer<AIPrompt> m_deleteTarget;
    bool m_deletePopver = false;
    bool m_deleteProcess = false;
    bool m_showProcessError = false;
    QString m_processError;
};
