/*
 * Turns typed search text, keys and pointer events into a highlighted bot, and hands the chosen
 * bot to GlobalStatus. The candidates are never cached: each request drops deleted bots, filters
 * the rest by kind and search key, then sorts them, so a position is only good for the list it was
 * computed from. Up, Down and hovering move the highlight through select(), while Return and row
 * clicks end in chooseRobot(). That method writes the shared status at once but closes the list on
 * a later turn of the event loop.
 */
#include "Models/Bots/KSRobotListViewModel.h"

#include "App/GlobalStatus.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Foundation/Text/KeyboardShortcut.h"

#include <algorithm>
#include <tuple>

namespace {
// A bot without a type counts as a role-play bot, so it is left out of the list.
bool isListed(const AIDataChatPeople *robot)
{
    const auto type = robot->peopleType();
    const auto kind = type ? type->chatbotType() : PeopleObj::ChatbotType::rolePlayBot;
    return kind != PeopleObj::ChatbotType::rolePlayBot && kind != PeopleObj::ChatbotType::chatAIBot;
}

bool isGpt3(const AIDataChatPeople *robot)
{
    const auto type = robot->peopleType();
    return type && type->chatbotType() == PeopleObj::ChatbotType::gpt3Bot;
}
} // namespace

KSRobotListViewModel::KSRobotListViewModel(RobotListType listType, const QList<AIDataChatPeople *> &peoples,
                                           GlobalStatus &status, QObject *parent)
    : QObject(parent)
    , m_listType(listType)
    , m_status(status)
{
    for (AIDataChatPeople *robot : peoples)
        m_peoples.append(robot);
}

void KSRobotListViewModel::setSearchKey(const QString &key)
{
    if (key == m_searchKey)
        return;
    // Stored before the highlight is chosen again, because candidates() filters by this member.
    m_searchKey = key;
    Q_EMIT searchKeyChanged();
    selectInitialRobot();
    // Closing is one-way here: a later key that matches again does not reopen the list.
    if (filteredRobots().isEmpty())
        setShowListView(false);
}

void KSRobotListViewModel::setShowListView(bool show)
{
    if (show == m_showListView)
        return;
    m_showListView = show;
    Q_EMIT showListViewChanged(show);
}

QList<AIDataChatPeople *> KSRobotListViewModel::filteredRobots() const
{
    QList<AIDataChatPeople *> peoples;
    // The bots are held weakly, so one deleted since construction reads as null. It must be
    // dropped here, since the static overload dereferences its entries unchecked.
    for (AIDataChatPeople *robot : m_peoples) {
        if (robot)
            peoples.append(robot);
    }
    return filteredRobots(peoples, m_searchKey);
}

QList<AIDataChatPeople *> KSRobotListViewModel::filteredRobots(const QList<AIDataChatPeople *> &peoples,
                                                               const QString &searchKey)
{
    // Upper-casing both sides makes the match ignore case: the key "ter" becomes "TER" and is
    // found in "WRITER" for a bot named "Writer".
    const QString key = searchKey.toUpper();
    QList<AIDataChatPeople *> kept;
    for (AIDataChatPeople *robot : peoples) {
        if (!isListed(robot))
            continue;
        if (key.isEmpty() || robot->name().toUpper().contains(key))
            kept.append(robot);
    }
    return kept;
}

QList<AIDataChatPeople *> KSRobotListViewModel::sortRobots(QList<AIDataChatPeople *> robots)
{
    // A key rather than the pairwise rule "GPT-3.5 first, else by local id", which orders neither two
    // GPT-3.5 bots nor bots without a local id and so is no ordering a sort may be given. GPT-3.5 bots
    // share one key and keep their given order.
    const auto key = [](const AIDataChatPeople *robot) {
        if (isGpt3(robot))
            return std::make_tuple(0, false, QString());
        const QVariant localId = robot->value(QStringLiteral("localId"));
        // False sorts before true, which puts bots without a local id last. Ids compare as text,
        // so "10" comes before "9".
        return std::make_tuple(1, localId.isNull(), localId.toString());
    };
    std::stable_sort(
        robots.begin(), robots.end(),
        [&key](const AIDataChatPeople *a, const AIDataChatPeople *b) { return key(a) < key(b); });
    return robots;
}

int KSRobotListViewModel::listHeight(int candidateCount)
{
    // Three candidates give 3 * 30 + 2 * 4 = 98; five or more stay at 158, and an empty list still
    // takes 8 for its insets.
    return std::min(maxShowLine, candidateCount) * rowHeight + 2 * listInset;
}

std::optional<int> KSRobotListViewModel::selectedIndex() const
{
    if (!m_selectedRobot)
        return std::nullopt;
    // Compared by id rather than by pointer, so another record of the same bot still finds its
    // row.
    const QString id = m_selectedRobot->id();
    const QList<AIDataChatPeople *> list = candidates();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i]->id() == id)
            return i;
    }
    return std::nullopt;
}

std::optional<KSRobotListViewModel::Key> KSRobotListViewModel::keyForCode(quint32 code)
{
    switch (code) {
    case 36:
        return Key::returnKey;
    case 123:
        return Key::leftArrow;
    case 124:
        return Key::rightArrow;
    case 125:
        return Key::downArrow;
    case 126:
        return Key::upArrow;
    default:
        return std::nullopt;
    }
}

