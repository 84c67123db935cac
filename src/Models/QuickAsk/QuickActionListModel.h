#pragma once

#include "Models/QuickAsk/QuickActionMatcher.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class AIPrompt;
class AIUser;
class FastSmartSearchManage;
class LiveFetch;
class ManagedObjectContext;

// The quick-ask box's list of quick actions: the user's chat and ask prompts by their bar order, narrowed and
// ranked by the typed text. Rows, top to bottom: while the text has matches, a "Quick Actions" header, one
// match row per match (id: the prompt's uniqueId) and a divider; then a header ("Quick Actions", or "Run
// action on input text" while text is typed), the Ask row ("ask_orbel") while text is typed, and one prompt
// row per offered prompt (id: uniqueId + "_useCommandId"). It keeps the selection for the keyboard (the
// arrows walk the rows without wrapping) and publishes the highlighted prompt as the manager's `aiPrompt`.
// The highlighted action starts cleared with every list, so an action runs only while its row is lit.
// Main thread.
class QuickActionListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Kind { header, match, divider, ask, prompt };
    enum Role { KindRole = Qt::UserRole + 1, IdRole, PromptRole, SelectedRole };

    static inline const QString askActionId = QStringLiteral("ask_orbel");
    static inline const QString useCommandSuffix = QStringLiteral("_useCommandId");

    QuickActionListModel(FastSmartSearchManage &manager, ManagedObjectContext *viewContext, AIUser *user,
                         QObject *parent = nullptr);

    // The typed text as the field last reported it.
    const QString &realTimeInput() const { return m_realTimeInput; }
    // The highlighted action: a prompt's uniqueId or "ask_orbel"; none or "" when nothing is.
    const std::optional<QString> &hitPromptId() const { return m_hitPromptId; }
    bool hasHitAction() const { return m_hitPromptId && !m_hitPromptId->isEmpty(); }
    // The id of the selected row ("" for none).
    const QString &selectId() const { return m_selectId; }
    // The ranked matches of the last typed text.
    QList<AIPrompt *> hitItems() const;
    // The offered prompts in their bar order.
    QList<AIPrompt *> offered() const;

    // The field's text after an edit (it changes the matches only on the question page).
    void setRealTimeInput(const QString &text);
    // Up and down arrows move the selection; other keys do nothing.
    void keyDown(quint32 key);
    // A click on `row` selects it (the caller then sends Return).
    void clickRow(int row);
    // The row of `id`, or -1.
    int rowOfId(const QString &id) const;
    // Whether the row of `id` is scrolled to the bottom of the view (the last prompt row, the first match
    // row, the Ask row) rather than by the least movement.
    bool scrollsToBottom(const QString &id) const;
    // Stops following the manager's keys (the box is being replaced).
    void detach() { m_detached = true; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // `selectId` or `hitPromptId` changed.
    void selectionChanged();

private:
    struct Row
    {
        Kind kind;
        QString title;
        QString id;
        QPointer<AIPrompt> prompt;
    };

    void followOffered();
    void rebuild();
    void select(const QString &id);
    void setHitPromptId(const std::optional<QString> &id);
    QStringList navigationOrder() const;

    FastSmartSearchManage &m_manager;
    LiveFetch *m_offered;
    QList<QPointer<AIPrompt>> m_offeredPrompts;
    QList<QuickActionMatcher::Entry> m_entries;
    QuickActionMatcher m_matcher;
    QList<QPointer<AIPrompt>> m_hitItems;
    QString m_realTimeInput;
    std::optional<QString> m_hitPromptId;
    QString m_selectId;
    QList<Row> m_rows;
    bool m_detached = false;
};
