#pragma once

#include "Store/Entities/AIDataChatPeople.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class GlobalStatus;

// The decisions of the model switch of a role-play bot: one tab per model title; a tab's icon follows the
// bot's stored chatModel, its text and background the selected title (both compared upper-cased with the
// tab's title). Choosing a tab stores its title as the bot's chatModel, saves and announces the change on
// GlobalStatus::currentRobotChatModeChanged. Main thread.
class HeaderGPTSwitchViewModel : public QObject
{
    Q_OBJECT
public:
    // `icons` and `disableIcons` hold one name per title.
    HeaderGPTSwitchViewModel(AIDataChatPeople *people, const QStringList &models, const QStringList &icons,
                             const QStringList &disableIcons, const QString &selectedModel,
                             GlobalStatus &status, QObject *parent = nullptr);

    AIDataChatPeople *people() const { return m_people; }
    // Another bot: the selection follows its stored model (when it has one).
    void setPeople(AIDataChatPeople *people);

    const QStringList &models() const { return m_models; }
    QString selectedModel() const { return m_selectedModel; }

    // The icon of tab i: the active one while the stored model is its title, else the disabled one.
    QString iconName(int i) const;
    // Whether tab i shows as selected.
    bool isSelected(int i) const;
    // The tab's action; the selected tab runs it too.
    void selectTitle(int i);
    // When shown and when the bot is replaced: a stored model becomes the selection.
    void syncSelection();

Q_SIGNALS:
    // Anything the tabs show changed.
    void changed();

private:
    void watchPeople();
    void chatModelChanged();
    void setSelectedModel(const QString &model);

    QPointer<AIDataChatPeople> m_people;
    QStringList m_models;
    QStringList m_icons;
    QStringList m_disableIcons;
    QString m_selectedModel;
    GlobalStatus &m_status;
    QMetaObject::Connection m_peopleConnection;
};
