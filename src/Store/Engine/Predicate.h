#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class ManagedObject;

// A typed query condition over attribute and to-one keys. Rendered to SQL with every value bound, and
// evaluated in memory on a context's unsaved objects, with the same meaning in both places:
// equality treats NULL as a value of its own (NULL != "x" is true), "not in" holds for NULL.
class Predicate
{
public:
    // The predicate that every object matches.
    Predicate();

    static Predicate eq(const QString &key, const QVariant &value);
    static Predicate ne(const QString &key, const QVariant &value);
    static Predicate eq(const QString &key, const ManagedObject *object);
    static Predicate in(const QString &key, const QVariantList &values);
    static Predicate in(const QString &key, const QStringList &values);
    static Predicate notIn(const QString &key, const QStringList &values);
    // The text attribute holds `text`, ignoring the case of ASCII letters (SQLite's lower() folds no
    // other letters). An absent value contains nothing.
    static Predicate containsIgnoringCase(const QString &key, const QString &text);
    // The predicate that no object matches.
    static Predicate none();

    Predicate operator&&(const Predicate &other) const;
    Predicate operator||(const Predicate &other) const;
    Predicate operator!() const;

    bool isTrue() const;
    // Every key the predicate names, for checking against the entity.
    QStringList keys() const;
    QString toSql(QVariantList &binds) const;
    bool matches(const std::function<QVariant(const QString &)> &valueOf) const;

    // Compares stored values the way queries do: NULL first, numbers by value, texts by code point.
    static int compare(const QVariant &a, const QVariant &b);
    static QVariant normalized(const QVariant &value);

private:
    enum class Op { True, Eq, Ne, In, NotIn, Contains, And, Or, Not };
    struct Node
    {
        Op op = Op::True;
        QString key;
        QVariant value;
        QVariantList values;
        QList<QSharedPointer<const Node>> children;
    };
    explicit Predicate(QSharedPointer<const Node> node);
    static Predicate combine(Op op, const Predicate &a, const Predicate &b);
    static QString sqlOf(const Node &node, QVariantList &binds);
    static bool matchOf(const Node &node, const std::function<QVariant(const QString &)> &valueOf);
    static void keysOf(const Node &node, QStringList &keys);

    QSharedPointer<const Node> m_node;
};
