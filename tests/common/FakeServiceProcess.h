#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QUrl>

// Starts tools/fakeservice on an ephemeral port of 127.0.0.1 for one test, and steers it:
// scenarios (scripted answers), reset, and the log of the requests it received.
class FakeServiceProcess
{
public:
    FakeServiceProcess();
    ~FakeServiceProcess();

    // Starts the process and waits until it listens. Returns false (with a QWARN) on failure.
    bool start();
    QUrl baseUrl() const { return m_baseUrl; }
    // The address of `path` on the fake service ("/v1/..." → "http://127.0.0.1:port/v1/...").
    QUrl url(const QString &path) const;

    // Adds a scripted answer; see tools/fakeservice/README.md for its keys.
    void addScenario(const QJsonObject &scenario);
    // Drops scenarios, the request log and the routes' state.
    void reset();
    // Every request received since the last reset, oldest first.
    QJsonArray requests();
    // The requests to one path, oldest first.
    QList<QJsonObject> requestsTo(const QString &path);
    // The bots the fake keeps for a user (the Authorization header's text; empty for none): replaced, read.
    void setBots(const QJsonArray &bots, const QString &user = QString());
    QJsonArray bots(const QString &user = QString());

private:
    QByteArray call(const QByteArray &verb, const QString &path, const QByteArray &body = QByteArray());

    QProcess m_process;
    QUrl m_baseUrl;
    QNetworkAccessManager m_network;
};
