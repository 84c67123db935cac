#pragma once

#include "FakeRequest.h"
#include "FakeResponse.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server that speaks the maker's web service's endpoints on loopback.
// Tests steer it over HTTP: POST /__fake/scenario, POST /__fake/reset, GET /__fake/requests.
class FakeService : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const FakeRequest &)>;

    explicit FakeService(QObject *parent = nullptr);

    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }

    // Registers the default behaviour of an endpoint. `method` "*" matches any method; a `path` ending in
    // "*" matches every path that begins with the rest.
    void route(const QString &method, const QString &path, Handler handler);
    // Called on POST /__fake/reset, so routes can drop their state.
    void onReset(std::function<void()> hook) { m_resetHooks.append(std::move(hook)); }
    // A control endpoint of a route's own under "/__fake/" (any method; not logged).
    void controlRoute(const QString &path, Handler handler)
    {
        m_controlRoutes.append({QString(), path, std::move(handler)});
    }

    // A scripted answer that takes precedence over the route (see README of the fake service).
    void addScenario(const QJsonObject &scenario);
    void reset();

    FakeResponse respond(const FakeRequest &request);

private:
    struct Route
    {
        QString method;
        QString path;
        Handler handler;
    };

    void accept();
    FakeResponse control(const FakeRequest &request);
    static FakeResponse fromScenario(const QJsonObject &scenario);
    static bool queryMatches(const QJsonObject &query, const FakeRequest &request);

    QTcpServer m_server;
    QList<Route> m_routes;
    QList<Route> m_controlRoutes;
    QList<QJsonObject> m_scenarios;
    QJsonArray m_requestLog;
    QList<std::function<void()>> m_resetHooks;
};
