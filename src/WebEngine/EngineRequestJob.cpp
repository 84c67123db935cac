/*
 * Forwards what a handler asks or answers about one request to the engine's job, translating the
 * program's error values into the engine's.
 */
#include "WebEngine/EngineRequestJob.h"

#include <QIODevice>

EngineRequestJob::EngineRequestJob(QWebEngineUrlRequestJob *job)
    : m_job(job)
{
    // While this parent is kept, m_job outlives the wrapper, so the methods use it without a
    // check.
    setParent(job);
}

QUrl EngineRequestJob::requestUrl() const
{
    return m_job->requestUrl();
}

void EngineRequestJob::reply(const QByteArray &contentType, QIODevice *body)
{
    m_job->reply(contentType, body);
}

void EngineRequestJob::fail(Error error)
{
    // Without a default label, compilers can warn when a new Error value has no case here.
    switch (error) {
    case UrlNotFound:
        m_job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    case UrlInvalid:
        m_job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    case RequestAborted:
        m_job->fail(QWebEngineUrlRequestJob::RequestAborted);
        return;
    case RequestDenied:
        m_job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    case RequestFailed:
        m_job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
}
