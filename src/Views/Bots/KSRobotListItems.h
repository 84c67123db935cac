#pragma once

#include "Store/Entities/AIDataChatPeople.h"

#include <QAbstractListModel>
#include <QPointer>

// The rows of the bot list: one per offered bot, in the list's order, with the highlighted one marked.
class KSRobotListItems : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IconNameRole = Qt::UserRole + 1, HighlightedRole };

    using QAbstractListModel::QAbstractListModel;

    void setRobots(const QList<AIDataChatPeople *> &robots);
    void setHighlightedId(const QString &id);
    // The bot of a row; null when it is gone.
    AIDataChatPeople *robot(const QModelIndex &index) const;
    QModelIndex indexOfId(const QString &id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<QPointer<AIDataChatPeople>> m_robots;
    QString m_highlightedId;
};
