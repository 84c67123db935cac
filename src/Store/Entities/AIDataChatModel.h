#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIDataChatPeople;

// A chat model record (part of the model; no records are made).
class AIDataChatModel : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIDataChatModel"); }
    static EntityDescription description();

    QString name() const { return text(QStringLiteral("name")); }
    void setName(const QString &value) { setValue(QStringLiteral("name"), value); }
    QString identity() const { return text(QStringLiteral("identity")); }
    void setIdentity(const QString &value) { setValue(QStringLiteral("identity"), value); }
    qint64 level() const { return integer(QStringLiteral("level")); }
    void setLevel(qint64 value) { setValue(QStringLiteral("level"), value); }

    QList<AIDataChatPeople *> robots() const;
    void addRobotsObject(AIDataChatPeople *value);
    void removeRobotsObject(AIDataChatPeople *value);
};
