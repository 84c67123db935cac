/*
 * Builds the quick action rows from two inputs: the live fetch and the typed text. followOffered()
 * copies the fetched prompts and their names into two parallel lists, setRealTimeInput() has the
 * matcher pick indexes from them, and rebuild() makes the rows from both. Arrows, clicks and
 * typing that finds a row to light go through select(), which lights the row and hands its prompt
 * to the manager through setHitPromptId(). Rows must be rebuilt before select(), since it
 * announces changes over the current rows.
 */
#include "Models/QuickAsk/QuickActionListModel.h"

#include "Core/Prompts/PromptQueries.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIPrompt.h"

QuickActionListModel::QuickActionListModel(FastSmartSearchManage &manager, ManagedObjectContext *viewContext,
                                           AIUser *user, QObject *parent)
    : QAbstractListModel(parent)
    , m_manager(manager)
    , m_offered(new LiveFetch(viewContext,
                              PromptQueries::quickAskFetchRequest(user, PromptQueries::chatAndAsk()), this))
{
    connect(m_offered, &QAbstractItemModel::modelReset, this, &QuickActionListModel::followOffered);
    connect(m_offered, &QAbstractItemModel::rowsInserted, this, &QuickActionListModel::followOffered);
    connect(m_offered, &QAbstractItemModel::rowsRemoved, this, &QuickActionListModel::followOffered);
    connect(m_offered, &QAbstractItemModel::dataChanged, this, &QuickActionListModel::followOffered);
    // detach() leaves this subscription in place; the flag is what silences it.
    manager.keyDownSubject.subscribe(this, [this](quint32 key) {
        if (!m_detached)
            keyDown(key);
    });
    // Fills the list at once instead of waiting for the first signal from the fetch.
    followOffered();
}

QList<AIPrompt *> QuickActionListModel::hitItems() const
{
    QList<AIPrompt *> items;
    for (const QPointer<AIPrompt> &prompt : m_hitItems) {
        if (prompt)
            items.append(prompt);
    }
    return items;
}

QList<AIPrompt *> QuickActionListModel::offered() const
{
    QList<AIPrompt *> prompts;
    for (const QPointer<AIPrompt> &prompt : m_offeredPrompts) {
        if (prompt)
            prompts.append(prompt);
    }
    return prompts;
}

void QuickActionListModel::followOffered()
{
    m_offeredPrompts.clear();
    m_entries.clear();
    // Both lists grow together, so index i means the same prompt in each; matching and rebuild()
    // depend on that.
    for (AIPrompt *prompt : m_offered->objectsAs<AIPrompt>()) {
        m_offeredPrompts.append(prompt);
        m_entries.append({prompt->localizedName(), Store::localized(prompt->name())});
    }
    m_matcher.forget();
    // A match that is no longer offered (deleted, or out of the scenes) leaves the list.
    m_hitItems.removeIf(
        [this](const QPointer<AIPrompt> &prompt) { return !m_offeredPrompts.contains(prompt); });
    rebuild();
}

void QuickActionListModel::setRealTimeInput(const QString &text)
{
    if (m_detached)
        return;
    m_realTimeInput = text;
    // Away from the search page the text is kept and the rows are remade, but the earlier matches
    // and the selection stay.
    if (m_manager.pageType() != FastSmartSearchManage::PageType::search) {
        rebuild();
        return;
    }
    if (text.isEmpty()) {
        m_hitItems.clear();
        // Cleared here as well because setHitPromptId() returns early when the highlighted action
        // is already unset, and before rebuild() so that the new rows show nothing selected.
        m_selectId.clear();
        rebuild();
        setHitPromptId(std::nullopt);
        Q_EMIT selectionChanged();
        return;
    }
    m_hitItems.clear();
    // The matcher returns indexes into m_entries, best match first, which are valid for
    // m_offeredPrompts too.
    for (int index : m_matcher.match(m_entries, text))
        m_hitItems.append(m_offeredPrompts.at(index));
    rebuild();
    select(m_hitItems.isEmpty() || !m_hitItems.constFirst() ? askActionId
                                                            : m_hitItems.constFirst()->uniqueId());
}

QStringList QuickActionListModel::navigationOrder() const
{
    // Follows the row order without headers and divider. With text typed, A and B offered and B
    // matched, it gives B, ask_orbel, A_useCommandId, B_useCommandId; the suffix keeps the two
    // places of B apart.
    QStringList order;
    for (AIPrompt *prompt : hitItems())
        order.append(prompt->uniqueId());
    if (!m_realTimeInput.isEmpty())
        order.append(askActionId);
    for (AIPrompt *prompt : offered())
        order.append(prompt->uniqueId() + useCommandSuffix);
    return order;
}

