/*
 * Builds query conditions as a tree of shared, constant nodes and evaluates the tree in two ways.
 * toSql() renders it as text with a question mark for each value and collects the values in the
 * same order, while matches() tests one record's values in memory through a callback. An operator
 * has a case in both sqlOf() and matchOf(), so a change to one needs its twin in the other. The
 * values of equality and list conditions are normalized as the node is built, so both ways work on
 * the same few types.
 */
#include "Store/Engine/Predicate.h"

#include "Store/Engine/ManagedObject.h"

namespace {
QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

// Folds only A to Z, as SQLite's built-in lower() does, so "ÄB" becomes "Äb" in both ways of
// matching.
QString asciiLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return result;
}

} // namespace

Predicate::Predicate()
    : m_node(QSharedPointer<const Node>::create())
{}

Predicate::Predicate(QSharedPointer<const Node> node)
    : m_node(std::move(node))
{}

// Reduces a value to null, qint64, double, bytes or text, the kinds SQLite stores, so true and 1
// compare as equal. Other types, such as dates, go through their text form.
QVariant Predicate::normalized(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return qint64(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QByteArray:
        return value;
    default:
        return value.toString();
    }
}

int Predicate::compare(const QVariant &left, const QVariant &right)
{
    const QVariant a = normalized(left);
    const QVariant b = normalized(right);
    // Null sorts before everything and equals null: null against 5 gives 0 - 1 = -1, and two nulls
    // give 0, which Eq relies on to find absent values.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const bool aNumber = a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double;
    const bool bNumber = b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double;
    if (aNumber && bNumber) {
        // Whole numbers are compared as integers because a double cannot tell 9007199254740993
        // from 9007199254740992; a mixed pair such as 1 and 1.0 goes through double and is equal.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
        return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    }
    if (aNumber != bNumber)
        return aNumber ? -1 : 1; // as SQLite orders numbers before texts
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray().compare(b.toByteArray());
    return a.toString().compare(b.toString());
}

Predicate Predicate::eq(const QString &key, const QVariant &value)
{
    auto node = QSharedPointer<Node>::create();
    node->op = Op::Eq;
    node->key = key;
    node->value = normalized(value);
    return Predicate(node);
}

Predicate Predicate::ne(const QString &key, const QVariant &value)
{
    auto node = QSharedPointer<Node>::create();
    node->op = Op::Ne;
    node->key = key;
    node->value = normalized(value);
    return Predicate(node);
}

Predicate Predicate::eq(const QString &key, const ManagedObject *object)
{
    // A null object becomes a null value, so the predicate then matches records without a target.
    return eq(key, object ? QVariant(object->primaryKey()) : QVariant());
}

Predicate Predicate::in(const QString &key, const QVariantList &values)
{
    auto node = QSharedPointer<Node>::create();
    node->op = Op::In;
    node->key = key;
    for (const QVariant &v : values)
        node->values.append(normalized(v));
    return Predicate(node);
}

Predicate Predicate::in(const QString &key, const QStringList &values)
{
    QVariantList list;
    for (const QString &v : values)
        list.append(v);
    return in(key, list);
}

Predicate Predicate::notIn(const QString &key, const QStringList &values)
{
    Predicate p = in(key, values);
    // Nodes are constant and may be shared, so the operator is changed on a copy.
    auto node = QSharedPointer<Node>::create(*p.m_node);
    node->op = Op::NotIn;
    return Predicate(node);
}

Predicate Predicate::containsIgnoringCase(const QString &key, const QString &text)
{
    auto node = QSharedPointer<Node>::create();
    node->op = Op::Contains;
    node->key = key;
    node->value = text;
    return Predicate(node);
}

Predicate Predicate::none()
{
    return !Predicate();
}

Predicate Predicate::combine(Op op, const Predicate &a, const Predicate &b)
{
    auto node = QSharedPointer<Node>::create();
    node->op = op;
    node->children = {a.m_node, b.m_node};
    return Predicate(node);
}

Predicate Predicate::operator&&(const Predicate &other) const
{
    // A true operand adds nothing to AND, so the other one is returned without a new node.
    if (isTrue())
        return other;
    if (other.isTrue())
        return *this;
    return combine(Op::And, *this, other);
}

Predicate Predicate::operator||(const Predicate &other) const
{
    return combine(Op::Or, *this, other);
}

