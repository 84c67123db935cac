#pragma once

#include "Service/Pipeline/HTTPHeaders.h"
#include "Service/Pipeline/RequestError.h"
#include "Service/Pipeline/RequestInterceptor.h"

#include <QList>
#include <QMutex>
#include <QNetworkRequest>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace AINetwork {

// The configuration every service request shares: common headers, shared interceptors, the error
// callback, and where the common request fields come from. The app shell fills it at start; any thread
// may read it.
class PublicConfigure
{
public:
    // Called on the main thread with a failed reply's error and the request that got it (none for streams).
    using ErrorCallBack = std::function<void(const RequestError &, const std::optional<QNetworkRequest> &)>;

    struct Prepared
    {
        std::shared_ptr<RequestInterceptor> interceptor;
        std::optional<HTTPHeaders> headers;
    };

    static PublicConfigure &shared();

    std::optional<HTTPHeaders> headers() const;
    void setHeaders(const std::optional<HTTPHeaders> &headers);
    // Sets one header, making the list when there is none.
    void setHeader(const QString &name, const QString &value);
    // Removes one header from the list when there is one.
    void removeHeader(const QString &name);

    QList<std::shared_ptr<RequestInterceptor>> interceptors() const;
    void appendInterceptor(std::shared_ptr<RequestInterceptor> interceptor);

    ErrorCallBack errorCallBack() const;
    void setErrorCallBack(ErrorCallBack callback);

    // The common request fields "device_id" and "app_version"; the providers may be called on any thread.
    QString deviceId() const;
    void setDeviceIdProvider(std::function<QString()> provider);
    QString appVersion() const; // "1.0.0" when the provider gives nothing
    void setAppVersionProvider(std::function<QString()> provider);

    // The caller's headers merged with the shared ones, and the interceptor chain. Shared "Authorization"
    // goes only to the service's own address (`target`); the caller's headers go as given.
    Prepared prepareRequest(const QUrl &target, bool useCommonHeaders, bool useCommonInterceptors,
                            const std::optional<HTTPHeaders> &headers = std::nullopt,
                            const std::shared_ptr<RequestInterceptor> &interceptor = nullptr) const;

    // Back to the start values (tests).
    void reset();

private:
    PublicConfigure() = default;

    mutable QMutex m_mutex;
    std::optional<HTTPHeaders> m_headers;
    QList<std::shared_ptr<RequestInterceptor>> m_interceptors;
    ErrorCallBack m_errorCallBack;
    std::function<QString()> m_deviceId;
    std::function<QString()> m_appVersion;
};

} // namespace AINetwork
