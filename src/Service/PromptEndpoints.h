#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// The service's prompt requests. Each builds the request unsent; attaching a handler sends it. Decode
// the replies as ResultNoDataModal of the PromptRecords model named beside each (AnyJson where the payload
// is ignored) and read them by PromptRecords::outcome.
namespace AINetwork::PromptEndpoints {

// The texts of one prompt that create and edit send.
struct PromptText
{
    QString name;
    QString content;
};

// POST "/v1/prompt/create" {"name", "content", "is_template": false, "type": "ios", "key"}; the key goes
// unchanged. Reply: PromptRecords::Prompt.
std::shared_ptr<ServiceRequest> createPrompt(const PromptText &text, const QString &key);
// POST "/v1/prompt/edit" {"name", "content", "id"}; reply ignored.
std::shared_ptr<ServiceRequest> editPrompt(const QString &uniqueId, const PromptText &text);
// POST "/v1/prompt/update" {"status": "Deleted", "id"}: the service has no delete path; reply ignored.
std::shared_ptr<ServiceRequest> deletePrompt(const QString &uniqueId);
// POST "/v1/prompt/set_order" {"app_name", "app_version", "use", "order"}; `sceneRawValue` is a scene's
// stored form ("<<chat>>"), sent without its angle brackets; reply ignored.
std::shared_ptr<ServiceRequest> savePromptOrder(const QString &sceneRawValue, const QString &order);
// GET "/v1/prompt/get_order" with "app_name" and "app_version" only. Reply: PromptRecords::Order.
std::shared_ptr<ServiceRequest> getPromptOrder();
// GET "/v1/prompt/list_all" with "page", "page_size" "100", "app_name", "app_version", "language", all as
// texts. Reply: PromptRecords::ListPage.
std::shared_ptr<ServiceRequest> listAllPrompts(int page);

// The bodies and queries the builders send.
QJsonObject createBody(const PromptText &text, const QString &key);
QJsonObject editBody(const QString &uniqueId, const PromptText &text);
QJsonObject deleteBody(const QString &uniqueId);
QJsonObject orderBody(const QString &sceneRawValue, const QString &order);
QJsonObject listQuery(int page);

// A stored uniqueId as the service's id: its decimal digits (an optional minus) as a number; −1 for an
// empty id or anything else.
qint64 serviceId(const QString &uniqueId);
// The key of a prompt made on this machine: "custom_" + seconds since 1970 in the shortest decimal form
// that reads back to the same number, fraction included, never with an exponent.
QString customKey(double secondsSinceEpoch);

} // namespace AINetwork::PromptEndpoints
