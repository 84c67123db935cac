/*
 * Fetches one script per object and hands the checked bytes, or an error text, to a callback.
 * start() judges the address and get() sends the request; the reply's signals then gather the body
 * up to the size limit and check it, or send a redirect back through get(). A refusal, a failure
 * and a success all end in finish(), which calls back and schedules the object's deletion. m_reply
 * marks the request in progress and is null once its reply has been dealt with.
 */
#include "Core/Chat/WebSession/ScriptDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace {

// An HTML page (an error or sign-in page in place of the script) starts with markup.
bool looksLikeHtml(const QByteArray &body, const QByteArray &contentType)
{
    if (contentType.trimmed().toLower().startsWith("text/html"))
        return true;
    QByteArray start = body.left(64);
    // trimmed() does not count the byte order mark as white space, so left in place it would hide
    // the '<' behind it.
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3);
    return start.trimmed().startsWith('<');
}

} // namespace

bool ScriptDownload::Rules::allows(const QUrl &url) const
{
    return policy.allows(url) && hosts.contains(url.host().toLower());
}

void ScriptDownload::start(QNetworkAccessManager &network, const QUrl &url, const Rules &rules,
                           std::function<void(const Result &)> done)
{
    auto *download = new ScriptDownload(network, rules, std::move(done));
    // A refused address calls `done` before start() returns, so the caller must be ready for the
    // result by then.
    if (!rules.allows(url)) {
        download->finish(QStringLiteral("address not allowed for page scripts"));
        return;
    }
    download->get(url);
}

ScriptDownload::ScriptDownload(QNetworkAccessManager &network, Rules rules,
                               std::function<void(const Result &)> done)
    : QObject(&network)
    , m_network(network)
    , m_rules(std::move(rules))
    , m_done(std::move(done))
{}

void ScriptDownload::get(const QUrl &url)
{
    QNetworkRequest request(url);
    // Every hop is judged here; cookies are neither sent nor kept.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs);
    // A redirect reply may have had a body of its own, which must not end up in front of the next
    // reply's.
    m_body.clear();
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &ScriptDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ScriptDownload::onFinished);
}

void ScriptDownload::onReadyRead()
{
    if (!m_reply)
        return;
    // Reading one byte past the limit is enough to tell a body of exactly 1 MiB, which passes,
    // from a larger one.
    m_body += m_reply->read(maxBytes + 1 - m_body.size());
    if (m_body.size() > maxBytes) {
        QNetworkReply *reply = m_reply;
        // abort() emits finished() at once; the cleared pointer and the disconnect keep
        // onFinished() from ending this download a second time.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        finish(QStringLiteral("script larger than 1 MiB"));
    }
}

void ScriptDownload::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
        if (location.isEmpty())
            return finish(QStringLiteral("redirect without an address"));
        // Location may be relative: "/b.js" is resolved against the address that sent the
        // redirect.
        const QUrl target = reply->url().resolved(location);
        // Five redirects are followed; the sixth makes the count 6 and ends the download.
        if (++m_redirects > maxRedirects)
            return finish(QStringLiteral("too many redirects"));
        if (!m_rules.allows(target))
            return finish(QStringLiteral("redirect to an address not allowed for page scripts"));
        return get(target);
    }
    if (reply->error() != QNetworkReply::NoError)
        return finish(reply->errorString());
    if (status < 200 || status >= 300)
        return finish(QStringLiteral("HTTP status %1").arg(status));
    m_body += reply->read(maxBytes + 1 - m_body.size());
    if (m_body.size() > maxBytes)
        return finish(QStringLiteral("script larger than 1 MiB"));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens in this conversion to QString, so hasError() means something only after it.
    // The text is dropped, as the result carries the raw bytes.
    const QString text = decoder(m_body);
    if (decoder.hasError())
        return finish(QStringLiteral("script is not UTF-8"));
    if (looksLikeHtml(m_body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()))
        return finish(QStringLiteral("an HTML page, not a script"));
    finish(QString());
}

void ScriptDownload::finish(const QString &error)
{
    if (m_done) {
        Result result;
        result.error = error;
        if (error.isEmpty())
            result.body = m_body;
        // The callback is emptied before it runs, so it cannot be called twice.
        std::exchange(m_done, nullptr)(result);
    }
    deleteLater();
}
