/*
 * Loads a directory of bots and offers it to a page as a grid with categories, search and a
 * profile card. A reply fills m_origin, the filtered full list; search derives m_searchResults
 * from it, and the category names are rebuilt from those results. gridCandidates() then shows the
 * search results while the search field has focus, and otherwise the full list narrowed by
 * category. Views read the state again after stateChanged. The card's bot lives in a context of
 * its own until the card closes or another one opens.
 */
#include "Models/Bots/AIRobotCandidateViewModel.h"

#include "Core/Bots/ServiceRobotRecord.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Service/BotEndpoints.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatPeople.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace {
// Entries the directory lists that the page never shows.
bool isHidden(const AINetwork::SystemRobots::Robot &robot)
{
    // Matched by localId, not by the botId that the grid uses as its key.
    return robot.localId == 144 || robot.localId == 148;
}

// A category with commas: its pieces, empty ones dropped, each trimmed of spaces and tabs (a piece of
// spaces alone thus gives the empty name).
QStringList commaPieces(const QString &category)
{
    QStringList pieces;
    for (const QString &piece : category.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        qsizetype begin = 0;
        qsizetype end = piece.size();
        auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (begin < end && blank(piece.at(begin)))
            ++begin;
        while (end > begin && blank(piece.at(end - 1)))
            --end;
        // " Art , Work" thus gives "Art" and "Work".
        pieces.append(piece.mid(begin, end - begin));
    }
    return pieces;
}
} // namespace

AIRobotCandidateViewModel::AIRobotCandidateViewModel(ManagedObjectContext *viewContext, QObject *parent)
    : QObject(parent)
    , m_viewContext(viewContext)
    , m_categories{allCategoryTitle()}
    , m_selected(allCategoryTitle())
{}

QString AIRobotCandidateViewModel::allCategoryTitle()
{
    // Translated once and then kept: the title also serves as the value that means no filter, so a
    // text that changed later would no longer equal the stored selection.
    static const QString title = tr("All");
    return title;
}

QStringList AIRobotCandidateViewModel::rebuildCategories(const QList<Robot> &robots, const QString &all,
                                                         const QCollator &collator)
{
    // A set, because many robots share a category and its name must appear once.
    QSet<QString> names;
    for (const Robot &robot : robots) {
        if (robot.category.contains(QLatin1Char(','))) {
            for (const QString &piece : commaPieces(robot.category))
                names.insert(piece);
        } else if (!robot.category.isEmpty()) {
            // A category without a comma is taken as it is, untrimmed; matchesCategory() compares
            // it in the same way.
            names.insert(robot.category);
        }
    }
    QStringList ordered(names.cbegin(), names.cend());
    // The set has no fixed order, so the names are sorted by the collator's language rules. The
    // title for all goes in afterwards and so stays first.
    std::sort(ordered.begin(), ordered.end(), collator);
    ordered.prepend(all);
    return ordered;
}

bool AIRobotCandidateViewModel::matchesCategory(const Robot &robot, const QString &selected,
                                                const QString &all)
{
    if (selected == all)
        return true;
    // Must cut the category just as rebuildCategories() does, or a listed name would find no
    // robots: "Art, Work" matches "Art" and "Work" but not the whole string.
    if (robot.category.contains(QLatin1Char(',')))
        return commaPieces(robot.category).contains(selected);
    return robot.category == selected;
}

// A row of n cards needs n card widths and n - 1 gaps, so the first card is taken off before
// dividing. With cards of 200 and gaps of 10, for example, a width of 620 gives 420 / 210 + 1 = 3,
// and 619 gives 2.
int AIRobotCandidateViewModel::columnsFor(int width)
{
    // A width under one card still shows one column.
    return qMax(1, (width - cardWidth) / (cardWidth + cardGap) + 1);
}

QString AIRobotCandidateViewModel::cardTitle(const Robot &robot)
{
    // Only the shown title is replaced; the search still looks at robot.name.
    return robot.name == QLatin1String("VeltorGPT") ? tr("Chat AI") : robot.name;
}

void AIRobotCandidateViewModel::loadCandidates()
{
    m_loading = true;
    // Each load takes a new number and its reply handler keeps a copy. With loads 1 and 2 under
    // way, the reply to 1 finds m_generation at 2 and is dropped, leaving the loading state to
    // load 2.
    const quint64 generation = ++m_generation;
    Q_EMIT stateChanged();
    AINetwork::findBots(1)
        ->responseDecodable<AINetwork::ResultNoDataModal<AINetwork::SystemRobots::ResultModel>>(
            this, [this, generation](const Reply &reply) {
                // An older load's reply that arrives late must not overwrite the newer one.
                if (generation == m_generation)
                    handleCandidatesReply(reply);
            });
}

// Ends the loading state for the current load. On failure the lists are left alone, so robots from
// an earlier load stay in place beside the error flag.
void AIRobotCandidateViewModel::handleCandidatesReply(const Reply &reply)
{
    m_loading = false;
    if (!reply.ok()) {
        DebugLine::print(QStringLiteral("error: ") + reply.error().description);
        m_errorShowing = true;
    } else if (!reply.value().data) {
        // A reply that succeeded but carries no data counts as an error too; data without a list,
        // by contrast, is an empty directory.
        m_errorShowing = true;
    } else {
        applyCandidates(reply.value().data->list.value_or(QList<Robot>()));
        m_errorShowing = false;
    }
    Q_EMIT stateChanged();
}

