#pragma once

#include "Service/Stream/StreamError.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;
class SerialQueue;

namespace AINetwork {

// What the completion requests need of the rest of the service client: where to send, how to prepare a
// request (common headers, shared interceptors), the reply-code effects and the checks beside the stream.
struct CompletionTransport
{
    // Called once with the request to send, or with the failure that stops it (its description and code).
    // May be called from any thread.
    using Prepared =
        std::function<void(const std::optional<QNetworkRequest> &request, const StreamError &failure)>;

    QNetworkAccessManager *manager = nullptr;
    // The service base address; paths are appended to it.
    QUrl baseUrl;
    // Adds the common headers and runs the shared interceptors. Unset: the request goes out as it is.
    std::function<void(const QNetworkRequest &request, const Prepared &done)> prepare;
    // The reply-code effects of the request pipeline, called with the service codes of error pieces (and
    // of error replies when there is no reply check).
    std::function<void(int code)> handleResultCode;
    // Run on the main thread beside the stream: the shared check of each error reply the stream carries,
    // once per reply (it applies the reply's code itself), then the end's failure, if any.
    std::function<void(const QByteArray &reply)> replyCheck;
    std::function<void(const std::optional<StreamError> &failure)> endCheck;
    // The serial queue that reads every stream ("AppContext.queue").
    SerialQueue *queue = nullptr;
    // Write each completion request to the debug log (builds that talk to a service other than production).
    bool logRequests = false;

    // baseUrl with `path` appended as a path component; a leading "/" makes no difference.
    QUrl url(const QString &path) const;

    // Runs `prepare` and then `then` on the thread of `context`, unless `context` is gone by then.
    void prepareThen(const QNetworkRequest &request, QObject *context, const Prepared &then) const;
};

} // namespace AINetwork
