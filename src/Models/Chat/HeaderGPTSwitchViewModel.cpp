/*
 * Keeps two values in step: the bot's stored chatModel, which drives the icons, and the selected
 * title, which drives the highlight. Choosing a tab writes both; a change made elsewhere arrives
 * through the watched propertyChanged signal and moves the selection only for the default bot. The
 * bot is held weakly, so the methods also work without one.
 */
#include "Models/Chat/HeaderGPTSwitchViewModel.h"

#include "App/GlobalStatus.h"
#include "Store/Engine/ManagedObjectContext.h"

HeaderGPTSwitchViewModel::HeaderGPTSwitchViewModel(AIDataChatPeople *people, const QStringList &models,
                                                   const QStringList &icons, const QStringList &disableIcons,
                                                   const QString &selectedModel, GlobalStatus &status,
                                                   QObject *parent)
    : QObject(parent)
    , m_people(people)
    , m_models(models)
    , m_icons(icons)
    , m_disableIcons(disableIcons)
    , m_selectedModel(selectedModel)
    , m_status(status)
{
    // Only the watch starts here; the selection stays as passed in until syncSelection runs.
    watchPeople();
}

void HeaderGPTSwitchViewModel::setPeople(AIDataChatPeople *people)
{
    if (people == m_people)
        return;
    m_people = people;
    // The watch moves to the new bot before its model is read.
    watchPeople();
    syncSelection();
    Q_EMIT changed();
}

QString HeaderGPTSwitchViewModel::iconName(int i) const
{
    if (i < 0 || i >= m_models.size())
        return {};
    const QString stored = m_people ? m_people->chatModel() : QString();
    // Only the stored side is upper-cased, so titles must be upper case to match: "abc-1" matches
    // the title "ABC-1", but no stored value matches "Abc-1".
    const bool active = !stored.isEmpty() && stored.toUpper() == m_models[i];
    // value(i) gives an empty name when an icon list is shorter than the titles.
    return (active ? m_icons : m_disableIcons).value(i);
}

bool HeaderGPTSwitchViewModel::isSelected(int i) const
{
    return i >= 0 && i < m_models.size() && m_selectedModel.toUpper() == m_models[i];
}

void HeaderGPTSwitchViewModel::selectTitle(int i)
{
    if (i < 0 || i >= m_models.size())
        return;
    // The selection is set before the bot's model, so a resulting chatModelChanged finds both
    // equal and leaves it alone.
    setSelectedModel(m_models[i]);
    if (m_people) {
        m_people->setChatModel(m_models[i]);
        if (ManagedObjectContext *context = m_people->managedObjectContext())
            context->saveData();
    }
    // Sent even without a bot and when the tab was already selected.
    m_status.currentRobotChatModeChanged.send(true);
}

void HeaderGPTSwitchViewModel::syncSelection()
{
    // A bot without a stored model keeps the selection that was there.
    if (m_people && !m_people->chatModel().isEmpty())
        setSelectedModel(m_people->chatModel());
}

void HeaderGPTSwitchViewModel::watchPeople()
{
    // Without this the previous bot would go on changing this switch. With a null bot nothing is
    // connected again.
    disconnect(m_peopleConnection);
    if (m_people)
        m_peopleConnection =
            connect(m_people, &ManagedObject::propertyChanged, this, [this](const QString &key) {
                if (key == QLatin1String("chatModel"))
                    chatModelChanged();
            });
}

void HeaderGPTSwitchViewModel::chatModelChanged()
{
    // Only the built-in default bot follows a model changed elsewhere; the others until shown again.
    const QString stored = m_people ? m_people->chatModel() : QString();
    if (!stored.isEmpty() && stored != m_selectedModel &&
        m_people->localId() == AIDataChatPeople::defaultRobotLocalId)
        setSelectedModel(stored);
    // The icons follow the stored model in any case.
    Q_EMIT changed();
}

void HeaderGPTSwitchViewModel::setSelectedModel(const QString &model)
{
    if (model == m_selectedModel)
        return;
    m_selectedModel = model;
    Q_EMIT changed();
}
