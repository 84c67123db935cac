#pragma once

#include "Service/Pipeline/HTTPHeaders.h"
#include "Service/Pipeline/RequestInterceptor.h"
#include "Service/Pipeline/ServiceRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace AINetwork {

// A service request with the shared configuration (PublicConfigure::prepareRequest) and the shared reply
// check. POST sends `parameters` as a JSON body; GET, HEAD and DELETE put them in the query; any other
// method sends them as a URL-encoded form. Nothing is sent until a handler is attached.
std::shared_ptr<ServiceRequest> request(const QUrl &url, const QByteArray &method,
                                        const std::optional<QJsonObject> &parameters = std::nullopt,
                                        const std::optional<HTTPHeaders> &headers = std::nullopt,
                                        const std::shared_ptr<RequestInterceptor> &interceptor = nullptr,
                                        bool useCommonHeaders = true, bool useCommonInterceptors = true);

// GET `path` under the service address with the query "app_name", "app_version", "device_id".
std::shared_ptr<ServiceRequest> get(const QString &path);

// A multipart form upload. Its reply is checked beside the caller's handling (failures reach the error
// callback); the caller gets the reply as it came.
std::shared_ptr<ServiceRequest> upload(const QList<FormPart> &form, const QUrl &url,
                                       const QByteArray &method = QByteArrayLiteral("POST"),
                                       const std::optional<HTTPHeaders> &headers = std::nullopt,
                                       const std::shared_ptr<RequestInterceptor> &interceptor = nullptr,
                                       bool useCommonHeaders = true, bool useCommonInterceptors = true);

// The common application name sent by every request.
QString appName();
// The three common request fields.
QJsonObject commonParameters();

// `parameters` as URL-encoded text: keys in order, arrays as "key[]", nested objects as "key[sub]",
// Booleans as 1 and 0; every reserved character percent-encoded.
QByteArray urlEncodedParameters(const QJsonObject &parameters);

} // namespace AINetwork
