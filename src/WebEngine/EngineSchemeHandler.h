#pragma once

#include <QWebEngineUrlSchemeHandler>

class PageRequestHandler;

// Hands the engine's requests on our scheme to the program's handler.
class EngineSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    EngineSchemeHandler(PageRequestHandler *handler, QObject *parent);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    PageRequestHandler *m_handler;
};