Predicate Predicate::operator!() const
{
    auto node = QSharedPointer<Node>::create();
    node->op = Op::Not;
    node->children = {m_node};
    return Predicate(node);
}

bool Predicate::isTrue() const
{
    return m_node->op == Op::True;
}

// Lists the keys from left to right; one used twice appears twice.
QStringList Predicate::keys() const
{
    QStringList result;
    keysOf(*m_node, result);
    return result;
}

void Predicate::keysOf(const Node &node, QStringList &keys)
{
    if (!node.key.isEmpty())
        keys.append(node.key);
    for (const auto &child : node.children)
        keysOf(*child, keys);
}

// Appends to `binds`, so values already in it stay in front, and the caller must bind them in list
// order.
QString Predicate::toSql(QVariantList &binds) const
{
    return sqlOf(*m_node, binds);
}

QString Predicate::sqlOf(const Node &node, QVariantList &binds)
{
    switch (node.op) {
    case Op::True:
        return QStringLiteral("1");
    case Op::Eq:
        binds.append(node.value);
        // IS, unlike =, is true for two nulls, so eq() with a null value finds absent ones.
        return quoted(node.key) + QStringLiteral(" IS ?");
    case Op::Ne:
        binds.append(node.value);
        return quoted(node.key) + QStringLiteral(" IS NOT ?");
    case Op::In:
        // Nothing is in an empty list, so the condition is a constant and binds no value.
        if (node.values.isEmpty())
            return QStringLiteral("0");
        binds += node.values;
        return quoted(node.key) + QStringLiteral(" IN (") + placeholders(node.values.size()) +
               QLatin1Char(')');
    case Op::NotIn:
        if (node.values.isEmpty())
            return QStringLiteral("1");
        binds += node.values;
        // NOT IN yields NULL for an absent column value, which would drop the row, so IS NULL lets
        // it in, as the in-memory test does.
        return QStringLiteral("(%1 IS NULL OR %1 NOT IN (%2))")
            .arg(quoted(node.key), placeholders(node.values.size()));
    case Op::Contains:
        binds.append(node.value);
        // coalesce keeps an absent value false under NOT as well, as in memory.
        return QStringLiteral("coalesce(instr(lower(%1), lower(?)), 0) > 0").arg(quoted(node.key));
    case Op::And:
    case Op::Or: {
        // Operands are rendered one after the other so the bound values keep the order of their marks.
        const QString left = sqlOf(*node.children[0], binds);
        const QString right = sqlOf(*node.children[1], binds);
        // For a = 1 and b not 2 joined by And, the result is ("a" IS ? AND "b" IS NOT ?) with the
        // values 1, 2. The parentheses keep the grouping when the result is nested.
        return QLatin1Char('(') + left +
               (node.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + right +
               QLatin1Char(')');
    }
    case Op::Not:
        return QStringLiteral("NOT (") + sqlOf(*node.children[0], binds) + QLatin1Char(')');
    }
    return QStringLiteral("0");
}

bool Predicate::matches(const std::function<QVariant(const QString &)> &valueOf) const
{
    return matchOf(*m_node, valueOf);
}

bool Predicate::matchOf(const Node &node, const std::function<QVariant(const QString &)> &valueOf)
{
    switch (node.op) {
    case Op::True:
        return true;
    case Op::Eq:
        return compare(valueOf(node.key), node.value) == 0;
    case Op::Ne:
        return compare(valueOf(node.key), node.value) != 0;
    case Op::In:
    case Op::NotIn: {
        const QVariant value = normalized(valueOf(node.key));
        bool found = false;
        if (!value.isNull()) {
            for (const QVariant &v : node.values)
                found = found || compare(value, v) == 0;
        }
        // An absent value was not searched for, so In is false and NotIn true.
        return node.op == Op::In ? found : !found;
    }
    case Op::Contains: {
        const QVariant value = valueOf(node.key);
        return !value.isNull() && value.isValid() &&
               asciiLower(value.toString()).contains(asciiLower(node.value.toString()));
    }
    case Op::And:
        return matchOf(*node.children[0], valueOf) && matchOf(*node.children[1], valueOf);
    case Op::Or:
        return matchOf(*node.children[0], valueOf) || matchOf(*node.children[1], valueOf);
    case Op::Not:
        return !matchOf(*node.children[0], valueOf);
    }
    // Reached only by an operator without a case above; it then matches nothing, as sqlOf() does
    // with 0.
    return false;
}
