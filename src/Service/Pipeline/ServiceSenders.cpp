/*
 * Turns a URL, a method and optional parameters or form parts into a ServiceRequest. Both request
 * and upload go through build, which takes the merged headers and the interceptor chain from
 * PublicConfigure and puts them into the request parts; the caller then adds the body or the form.
 * Query parameters have to be in the URL before build runs, because the network request is made
 * from that URL. Body parameters come after it, so that a Content-Type already among the headers
 * is kept.
 */
#include "Service/Pipeline/ServiceSenders.h"

#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace AINetwork {

namespace {
QByteArray scalarText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QJsonValue::Double: {
        // toInteger gives its default for a number that is no whole 64-bit value, so the minimum
        // marks "not whole": 3.0 goes as "3", while 0.5 falls through to the double form, as does
        // the minimum itself.
        const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
        if (whole != std::numeric_limits<qint64>::min())
            return QByteArray::number(whole);
        // Seventeen significant digits let a double read back exactly; 0.1 therefore goes as
        // 0.10000000000000001.
        return QByteArray::number(value.toDouble(), 'g', 17);
    }
    case QJsonValue::String:
        return value.toString().toUtf8();
    // Null ends here, so a null parameter still goes out as "key=" with an empty value.
    default:
        return QByteArray();
    }
}

// Walks nested values depth first, growing the key on the way down: {"a": {"b": [1, true]}} gives
// a[b][]=1 twice, before encoding. An empty object or array adds no pair.
void appendPairs(QList<QByteArray> &pairs, const QString &key, const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            appendPairs(pairs, key + QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value());
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            appendPairs(pairs, key + QLatin1String("[]"), item);
    } else if (!value.isUndefined()) {
        // Encoding key and value apart keeps an "&" or "=" inside a text from splitting the pair;
        // the key's brackets become %5B and %5D.
        pairs.append(QUrl::toPercentEncoding(key) + '=' +
                     QUrl::toPercentEncoding(QString::fromUtf8(scalarText(value))));
    }
}

bool parametersGoInQuery(const QByteArray &method)
{
    return method == "GET" || method == "HEAD" || method == "DELETE";
}

ServiceRequest::Parts build(const QUrl &target, const QByteArray &method,
                            const std::optional<HTTPHeaders> &headers,
                            const std::shared_ptr<RequestInterceptor> &interceptor, bool useCommonHeaders,
                            bool useCommonInterceptors)
{
    const AINetwork::PublicConfigure::Prepared prepared = AINetwork::PublicConfigure::shared().prepareRequest(
        target, useCommonHeaders, useCommonInterceptors, headers, interceptor);
    ServiceRequest::Parts parts;
    parts.request = QNetworkRequest(target);
    if (prepared.headers)
        prepared.headers->applyTo(parts.request);
    parts.method = method;
    parts.interceptor = prepared.interceptor;
    return parts;
}
} // namespace

QString appName()
{
    return QStringLiteral("Kestrune_Mac");
}

// Read at each call, so a request carries the values of the moment it was built. Without a device
// id provider the query still holds "device_id=".
QJsonObject commonParameters()
{
    const AINetwork::PublicConfigure &configure = AINetwork::PublicConfigure::shared();
    return {{QStringLiteral("app_name"), appName()},
            {QStringLiteral("app_version"), configure.appVersion()},
            {QStringLiteral("device_id"), configure.deviceId()}};
}

QByteArray urlEncodedParameters(const QJsonObject &parameters)
{
    QList<QByteArray> pairs;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        appendPairs(pairs, it.key(), it.value());
    return pairs.join('&');
}

std::shared_ptr<ServiceRequest> request(const QUrl &url, const QByteArray &method,
                                        const std::optional<QJsonObject> &parameters,
                                        const std::optional<HTTPHeaders> &headers,
                                        const std::shared_ptr<RequestInterceptor> &interceptor,
                                        bool useCommonHeaders, bool useCommonInterceptors)
{
    QUrl target = url;
    QByteArray body;
    const bool inQuery = parametersGoInQuery(method);
    if (parameters && inQuery) {
        // A query already in the URL stays in front: "a=1" with {"b": 2} becomes "a=1&b=2". Fully
        // encoded text is ASCII, so Latin-1 loses nothing.
        QByteArray query = target.query(QUrl::FullyEncoded).toLatin1();
        const QByteArray encoded = urlEncodedParameters(*parameters);
        if (!encoded.isEmpty())
            query = query.isEmpty() ? encoded : query + '&' + encoded;
        target.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    ServiceRequest::Parts parts =
        build(target, method, headers, interceptor, useCommonHeaders, useCommonInterceptors);
    if (parameters && !inQuery) {
        if (method == "POST") {
            parts.body = QJsonDocument(*parameters).toJson(QJsonDocument::Compact);
            // The merged headers are on the request by now, so a Content-Type from the caller or
            // the shared list wins over this default.
            if (!parts.request.hasRawHeader("Content-Type"))
                parts.request.setRawHeader("Content-Type", "application/json");
        } else {
            parts.body = urlEncodedParameters(*parameters);
            if (!parts.request.hasRawHeader("Content-Type"))
                parts.request.setRawHeader("Content-Type",
                                           "application/x-www-form-urlencoded; charset=utf-8");
        }
    }
    return std::make_shared<ServiceRequest>(parts);
}

std::shared_ptr<ServiceRequest> get(const QString &path)
{
    return request(serviceURL(path), QByteArrayLiteral("GET"), commonParameters());
}

std::shared_ptr<ServiceRequest> upload(const QList<FormPart> &form, const QUrl &url, const QByteArray &method,
                                       const std::optional<HTTPHeaders> &headers,
                                       const std::shared_ptr<RequestInterceptor> &interceptor,
                                       bool useCommonHeaders, bool useCommonInterceptors)
{
    ServiceRequest::Parts parts =
        build(url, method, headers, interceptor, useCommonHeaders, useCommonInterceptors);
    parts.form = form;
    // Set explicitly for uploads; request leaves this field at its default.
    parts.check = ServiceRequest::Check::uploadResponseCheck;
    return std::make_shared<ServiceRequest>(parts);
}

} // namespace AINetwork
