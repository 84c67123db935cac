/*
 * Gives the list view its rows from a flat list of bots. The pointers are guarded, so a bot
 * deleted in the meantime leaves a row without data until setRobots() replaces the list. The
 * highlight is kept as an id and survives that replacement.
 */
#include "Views/Bots/KSRobotListItems.h"

#include "Views/Bots/KSRobotListView.h"

void KSRobotListItems::setRobots(const QList<AIDataChatPeople *> &robots)
{
    beginResetModel();
    m_robots.clear();
    for (AIDataChatPeople *robot : robots)
        m_robots.append(robot);
    endResetModel();
}

void KSRobotListItems::setHighlightedId(const QString &id)
{
    // Looked up before the id changes, so the row losing the mark is repainted too: moving from
    // row 1 to row 3 reports both.
    const QModelIndex before = indexOfId(m_highlightedId);
    m_highlightedId = id;
    const QModelIndex after = indexOfId(id);
    for (const QModelIndex &changed : {before, after}) {
        if (changed.isValid())
            Q_EMIT dataChanged(changed, changed, {HighlightedRole});
    }
}

AIDataChatPeople *KSRobotListItems::robot(const QModelIndex &index) const
{
    return index.isValid() && index.row() < m_robots.size() ? m_robots[index.row()].data() : nullptr;
}

QModelIndex KSRobotListItems::indexOfId(const QString &id) const
{
    for (int i = 0; i < m_robots.size(); ++i) {
        if (m_robots[i] && m_robots[i]->id() == id)
            return index(i);
    }
    return {};
}

int KSRobotListItems::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_robots.size());
}

QVariant KSRobotListItems::data(const QModelIndex &index, int role) const
{
    const AIDataChatPeople *bot = robot(index);
    if (!bot)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return bot->name();
    case IconNameRole: {
        const auto type = bot->peopleType();
        const auto icon = type ? KSRobotListView::modelIconName(type->chatbotType()) : std::nullopt;
        // No icon gives an invalid value, not an empty name.
        return icon ? QVariant(*icon) : QVariant();
    }
    case HighlightedRole:
        // An empty id marks no row.
        return !m_highlightedId.isEmpty() && bot->id() == m_highlightedId;
    default:
        return {};
    }
}