std::optional<KSRobotListViewModel::Key> KSRobotListViewModel::keyForShortcut(QKeyCombination shortcut)
{
    // The keypad's Enter counts as Return.
    const auto key = KeyboardShortcut::hotKeyKey(
        shortcut.key() == Qt::Key_Enter ? QKeyCombination(Qt::Key_Return) : shortcut);
    // Going through the key code lets shortcuts and editor keys share one table; a shortcut
    // without a code gives none.
    return key ? keyForCode(key->code) : std::nullopt;
}

void KSRobotListViewModel::select(AIDataChatPeople *robot)
{
    m_selectedRobot = robot;
    Q_EMIT selectedRobotChanged();
    // Selecting the same bot again, or another record with its id, announces the robot but not the
    // id.
    if (robot && robot->id() != m_selectedId) {
        m_selectedId = robot->id();
        Q_EMIT selectedIdChanged();
    }
}

void KSRobotListViewModel::selectInitialRobot()
{
    if (m_listType == RobotListType::defaultRobot) {
        // When the status has no default bot, this falls through to the first candidate, as in the
        // mention list.
        if (AIDataChatPeople *robot = m_status.defaultRobot()) {
            select(robot);
            return;
        }
    }
    const QList<AIDataChatPeople *> list = candidates();
    // With no candidate the highlight is cleared and selectedId keeps its value.
    select(list.isEmpty() ? nullptr : list.first());
}

void KSRobotListViewModel::handleKey(Key key)
{
    switch (key) {
    case Key::returnKey:
        if (m_selectedRobot)
            chooseRobot(m_selectedRobot);
        break;
    case Key::upArrow:
        previousRobot();
        break;
    case Key::downArrow:
        nextRobot();
        break;
    case Key::leftArrow:
        moveCaret(-1);
        break;
    case Key::rightArrow:
        moveCaret(1);
        break;
    }
}

void KSRobotListViewModel::handleEditorKey(const KeyCombo &combo)
{
    if (!m_showListView)
        return;
    // Modifier entries are skipped and the first ordinary key decides alone, even when it is not a
    // list key. A modifier with Down therefore moves the highlight like Down by itself.
    for (const VirtualKey &key : combo.keys()) {
        if (key.modifier != VirtualKey::Modifier::None)
            continue;
        if (const auto listKey = keyForCode(key.code))
            handleKey(*listKey);
        return;
    }
}

void KSRobotListViewModel::previousRobot()
{
    // An index also proves that the list is not empty, so the lookup below stays in range. Up
    // wraps: with four candidates, index 0 goes to 3.
    const auto index = selectedIndex();
    if (!index)
        return;
    const QList<AIDataChatPeople *> list = candidates();
    select(list[*index == 0 ? list.size() - 1 : *index - 1]);
}

void KSRobotListViewModel::nextRobot()
{
    const auto index = selectedIndex();
    if (!index)
        return;
    const QList<AIDataChatPeople *> list = candidates();
    // Down wraps the other way: with four candidates, index 3 goes back to 0.
    select(list[*index == list.size() - 1 ? 0 : *index + 1]);
}

void KSRobotListViewModel::moveCaret(int step)
{
    if (!m_editor || !m_editor->hasTextView())
        return;
    const int start = m_editor->selectionStart();
    // The caret may stand from 0 to the text length. In a text of 5, Right at 5 moves nothing, yet
    // the list still closes. A selected range collapses, as the step counts from its start.
    if (step < 0 ? start >= 1 : start < m_editor->textLength())
        m_editor->setEmptySelection(start + step);
    setShowListView(false);
}

void KSRobotListViewModel::chooseRobot(AIDataChatPeople *robot)
{
    if (!robot)
        return;
    m_selectedRobot = robot;
    Q_EMIT selectedRobotChanged();
    if (m_listType == RobotListType::defaultRobot) {
        m_status.setDefaultRobot(robot);
    } else {
        // Mentions are matched by id, so choosing a bot again through another record adds no
        // duplicate; entries whose bot was deleted are passed over.
        const QString id = robot->id();
        const bool mentioned =
            std::any_of(m_status.atRobots.cbegin(), m_status.atRobots.cend(),
                        [&id](const QPointer<AIDataChatPeople> &r) { return r && r->id() == id; });
        if (!mentioned)
            m_status.atRobots.append(robot);
        m_status.setSelectedRobot(robot);
        m_status.setIsInputAnalyze(false);
    }
    // Copied now, so the queued call does not need the bot to be still alive.
    const QString name = robot->name();
    // With this object as the context, Qt drops the queued call if the view model is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, name] {
            setShowListView(false);
            Analytics::log(GAEvent::groupchat_default_answer_bot,
                           QVariantMap{{QStringLiteral("name"), name}});
        },
        Qt::QueuedConnection);
}

void KSRobotListViewModel::rowClicked(AIDataChatPeople *robot)
{
    NotificationCenter::shared().post(PopViewClose::name, rowTipId);
    // If the bot is deleted before the queued call runs, chooseRobot() gets null and does nothing.
    QPointer<AIDataChatPeople> chosen(robot);
    QMetaObject::invokeMethod(
        this, [this, chosen] { chooseRobot(chosen); }, Qt::QueuedConnection);
}

void KSRobotListViewModel::rowHovered(AIDataChatPeople *robot)
{
    // A null robot leaves the highlight where it was.
    if (robot)
        select(robot);
}
