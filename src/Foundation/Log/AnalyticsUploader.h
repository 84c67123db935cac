#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

// Sends each usage event as a JSON POST {"name", "params", "time"} to the endpoint that the setting
// "AnalyticsEndpoint" names. Without that setting (or with a URL that is not http/https) nothing is sent.
// Lives on the thread that made it; events from other threads are queued to it. Failures are logged only.
class AnalyticsUploader : public QObject
{
    Q_OBJECT
public:
    // Starts uploading when `endpoint` is an http(s) URL; returns null otherwise.
    static AnalyticsUploader *startIfConfigured(const QString &endpoint, QObject *parent = nullptr);
    ~AnalyticsUploader() override;

    QUrl endpoint() const { return m_endpoint; }

private:
    AnalyticsUploader(const QUrl &endpoint, QObject *parent);
    void upload(const QString &name, const QVariantMap &parameters, bool hasParameters);

    QUrl m_endpoint;
    QNetworkAccessManager *m_network;
    int m_observerId = 0;
};
