#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class AIPrompt;
class AIUser;
class LiveFetch;
class PersistenceController;

// The settings Prompts page's list and its drag reordering. The page shows a working order: the store's
// prompts of the chat and ask scenes by sortNumber, re-sorted at once while a drag moves one (the store's
// fetch runs again only on saves). The order is saved at a drop and on leaving the page, which also sends
// it. Main thread, view context.
class KSQuickActionViewModel : public QObject
{
    Q_OBJECT
public:
    KSQuickActionViewModel(PersistenceController &store, AIUser *user, QObject *parent = nullptr);

    QList<AIPrompt *> prompts() const;
    AIPrompt *dragPrompt() const { return m_dragPrompt; }
    bool isDragging() const { return m_dragPrompt != nullptr; }

    // Where the dragged prompt goes while over a card: after it when it started before it, else before.
    static double draggedSortNumber(double draggedBaseline, double cardBaseline);

    // The page comes on screen: asks the user-data sync for a prompt sync, then renumbers.
    void appear();
    // The page leaves: saves and sends the order (keys, else uniqueIds).
    void disappear();
    // Now in milliseconds, then 10 apart, in the shown order, sortNumber and baseline alike; not saved.
    void resetSortNumbers();
    QStringList orderIds() const;

    void dragStarted(AIPrompt *prompt);
    // A drag entered the card of `card`: the card of the dragged prompt itself renumbers.
    void dragEntered(AIPrompt *card);
    // A drop on a card with the payload's object URI: ends the drag and saves when it names a prompt of the
    // current user.
    bool dropped(const QString &objectUri);
    // The drag ended without a drop on a card: the order goes back to the last renumbering.
    void dragCancelled();

Q_SIGNALS:
    void orderChanged();
    void dragChanged();

private:
    void reload();
    void sortWorkingOrder();

    PersistenceController &m_store;
    LiveFetch *m_fetch = nullptr;
    QList<QPointer<AIPrompt>> m_order;
    QPointer<AIPrompt> m_dragPrompt;
};
