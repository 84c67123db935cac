#pragma once

#include "WebPage/PageRequestJob.h"

#include <QWebEngineUrlRequestJob>

// The engine's request as the program's handler sees it; a child of the engine's job, so it goes when
// the engine drops the request.
class EngineRequestJob : public PageRequestJob
{
public:
    explicit EngineRequestJob(QWebEngineUrlRequestJob *job);

    QUrl requestUrl() const override;
    void reply(const QByteArray &contentType, QIODevice *body) override;
    void fail(Error error) override;

private:
    QWebEngineUrlRequestJob *m_job;
};
