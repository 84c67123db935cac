#pragma once

#include "Store/Engine/EntityDescription.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <string_view>
#include <type_traits>

// An entity's attributes are one table: a macro whose rows are A(type, getter, Setter[, "column"]), e.g.
//
//   #define AIDataChatSession_ATTRIBUTES(A)  A(QString, name, Name)  A(bool, nameEdited, NameEdited)
//
// (the entities' tables put a row on each line). ORBEL_ATTRIBUTES(AIDataChatSession_ATTRIBUTES) in the
// class makes, for each row, `type getter() const` and `void setSetter(type)` over the column (the getter's
// name unless given), plus attributeTable(), the rows as the description's attributes. The column is spelt
// once, so a getter, a setter and the schema list cannot disagree; a Setter that is not the column's name
// with a capital letter fails to compile.

// How an attribute's C++ type is stored: the column's kind and the conversions.
template <class T> struct StoredForm;

template <> struct StoredForm<QString>
{
    static constexpr AttributeType type = AttributeType::Text;
    static QString read(const QVariant &stored) { return stored.toString(); }
    static QVariant write(const QString &value) { return value; }
};

template <> struct StoredForm<QByteArray>
{
    static constexpr AttributeType type = AttributeType::Data;
    static QByteArray read(const QVariant &stored) { return stored.toByteArray(); }
    static QVariant write(const QByteArray &value) { return value; }
};

template <> struct StoredForm<bool>
{
    static constexpr AttributeType type = AttributeType::Bool;
    static bool read(const QVariant &stored) { return stored.toBool(); }
    static QVariant write(bool value) { return value; }
};

template <> struct StoredForm<qint64>
{
    static constexpr AttributeType type = AttributeType::Integer;
    static qint64 read(const QVariant &stored) { return stored.toLongLong(); }
    static QVariant write(qint64 value) { return value; }
};

template <> struct StoredForm<double>
{
    static constexpr AttributeType type = AttributeType::Double;
    static double read(const QVariant &stored) { return stored.toDouble(); }
    static QVariant write(double value) { return value; }
};

// A value object kept as its JSON text (toStored/fromStored); none is NULL.
template <class V> struct StoredForm<std::optional<V>>
{
    static constexpr AttributeType type = AttributeType::Text;
    static std::optional<V> read(const QVariant &stored) { return V::fromStored(stored.toString()); }
    static QVariant write(const std::optional<V> &value)
    {
        return value ? QVariant(value->toStored()) : QVariant();
    }
};

namespace Store {
// Scalars by value, the rest by reference.
template <class T> using In = std::conditional_t<std::is_arithmetic_v<T>, T, const T &>;

// Whether `setter` is `column` with its first letter in upper case.
constexpr bool namesSetter(std::string_view setter, std::string_view column)
{
    if (setter.empty() || setter.size() != column.size() || setter.substr(1) != column.substr(1))
        return false;
    const char first = column.front();
    return setter.front() == (first >= 'a' && first <= 'z' ? char(first - 'a' + 'A') : first);
}
} // namespace Store

#define ORBEL_ATTRIBUTE_FIRST(first, ...) first
#define ORBEL_ATTRIBUTE_COLUMN(getter, ...) ORBEL_ATTRIBUTE_FIRST(__VA_ARGS__ __VA_OPT__(, ) #getter)

#define ORBEL_ATTRIBUTE_ACCESSORS(Type, getter, Setter, ...)                                                 \
    static_assert(Store::namesSetter(#Setter, ORBEL_ATTRIBUTE_COLUMN(getter, __VA_ARGS__)),                  \
                  "set" #Setter " does not name its column");                                                \
    Type getter() const                                                                                      \
    {                                                                                                        \
        return StoredForm<Type>::read(                                                                       \
            storedValue(QStringLiteral(ORBEL_ATTRIBUTE_COLUMN(getter, __VA_ARGS__))));                       \
    }                                                                                                        \
    void set##Setter(Store::In<Type> value)                                                                  \
    {                                                                                                        \
        setValue(QStringLiteral(ORBEL_ATTRIBUTE_COLUMN(getter, __VA_ARGS__)),                                \
                 StoredForm<Type>::write(value));                                                            \
    }

#define ORBEL_ATTRIBUTE_DESCRIPTION(Type, getter, Setter, ...)                                               \
    Attribute{QStringLiteral(ORBEL_ATTRIBUTE_COLUMN(getter, __VA_ARGS__)), StoredForm<Type>::type},

// In an entity class's public part: the accessors of every row and attributeTable().
#define ORBEL_ATTRIBUTES(TABLE)                                                                              \
    TABLE(ORBEL_ATTRIBUTE_ACCESSORS)                                                                         \
    static QList<Attribute> attributeTable()                                                                 \
    {                                                                                                        \
        return {TABLE(ORBEL_ATTRIBUTE_DESCRIPTION)};                                                         \
    }