void AIRobotCandidateViewModel::applyCandidates(const QList<Robot> &list)
{
    if (list.isEmpty()) {
        // Set to an empty list, not left unset: the directory was loaded and had nothing in it.
        m_origin = QList<Robot>();
        setCategories({allCategoryTitle()});
        return;
    }
    // The grid keys its cards by bot id: of entries sharing one, the first is shown.
    QList<Robot> shown;
    QSet<qint64> ids;
    for (const Robot &robot : list) {
        // Entries with bot ids 5, 7, 5 leave the first 5 and the 7, in the order of the reply. A
        // hidden entry is passed over before its id is noted, so it does not block a later one
        // with the same id.
        if (!isHidden(robot) && !ids.contains(robot.botId)) {
            ids.insert(robot.botId);
            shown.append(robot);
        }
    }
    m_origin = shown;
    m_searchResults = shown;
    setCategories(rebuildCategories(m_searchResults, allCategoryTitle(), QCollator(QLocale())));
}

// Emits nothing itself; the load and search paths that lead here signal stateChanged once their
// other fields are set too.
void AIRobotCandidateViewModel::setCategories(const QStringList &categories)
{
    m_categories = categories;
}

void AIRobotCandidateViewModel::selectCategory(const QString &category)
{
    // Choosing the same category again must not make the views rebuild.
    if (m_selected == category)
        return;
    m_selected = category;
    Q_EMIT stateChanged();
}

void AIRobotCandidateViewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    // Before the signal, so that views reading the state find results and categories that fit the
    // new text.
    searchCandidates();
    Q_EMIT stateChanged();
}

void AIRobotCandidateViewModel::setSearchFocused(bool focused)
{
    if (m_searchFocused == focused)
        return;
    m_searchFocused = focused;
    Q_EMIT stateChanged();
}

void AIRobotCandidateViewModel::searchCandidates()
{
    // Searches the full list, not the last results, so deleting a letter brings robots back.
    // Before the first load the list is simply empty.
    const QList<Robot> all = m_origin.value_or(QList<Robot>());
    if (m_searchText.isEmpty()) {
        m_searchResults = all;
    } else {
        m_searchResults.clear();
        for (const Robot &robot : all) {
            // A hit in either the name or the prompt is enough, whatever the case of the letters.
            if (robot.name.contains(m_searchText, Qt::CaseInsensitive) ||
                robot.prompt.contains(m_searchText, Qt::CaseInsensitive))
                m_searchResults.append(robot);
        }
    }
    // The categories follow the search: only those of the robots found remain, after the title for
    // all.
    setCategories(rebuildCategories(m_searchResults, allCategoryTitle(), QCollator(QLocale())));
}

void AIRobotCandidateViewModel::updateColumnCount(int width)
{
    const int columns = columnsFor(width);
    // Resizing calls for a new layout only when the number of columns changes, not at each pixel.
    if (columns == m_columns)
        return;
    m_columns = columns;
    Q_EMIT columnCountChanged(columns);
}

QList<AIRobotCandidateViewModel::Robot> AIRobotCandidateViewModel::gridCandidates() const
{
    // While searching, the chosen category is ignored; once focus leaves, the category decides and
    // the search text no longer narrows the grid.
    if (m_searchFocused)
        return m_searchResults;
    QList<Robot> shown;
    for (const Robot &robot : m_origin.value_or(QList<Robot>())) {
        if (matchesCategory(robot, m_selected, allCategoryTitle()))
            shown.append(robot);
    }
    return shown;
}

bool AIRobotCandidateViewModel::showsEmptyResult() const
{
    // Tied to focus like the grid, so an empty category does not count as an empty search.
    return m_searchFocused && m_searchResults.isEmpty();
}

AIDataChatPeople *AIRobotCandidateViewModel::openCandidate(const Robot &robot)
{
    // Lets go of the card before, if there was one, so that at most one temporary bot is current.
    profileClosed();
    // A context of the card's own, never saved: a save of the view context while the card shows (a message
    // sent from the side bar) must not store a bot that belongs to no user. The card's add stores a copy.
    m_scratch = new ManagedObjectContext(m_viewContext->store(), ManagedObjectContext::Kind::View, this);
    m_temporary = ServiceRobotRecord::createFromService(m_scratch, robot);
    // Sent after m_temporary is set, so a receiver that calls temporaryRobot() gets this bot. The
    // pointer is for use while the card is open, since closing it gives up the context behind it.
    Q_EMIT profileRequested(m_temporary);
    return m_temporary;
}

void AIRobotCandidateViewModel::logCandidateShown(const AIDataChatPeople &bot)
{
    // A bot without a system robot id is logged with an empty "ID", so both keys are present in
    // the event.
    Analytics::log(GAEvent::DiscoverBots_robot_chosed,
                   QVariantMap{{QStringLiteral("ID"), bot.systemRobotId().value_or(QString())},
                               {QStringLiteral("botId"), bot.botId()}});
}

void AIRobotCandidateViewModel::profileClosed()
{
    // The card's context goes with its bot and the categories made for it; an add stored its own copy.
    m_temporary = nullptr;
    // Deleted later rather than at once, so code still running with the bot can return to the
    // event loop first. There is no context when no card was open, which makes a repeated call
    // harmless.
    if (m_scratch)
        m_scratch->deleteLater();
    m_scratch = nullptr;
}

AIDataChatPeople *AIRobotCandidateViewModel::temporaryRobot() const
{
    // Null while no card is open.
    return m_temporary;
}
