/*
 * Answers HTTP requests from scripted scenarios first and registered routes second. Accepted
 * sockets are handed to HttpConnection objects together with this service, and respond() turns a
 * request into a response. Paths under "/__fake/" steer the service itself: they reset it, return
 * the request log or add scenarios. Scenarios and the log are shared by all connections and last
 * until a reset, while routes stay registered through it.
 */
#include "FakeService.h"

#include "HttpConnection.h"

#include <QJsonDocument>
#include <QTcpSocket>

FakeService::FakeService(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeService::accept);
}

bool FakeService::listen(quint16 port)
{
    // Listens on the loopback address only; port 0 lets the system pick a free one.
    return m_server.listen(QHostAddress::LocalHost, port);
}

// The first matching route in order of registration wins, so a wildcard route has to be added
// after the exact ones it would cover.
void FakeService::route(const QString &method, const QString &path, Handler handler)
{
    m_routes.append({method, path, std::move(handler)});
}

void FakeService::addScenario(const QJsonObject &scenario)
{
    m_scenarios.append(scenario);
}

void FakeService::reset()
{
    m_scenarios.clear();
    m_requestLog = QJsonArray();
    // The hooks clear what route handlers keep for themselves, which this class cannot reach.
    for (const auto &hook : std::as_const(m_resetHooks))
        hook();
}

void FakeService::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *socket = m_server.nextPendingConnection())
        new HttpConnection(socket, this);
}

FakeResponse FakeService::respond(const FakeRequest &request)
{
    // Control requests return before the log and the scenarios, so a test's own steering neither
    // shows up in its counts nor uses up a scenario.
    if (request.path.startsWith(QLatin1String("/__fake/")))
        return control(request);

    // Logged before an answer is chosen, so overridden and unknown paths are recorded too.
    m_requestLog.append(request.toLogEntry());

    // The oldest matching scenario wins. Two one-time scenarios for the same path therefore answer
    // in the order they were added.
    for (qsizetype i = 0; i < m_scenarios.size(); ++i) {
        QJsonObject &scenario = m_scenarios[i];
        const QString method = scenario.value(QLatin1String("method")).toString();
        if (scenario.value(QLatin1String("path")).toString() != request.path)
            continue;
        if (!method.isEmpty() && method.compare(request.method, Qt::CaseInsensitive) != 0)
            continue;
        if (!queryMatches(scenario.value(QLatin1String("query")).toObject(), request))
            continue;
        // Built before the count is touched, since removeAt() destroys the entry that `scenario`
        // refers to.
        const FakeResponse response = fromScenario(scenario);
        // Without "times" the value is -1 and the scenario stays until a reset. With 2, the first
        // use stores 1 and the second removes it.
        const int times = scenario.value(QLatin1String("times")).toInt(-1);
        if (times == 1)
            m_scenarios.removeAt(i);
        else if (times > 1)
            scenario.insert(QLatin1String("times"), times - 1);
        return response;
    }

    for (const Route &route : std::as_const(m_routes)) {
        const bool pathMatches = route.path.endsWith(QLatin1Char('*'))
                                     ? request.path.startsWith(QStringView(route.path).chopped(1))
                                     : route.path == request.path;
        if (pathMatches && (route.method == QLatin1String("*") || route.method == request.method))
            return route.handler(request);
    }
    return FakeResponse::notFound();
}

// Every key of `query` must be in the request's query with that text.
bool FakeService::queryMatches(const QJsonObject &query, const FakeRequest &request)
{
    // An empty object matches any request. Values have to be JSON strings, because toString()
    // gives an empty text for a number.
    for (auto it = query.constBegin(); it != query.constEnd(); ++it) {
        if (!request.query.hasQueryItem(it.key()) ||
            request.query.queryItemValue(it.key()) != it.value().toString())
            return false;
    }
    return true;
}

