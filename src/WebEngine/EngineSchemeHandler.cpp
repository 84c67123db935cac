/*
 * Wraps each request the engine starts and passes it to the program's handler.
 */
#include "WebEngine/EngineSchemeHandler.h"

#include "WebEngine/EngineRequestJob.h"

EngineSchemeHandler::EngineSchemeHandler(PageRequestHandler *handler, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_handler(handler)
{}

void EngineSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    // Not deleted here: the wrapper's parent, the engine's job, does that.
    m_handler->requestStarted(new EngineRequestJob(job));
}
