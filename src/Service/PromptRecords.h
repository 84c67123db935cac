#pragma once

#include "Service/Pipeline/RequestError.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceError.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The service's prompt records. Every field of a record is required with its exact JSON type; one bad
// record fails the whole reply. Texts are cut to ReplyTextBounds as they are read.
namespace AINetwork::PromptRecords {

// One prompt as the service describes it (the create reply, each entry of the list reply).
struct Prompt
{
    qint64 id = 0;
    QString name;
    QString content;
    QString status;
    bool isTemplate = false;
    QStringList use;
    QString parentKey;
    QString placeholder;
    QString shortName;
    QString key;
    QString icon;
    bool hasChild = false;
    QString displayName;

    static std::optional<Prompt> fromJson(const QJsonValue &value, QString *why = nullptr);
    QJsonObject toJson() const;
};

struct Pager
{
    qint64 pageSize = 0;
    qint64 page = 0;
    qint64 total = 0;

    static std::optional<Pager> fromJson(const QJsonValue &value, QString *why = nullptr);
};

// One page of the list reply: the records under "List" (capital L), the pager when given.
struct ListPage
{
    QList<Prompt> list;
    std::optional<Pager> pager;

    // Another page follows: page × pageSize is below the total (a product beyond 64 bits is not).
    bool hasMore() const;

    static std::optional<ListPage> fromJson(const QJsonValue &value, QString *why = nullptr);
};

// The order reply: per scene, prompt keys or ids in display order.
struct Order
{
    std::optional<QStringList> chat;
    std::optional<QStringList> read;
    std::optional<QStringList> write;

    static std::optional<Order> fromJson(const QJsonValue &value, QString *why = nullptr);
};

// The outcome of a prompt request: the optional payload of a code-0 reply, or the error views take.
template <class T> using Outcome = std::variant<std::optional<T>, ServiceError>;

// The prompt reply rule: a decoded code 0 is success with the optional payload; another code is an error
// whose domain is "msg" and whose code is the code; a failed request or reply is the client's error.
template <class T> Outcome<T> outcome(const RequestResult<ResultNoDataModal<T>> &result)
{
    if (!result.ok())
        return nsErrorFromRequestError(result.error());
    const ResultNoDataModal<T> &envelope = result.value();
    if (envelope.code != 0)
        return ServiceError{envelope.msg, envelope.code};
    return envelope.data;
}

} // namespace AINetwork::PromptRecords
