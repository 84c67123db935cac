#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QIODevice;

// One request of a program page on our scheme, as the program answers it. The web engine plugin makes one
// per engine request; it goes away with the engine's request (a page that stops loading drops it), so
// keep a QPointer or watch destroyed(). Header-only, with no meta-object of its own: the plugin needs
// nothing of the program to make one.
class PageRequestJob : public QObject
{
public:
    enum Error { UrlNotFound, UrlInvalid, RequestAborted, RequestDenied, RequestFailed };

    virtual QUrl requestUrl() const = 0;
    // Answers with `body` (parented to this job, open for reading).
    virtual void reply(const QByteArray &contentType, QIODevice *body) = 0;
    virtual void fail(Error error) = 0;
};

// Answers every request of the program's pages on our scheme (the program's `SchemeHandleModal`).
class PageRequestHandler
{
public:
    virtual ~PageRequestHandler() = default;
    virtual void requestStarted(PageRequestJob *job) = 0;
};
