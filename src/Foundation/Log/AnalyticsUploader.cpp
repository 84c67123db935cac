/*
 * Checks the endpoint, registers with AnalyticsSink and posts each event it is given as JSON. An
 * event travels from the sink's observer through a queued call to upload on the uploader's own
 * thread, and the destructor ends the registration.
 */
#include "Foundation/Log/AnalyticsUploader.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcAnalytics)

AnalyticsUploader *AnalyticsUploader::startIfConfigured(const QString &endpoint, QObject *parent)
{
    const QUrl url(endpoint, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (endpoint.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // An empty endpoint just means that uploading is not configured, so only a non-empty bad
        // one earns a warning.
        if (!endpoint.isEmpty())
            qCWarning(lcAnalytics) << "analytics endpoint ignored: not an http(s) URL";
        return nullptr;
    }
    return new AnalyticsUploader(url, parent);
}

AnalyticsUploader::AnalyticsUploader(const QUrl &endpoint, QObject *parent)
    : QObject(parent)
    , m_endpoint(endpoint)
    , m_network(new QNetworkAccessManager(this))
{
    // The sink may still hold a copy of the observer after removal, so the lambda keeps a guarded
    // pointer, not a bare this.
    QPointer<AnalyticsUploader> self(this);
    m_observerId = AnalyticsSink::instance().addObserver(
        [self](const QString &name, const std::optional<QVariantMap> &parameters) {
            const QVariantMap params = parameters.value_or(QVariantMap());
            const bool has = parameters.has_value();
            QObject *context = self.data();
            if (!context)
                return;
            // The observer runs on whichever thread delivered the event, but the network manager
            // must be used on its own thread.
            QMetaObject::invokeMethod(
                context,
                [self, name, params, has] {
                    if (self)
                        self->upload(name, params, has);
                },
                Qt::QueuedConnection);
        });
}

AnalyticsUploader::~AnalyticsUploader()
{
    AnalyticsSink::instance().removeObserver(m_observerId);
}

void AnalyticsUploader::upload(const QString &name, const QVariantMap &parameters, bool hasParameters)
{
    QJsonObject body{{QStringLiteral("name"), name},
                     {QStringLiteral("time"), Clock::now()}};
    // An event without parameters has no "params" member, while an empty map is sent as {}.
    if (hasParameters)
        body.insert(QStringLiteral("params"), QJsonObject::fromVariantMap(parameters));
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, reply, [reply] {
        if (reply->error() != QNetworkReply::NoError)
            qCDebug(lcAnalytics) << "analytics upload failed:" << reply->errorString();
        // Qt leaves deleting the reply to its user, and it must not be deleted directly inside its
        // own finished signal.
        reply->deleteLater();
    });
}
