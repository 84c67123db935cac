/*
 * Runs the fake service as a child process and talks to it over HTTP. start() has to succeed
 * first, because it learns the base address from the child's output and every other request is
 * built on that. The control methods all go through call(), which blocks until the reply is
 * finished, so a scenario has been sent and answered before the test goes on.
 */
#include "FakeServiceProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTest>

FakeServiceProcess::FakeServiceProcess() = default;

FakeServiceProcess::~FakeServiceProcess()
{
    // The child is asked to end and gets three seconds before it is killed; the last wait collects
    // it.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool FakeServiceProcess::start()
{
    m_process.setProgram(QStringLiteral(ORBEL_FAKESERVICE_PATH));
    // Port 0 lets the system pick a free port, so the real one must be read from the output.
    m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    // Errors go straight to the test's own output, which keeps standard output for the line read
    // below.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        qWarning("fake service did not start: %s", qPrintable(m_process.errorString()));
        return false;
    }
    QDeadlineTimer deadline(10000);
    QByteArray line;
    while (!deadline.hasExpired()) {
        // Buffered lines are taken first, since waiting only reports new data. Other lines are
        // skipped until the deadline.
        if (m_process.canReadLine() || m_process.waitForReadyRead(100)) {
            line = m_process.readLine().trimmed();
            if (line.startsWith("listening "))
                break;
        }
    }
    if (!line.startsWith("listening ")) {
        qWarning("fake service did not report its port");
        return false;
    }
    // sizeof counts the closing null byte, so 11 - 1 = 10 characters are cut and the address
    // remains.
    m_baseUrl = QUrl(QString::fromLatin1(line.mid(int(sizeof("listening ")) - 1)));
    return m_baseUrl.isValid();
}

QUrl FakeServiceProcess::url(const QString &path) const
{
    QUrl result = m_baseUrl;
    // The query is split off because setPath() would encode the question mark: "/a?x=1" becomes
    // the path "/a" and the query "x=1".
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    const QString bare = query < 0 ? path : path.left(query);
    result.setPath(bare.startsWith(QLatin1Char('/')) ? bare : QLatin1Char('/') + bare);
    if (query >= 0)
        result.setQuery(path.mid(query + 1));
    return result;
}

void FakeServiceProcess::addScenario(const QJsonObject &scenario)
{
    call("POST", QStringLiteral("/__fake/scenario"), QJsonDocument(scenario).toJson(QJsonDocument::Compact));
}

void FakeServiceProcess::reset()
{
    call("POST", QStringLiteral("/__fake/reset"));
}

QJsonArray FakeServiceProcess::requests()
{
    return QJsonDocument::fromJson(call("GET", QStringLiteral("/__fake/requests"))).array();
}

QList<QJsonObject> FakeServiceProcess::requestsTo(const QString &path)
{
    QList<QJsonObject> result;
    for (const QJsonValue &value : requests()) {
        if (value.toObject().value(QLatin1String("path")).toString() == path)
            result.append(value.toObject());
    }
    return result;
}

void FakeServiceProcess::setBots(const QJsonArray &bots, const QString &user)
{
    call("PUT", QStringLiteral("/__fake/bots"),
         QJsonDocument(QJsonObject{{QStringLiteral("user"), user}, {QStringLiteral("bots"), bots}})
             .toJson(QJsonDocument::Compact));
}

QJsonArray FakeServiceProcess::bots(const QString &user)
{
    // Encoded, so that a character such as "&" in the user's text does not end the parameter.
    return QJsonDocument::fromJson(call("GET", QStringLiteral("/__fake/bots?user=") +
                                                   QString::fromLatin1(QUrl::toPercentEncoding(user))))
        .array();
}

QByteArray FakeServiceProcess::call(const QByteArray &verb, const QString &path, const QByteArray &body)
{
    QNetworkRequest request(url(path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The request only progresses while events are handled, so this local loop runs until the
    // reply is finished.
    loop.exec();
    const QByteArray answer = reply->readAll();
    // A failure is only a warning and the body is still returned; if it is not a JSON array, the
    // callers that parse it get an empty one.
    if (reply->error() != QNetworkReply::NoError)
        qWarning("fake service control call %s failed: %s", qPrintable(path),
                 qPrintable(reply->errorString()));
    reply->deleteLater();
    return answer;
}
