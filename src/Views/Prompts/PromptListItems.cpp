/*
 * A flat list over guarded prompt pointers, replaced as a whole inside a model reset; a prompt
 * deleted afterwards leaves its row in place, without data, until the next reset.
 */
#include "Views/Prompts/PromptListItems.h"

void PromptListItems::setPrompts(const QList<AIPrompt *> &prompts)
{
    beginResetModel();
    m_prompts.clear();
    for (AIPrompt *prompt : prompts)
        m_prompts.append(prompt);
    endResetModel();
}

AIPrompt *PromptListItems::prompt(const QModelIndex &index) const
{
    return index.isValid() && index.row() < m_prompts.size() ? m_prompts[index.row()].data() : nullptr;
}

QModelIndex PromptListItems::indexOf(const AIPrompt *prompt) const
{
    // A null prompt is turned away first, since the guarded pointer of a deleted prompt equals
    // null and would match.
    for (qsizetype i = 0; prompt && i < m_prompts.size(); ++i) {
        if (m_prompts[i] == prompt)
            return index(int(i));
    }
    return {};
}

void PromptListItems::refresh()
{
    // An empty list has no first and last index to name.
    if (!m_prompts.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_prompts.size()) - 1));
}

int PromptListItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_prompts.size());
}

QVariant PromptListItems::data(const QModelIndex &index, int role) const
{
    AIPrompt *row = prompt(index);
    if (!row)
        return {};
    if (role == Qt::DisplayRole)
        return row->localizedName();
    if (role == PromptRole)
        return QVariant::fromValue(static_cast<QObject *>(row));
    return {};
}
