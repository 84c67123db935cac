#pragma once

#include "Store/Entities/AIPrompt.h"

#include <QAbstractListModel>
#include <QPointer>

// The rows of the prompt picker: one per visible prompt, in the picker's order.
class PromptListItems : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { PromptRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setPrompts(const QList<AIPrompt *> &prompts);
    // The prompt of a row; null when it is gone.
    AIPrompt *prompt(const QModelIndex &index) const;
    QModelIndex indexOf(const AIPrompt *prompt) const;
    // Every row is drawn again (a pin, the highlight or the look changed).
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<QPointer<AIPrompt>> m_prompts;
};
