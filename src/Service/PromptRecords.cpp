/*
 * Reads the service's prompt replies from JSON into typed records. Each fromJson opens a
 * JsonReader on its value, fills a record field by field and lets the reader decide at the end
 * whether the record or the reason for failure comes back. Lists of texts and the "List" array are
 * read from the value directly, so those steps report their faults to the reader by hand. A
 * ListPage builds on Pager and Prompt, passing their reasons on to its own reader.
 */
#include "Service/PromptRecords.h"

#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/ReplyTextBounds.h"

#include <QJsonArray>
#include <QJsonObject>

namespace AINetwork::PromptRecords {

namespace {
// A list of texts under `key`: required, or optional when `optional` (absent or null gives none).
std::optional<QStringList> texts(const QJsonValue &value, const QString &key, bool optional,
                                 JsonReader &reader)
{
    const QJsonValue entry = value.toObject().value(key);
    // An empty result has two meanings, an optional list that is absent or a failure; only the
    // reader's state tells them apart, so callers have to end with reader.result.
    if (optional && (entry.isUndefined() || entry.isNull()))
        return std::nullopt;
    if (!entry.isArray()) {
        reader.fail(QStringLiteral("key \"%1\" is not an array").arg(key));
        return std::nullopt;
    }
    QStringList list;
    for (const QJsonValue &item : entry.toArray()) {
        // One item of another type gives up the whole list, since dropping it would silently
        // change the order or the set.
        if (!item.isString()) {
            reader.fail(QStringLiteral("key \"%1\" holds a value that is no text").arg(key));
            return std::nullopt;
        }
        list.append(item.toString());
    }
    return list;
}
} // namespace

std::optional<Prompt> Prompt::fromJson(const QJsonValue &value, QString *why)
{
    using namespace ReplyTextBounds;
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("prompt"));
    Prompt prompt;
    prompt.id = reader.int64(QStringLiteral("id"));
    prompt.name = cut(reader.string(QStringLiteral("name")), line);
    prompt.content = cut(reader.string(QStringLiteral("content")), promptText);
    prompt.status = cut(reader.string(QStringLiteral("status")), line);
    prompt.isTemplate = reader.boolean(QStringLiteral("is_template"));
    // texts reads past the reader, so it is skipped once an earlier field has failed. The empty
    // fallback is taken only when texts itself has failed, as a required list is never merely
    // absent.
    if (reader.ok())
        prompt.use = texts(value, QStringLiteral("use"), false, reader).value_or(QStringList());
    prompt.parentKey = cut(reader.string(QStringLiteral("parent_key")), line);
    prompt.placeholder = cut(reader.string(QStringLiteral("placeholder")), line);
    prompt.shortName = cut(reader.string(QStringLiteral("short_name")), line);
    prompt.key = cut(reader.string(QStringLiteral("key")), line);
    // The qualifier is needed: inside this member function plain "icon" would find the field
    // Prompt::icon before the bound brought in by the using directive.
    prompt.icon = cut(reader.string(QStringLiteral("icon")), ReplyTextBounds::icon);
    prompt.hasChild = reader.boolean(QStringLiteral("has_child"));
    prompt.displayName = cut(reader.string(QStringLiteral("display_name")), line);
    return reader.result(prompt, why);
}

// Writes the same keys with the same JSON types that fromJson requires, so a key changed in one
// has to change in the other.
QJsonObject Prompt::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("content"), content},
            {QStringLiteral("status"), status},
            {QStringLiteral("is_template"), isTemplate},
            {QStringLiteral("use"), QJsonArray::fromStringList(use)},
            {QStringLiteral("parent_key"), parentKey},
            {QStringLiteral("placeholder"), placeholder},
            {QStringLiteral("short_name"), shortName},
            {QStringLiteral("key"), key},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("has_child"), hasChild},
            {QStringLiteral("display_name"), displayName}};
}

std::optional<Pager> Pager::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("pager"));
    Pager pager;
    pager.pageSize = reader.int64(QStringLiteral("page_size"));
    pager.page = reader.int64(QStringLiteral("page"));
    pager.total = reader.int64(QStringLiteral("total"));
    return reader.result(pager, why);
}

// With a total of 250 and a page size of 100, page 2 gives 200 and more follows, while page 3
// gives 300 and ends the list. Without a pager there is no further page.
bool ListPage::hasMore() const
{
    if (!pager)
        return false;
    qint64 seen = 0;
    // The sign of the true product decides on overflow. A page and a size of 4294967296 each would
    // give 2^64, above any 64-bit total, so the answer is false; with opposite signs the product
    // lies below every total.
    if (__builtin_mul_overflow(pager->page, pager->pageSize, &seen))
        return (pager->page < 0) != (pager->pageSize < 0); // below any total only when negative
    return seen < pager->total;
}

std::optional<ListPage> ListPage::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("prompt list"));
    ListPage page;
    // A reply without a pager is still a valid page; a pager that is there but can't be read fails
    // the whole page.
    const std::optional<QJsonObject> pager = reader.optionalObject(QStringLiteral("pager"));
    if (pager) {
        QString pagerWhy;
        page.pager = Pager::fromJson(*pager, &pagerWhy);
        if (!page.pager)
            reader.fail(pagerWhy);
    }
    const QJsonValue list = value.toObject().value(QLatin1String("List"));
    // Checking ok first keeps a pager failure from being followed by a second report about the
    // list.
    if (reader.ok() && !list.isArray())
        reader.fail(QStringLiteral("prompt list: key \"List\" is not an array"));
    if (reader.ok()) {
        for (const QJsonValue &entry : list.toArray()) {
            QString entryWhy;
            std::optional<Prompt> prompt = Prompt::fromJson(entry, &entryWhy);
            if (!prompt) {
                reader.fail(entryWhy);
                break;
            }
            page.list.append(std::move(*prompt));
        }
    }
    return reader.result(page, why);
}

std::optional<Order> Order::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("prompt order"));
    Order order;
    if (reader.ok()) {
        // A scene that is absent or null stays without a value, while an empty array gives an
        // empty list, so callers can tell "no order given" from "nothing in order".
        order.chat = texts(value, QStringLiteral("chat"), true, reader);
        order.read = texts(value, QStringLiteral("read"), true, reader);
        order.write = texts(value, QStringLiteral("write"), true, reader);
    }
    return reader.result(order, why);
}

} // namespace AINetwork::PromptRecords
