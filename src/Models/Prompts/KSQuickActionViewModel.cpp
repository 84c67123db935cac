/*
 * Keeps the order of the prompts on the settings page while the user drags them. Each prompt has
 * two numbers: sortNumber, which sets the shown order, and tempSortNumber, the baseline that stays
 * put during a drag. appear() has to run first, as it gives both numbers their even spacing;
 * entering cards then changes only the dragged prompt's sortNumber, a drop saves, and a cancel
 * copies the baselines back.
 */
#include "Models/Prompts/KSQuickActionViewModel.h"

#include "App/UserData/UserDataManager.h"
#include "Core/Prompts/PromptLookup.h"
#include "Core/Prompts/PromptQueries.h"
#include "Core/Prompts/PromptSync.h"
#include "Foundation/Clock.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <algorithm>

KSQuickActionViewModel::KSQuickActionViewModel(PersistenceController &store, AIUser *user, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    if (user) {
        m_fetch = new LiveFetch(store.viewContext(),
                                PromptQueries::sceneFetchRequest(user, PromptQueries::chatAndAsk()), this);
        connect(m_fetch, &QAbstractItemModel::modelReset, this, &KSQuickActionViewModel::reload);
        connect(m_fetch, &QAbstractItemModel::rowsInserted, this, &KSQuickActionViewModel::reload);
        connect(m_fetch, &QAbstractItemModel::rowsRemoved, this, &KSQuickActionViewModel::reload);
    }
    reload();
}

QList<AIPrompt *> KSQuickActionViewModel::prompts() const
{
    QList<AIPrompt *> list;
    for (const QPointer<AIPrompt> &prompt : m_order) {
        if (prompt)
            list.append(prompt);
    }
    return list;
}

// With baselines 1000, 1010 and 1020, dragging the first over the last gives 1021 and the last
// over the first gives 999. The spacing of 10 keeps such a step from reaching the neighbouring
// card.
double KSQuickActionViewModel::draggedSortNumber(double draggedBaseline, double cardBaseline)
{
    return draggedBaseline < cardBaseline ? cardBaseline + 1 : cardBaseline - 1;
}

void KSQuickActionViewModel::reload()
{
    m_order.clear();
    if (m_fetch) {
        for (AIPrompt *prompt : m_fetch->objectsAs<AIPrompt>())
            m_order.append(prompt);
    }
    // Sort numbers not yet saved decide the order still.
    sortWorkingOrder();
}

void KSQuickActionViewModel::sortWorkingOrder()
{
    // Records deleted meanwhile go to the end, which also keeps the comparison consistent for the
    // sort; equal numbers keep their order.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const QPointer<AIPrompt> &a, const QPointer<AIPrompt> &b) {
                         if (!a || !b)
                             return bool(a) && !b;
                         return a->sortNumber() < b->sortNumber();
                     });
    Q_EMIT orderChanged();
}

void KSQuickActionViewModel::appear()
{
    if (AIUser *user = m_store.currentUser())
        UserDataManager::askFor(user, UserDataManager::Command::quickPrompt);
    resetSortNumbers();
}

void KSQuickActionViewModel::disappear()
{
    m_store.viewContext()->saveData();
    PromptSync::savePromptOrder(orderIds());
}

QStringList KSQuickActionViewModel::orderIds() const
{
    QStringList ids;
    for (AIPrompt *prompt : prompts())
        ids.append(!prompt->key().isEmpty() ? prompt->key() : prompt->uniqueId());
    return ids;
}

void KSQuickActionViewModel::resetSortNumbers()
{
    double number = double(Clock::currentMSecsSinceEpoch());
    for (AIPrompt *prompt : prompts()) {
        prompt->setSortNumber(number);
        prompt->setTempSortNumber(number);
        number += 10;
    }
}

void KSQuickActionViewModel::dragStarted(AIPrompt *prompt)
{
    m_dragPrompt = prompt;
    Q_EMIT dragChanged();
}

void KSQuickActionViewModel::dragEntered(AIPrompt *card)
{
    AIPrompt *dragged = m_dragPrompt;
    if (!dragged || !card || card->isFormatting())
        return;
    // Back over its own card, the order reached so far becomes the new baseline, and a later
    // cancel returns to it.
    if (dragged == card) {
        resetSortNumbers();
        return;
    }
    // Baselines are used because sortNumber already moved: 1000 dragged over 1020 stands at 1021,
    // and going back over 1010 gives 1011, between the two.
    dragged->setSortNumber(draggedSortNumber(dragged->tempSortNumber(), card->tempSortNumber()));
    sortWorkingOrder();
}

bool KSQuickActionViewModel::dropped(const QString &objectUri)
{
    // The drag ends even when the lookup fails, so a dragCancelled() that follows returns at once
    // and leaves the order alone.
    m_dragPrompt = nullptr;
    Q_EMIT dragChanged();
    if (!PromptLookup::promptForObjectURI(m_store, objectUri))
        return false;
    m_store.viewContext()->saveData();
    return true;
}

void KSQuickActionViewModel::dragCancelled()
{
    if (!m_dragPrompt)
        return;
    m_dragPrompt = nullptr;
    for (AIPrompt *prompt : prompts())
        prompt->setSortNumber(prompt->tempSortNumber());
    sortWorkingOrder();
    Q_EMIT dragChanged();
}
