#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ManagedObject;

// Kinds of stored attributes. Text and Data may be absent (NULL); the scalars never are (default 0).
enum class AttributeType { Text, Data, Bool, Integer, Double };

struct Attribute
{
    QString name;
    AttributeType type = AttributeType::Text;
};

// To-one: the column named like the relationship holds the target's primary key (or NULL).
struct ToOne
{
    QString name;
    QString target;
};

enum class DeleteRule { Nullify, Cascade };

// To-many through the inverse to-one of the target (`inverse` names that to-one).
struct ToMany
{
    QString name;
    QString target;
    QString inverse;
    DeleteRule rule = DeleteRule::Nullify;
};

// Many-to-many through a join table of two key columns; `inverse` names the same link seen from the target.
struct ManyToMany
{
    QString name;
    QString target;
    QString joinTable;
    QString ownColumn;
    QString targetColumn;
    QString inverse;
};

// What the store knows of one entity: its attributes, relationships and the class that holds a record.
// A sub-entity (parent set) keeps its rows in the root entity's table, told apart by the "entity" column.
class EntityDescription
{
public:
    QString name;
    QString parent;
    QList<Attribute> attributes;
    QList<ToOne> toOnes;
    QList<ToMany> toManys;
    QList<ManyToMany> manyToManys;
    std::function<ManagedObject *()> make;
};
