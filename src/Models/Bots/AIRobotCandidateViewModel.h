#pragma once

#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceRequest.h"
#include "Service/SystemRobots.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class AIDataChatPeople;
class ManagedObjectContext;
class QCollator;

// The decisions of the bots tab's Discover page: the service's bot directory (one page of at most 200,
// asked again each time the page shows), the category chips, the search, what the grid shows, its column
// count, and the temporary bot a card opens. The page writes nothing to the store: the temporary bot lives
// in a context of the card's own that is never saved (the profile's add stores a copy of it as the user's),
// and goes with that context when the profile is left. Main thread.
class AIRobotCandidateViewModel : public QObject
{
    Q_OBJECT
public:
    using Robot = AINetwork::SystemRobots::Robot;
    using Reply = RequestResult<AINetwork::ResultNoDataModal<AINetwork::SystemRobots::ResultModel>>;

    static constexpr int cardWidth = 210;
    static constexpr int cardHeight = 164;
    static constexpr int cardGap = 12;

    // The cards' contexts are made on the store of `viewContext`.
    explicit AIRobotCandidateViewModel(ManagedObjectContext *viewContext, QObject *parent = nullptr);

    // The localized "All": the first chip, the first choice and the value that filters nothing.
    static QString allCategoryTitle();
    // The chips of `robots`: their category names once each, in the order of `collator`, after "All".
    static QStringList rebuildCategories(const QList<Robot> &robots, const QString &all,
                                         const QCollator &collator);
    // Whether `robot` shows under the chip `selected`.
    static bool matchesCategory(const Robot &robot, const QString &selected, const QString &all);
    // The grid's columns at `width` points: 210-point cards 12 apart, at least one.
    static int columnsFor(int width);
    // The card's title: "Chat AI" for the built-in "VeltorGPT", else the name as given.
    static QString cardTitle(const Robot &robot);

    bool isLoading() const { return m_loading; }
    bool isErrorShowing() const { return m_errorShowing; }
    const std::optional<QList<Robot>> &originRobots() const { return m_origin; }
    const QList<Robot> &searchResults() const { return m_searchResults; }
    const QStringList &categories() const { return m_categories; }
    const QString &selectedCategory() const { return m_selected; }
    const QString &searchText() const { return m_searchText; }
    bool isSearchFocused() const { return m_searchFocused; }
    int columnCount() const { return m_columns; }

    // Asks the service for the directory; only the reply of the latest load is applied.
    void loadCandidates();
    void handleCandidatesReply(const Reply &reply);
    void applyCandidates(const QList<Robot> &list);

    void selectCategory(const QString &category);
    // The host's search text and whether its search box has the focus (no field offers them yet).
    void setSearchText(const QString &text);
    void setSearchFocused(bool focused);
    void updateColumnCount(int width);

    // The entries the grid shows: the search results while the search box has the focus, else the
    // directory under the chosen chip.
    QList<Robot> gridCandidates() const;
    // The "no match" view lies over the grid.
    bool showsEmptyResult() const;

    // Makes the card's temporary bot in a new context that is never saved, and announces it through
    // profileRequested.
    AIDataChatPeople *openCandidate(const Robot &robot);
    // Logs "DiscoverBots_robot_chosed" for the profile that shows `bot`.
    static void logCandidateShown(const AIDataChatPeople &bot);
    // The profile is gone, however it went: the temporary bot goes with its context.
    void profileClosed();
    AIDataChatPeople *temporaryRobot() const;

Q_SIGNALS:
    // Loading, error, directory, search, chips, choice or focus changed: the page shows itself again.
    void stateChanged();
    void columnCountChanged(int columns);
    void profileRequested(AIDataChatPeople *bot);

private:
    void searchCandidates();
    void setCategories(const QStringList &categories);

    ManagedObjectContext *m_viewContext;
    std::optional<QList<Robot>> m_origin;
    QList<Robot> m_searchResults;
    QStringList m_categories;
    QString m_selected;
    QString m_searchText;
    bool m_loading = true;
    bool m_errorShowing = false;
    bool m_searchFocused = false;
    int m_columns = 3;
    quint64 m_generation = 0;
    QPointer<ManagedObjectContext> m_scratch;
    QPointer<AIDataChatPeople> m_temporary;
};
