/*
 * Holds the settings shared by service requests in one process-wide object and combines them with
 * a caller's own headers and interceptor. One mutex guards all the fields; getters hand out
 * copies, and the providers are called after the lock is released. prepareRequest follows the same
 * pattern: it copies the shared headers and interceptors under the lock, then filters and merges
 * the copies without it.
 */
#include "Service/PublicConfigure.h"

#include "Service/Pipeline/CompositeInterceptor.h"
#include "Service/ServiceAddress.h"

namespace AINetwork {

PublicConfigure &PublicConfigure::shared()
{
    static PublicConfigure configure;
    return configure;
}

std::optional<HTTPHeaders> PublicConfigure::headers() const
{
    QMutexLocker lock(&m_mutex);
    return m_headers;
}

void PublicConfigure::setHeaders(const std::optional<HTTPHeaders> &headers)
{
    QMutexLocker lock(&m_mutex);
    m_headers = headers;
}

void PublicConfigure::setHeader(const QString &name, const QString &value)
{
    QMutexLocker lock(&m_mutex);
    if (!m_headers)
        m_headers = HTTPHeaders();
    m_headers->add(name, value);
}

void PublicConfigure::removeHeader(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    if (m_headers)
        m_headers->remove(name);
}

QList<std::shared_ptr<RequestInterceptor>> PublicConfigure::interceptors() const
{
    QMutexLocker lock(&m_mutex);
    return m_interceptors;
}

void PublicConfigure::appendInterceptor(std::shared_ptr<RequestInterceptor> interceptor)
{
    QMutexLocker lock(&m_mutex);
    m_interceptors.append(std::move(interceptor));
}

// Returns a copy, so the caller runs the callback outside the lock and a later replacement does
// not touch it.
PublicConfigure::ErrorCallBack PublicConfigure::errorCallBack() const
{
    QMutexLocker lock(&m_mutex);
    return m_errorCallBack;
}

void PublicConfigure::setErrorCallBack(ErrorCallBack callback)
{
    QMutexLocker lock(&m_mutex);
    m_errorCallBack = std::move(callback);
}

QString PublicConfigure::deviceId() const
{
    // The provider is copied out and called unlocked: QMutex is not recursive, so a provider that
    // read this object under the lock would deadlock, and a slow one would hold up other threads.
    std::function<QString()> provider;
    {
        QMutexLocker lock(&m_mutex);
        provider = m_deviceId;
    }
    return provider ? provider() : QString();
}

void PublicConfigure::setDeviceIdProvider(std::function<QString()> provider)
{
    QMutexLocker lock(&m_mutex);
    m_deviceId = std::move(provider);
}

QString PublicConfigure::appVersion() const
{
    std::function<QString()> provider;
    {
        QMutexLocker lock(&m_mutex);
        provider = m_appVersion;
    }
    const QString version = provider ? provider() : QString();
    // An empty text counts as no version, whether the provider is missing or returned it.
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

void PublicConfigure::setAppVersionProvider(std::function<QString()> provider)
{
    QMutexLocker lock(&m_mutex);
    m_appVersion = std::move(provider);
}

PublicConfigure::Prepared
PublicConfigure::prepareRequest(const QUrl &target, bool useCommonHeaders, bool useCommonInterceptors,
                                const std::optional<HTTPHeaders> &headers,
                                const std::shared_ptr<RequestInterceptor> &interceptor) const
{
    Prepared prepared;
    std::optional<HTTPHeaders> shared;
    QList<std::shared_ptr<RequestInterceptor>> chain;
    {
        QMutexLocker lock(&m_mutex);
        shared = m_headers;
        chain = m_interceptors;
    }
    // Works on the copy, so the stored token stays for other requests. It has to come before the
    // merge: afterwards it would also remove an Authorization the caller gave for this address.
    if (shared && !AINetwork::isServiceURL(target))
        shared->remove(QStringLiteral("Authorization"));

    if (useCommonHeaders && shared) {
        if (!headers) {
            prepared.headers = shared;
        } else {
            HTTPHeaders merged = *headers;
            const QStringList callerNames = headers->names();
            for (const HTTPHeaders::Header &header : shared->list()) {
                // The caller's value wins where the names match exactly. With "Accept" from the
                // caller and "Accept" and "X-Trace" shared, only the shared "X-Trace" is added.
                if (!callerNames.contains(header.first, Qt::CaseSensitive))
                    merged.add(header.first, header.second);
            }
            prepared.headers = merged;
        }
    } else {
        // Without shared headers, or with them switched off, the caller's go alone, which may be
        // none at all.
        prepared.headers = headers;
    }

    if (!useCommonInterceptors)
        chain.clear();
    // Appended last, so the caller's interceptor stands behind the shared ones in the chain. With
    // neither, the prepared interceptor stays null.
    if (interceptor)
        chain.append(interceptor);
    if (!chain.isEmpty())
        prepared.interceptor = std::make_shared<CompositeInterceptor>(chain);
    return prepared;
}

void PublicConfigure::reset()
{
    QMutexLocker lock(&m_mutex);
    m_headers.reset();
    m_interceptors.clear();
    m_errorCallBack = nullptr;
    m_deviceId = nullptr;
    m_appVersion = nullptr;
}

} // namespace AINetwork