void QuickActionListModel::keyDown(quint32 key)
{
    const bool down = key == QuickAskDesktop::keyDownArrow;
    if (!down && key != QuickAskDesktop::keyUpArrow)
        return;
    const QStringList order = navigationOrder();
    if (order.isEmpty())
        return;
    const qsizetype at = order.indexOf(m_selectId);
    // With no selection, or one that has left the list, either arrow picks the first entry. At the
    // ends nothing moves: with three entries, Down at 2 fails 3 < 3.
    if (at < 0)
        select(order.constFirst());
    else if (down && at + 1 < order.size())
        select(order.at(at + 1));
    else if (!down && at > 0)
        select(order.at(at - 1));
}

void QuickActionListModel::clickRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const Kind kind = m_rows.at(row).kind;
    if (kind == Kind::header || kind == Kind::divider)
        return;
    select(m_rows.at(row).id);
}

void QuickActionListModel::select(const QString &id)
{
    m_selectId = id;
    QString hit = id;
    // The match row and the prompt row of one prompt publish the same action: "p1_useCommandId"
    // becomes "p1". m_selectId keeps the suffix, so just one of the two rows is lit.
    if (hit.endsWith(useCommandSuffix))
        hit.chop(useCommandSuffix.size());
    setHitPromptId(hit);
    // Covers all rows because the row that loses the selection must be redrawn too.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {SelectedRole});
    Q_EMIT selectionChanged();
}

void QuickActionListModel::setHitPromptId(const std::optional<QString> &id)
{
    // Moving between the two rows of one prompt stops here, so the manager's prompt is not set
    // again.
    if (m_hitPromptId == id)
        return;
    m_hitPromptId = id;
    // Stays null for the Ask row, for an unset id and for a prompt no longer offered, which clears
    // the manager's prompt.
    AIPrompt *published = nullptr;
    for (AIPrompt *prompt : offered()) {
        if (id && prompt->uniqueId() == *id) {
            published = prompt;
            break;
        }
    }
    m_manager.setAiPrompt(published);
    if (!id || id->isEmpty())
        m_selectId.clear();
}

int QuickActionListModel::rowOfId(const QString &id) const
{
    // Headers and the divider have empty ids, so searching for "" would otherwise return the
    // header at row 0.
    if (id.isEmpty())
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return -1;
}

bool QuickActionListModel::scrollsToBottom(const QString &id) const
{
    if (id == askActionId)
        return true;
    const QList<AIPrompt *> matches = hitItems();
    if (!matches.isEmpty() && id == matches.constFirst()->uniqueId())
        return true;
    const QList<AIPrompt *> prompts = offered();
    return !prompts.isEmpty() && id == prompts.constLast()->uniqueId() + useCommandSuffix;
}

void QuickActionListModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    const bool typed = !m_realTimeInput.isEmpty();
    const QList<AIPrompt *> matches = hitItems();
    // Both tests are needed: away from the search page, old matches can remain after the text has
    // been emptied.
    if (typed && !matches.isEmpty()) {
        m_rows.append({Kind::header, tr("Quick Actions"), {}, {}});
        for (AIPrompt *prompt : matches)
            m_rows.append({Kind::match, prompt->localizedName(), prompt->uniqueId(), prompt});
        m_rows.append({Kind::divider, {}, {}, {}});
    }
    m_rows.append({Kind::header, typed ? tr("Run action on input text") : tr("Quick Actions"), {}, {}});
    if (typed)
        m_rows.append({Kind::ask, tr("Ask Orbel"), askActionId, {}});
    // Walks the raw list, not offered(), which skips deleted prompts and would shift the indexes.
    // If the second of three is gone, offered() has the third at 1 while its title is still at 2
    // in m_entries.
    for (int i = 0; i < m_offeredPrompts.size(); ++i) {
        AIPrompt *prompt = m_offeredPrompts.at(i);
        if (prompt)
            m_rows.append(
                {Kind::prompt, m_entries.at(i).title, prompt->uniqueId() + useCommandSuffix, prompt});
    }
    endResetModel();
}

int QuickActionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QuickActionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case KindRole:
        return int(row.kind);
    case IdRole:
        return row.id;
    case PromptRole:
        return QVariant::fromValue<QObject *>(row.prompt.data());
    case SelectedRole:
        // Without the empty check, headers and the divider would count as selected whenever
        // nothing is.
        return !row.id.isEmpty() && row.id == m_selectId;
    default:
        return {};
    }
}

Qt::ItemFlags QuickActionListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    const Kind kind = m_rows.at(index.row()).kind;
    // Headers and the divider are rows the keyboard and the pointer pass over.
    return kind == Kind::header || kind == Kind::divider ? Qt::NoItemFlags : Qt::ItemIsEnabled;
}