FakeResponse FakeService::control(const FakeRequest &request)
{
    if (request.path == QLatin1String("/__fake/reset")) {
        reset();
        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
    }
    // Reading the log does not empty it; only a reset does.
    if (request.path == QLatin1String("/__fake/requests"))
        return FakeResponse::json(m_requestLog);
    if (request.path == QLatin1String("/__fake/scenario")) {
        const QJsonDocument doc = QJsonDocument::fromJson(request.body);
        // An array adds its scenarios in order, which is also the order they are tried in.
        if (doc.isArray()) {
            for (const QJsonValue &value : doc.array())
                addScenario(value.toObject());
        } else if (doc.isObject()) {
            addScenario(doc.object());
        } else {
            return FakeResponse::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("bad scenario")}},
                                      400);
        }
        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
    }
    // These routes need the exact path; wildcards and the HTTP method play no part here.
    for (const Route &route : std::as_const(m_controlRoutes)) {
        if (route.path == request.path)
            return route.handler(request);
    }
    return FakeResponse::notFound();
}

// Scenario keys: status, headers{}, then one of body (raw text), body_base64 (raw bytes), json (any value) or code (+ data, msg:
// the reply envelope), repeat (the body that many times); delay_ms, split_at[], chunk_delay_ms,
// abort_after_parts; endless (text sent over and over after the body, forever), stall (after the body,
// the connection stays open and nothing more comes).
FakeResponse FakeService::fromScenario(const QJsonObject &scenario)
{
    FakeResponse response;
    // Only the first key present counts, so "body" wins over "json" and "code". The two raw forms
    // set no content type; the scenario's headers have to give one if it matters.
    if (scenario.contains(QLatin1String("body"))) {
        response.body = scenario.value(QLatin1String("body")).toString().toUtf8();
    } else if (scenario.contains(QLatin1String("body_base64"))) {
        response.body = QByteArray::fromBase64(scenario.value(QLatin1String("body_base64")).toString().toLatin1());
    } else if (scenario.contains(QLatin1String("json"))) {
        response = FakeResponse::json(scenario.value(QLatin1String("json")));
    } else if (scenario.contains(QLatin1String("code"))) {
        response = FakeResponse::envelope(scenario.value(QLatin1String("code")).toInt(),
                                          scenario.value(QLatin1String("data")),
                                          scenario.value(QLatin1String("msg")).toString());
    }
    // Repeats before any cutting, so the offsets in "split_at" count through the whole repeated
    // body.
    if (const int repeat = scenario.value(QLatin1String("repeat")).toInt(); repeat > 1)
        response.body = response.body.repeated(repeat);
    // Has to follow the body, because json() and envelope() replace the whole response and would
    // undo a status set earlier.
    response.status = scenario.value(QLatin1String("status")).toInt(200);
    const QJsonObject headers = scenario.value(QLatin1String("headers")).toObject();
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        response.headers.append(qMakePair(it.key().toLatin1(), it.value().toString().toUtf8()));
    response.delayMs = scenario.value(QLatin1String("delay_ms")).toInt();
    response.partDelayMs = scenario.value(QLatin1String("chunk_delay_ms")).toInt();
    response.abortAfterParts = scenario.value(QLatin1String("abort_after_parts")).toInt(-1);
    response.endless = scenario.value(QLatin1String("endless")).toString().toUtf8();
    response.stall = scenario.value(QLatin1String("stall")).toBool();
    QList<int> offsets;
    for (const QJsonValue &value : scenario.value(QLatin1String("split_at")).toArray())
        offsets.append(value.toInt());
    const bool hostile = !response.endless.isEmpty() || response.stall;
    // Delays, cuts and the special endings work on parts, so each of them needs the body split
    // even when no offsets are given. splitAt() then makes one part of the whole body. A plain
    // scenario keeps `parts` empty.
    if (!offsets.isEmpty() || response.partDelayMs > 0 || response.abortAfterParts >= 0 || hostile)
        response.splitAt(offsets);
    return response;
}
