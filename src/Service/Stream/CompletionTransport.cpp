/*
 * Forms the addresses of completion requests and runs the optional preparation step, bringing its
 * answer back to the asker's thread.
 */
#include "Service/Stream/CompletionTransport.h"

#include <QCoreApplication>
#include <QPointer>

namespace AINetwork {

// With a base path of "/api", both "v1/x" and "/v1/x" give "/api/v1/x".
QUrl CompletionTransport::url(const QString &path) const
{
    QUrl result = baseUrl;
    QString base = result.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    result.setPath(base + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path));
    return result;
}

void CompletionTransport::prepareThen(const QNetworkRequest &request, QObject *context,
                                      const Prepared &then) const
{
    // Here `then` runs before prepareThen returns, so the caller's state must be ready beforehand.
    if (!prepare) {
        then(request, StreamError());
        return;
    }
    // The interceptors may answer from their own queue: hop back, and drop the answer if the asker is gone.
    QPointer<QObject> guard(context);
    prepare(request,
            [guard, then](const std::optional<QNetworkRequest> &prepared, const StreamError &failure) {
                // Once the context is gone the application object stands in as receiver, and the
                // check inside drops the answer.
                QMetaObject::invokeMethod(
                    guard ? guard.data() : QCoreApplication::instance(),
                    [guard, then, prepared, failure] {
                        if (guard)
                            then(prepared, failure);
                    },
                    Qt::QueuedConnection);
            });
}

} // namespace AINetwork
